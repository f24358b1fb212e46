#pragma once
// The command table: for every mailbox code the wire byte in the standard set (S) and in the
// single-controller set (K), how its request is built from the mailbox, how long its answer is,
// what each status value of the answer does, and the step it chains to.
//
// The engine uses the table through AnfrageBauen (request_builders.h) and AntwortAuswerten
// (answer_dispatch.h); it owns when a code may go out, the frame checks of an answer, retries,
// the busy limit and the error handling.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "comm/answer_actions.h"

namespace comm {

// Which column of the table is in force: S while SinglesteuerungModus = 0, K while it is -1.
enum class Befehlssatz { Standard, Einzel };

// How the request bytes from position 3 on are taken from the mailbox.
enum class Anfrageform {
    Leer,          // L 1: the command byte alone
    Lesen8,        // L 4: LeseModul, LeseAdresse low byte, LeseAnzahl
    Lesen16,       // L 5: LeseModul, LeseAdresse low, high, LeseAnzahl
    Schreiben8,    // L = SchreibAnzahl + 4: SchreibModul, address low, count, data
    Schreiben16,   // L = SchreibAnzahl + 5: SchreibModul, address low, high, count, data
    Modus,         // L 4: LeseModul, ModusWertHigh, ModusWert; LeseAdresse becomes 0
    Block,         // L 68: BlockDaten(0..65), then one byte 0 before the checksum
    Testfunktion,  // L 2: low byte of TesterKommando
    Messwert,      // L 2: TesterMesswertKennung
};

// The expected answer length A: fixed, or LeseAnzahl plus a fixed part for the data answers.
struct Antwortlaenge {
    std::uint8_t grund = 0;
    bool plusLeseAnzahl = false;
};
constexpr Antwortlaenge Fest(std::uint8_t a) { return {a, false}; }
constexpr Antwortlaenge LeseAnzahlPlus(std::uint8_t a) { return {a, true}; }

struct Statusfall {
    std::uint8_t status;
    Aktion aktion;
};

struct Kommandozeile {
    std::uint8_t code = 0;
    std::string_view name;
    std::uint8_t drahtS = 0;  // wire byte in the standard set; 0 = not in that set
    std::uint8_t drahtK = 0;  // wire byte in the single-controller set; 0 = not in that set
    Anfrageform anfrage = Anfrageform::Leer;
    Antwortlaenge antwort;
    std::uint8_t folgeschritt = 0;  // the chained step; 0 = none
    // Answers with a status byte: what each listed status does; every other status is `sonst`.
    std::vector<Statusfall> faelle;
    Aktion sonst = FalscheAntwort;
    // Answers without a status byte (1, 21..24, 41): handles the whole answer instead.
    Aktion ohneStatus = nullptr;
    // Runs before the status is looked at (the link reset of 254, the hello's update flag).
    Aktion zuerst = nullptr;
};

std::span<const Kommandozeile> Kommandotabelle();

// The row of a mailbox code; nothing for a code the table does not know.
const Kommandozeile* ZeileFuer(std::uint8_t code);

// The wire byte of a row in a set; nothing when the code is not sent in that set.
std::optional<std::uint8_t> Drahtbyte(const Kommandozeile& zeile, Befehlssatz satz);

// The set in force now.
Befehlssatz AktuellerSatz(const state::Programm& p);

}  // namespace comm
