/*
 * Reads values and inputs of the head as RAM words, decodes them into the slot table and the
 * grids, and carries out the leave sequence when the window closes. A slot is turned into an
 * address through a column picked by the software byte; the address is noted, posted, and later
 * used to find out what an answer belongs to. Three internal slots feed the output sequence: it
 * marks one active, the answer stores the word and clears the mark, and the sequence goes on. With
 * an unknown software byte no slot has an address, and answers are only recorded.
 */
#include "tester/frm_hybrid_testermode.h"

#include <array>
#include <cmath>
#include <vector>

#include "comm/mailbox_sharing.h"
#include "comm/command_codes.h"
#include "comm/mailbox_posting.h"
#include "comm/seconds_counter.h"
#include "shell/application.h"
#include "state/programm.h"
#include "ui/loop.h"

namespace tester {

using namespace state;

namespace {

// The RAM words of one address column, chosen by the head's software byte.
struct Spalte {
    // The index is the slot number, 0 to 8, and kTyp below runs parallel to it.
    std::array<std::int32_t, 9> werte;
    std::int32_t steuer;     // control word; slot 52 reads its bit 0 as an input
    std::int32_t ausgang;    // output word
    std::int32_t eingaenge;  // input word
};
// Addresses within a column must stay distinct, because an answer is assigned by address and the
// first match wins. Across columns they do overlap: 32804 is the value of slot 1 here but the
// output word in the other column, so a word must never be addressed through the wrong column.
constexpr Spalte kSpalte19{
    {33420, 32804, 32838, 33419, 33431, 33445, 33412, 32853, 33410}, 32810, 32826, 32803};
constexpr Spalte kSpalte25{
    {33356, 32859, 32834, 33355, 33367, 33381, 33348, 32850, 33346}, 32803, 32804, 32857};

// Callers have to handle null: RamAdresse then returns 0, which means nothing to read, and
// AntwortAuswerten stops after recording.
const Spalte* SpalteVon(std::uint8_t software) {
    if (software == 19) return &kSpalte19;
    if (software == 25) return &kSpalte25;
    return nullptr;
}

// The type goes both into the record and into the decoding of the two bytes, so it must agree with
// the address at the same index.
constexpr std::array<Werttyp, 9> kTyp{Werttyp::WortOhne, Werttyp::WortMit, Werttyp::WortMit,
                                      Werttyp::WortMit,  Werttyp::WortMit, Werttyp::WortOhne,
                                      Werttyp::WortMit,  Werttyp::WortMit, Werttyp::WortMit};

constexpr std::int32_t kTaktLauf = 30;  // ms, the whole run
// Upper limit for the wait in AllesAusUndVerlassen; without it a head that stops answering would
// hold the close.
constexpr std::int32_t kGnadeSekunden = 4;
constexpr int kAntriebeT23 = 5;   // drive frames 0..4
constexpr int kAntriebeZW23 = 6;  // drive frames 0..5

// Input state 0: bits 0..2 of the input word, translated.
constexpr std::array<std::int16_t, 8> kZustand0{1, 8, 4, 5, 2, 7, 3, 6};

}  // namespace

HybridTestermode::HybridTestermode(ui::App& app, shell::Anwendung& anwendung)
    : Testerfenster(app, anwendung, "HybridTestermode") {}

void HybridTestermode::Design() {
    Testerfenster::Design();
    SetCaption("Hybrid Testermode");
    static constexpr std::array<const char*, 6> kEntwurf{"Motor Bürste/Walze", "Saugturbine",
                                                         "Wasserpumpe",        "Kugelhahn",
                                                         "Dosierpumpenzyklus", "Quiesk-Adjust"};
    for (int i = 0; i < static_cast<int>(kEntwurf.size()); ++i)
        AntriebOnOff[i].SetCaption(kEntwurf[I(i)]);
    // Each handler captures its own index, so one click method serves all frames of the array.
    OptionEin.Wire(
        [this](ui::OptionButton& b, int i) { b.OnClick = [this, i] { OptionEin_Click(i); }; });
    OptionAus.Wire(
        [this](ui::OptionButton& b, int i) { b.OnClick = [this, i] { OptionAus_Click(i); }; });
    OneOptionButton.Wire([this](ui::OptionButton& b, int i) {
        b.OnClick = [this, i] { OneOptionButton_Click(i); };
    });
}

void HybridTestermode::OnActivate() {
    Programm& p = P();
    // A run decodes no answer that was left from before it.
    if (!Gesetzt(FensterAktiv) || !Gesetzt(p.meldung.AktivierungUnterdruecken))
        comm::FertigmeldungenLoeschen(p, {comm::Fertigmeldung::Lesen});
    Testerfenster::OnActivate();
}

bool HybridTestermode::T23() const { return P().maschine.Maschinentyp == 10; }
bool HybridTestermode::ZW23() const {
    const int typ = P().maschine.Maschinentyp;
    return typ == 11 || typ == 12;
}
// 0 for any other type, which also makes KlickZulaessig refuse every click.
int HybridTestermode::Antriebe() const {
    if (T23()) return kAntriebeT23;
    if (ZW23()) return kAntriebeZW23;
    return 0;
}
// All-off, start and leave must stay three consecutive numbers per type, because Schritte04 tests
// them as a range, and must not collide with the drive codes 1 to 10 and 31 to 42.
std::int16_t HybridTestermode::AlleAusCode() const { return T23() ? 100 : 110; }
std::int16_t HybridTestermode::StartCode() const { return T23() ? 101 : 111; }
std::int16_t HybridTestermode::VerlassenCode() const { return T23() ? 102 : 112; }
// Returned by reference, so the shared steps advance the counter of the current type without
// knowing which it is.
int& HybridTestermode::Schritt() { return T23() ? AusgabeSchrittT23 : AusgabeSchrittZW23; }

bool HybridTestermode::MaskeAufbauen() {
    if (T23()) {
        Init_Testermode_HybridsteuerungT23();
        return true;
    }
    if (ZW23()) {
        Init_Testermode_HybridsteuerungZW23();
        return true;
    }
    return false;
}

std::int32_t HybridTestermode::RamAdresse(int slot) const {
    const Spalte* s = SpalteVon(P().module.SingleModulVersion[0]);
    if (s == nullptr) return 0;
    if (slot >= 0 && slot < static_cast<int>(s->werte.size())) return s->werte[I(slot)];
    switch (slot) {
        // The status word lies at address 0, but 0 already means no request, so the marker 65535
        // stands in until posting.
        case kSlotStatus: return kAdresseNull;
        case kSlotSteuer: return s->steuer;
        case kSlotAusgang: return s->ausgang;
        // Slot 52 reads the same address as the internal control slot; AntwortAuswerten decides
        // which of the two an answer serves.
        case 52: return s->steuer;
        default: break;
    }
    // The limit matches what Eingaenge fills: states up to index 7 on type 10, up to index 4 on
    // types 11 and 12.
    const int letzter = T23() ? 57 : 54;
    if (slot >= kErsterDigitalSlot && slot <= letzter) return s->eingaenge;
    return 0;
}

std::int32_t HybridTestermode::Polltakt(bool /*schnell*/) const {
    // The argument is ignored; only the stop flag slows the tick.
    return Gesetzt(P().tester.TesterStop) ? kTaktRuhig : kTaktLauf;
}

// The close keeps the run's tick: the request in flight, its second step and the leave sequence
// go out at the pace of the run.
std::int32_t HybridTestermode::Schliesstakt() const { return kTaktLauf; }

// --- requests and answers ---------------------------------------------------------------------

bool HybridTestermode::AnfrageVorbereitet() const { return P().postfach.TesterRamAdresse != 0; }
void HybridTestermode::AnfrageVorbereiten(std::int32_t anfrage) {
    comm::TesterlesungVormerken(P(), comm::Testerlesung::Ram, anfrage);
}
void HybridTestermode::AnfrageVerwerfen() {
    comm::TesterlesungVormerken(P(), comm::Testerlesung::Ram, 0);
}

comm::Postergebnis HybridTestermode::AnfragePosten() {
    Programm& p = P();
    // Only here does the marker become the real address 0. The answer is still recognised by the
    // marker.
    const std::int32_t a = p.postfach.TesterRamAdresse;
    return comm::LesenPosten(p, comm::KommandoKompaktLesen16Anfrage, p.module.KopfAdresse,
                             a == kAdresseNull ? 0 : a, 2);
}

void HybridTestermode::AntwortAuswerten() {
    Programm& p = P();
    Kommandopostfach& pf = p.postfach;
    Slottabelle& s = Slots();
    const std::int32_t adresse = pf.AntwortAdresse;
    const std::uint8_t low = pf.AntwortLowByte;
    const std::uint8_t high = pf.AntwortHighByte;
    // Low byte first: low 0x34 and high 0x12 give 52 + 256 x 18 = 4660.
    const auto roh = static_cast<std::uint16_t>(low + 256 * high);
    // Copied above and cleared at once, so a second call without a new answer sees address 0,
    // which matches no word.
    pf.AntwortAdresse = 0;
    const Spalte* sp = SpalteVon(p.module.SingleModulVersion[0]);
    if (sp != nullptr) {
        for (int slot = 0; slot < static_cast<int>(sp->werte.size()); ++slot) {
            if (sp->werte[I(slot)] != adresse) continue;
            // Recorded before decoding, with the raw word; a value slot ends the search here.
            Aufzeichnen(adresse, static_cast<int>(kTyp[I(slot)]), roh);
            AnalogAntwort(slot, low, high);
            return;
        }
    }
    // Words that belong to no value slot are recorded with type 0, also when the column is
    // unknown.
    Aufzeichnen(adresse, 0, roh);
    if (sp == nullptr) return;
    if (adresse == kAdresseNull) {
        Statuswort = roh;
        // Clearing the mark is what releases the waiting step of the sequence, so the word has to
        // be stored first.
        s.MesswertAktiv[kSlotStatus] = kFalsch;
    } else if (adresse == sp->steuer) {
        // While the sequence waits for the control word, an answer from this address goes to it
        // and the input display is not updated. Otherwise only bit 0 counts, as input state 2.
        if (Gesetzt(s.MesswertAktiv[kSlotSteuer])) {
            Steuerwort = roh;
            s.MesswertAktiv[kSlotSteuer] = kFalsch;
        } else {
            s.EingangZustand[2] = static_cast<std::int16_t>(low & 1);
            DigitalZeichnen();
        }
    } else if (adresse == sp->ausgang) {
        Ausgangswort = roh;
        s.MesswertAktiv[kSlotAusgang] = kFalsch;
    } else if (adresse == sp->eingaenge) {
        Eingaenge(low, high);
        DigitalZeichnen();
    }
}

// Splits the input word into states; state 2 is left out because it comes from the control word.
// On type 10, low 0x2A and high 0x14 give state 0 = 4 (table entry 2), state 1 = 8, state 3 = 1,
// state 4 = 0, state 5 = 1, state 6 = 0 and state 7 = 1.
void HybridTestermode::Eingaenge(std::uint8_t low, std::uint8_t high) {
    auto& z = Slots().EingangZustand;
    z[0] = kZustand0[low & 7];
    // Left unshifted, so the value is 0, 8, 16 or 24, and Zustandstext compares with 8 and 16.
    z[1] = static_cast<std::int16_t>(low & 0x18);
    z[3] = static_cast<std::int16_t>(low >> 5 & 1);
    if (T23()) {
        z[4] = static_cast<std::int16_t>(low >> 7 & 1);
        z[5] = static_cast<std::int16_t>(high >> 4 & 1);
        z[6] = static_cast<std::int16_t>(high >> 3 & 1);
        z[7] = static_cast<std::int16_t>(high >> 2 & 1);
    } else {
        // Bit 3 of the high byte is state 4 here but state 6 on type 10.
        z[4] = static_cast<std::int16_t>(high >> 3 & 1);
    }
}

void HybridTestermode::AnalogAntwort(int slot, std::uint8_t low, std::uint8_t high) {
    (void)AnalogDekodieren(slot, kTyp[I(slot)], low, high);
    // The general drawing comes first; for slots 3, 4 and 7 the cells are then written again with
    // their own number format. An inactive slot or one without a row keeps the general result.
    AnalogZeichnen(slot);
    const Slottabelle& s = Slots();
    ui::FlexGrid& g = Messwerttabelle[0];
    const int zeile = slot + 2;
    if ((slot != 3 && slot != 4 && slot != 7) || !Gesetzt(s.MesswertAktiv[I(slot)]) ||
        zeile >= g.Rows())
        return;
    g.SetTextMatrix(zeile, 2, Anzeigetext(slot, s.MesswertAktuell[I(slot)], true));
    g.SetTextMatrix(zeile, 3, Anzeigetext(slot, s.MesswertMinimum[I(slot)], false));
    g.SetTextMatrix(zeile, 4, Anzeigetext(slot, s.MesswertMaximum[I(slot)], false));
    g.SetTextMatrix(zeile, 5, Anzeigetext(slot, s.MesswertMittel[I(slot)], false));
}

// Slots 3, 4 and 7 show every number below 10 as 0; slot 7 shows whole numbers only.
std::string HybridTestermode::Anzeigetext(int slot, double roh, bool /*aktuell*/) const {
    // Rounding to one decimal comes before the threshold: 9.96 becomes 10.0 and stays, 9.94
    // becomes 9.9 and shows as 0. Negative values show as 0 too. On slot 7, 12.7 shows as 12.
    double v = std::nearbyint(Skaliert(Slots(), slot, roh) * 10.0) / 10.0;
    if (v < 10.0) v = 0.0;
    if (slot == 7) return Ganzzahltext(std::floor(v));
    return Wertetext(v);
}

std::optional<std::string> HybridTestermode::Zustandstext(int slot, std::int16_t zustand) const {
    const auto& z = P().texte.ZustandText;
    switch (slot) {
        case 50: return Ganzzahltext(zustand);
        case 51:
            if (zustand == 16) return z[14];
            if (zustand == 8) return z[15];
            // Takes both remaining values, 0 and 24.
            return z[16];
        case 52:
        case 53:
        case 54:
        case 55: return z[zustand == 0 ? 12 : 13];
        case 56:
        case 57: return z[zustand == 0 ? 10 : 11];
        // No text of its own for other slots.
        default: return std::nullopt;
    }
}

// --- what the core's output path would post: the hybrid writes words through its sequence ------

comm::Postergebnis HybridTestermode::AusgabePosten(const Ausgabecode& /*a*/) {
    return comm::Postergebnis::Unzulaessig;
}
comm::Postergebnis HybridTestermode::VerlassenPosten() { return comm::Postergebnis::Unzulaessig; }
std::uint8_t HybridTestermode::Ausgabeschritt() const {
    return comm::KommandoKompaktSchreiben16Anfrage;
}
std::uint8_t HybridTestermode::Ausgabeschrittende() const {
    return comm::KommandoKompaktSchreiben16Ergebnis;
}

std::vector<Ausgabecode> HybridTestermode::StartCodes() const {
    // The frame index is one past the last drive, 5 on type 10 and 6 on types 11 and 12, so the
    // start code belongs to no drive frame.
    return {{Antriebe(), StartCode(), P().module.KopfAdresse}};
}

// --- the close --------------------------------------------------------------------------------

// The leave sequence runs here, before the close returns, so it also runs when the window is
// closed on the notice that the link is about to end. Four ticks of the seconds counter at
// most, counted across its wrap.
bool HybridTestermode::AllesAusUndVerlassen() {
    Programm& p = P();
    // Clears the way for the leave code: command, pending request, queue, internal reads and step
    // all go, so the sequence starts at step 0 and waits for no read of an earlier one.
    if (p.postfach.Kommando != comm::KommandoKeins) (void)comm::KommandoPosten(p, comm::KommandoKeins);
    AnfrageVerwerfen();
    Ausgaben().Leeren();
    for (int s : {kSlotStatus, kSlotSteuer, kSlotAusgang}) Slots().MesswertAktiv[I(s)] = kFalsch;
    AusgabeSchrittT23 = 0;
    AusgabeSchrittZW23 = 0;
    TestermodusVerlassen();
    shell::Fensterumgebung& umgebung = A().Umgebung();
    if (umgebung.PollIntervall() != kTaktLauf) umgebung.PollIntervallSetzen(kTaktLauf);
    const std::int16_t start = p.protokoll.Sekunden2;
    // Ends when the sequence has reset the command, the link is no longer online, the stop has
    // been superseded, or the time is up.
    while (p.tester.TesterKommando != 0 && p.verbindung.Online == 1 && !StoppAbgeloest() &&
           comm::SekundenSeit(start, p.protokoll.Sekunden2) < kGnadeSekunden)
        Schliessdurchgang();
    // Must be taken before the next line clears the command, since a command of 0 is the only sign
    // that the sequence ran to its end.
    const bool bestaetigt = p.tester.TesterKommando == 0 && !StoppAbgeloest();
    p.tester.TesterKommando = 0;
    AusgabeSchrittT23 = 0;
    AusgabeSchrittZW23 = 0;
    // A sequence cut short has left the frames disabled since its first step.
    RahmenFreigeben(true);
    if (umgebung.PollIntervall() != kTaktRuhig) umgebung.PollIntervallSetzen(kTaktRuhig);
    return bestaetigt;
}

void HybridTestermode::Schliessdurchgang() {
    Programm& p = P();
    Kommandopostfach& pf = p.postfach;
    // Waiting events run first on each pass, so that an answer they deliver is handled in the same
    // pass.
    A().Loop().DoEvents();
    if (Gesetzt(pf.LeseFertig)) {
        AntwortAuswerten();
        comm::FertigmeldungenLoeschen(p, {comm::Fertigmeldung::Lesen});
        pf.AntwortKennung = 0;
        pf.AntwortKommando = 0;
        pf.AntwortLowByte = 0;
        pf.AntwortHighByte = 0;
    }
    if (pf.Kommando == comm::KommandoKeins) {
        // Notes at most one internal read: as soon as one is pending the loop stops, and the other
        // marks wait for a later pass.
        for (int s : {kSlotStatus, kSlotSteuer, kSlotAusgang}) {
            if (AnfrageVorbereitet()) break;
            if (Gesetzt(Slots().MesswertAktiv[I(s)])) AnfrageVorbereiten(RamAdresse(s));
        }
        // The output step goes before the read. If it posts a write, the mailbox is no longer idle
        // and the noted read waits for a later pass.
        if (p.tester.TesterKommando != 0) Ausgeben();
        if (pf.Kommando == comm::KommandoKeins && AnfrageVorbereitet()) (void)AnfragePosten();
    }
    comm::LeitungBelegtSetzen(p, pf.Kommando > comm::KommandoStatusAbfrage);
}

}  // namespace tester
