#include "comm/read_write_answers.h"

#include <algorithm>

#include "comm/request_limits.h"
#include "state/programm.h"

namespace comm {

using namespace state;

namespace {

constexpr std::int32_t PollTaktNachErstemSchritt = 1000;  // standard set, after a first step

// Data answers of 8-bit reads: status 3, module 4, address 5, one byte, data from 7.
constexpr std::size_t DatenAb8 = 7;
// Data answers of 16-bit reads: status 3, module 4, address 5 (low) and 6 (high), one byte,
// data from 8.
constexpr std::size_t DatenAb16 = 8;
constexpr std::size_t KopfDatenAnzahl = 40;

// An answer whose module or address echo is another request's (a late answer, a line that
// mixed two up) takes nothing over and is asked for once more, as a garbled answer is; a second
// one in a row gives the link up.
void FremdeAntwort(Antwort& a) { FalscheAntwortMitWiederholung(a); }

void LeseDatenKopieren(Antwort& a, std::size_t ab, std::int16_t anzahl) {
    const auto anfang = a.bytes.begin() + static_cast<std::ptrdiff_t>(ab);
    std::copy_n(anfang, anzahl, a.p.postfach.LeseDaten.begin());
}

}  // namespace

void ErsterLeseschrittQuittiert(Antwort& a) {
    Ketten(a);
    a.p.postfach.BusyZaehler = 0;
    if (a.Standardsatz()) PollTaktSetzen(a, PollTaktNachErstemSchritt);
}

void ErsterSchreibschrittQuittiert(Antwort& a) {
    Ketten(a);
    if (a.Standardsatz()) PollTaktSetzen(a, PollTaktNachErstemSchritt);
}

void Lesedaten8Erhalten(Antwort& a) {
    Kommandopostfach& pf = a.p.postfach;
    // A count outside the limits cannot have been requested; never read past the answer.
    const bool anzahlOk = pf.LeseAnzahl >= 0 && pf.LeseAnzahl <= MaxLeseAnzahl8;
    if (!anzahlOk) {
        FalscheAntwort(a);
        return;
    }
    if (a.Byte(4) != pf.LeseModul || a.Byte(5) != pf.LeseAdresse) {
        FremdeAntwort(a);
        return;
    }
    pf.BusyZaehler = 0;
    LeseDatenKopieren(a, DatenAb8, pf.LeseAnzahl);
    pf.LeseFertig = kWahr;
    pf.AntwortKennung = a.Byte(5);
    pf.AntwortLowByte = a.Byte(7);
    pf.AntwortHighByte = a.Byte(8);
    pf.AntwortKommando = a.gesendet;
    pf.TesterObjektAdresse = 0;
    Erledigt(a);
}

void Lesedaten16Erhalten(Antwort& a) {
    Kommandopostfach& pf = a.p.postfach;
    const bool anzahlOk = pf.LeseAnzahl >= 0 && pf.LeseAnzahl <= MaxLeseAnzahl16;
    const std::int32_t adresse = a.Byte(5) + 256 * a.Byte(6);
    if (!anzahlOk) {
        FalscheAntwort(a);
        return;
    }
    if (a.Byte(4) != pf.LeseModul || adresse != pf.LeseAdresse) {
        FremdeAntwort(a);
        return;
    }
    LeseDatenKopieren(a, DatenAb16, pf.LeseAnzahl);
    pf.AntwortAdresse = pf.LeseAdresse == 0 ? 0xFFFF : pf.LeseAdresse;
    if (a.p.maschine.Steuerungsfamilie != 1) pf.AntwortKennung = pf.LeseAdresse;
    pf.AntwortModul = pf.LeseModul;
    pf.AntwortLowByte = pf.LeseDaten[0];
    pf.AntwortHighByte = pf.LeseDaten[1];
    pf.TesterObjektAdresse = 0;
    pf.TesterRamAdresse = 0;
    // The first 40 bytes whatever the count: bytes beyond it keep an earlier read's data.
    std::copy_n(pf.LeseDaten.begin(), KopfDatenAnzahl, pf.KopfDatenblock.begin());
    pf.LeseFertig = kWahr;
    Erledigt(a);
}

void SchreibenQuittiert(Antwort& a) {
    a.p.postfach.SchreibFertig = kWahr;
    Erledigt(a);
}

void ModulStatusErhalten(Antwort& a) {
    Kommandopostfach& pf = a.p.postfach;
    if (a.Byte(4) != pf.LeseModul || a.Byte(5) != pf.LeseAdresse) {
        FremdeAntwort(a);
        return;
    }
    pf.BusyZaehler = 0;
    pf.ModulStatusLow = a.Byte(7);
    pf.ModulStatusHigh = a.Byte(8);
    pf.LeseFertig = kWahr;
    Erledigt(a);
}

void ModulStatusBusy(Antwort& a) {
    Kommandopostfach& pf = a.p.postfach;
    if (!Gesetzt(pf.BusyAkzeptieren)) {
        BusyZaehlen(a);
        return;
    }
    pf.BusyAkzeptieren = kFalsch;
    pf.LeseFertig = kWahr;
    Erledigt(a);
}

}  // namespace comm
