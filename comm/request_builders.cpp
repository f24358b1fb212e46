/*
 * Turns the mailbox's command code into a finished telegram: find the row and its wire byte, check
 * the limits, then fill and close the buffer. Each check that can refuse comes before the first
 * write to buffer or mailbox, so a refused request leaves both as they were. The row's form
 * decides which mailbox or tester fields become the request bytes, and the length it returns
 * places the checksum.
 */
#include "comm/request_builders.h"

#include <algorithm>

#include "comm/request_limits.h"
#include "comm/telegram.h"
#include "state/programm.h"

namespace comm {

using namespace state;

namespace {

constexpr std::size_t DatenAb = 3;  // first position after the command byte
constexpr int BlockLaenge = 68;     // L of a block telegram: payload up to 68, position 69 is 0

std::uint8_t LowByte(std::int64_t wert) { return static_cast<std::uint8_t>(wert & 0xFF); }
std::uint8_t HighByte(std::int64_t wert) { return static_cast<std::uint8_t>((wert >> 8) & 0xFF); }

// Writes the request bytes from position 3 on; returns L.
int RequestBytesSchreiben(Anfrageform form, state::Programm& p, Puffer& s) {
    Kommandopostfach& pf = p.postfach;
    switch (form) {
        case Anfrageform::Leer: return 1;
        case Anfrageform::Lesen8:
            s[3] = pf.LeseModul;
            s[4] = LowByte(pf.LeseAdresse);
            s[5] = LowByte(pf.LeseAnzahl);
            return 4;
        case Anfrageform::Lesen16:
            s[3] = pf.LeseModul;
            s[4] = LowByte(pf.LeseAdresse);
            s[5] = HighByte(pf.LeseAdresse);
            s[6] = LowByte(pf.LeseAnzahl);
            return 5;
        case Anfrageform::Schreiben8:
            s[3] = pf.SchreibModul;
            s[4] = LowByte(pf.SchreibAdresse);
            s[5] = LowByte(pf.SchreibAnzahl);
            // The copy length relies on AnfrageZulaessig having held the count to 0..249. With 3
            // data bytes they land at positions 6..8 and L is 7.
            std::copy_n(pf.SchreibDaten.begin(), pf.SchreibAnzahl, s.begin() + 6);
            return pf.SchreibAnzahl + 4;
        case Anfrageform::Schreiben16:
            s[3] = pf.SchreibModul;
            s[4] = LowByte(pf.SchreibAdresse);
            s[5] = HighByte(pf.SchreibAdresse);
            s[6] = LowByte(pf.SchreibAnzahl);
            std::copy_n(pf.SchreibDaten.begin(), pf.SchreibAnzahl, s.begin() + 7);
            return pf.SchreibAnzahl + 5;
        case Anfrageform::Modus:
            pf.LeseAdresse = 0;
            s[3] = pf.LeseModul;
            s[4] = pf.ModusWertHigh;
            s[5] = pf.ModusWert;
            return 4;
        case Anfrageform::Block:
            // The buffer was cleared, so position 69 (between payload and checksum) is 0.
            std::ranges::copy(pf.BlockDaten, s.begin() + DatenAb);
            // With L = 68 the counted bytes are positions 2..69, so the checksum lands at position
            // 70.
            return BlockLaenge;
        case Anfrageform::Testfunktion: s[3] = LowByte(p.tester.TesterKommando); return 2;
        case Anfrageform::Messwert: s[3] = p.tester.TesterMesswertKennung; return 2;
    }
    return 1;
}

}  // namespace

Anfrage AnfrageBauen(state::Programm& p, Sendetelegramm& t, Befehlssatz satz) {
    const Kommandozeile* zeile = ZeileFuer(p.postfach.Kommando);
    if (zeile == nullptr) return {Anfragestatus::NichtImSatz};
    const auto draht = Drahtbyte(*zeile, satz);
    if (!draht) return {Anfragestatus::NichtImSatz};
    if (!AnfrageZulaessig(p.postfach, *zeile)) return {Anfragestatus::Unzulaessig};

    t.SendePuffer.fill(0);
    t.SendePuffer[2] = *draht;
    const int laenge = RequestBytesSchreiben(zeile->anfrage, p, t.SendePuffer);
    // The dereference needs a length of 1..MaxTelegrammLaenge. AnfrageZulaessig has bounded the
    // write forms, and the other forms return 1 to 68.
    t.SendePruefsumme = *AnfrageAbschliessen(t.SendePuffer, laenge);
    t.TelegrammLaenge = static_cast<std::uint8_t>(laenge);
    // The narrowing to a byte keeps the value, because AnfrageZulaessig has already refused an
    // answer length above 252.
    t.AntwortLaenge = static_cast<std::uint8_t>(AntwortLaengeFuer(*zeile, p.postfach));
    return {Anfragestatus::Gebaut, t.TelegrammLaenge, t.AntwortLaenge};
}

}  // namespace comm
