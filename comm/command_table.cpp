/*
 * Describes the mailbox commands as rows of data: the wire byte in each of the two command sets,
 * the request form, the answer length, the step chained after it and the action for each status of
 * the answer. Small builder functions fill a row, TabelleAufbauen lists the rows, and
 * Kommandotabelle builds that list once and hands out a read-only view. A caller gets from a code
 * to its row with ZeileFuer, asks AktuellerSatz for the set and Drahtbyte for the byte to send.
 * The rows only name their actions; nothing here runs one.
 */
#include "comm/command_table.h"

#include <algorithm>
#include <utility>

#include "comm/block_answers.h"
#include "comm/command_codes.h"
#include "comm/configuration_answer.h"
#include "comm/hello_answer.h"
#include "comm/identification_answer.h"
#include "comm/mode_answers.h"
#include "comm/read_write_answers.h"
#include "comm/status_poll.h"
#include "comm/tester_answers.h"
#include "state/programm.h"

namespace comm {

using namespace state;

namespace {

// The words of the table's "answer handling" column.
constexpr Aktion Busy = BusyZaehlen;
// Status 4 leads here in each row that lists it. Status 2 is less uniform: most rows use Busy, but
// 4, 251 and the display blocks 202 to 208 name a busy handler of their own, so they must not be
// folded into the common one.
constexpr Aktion NichtErlaubt = NichtErlaubtSetzen;

using enum Anfrageform;

// Fills a row whose answer is judged by its status byte. The fields ohneStatus and zuerst are not
// set here; OhneStatus and MitVorlauf add them afterwards. `sonst` takes any status missing from
// `faelle`, and only the hello (230) passes something other than the default. The name arrives as
// a view, so pass a string literal, which lives as long as the program.
Kommandozeile Zeile(std::uint8_t code, std::string_view name, std::uint8_t drahtS,
                    std::uint8_t drahtK, Anfrageform anfrage, Antwortlaenge antwort,
                    std::uint8_t folgeschritt, std::vector<Statusfall> faelle,
                    Aktion sonst = FalscheAntwort) {
    Kommandozeile z;
    z.code = code;
    z.name = name;
    z.drahtS = drahtS;
    z.drahtK = drahtK;
    z.anfrage = anfrage;
    z.antwort = antwort;
    z.folgeschritt = folgeschritt;
    z.faelle = std::move(faelle);
    z.sonst = sonst;
    return z;
}

// A row whose answer carries no status byte.
Kommandozeile OhneStatus(std::uint8_t code, std::string_view name, std::uint8_t drahtS,
                         std::uint8_t drahtK, Antwortlaenge antwort, std::uint8_t folgeschritt,
                         Aktion aktion) {
    // The list of cases stays empty and the request form is fixed to Leer; the one action goes
    // into ohneStatus instead. A command that sends a payload therefore cannot be built this way.
    Kommandozeile z = Zeile(code, name, drahtS, drahtK, Leer, antwort, folgeschritt, {});
    z.ohneStatus = aktion;
    return z;
}

// Adds the action that comes before the status handling to a finished row, used for 230 and 254.
// The row is passed and returned by value, so the caller gets a complete row to put straight into
// the list.
Kommandozeile MitVorlauf(Kommandozeile z, Aktion zuerst) {
    z.zuerst = zuerst;
    return z;
}

// The block commands: all L 68 with the block payload (the result steps 201, 211: L 1), A 2.
Kommandozeile Blockzeile(std::uint8_t code, std::string_view name, std::uint8_t drahtK,
                         std::uint8_t folgeschritt, std::vector<Statusfall> faelle) {
    // The code is passed twice, as the code and as the standard set's wire byte, so a block built
    // here can always go out in that set. Only the single-controller byte is a choice: 202, 212
    // and 213 have one, the others pass 0. The result steps 201 and 211 use Zeile because they
    // send no block.
    return Zeile(code, name, code, drahtK, Block, Fest(2), folgeschritt, std::move(faelle));
}

// A two-step command is a pair of rows. Code 7, for example, sends the address and expects 2
// bytes; its status 1 runs ErsterLeseschrittQuittiert, and its chained step 8 is the row that
// fetches the data with an empty request. A chained step of 0 means the row names no successor. No
// status occurs twice in a row, so the order of the cases has no effect. Leaving a status out is a
// decision too: 212 and 213 handle a refusal (3), while for 214 and 215 the same status is a wrong
// answer.
std::vector<Kommandozeile> TabelleAufbauen() {
    // Rows: code, name, wire byte S / K (0 = "—"), request, answer length A, chained step,
    // status handling; a status not listed is a wrong answer unless the row says otherwise.
    std::vector<Kommandozeile> t = {
        // --- reads and writes ---
        Zeile(7, "KommandoLesenAnfrage", 7, 7, Lesen8, Fest(2), 8,
              {{1, ErsterLeseschrittQuittiert}, {2, Busy}, {4, NichtErlaubt}}),
        Zeile(8, "KommandoLesenErgebnis", 8, 8, Leer, LeseAnzahlPlus(6), 0,
              {{1, Lesedaten8Erhalten}, {2, Busy}, {4, NichtErlaubt}}),
        Zeile(25, "KommandoHybridLesenAnfrage", 0, 25, Lesen8, Fest(2), 26,
              {{1, Ketten}, {2, Busy}, {4, NichtErlaubt}}),
        Zeile(26, "KommandoHybridLesenErgebnis", 0, 26, Leer, LeseAnzahlPlus(6), 0,
              {{1, Lesedaten8Erhalten}, {2, Busy}, {4, NichtErlaubt}}),
        Zeile(5, "KommandoLesen16Anfrage", 5, 29, Lesen16, Fest(2), 6,
              {{1, Ketten}, {2, Busy}, {4, NichtErlaubt}}),
        Zeile(6, "KommandoLesen16Ergebnis", 6, 30, Leer, LeseAnzahlPlus(7), 0,
              {{1, Lesedaten16Erhalten}, {4, NichtErlaubt}, {2, Busy}}),
        Zeile(29, "KommandoKompaktLesen16Anfrage", 0, 29, Lesen16, Fest(2), 30,
              {{1, Ketten}, {2, Busy}, {4, NichtErlaubt}}),
        Zeile(30, "KommandoKompaktLesen16Ergebnis", 0, 30, Leer, LeseAnzahlPlus(7), 0,
              {{1, Lesedaten16Erhalten}, {4, NichtErlaubt}, {2, Busy}}),
        Zeile(13, "KommandoSchreibenAnfrage", 13, 13, Schreiben8, Fest(2), 14,
              {{1, ErsterSchreibschrittQuittiert}, {2, Busy}, {4, NichtErlaubt}}),
        Zeile(14, "KommandoSchreibenErgebnis", 14, 14, Leer, Fest(2), 0,
              {{1, SchreibenQuittiert}, {2, Busy}, {3, Abgelehnt}, {4, NichtErlaubt}}),
        Zeile(27, "KommandoHybridSchreibenAnfrage", 0, 27, Schreiben8, Fest(2), 28,
              {{1, Ketten}, {2, Busy}, {4, NichtErlaubt}}),
        Zeile(28, "KommandoHybridSchreibenErgebnis", 0, 28, Leer, Fest(2), 0,
              {{1, SchreibenQuittiert}, {2, Busy}, {3, Abgelehnt}, {4, NichtErlaubt}}),
        Zeile(11, "KommandoSchreiben16Anfrage", 11, 11, Schreiben16, Fest(2), 12,
              {{1, ErsterSchreibschrittQuittiert}, {2, Busy}, {4, NichtErlaubt}}),
        // status 3 is a wrong answer here, not a refusal
        Zeile(12, "KommandoSchreiben16Ergebnis", 12, 12, Leer, Fest(2), 0,
              {{1, SchreibenQuittiert}, {2, Busy}, {4, NichtErlaubt}}),
        Zeile(31, "KommandoKompaktSchreiben16Anfrage", 0, 31, Schreiben16, Fest(2), 32,
              {{1, Ketten}, {2, Busy}, {4, NichtErlaubt}}),
        Zeile(32, "KommandoKompaktSchreiben16Ergebnis", 0, 32, Leer, Fest(2), 0,
              {{1, SchreibenQuittiert}, {2, Busy}, {4, NichtErlaubt}}),
        Zeile(3, "KommandoModulModusAnfrage", 0, 3, Modus, Fest(2), 4,
              {{1, Ketten}, {2, Busy}, {4, NichtErlaubt}}),
        Zeile(4, "KommandoModulStatusLesen", 0, 4, Leer, Fest(8), 0,
              {{1, ModulStatusErhalten}, {2, ModulStatusBusy}, {4, NichtErlaubt}}),

        // --- status, configuration, identification and modes ---
        OhneStatus(1, "KommandoStatusAbfrage", 1, 1, Fest(6), 0, StatusAntwortAuswerten),
        Zeile(15, "KommandoBuskonfigurationAnfrage", 15, 0, Leer, Fest(2), 16,
              {{1, BuskonfigurationAngefordert}, {2, Busy}, {4, NichtErlaubt}}),
        Zeile(16, "KommandoBuskonfigurationErgebnis", 16, 0, Leer, Fest(27), 0,
              {{1, BuskonfigurationErhalten}, {4, NichtErlaubt}, {2, Busy}}),
        // the hello chains 15 itself (answer 1); an unknown status is retried
        MitVorlauf(Zeile(230, "KommandoAnmeldung", 230, 230, Leer, Fest(2), 15,
                         {{1, HalloQuittiert},
                          {2, Busy},
                          {5, HalloFamilieGeprueft},
                          {10, HalloNormalbetrieb},
                          {11, HalloHybridmodulBootloader},
                          {12, HalloStm32KopfBootloader},
                          {50, HalloZweiteBibliothek},
                          {51, HalloCanRoute}},
                         FalscheAntwortMitWiederholung),
                   HalloZuerst),
        // 250 and 251 also go out in the standard set, by their timed rule on the K path
        Zeile(250, "KommandoKennungAnfrage", 0, 250, Leer, Fest(2), 251,
              {{1, KennungAngefordert}, {20, Erledigt}, {2, Busy}}),
        Zeile(251, "KommandoKennungErgebnis", 0, 251, Leer, Fest(23), 0,
              {{1, KennungErhalten}, {2, KennungBusy}}),
        Zeile(231, "KommandoServiceModusEin", 231, 0, Leer, Fest(2), 0, {{1, Erledigt}, {2, Busy}}),
        Zeile(232, "KommandoDisplaytextModusEin", 232, 0, Leer, Fest(2), 0,
              {{1, Erledigt}, {2, Busy}}),
        Zeile(235, "KommandoTestermodusEin", 235, 0, Leer, Fest(2), 0, {{1, Erledigt}, {2, Busy}}),
        Zeile(233, "KommandoSoftwareUpdateModusEin", 233, 233, Leer, Fest(2), 0,
              {{1, BootloaderModusQuittiert}, {2, Busy}}),
        Zeile(228, "KommandoNeustartAnfrage", 228, 0, Leer, Fest(2), 0,
              {{1, BootloaderModusQuittiert}, {2, Busy}}),
        Zeile(234, "KommandoServicemodulUpdateModusEin", 234, 0, Leer, Fest(2), 0,
              {{1, ServicemodulModusQuittiert}, {2, Busy}}),
        Zeile(236, "KommandoServicemodulBootloaderModusEin", 236, 0, Leer, Fest(2), 0,
              {{1, ServicemodulModusQuittiert}, {2, Busy}}),
        Zeile(9, "KommandoEepromStandardwerteAnfrage", 9, 0, Leer, Fest(2), 10,
              {{1, Ketten}, {2, Busy}, {4, NichtErlaubt}}),
        // the machine answers busy until it has loaded its defaults
        Zeile(10, "KommandoEepromStandardwerteErgebnis", 10, 0, Leer, Fest(2), 0,
              {{1, Erledigt}, {4, NichtErlaubt}, {2, Busy}}),
        MitVorlauf(Zeile(254, "KommandoDownloadEnde", 0, 254, Leer, Fest(2), 0,
                         {{1, BlockQuittiertErledigt},
                          {2, Busy},
                          {3, BlockAbgelehntSetzen},
                          {4, NichtErlaubt}}),
                   DownloadEndeVerbindungZuruecksetzen),

        // --- blocks ---
        Blockzeile(200, "KommandoDisplayTextblockAnfrage", 0, 201,
                   {{1, Ketten}, {2, Busy}, {4, NichtErlaubt}}),
        Blockzeile(202, "KommandoDisplayTextblock", 202, 0,
                   {{1, BlockQuittiertErledigt}, {2, DisplayblockBusy}, {4, NichtErlaubt}}),
        Blockzeile(203, "KommandoDisplayUniTextblock", 0, 0,
                   {{1, BlockQuittiertErledigt}, {2, DisplayblockBusy}, {4, NichtErlaubt}}),
        Blockzeile(204, "KommandoDisplayBildblock", 0, 0,
                   {{1, BlockQuittiertErledigt}, {2, DisplayblockBusy}, {4, NichtErlaubt}}),
        Blockzeile(205, "KommandoDisplayIcon16Block", 0, 0,
                   {{1, BlockQuittiertErledigt}, {2, DisplayblockBusy}, {4, NichtErlaubt}}),
        Blockzeile(206, "KommandoDisplayIcon32Block", 0, 0,
                   {{1, BlockQuittiertErledigt}, {2, DisplayblockBusy}, {4, NichtErlaubt}}),
        Blockzeile(207, "KommandoDisplayIcon48Block", 0, 0,
                   {{1, BlockQuittiertErledigt}, {2, DisplayblockBusy}, {4, NichtErlaubt}}),
        Blockzeile(208, "KommandoDisplayIcon64Block", 0, 0,
                   {{1, BlockQuittiertErledigt}, {2, DisplayblockBusy}, {4, NichtErlaubt}}),
        Blockzeile(210, "KommandoFirmwareblockAnfrage", 0, 211,
                   {{1, Ketten}, {2, Busy}, {4, NichtErlaubt}}),
        Blockzeile(
            212, "KommandoFirmwareblock", 212, 0,
            {{1, BlockQuittiertErledigt}, {2, Busy}, {3, BlockAbgelehntSetzen}, {4, NichtErlaubt}}),
        Blockzeile(
            213, "KommandoFirmwareblockBedienteil", 213, 0,
            {{1, BlockQuittiertErledigt}, {2, Busy}, {3, BlockAbgelehntSetzen}, {4, NichtErlaubt}}),
        Blockzeile(214, "KommandoFirmwareblockCleanmodul", 0, 0,
                   {{1, BlockQuittiertErledigt}, {2, Busy}, {4, NichtErlaubt}}),
        // a block whose first two bytes are 1 and 4 has a busy limit of its own (engine)
        Blockzeile(215, "KommandoFirmwareblockWeiterleitung", 0, 0,
                   {{1, BlockQuittiertErledigt}, {2, Busy}, {4, NichtErlaubt}}),
        Zeile(201, "KommandoDisplayTextblockErgebnis", 201, 0, Leer, Fest(2), 0,
              {{1, BlockQuittiertErledigt}, {4, NichtErlaubt}, {2, Busy}, {3, Abgelehnt}}),
        Zeile(211, "KommandoFirmwareblockErgebnis", 211, 0, Leer, Fest(2), 0,
              {{1, BlockQuittiertErledigt}, {2, Busy}, {3, Abgelehnt}, {4, NichtErlaubt}}),

        // --- tester, bus monitor, safety sensor ---
        Zeile(100, "KommandoTestfunktionAnfrage", 100, 0, Testfunktion, Fest(2), 101,
              {{1, KettenFallsNochGepostet}, {2, Busy}, {4, NichtErlaubt}}),
        Zeile(101, "KommandoTestfunktionErgebnis", 101, 0, Leer, Fest(2), 0,
              {{1, TestfunktionErledigt}, {2, Busy}, {3, Abgelehnt}, {4, NichtErlaubt}}),
        Zeile(150, "KommandoMesswertAnfrage", 150, 0, Messwert, Fest(2), 151,
              {{1, Ketten}, {2, Busy}, {4, NichtErlaubt}}),
        Zeile(151, "KommandoMesswertErgebnis", 151, 0, Leer, Fest(5), 0,
              {{1, MesswertErhalten}, {2, Busy}, {4, NichtErlaubt}}),
        OhneStatus(21, "KommandoBusmonitorBlock1", 21, 21, Fest(244), 22, BusmonitorBlock1Erhalten),
        OhneStatus(22, "KommandoBusmonitorBlock2", 22, 22, Fest(244), 23, BusmonitorBlock2Erhalten),
        OhneStatus(23, "KommandoBusmonitorBlock3", 23, 23, Fest(244), 0, BusmonitorBlock3Erhalten),
        OhneStatus(24, "KommandoBusmonitorBlock4", 24, 24, Fest(244), 0, BusmonitorBlock4Erhalten),
        OhneStatus(41, "KommandoSafetyStatus", 41, 0, Fest(6), 0, SafetyStatusErhalten),
    };
    // What a new row must keep: its code is unique, since the lookup stops at the first match, and
    // a chained step other than 0 has a row of its own. That step also needs a wire byte in each
    // set in which its request has one. The exception is the hello, which has a byte in both sets
    // while its step 15 has only the standard one.
    return t;
}

}  // namespace

// The table is built on the first call, and C++ guarantees that this happens once even with
// several threads. It is const and lives until the program ends, so the span and pointers to its
// rows stay valid for callers that keep them.
std::span<const Kommandozeile> Kommandotabelle() {
    static const std::vector<Kommandozeile> tabelle = TabelleAufbauen();
    return tabelle;
}

// Searches by mailbox code, never by wire byte, which would be ambiguous: in the single-controller
// set both 5 and 29 go out as 29. The result is null for a code without a row, and that includes
// 0, the empty mailbox, so callers must test it. The pointer leads into the static table, not into
// the local span.
const Kommandozeile* ZeileFuer(std::uint8_t code) {
    const auto tabelle = Kommandotabelle();
    const auto it = std::ranges::find(tabelle, code, &Kommandozeile::code);
    return it == tabelle.end() ? nullptr : &*it;
}

// Row 5 gives 5 in the standard set and 29 in the single-controller set; row 25 gives 29's
// neighbour case, no byte at all, in the standard set. The 0 in a row is turned into an empty
// optional here, so that it cannot be sent as if it were a command.
std::optional<std::uint8_t> Drahtbyte(const Kommandozeile& zeile, Befehlssatz satz) {
    const std::uint8_t draht = satz == Befehlssatz::Standard ? zeile.drahtS : zeile.drahtK;
    if (draht == 0) return std::nullopt;
    return draht;
}

// The flag is read afresh on each call and nothing is remembered. If it changes between a request
// and its chained step, the two calls give different sets, and code 6 then goes out as 30 instead
// of 6.
Befehlssatz AktuellerSatz(const state::Programm& p) {
    return Gesetzt(p.verbindung.SinglesteuerungModus) ? Befehlssatz::Einzel : Befehlssatz::Standard;
}

}  // namespace comm
