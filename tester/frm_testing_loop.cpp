// The polling side of the standard tester: which code each slot requests, and what each answer
// does to the slot table, the grids and the lifts.
#include <string>

#include "comm/mailbox_sharing.h"
#include "comm/command_codes.h"
#include "shell/number_text.h"
#include "state/programm.h"
#include "tester/frm_testing.h"
#include "tester/frm_testing_tables.h"

namespace tester {

using namespace state;
using namespace standard;

// Turns a slot into the code to request for it. The result is 0 when the slot has nothing to poll
// on the connected machine, because it lies outside the tables or its row condition fails. Both
// digital tables have 14 entries, so one size check covers either.
std::int32_t frmtesting::Kennung(int slot) const {
    const Programm& p = P();
    if (slot >= 0 && slot < kAnalogSlots) {
        if (Typ2()) return slot < static_cast<int>(kAnalogB.size()) ? kAnalogB[I(slot)].code : 0;
        if (slot >= static_cast<int>(kAnalogA.size())) return 0;
        const Analogslot& a = kAnalogA[I(slot)];
        return Gilt(p, a.wann) ? a.code : 0;
    }
    const int k = slot - kErsterDigitalSlot;
    if (k < 0 || k >= static_cast<int>(kDigitalA.size())) return 0;
    const Digitalslot& d = Typ2() ? kDigitalB[I(k)] : kDigitalA[I(k)];
    return Gilt(p, d.wann) ? d.code : 0;
}

// Filters Kennung so that a shared word goes out once per cycle. Several digital slots draw on 170
// or 171: after AnfrageVorbereiten(170) for the first digital slot, the second yields 0 until
// ZyklusBeginnt. Word 188 feeds a single slot and needs no mark.
std::int32_t frmtesting::Anfrage(int slot) const {
    const std::int32_t k = Kennung(slot);
    if (k == 170 && Gesetzt(Bitwort170Angefordert)) return 0;
    if (k == 171 && Gesetzt(Bitwort171Angefordert)) return 0;
    return k;
}

void frmtesting::ZyklusBeginnt() {
    Bitwort170Angefordert = kFalsch;
    Bitwort171Angefordert = kFalsch;
}

bool frmtesting::AnfrageVorbereitet() const { return P().tester.TesterMesswertKennung != 0; }

void frmtesting::AnfrageVorbereiten(std::int32_t anfrage) {
    if (anfrage == 170) Bitwort170Angefordert = kWahr;
    if (anfrage == 171) Bitwort171Angefordert = kWahr;
    P().tester.TesterMesswertKennung = static_cast<std::uint8_t>(anfrage);
}

// Drops the code but leaves the word marks set, so Anfrage does not offer a discarded 170 or 171
// again before the next ZyklusBeginnt.
void frmtesting::AnfrageVerwerfen() { P().tester.TesterMesswertKennung = 0; }

comm::Postergebnis frmtesting::AnfragePosten() {
    Programm& p = P();
    comm::LeitungBelegen(p);
    return comm::KommandoPosten(p, comm::KommandoMesswertAnfrage);
}

// The engine leaves a value answer in the answer fields; the status poll may hold the mailbox.
bool frmtesting::AntwortBereit() const {
    const Kommandopostfach& pf = P().postfach;
    return pf.Kommando <= comm::KommandoStatusAbfrage &&
           pf.AntwortKommando == comm::KommandoMesswertErgebnis;
}

void frmtesting::AntwortAuswerten() {
    const Kommandopostfach& pf = P().postfach;
    const std::int32_t kennung = pf.AntwortKennung;
    // Table B has no 188, so on type 2 that code falls to AnalogAuswerten, which finds no slot for
    // it and drops it.
    if (kennung == 170 || kennung == 171 || (kennung == 188 && !Typ2()))
        BitwortAuswerten(kennung, pf.AntwortLowByte, pf.AntwortHighByte);
    else
        AnalogAuswerten(kennung, pf.AntwortLowByte, pf.AntwortHighByte);
}

bool frmtesting::AusgangLaeuft(int slot) const {
    const Tor tor = TorVon(Typ2(), slot);
    switch (tor.art) {
        case Tor::Art::Keins: return true;
        case Tor::Art::Antrieb: return OptionEin[tor.index].Value();
        case Tor::Art::Hub: {
            const int l = tor.index;
            return Option1ES[l].Value() || Option3ES[l].Value() || Option1Block[l].Value() ||
                   Option3Block[l].Value();
        }
    }
    return true;
}

void frmtesting::AnalogAuswerten(std::int32_t kennung, std::uint8_t low, std::uint8_t high) {
    Programm& p = P();
    const bool b = Typ2();
    int slot = -1;
    if (b) {
        for (std::size_t s = 0; s < kAnalogB.size(); ++s)
            if (kAnalogB[s].code == kennung) slot = static_cast<int>(s);
    } else if (kennung == 151) {
        // Code 151 stands in slots 10 and 11 of kAnalogA; a search by code alone would end at 11
        // on both variants.
        slot = p.module.ModulVarianteNachAdresse[1] == 2 ? 11 : 10;
    } else {
        for (std::size_t s = 0; s < kAnalogA.size(); ++s)
            if (kAnalogA[s].code == kennung) slot = static_cast<int>(s);
    }
    if (slot < 0) return;
    // The received high byte is replaced, and it must be worked out before low changes. Low 30
    // gives high 255 and low 246, the word for -10; low 55 gives 0 and 15.
    if (kennung == 186 && !b) {
        // The controller sends this value 40 up: the signed word is the low byte less 40.
        high = low < kOffset186 ? 255 : 0;
        low = static_cast<std::uint8_t>(low - kOffset186);
    }
    // The mark covers one answer: it holds the statistics back for this value and is cleared
    // below, while the record and MesswertAktuell take the value regardless.
    if (!AusgangLaeuft(slot)) StatistikAussetzen = kWahr;
    const Werttyp typ = b ? kAnalogB[I(slot)].typ : kAnalogA[I(slot)].typ;
    Aufzeichnen(kennung, static_cast<int>(typ), static_cast<std::uint32_t>(low + 256 * high));
    Slottabelle& s = Slots();
    const std::int32_t wert = RohwertDekodieren(typ, low, high);
    s.MesswertAktuell[I(slot)] = wert;
    if (Gesetzt(s.MesswertAktiv[I(slot)]) && !Gesetzt(StatistikAussetzen)) {
        StatistikAktualisieren(s, slot, wert);
        // The brush's current is the sum of its two rollers.
        if (slot == 13 && !b) {
            s.MesswertMaximum[13] = s.MesswertMaximum[14] + s.MesswertMaximum[15];
            s.MesswertMinimum[13] = s.MesswertMinimum[14] + s.MesswertMinimum[15];
        }
    }
    StatistikAussetzen = kFalsch;
    AnalogZeichnen(slot);
}

void frmtesting::BitwortAuswerten(std::int32_t kennung, std::uint8_t low, std::uint8_t high) {
    const bool b = Typ2();
    for (std::size_t k = 0; k < kDigitalA.size(); ++k) {
        const Digitalslot& d = b ? kDigitalB[k] : kDigitalA[k];
        if (d.code != kennung) continue;
        const std::uint8_t quelle = d.hoch ? high : low;
        // For entry 11 of kDigitalA a high byte of 0x20, shifted by 4 and masked with 3, gives
        // state 2.
        Slots().EingangZustand[k] = static_cast<std::int16_t>((quelle >> d.schieben) & d.maske);
    }
    Aufzeichnen(kennung, 0, static_cast<std::uint32_t>(low + 256 * high));
    // Must precede the drawing, because EndschalterStopp takes the text still in the grid as the
    // lift's former state.
    if (!b) EndschalterStopp();
    DigitalZeichnen();
}

// Stops a lift when its end switch has just been hit: the new state is 1 or 2 while the grid cell
// still shows the no-switch text. A lift already shown on its switch is left alone, so later
// answers do not stop it again while it is driven off.
void frmtesting::EndschalterStopp() {
    const Programm& p = P();
    const std::string& keinEndschalter = p.texte.ZustandText[12];
    for (int l = 0; l < kHubmotoren; ++l) {
        // Slot 61 is digital entry 11, the first one with kEndschalter words; its grid row is 13
        // because two rows lie above the data.
        const int slot = 61 + l;
        const int zeile = 13 + l;
        if (!Gesetzt(Slots().MesswertAktiv[I(slot)])) continue;
        const std::int16_t zustand = Slots().EingangZustand[I(slot - kErsterDigitalSlot)];
        if (zustand != 1 && zustand != 2) continue;
        if (Messwerttabelle[1].TextMatrix(zeile, 2) != keinEndschalter) continue;
        Hubknoepfe(l, 0);
        // Selecting stop raises its click, which queues the lift's stop code.
        Option2ES[l].SetValue(true);
    }
}

std::optional<std::string> frmtesting::Zustandstext(int slot, std::int16_t zustand) const {
    const int k = slot - kErsterDigitalSlot;
    if (k < 0 || k >= static_cast<int>(kDigitalA.size()) || zustand < 0) return std::nullopt;
    const Digitalslot& d = Typ2() ? kDigitalB[I(k)] : kDigitalA[I(k)];
    // A number as the number text shows it: with its leading blank.
    if (d.worte[0] == kZahl) return shell::ZahlText(zustand);
    // Checked after kZahl, whose states run to 15 under mask 0x0F. The word list has four places,
    // so a larger state has no text.
    if (zustand > 3) return std::nullopt;
    const std::int16_t wort = d.worte[I(zustand)];
    if (wort < 0) return std::nullopt;
    return P().texte.ZustandText[I(wort)];
}

}  // namespace tester
