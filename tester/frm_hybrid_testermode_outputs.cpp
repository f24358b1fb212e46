// The outputs of the hybrid tester: a click becomes a code, and the loop carries the code out as
// a read-modify-write sequence on the control word and the output word of the head, one step
// per pass with an idle mailbox.
#include <array>

#include "comm/command_codes.h"
#include "comm/mailbox_posting.h"
#include "state/programm.h"
#include "tester/frm_hybrid_testermode.h"

namespace tester {

using namespace state;

namespace {

// n must lie in 0 to 15; Bit(10) is 1024.
constexpr std::uint16_t Bit(int n) { return static_cast<std::uint16_t>(1u << n); }

constexpr std::uint16_t kBit15 = 0x8000;
constexpr std::uint16_t kStatusBit11 = 0x0800;
constexpr std::uint16_t kVerlassenWort = 255;
constexpr std::uint16_t kWort1548Ein = 65535;

// The position in a table is the frame number. No code may occur twice within a table, because
// RahmenMitCode finds the frame by the code alone.
struct Rahmencodes {
    std::int16_t ein;
    std::int16_t aus;
    int bit;   // of the output word
    int slot;  // ticked when switched on; -1 none
};
// Type 10, frames 0..4.
constexpr std::array<Rahmencodes, 5> kT23{{
    {1, 2, 2, -1},
    {3, 4, 1, 3},
    {5, 6, 0, 4},
    {7, 8, 10, -1},
    {9, 10, 11, -1},
}};
// Types 11 and 12, frames 0..5; frame 4 also sets the word at 1548.
constexpr std::array<Rahmencodes, 6> kZW23{{
    {31, 32, 2, -1},
    {33, 34, 1, 3},
    {37, 38, 11, -1},
    {39, 40, 10, -1},
    {41, 42, 9, -1},
    {35, 36, 0, 4},
}};
// These two must equal the on and off codes of frame 4 in the table above.
constexpr std::int16_t kZW23Wort1548Ein = 41;
constexpr std::int16_t kZW23Wort1548Aus = 42;

// Null past the end of the table; the search below relies on this to stop.
const Rahmencodes* CodesVon(bool t23, int frame) {
    if (frame < 0) return nullptr;
    if (t23) return frame < static_cast<int>(kT23.size()) ? &kT23[I(frame)] : nullptr;
    return frame < static_cast<int>(kZW23.size()) ? &kZW23[I(frame)] : nullptr;
}

// On type 10, code 4 finds frame 1 with ein false. The sequence codes belong to no frame and give
// null, and ein is then left unchanged.
const Rahmencodes* RahmenMitCode(bool t23, std::int16_t c, bool& ein) {
    for (int f = 0; const Rahmencodes* r = CodesVon(t23, f); ++f) {
        if (r->ein == c || r->aus == c) {
            ein = r->ein == c;
            return r;
        }
    }
    return nullptr;
}

}  // namespace

// --- the clicks -------------------------------------------------------------------------------

bool HybridTestermode::KlickZulaessig() const {
    // The lock lets code set options without a click being carried out.
    return !Gesetzt(OptionenSperren) && Antriebe() > 0;
}

void HybridTestermode::OptionEin_Click(int index) {
    if (!KlickZulaessig()) return;
    const Rahmencodes* r = CodesVon(T23(), index);
    if (r == nullptr) return;
    OneOptionButton[0].SetValue(false);
    AusgabeKlick({index, r->ein, P().module.KopfAdresse});
    // The slot is ticked so that its value is read while the drive runs, for instance slot 3 for
    // frame 1.
    if (r->slot >= 0) Ankreuzen(r->slot);
}

void HybridTestermode::OptionAus_Click(int index) {
    if (!KlickZulaessig()) return;
    const Rahmencodes* r = CodesVon(T23(), index);
    if (r != nullptr) AusgabeKlick({index, r->aus, P().module.KopfAdresse});
}

// All-off takes over a running sequence from its next step; codes not yet started go.
void HybridTestermode::OneOptionButton_Click(int index) {
    if (!KlickZulaessig() || index != 0) return;
    AlleAntriebeAusAnzeigen();
    // In offline test mode only the display changes; the queue and the command stay untouched.
    if (Gesetzt(P().verbindung.OfflineTestmode)) return;
    Ausgaben().Leeren();
    // Goes past the queue. With nothing running the step is already 0, so the sequence begins
    // normally.
    P().tester.TesterKommando = AlleAusCode();
}

// Called at each full activation: the options go, and the run begins anew with the start
// sequence from its first step.
void HybridTestermode::OptionenLoeschen() {
    AntriebsoptionenZeigen(Antriebe(), false);
    P().tester.TesterKommando = 0;
    AusgabeSchrittT23 = 0;
    AusgabeSchrittZW23 = 0;
    // An abandoned sequence never reaches Sequenzende, which would otherwise enable the frames
    // again.
    RahmenFreigeben(true);
}

void HybridTestermode::AlleAntriebeAusAnzeigen() { AntriebsoptionenZeigen(Antriebe(), true); }

// Only sets the code; the writes are done by the loop that calls Ausgeben.
void HybridTestermode::TestermodusVerlassen() {
    Programm& p = P();
    p.modus.TestmodusAktiv = kFalsch;
    p.modus.ModusNormal = kWahr;
    if (!Gesetzt(p.verbindung.OfflineTestmode)) p.tester.TesterKommando = VerlassenCode();
}

void HybridTestermode::RahmenFreigeben(bool an) {
    for (int i = 0; i < Antriebe(); ++i) FrameAntrieb[i].SetEnabled(an);
}

// --- the sequence -----------------------------------------------------------------------------

// The next queued code starts a sequence once the running one has ended.
void HybridTestermode::Ausgeben() {
    Testeraustausch& t = P().tester;
    // Command 0 means idle, so queued codes never overlap. A code taken here runs its first step
    // in the same call.
    if (t.TesterKommando == 0) {
        const std::optional<Ausgabecode> a = Ausgaben().Entnehmen();
        if (!a) return;
        t.TesterKommando = a->code;
        Schritt() = 0;
    }
    if (T23()) {
        AusgangSchaltenT23();
    } else if (ZW23()) {
        AusgangSchaltenZW23();
    }
}

comm::Postergebnis HybridTestermode::WortSchreiben(std::int32_t adresse, std::uint16_t wort) {
    Programm& p = P();
    // Low byte first, the order in which answers are put together: 0x1234 goes out as 0x34, 0x12.
    const std::array<std::uint8_t, 2> daten{static_cast<std::uint8_t>(wort & 0xFF),
                                            static_cast<std::uint8_t>(wort >> 8)};
    return comm::SchreibenPosten(p, comm::KommandoKompaktSchreiben16Anfrage, p.module.KopfAdresse,
                                 adresse, daten);
}

// The steps all types share, at most one per call; a step that still waits returns without moving
// on. Step 0 requests the control word, 1 changes and writes it, 2 awaits that write and requests
// the output word, 3 requests the status word, 4 changes and writes the output word. What follows
// from step 5 is up to the caller.
void HybridTestermode::Schritte04(std::int16_t c) {
    Slottabelle& s = Slots();
    Kommandopostfach& pf = P().postfach;
    int& schritt = Schritt();
    switch (schritt) {
        case 0:
            // The frames stay disabled until Sequenzende, so no drive can be clicked during the
            // sequence.
            RahmenFreigeben(false);
            s.MesswertAktiv[kSlotSteuer] = kWahr;
            schritt = 1;
            return;
        case 1: {
            // AntwortAuswerten clears the mark once Steuerwort holds the fresh word.
            if (Gesetzt(s.MesswertAktiv[kSlotSteuer])) return;
            bool ein = false;
            const bool drive = RahmenMitCode(T23(), c, ein) != nullptr;
            // Bit 15 is set for a drive going on and cleared for all-off, start and leave. For a
            // drive going off the word is written back as read.
            if (drive && ein) Steuerwort |= kBit15;
            if (c >= AlleAusCode() && c <= VerlassenCode())
                Steuerwort = static_cast<std::uint16_t>(Steuerwort & ~kBit15);
            (void)WortSchreiben(RamAdresse(kSlotSteuer), Steuerwort);
            schritt = 2;
            return;
        }
        case 2:
            if (!Gesetzt(pf.SchreibFertig)) return;
            // Cleared here so that the wait at step 5 is not met by this earlier write.
            comm::FertigmeldungenLoeschen(P(), {comm::Fertigmeldung::Schreiben});
            s.MesswertAktiv[kSlotAusgang] = kWahr;
            schritt = 3;
            return;
        case 3:
            if (Gesetzt(s.MesswertAktiv[kSlotAusgang])) return;
            // The status is read last, directly before step 4 uses it to decide whether outputs
            // may go off.
            s.MesswertAktiv[kSlotStatus] = kWahr;
            schritt = 4;
            return;
        case 4:
            if (Gesetzt(s.MesswertAktiv[kSlotStatus])) return;
            Ausgangswortaendern(c);
            (void)WortSchreiben(RamAdresse(kSlotAusgang), Ausgangswort);
            schritt = 5;
            return;
        default: return;
    }
}

void HybridTestermode::AusgangSchaltenT23() {
    const std::int16_t c = P().tester.TesterKommando;
    // Step 5 only waits for the output word to be written; type 10 has no further word.
    if (AusgabeSchrittT23 < 5) {
        Schritte04(c);
        return;
    }
    if (!Gesetzt(P().postfach.SchreibFertig)) return;
    Sequenzende(c);
}

void HybridTestermode::AusgangSchaltenZW23() {
    Kommandopostfach& pf = P().postfach;
    const std::int16_t c = P().tester.TesterKommando;
    switch (AusgabeSchrittZW23) {
        case 5:
            if (!Gesetzt(pf.SchreibFertig)) return;
            // Code 41 writes 65535 at 1548; 42, all-off and leave write 0. The other codes, the
            // start among them, go straight to step 7.
            if (c == kZW23Wort1548Ein) {
                (void)WortSchreiben(kWort1548, kWort1548Ein);
                AusgabeSchrittZW23 = 6;
            } else if (c == kZW23Wort1548Aus || c == AlleAusCode() || c == VerlassenCode()) {
                (void)WortSchreiben(kWort1548, 0);
                AusgabeSchrittZW23 = 6;
            } else {
                AusgabeSchrittZW23 = 7;
            }
            return;
        case 6:
            if (!Gesetzt(pf.SchreibFertig)) return;
            AusgabeSchrittZW23 = 7;
            return;
        case 7: Sequenzende(c); return;
        default: Schritte04(c); return;
    }
}

// The suction turbine switched on brings the brush or roller motor with it.
void HybridTestermode::Sequenzende(std::int16_t c) {
    Programm& p = P();
    RahmenFreigeben(true);
    comm::FertigmeldungenLoeschen(p, {comm::Fertigmeldung::Schreiben});
    // Command and step are reset before the follow-up click, so the code it queues can start on
    // the next call.
    p.tester.TesterKommando = 0;
    Schritt() = 0;
    const Rahmencodes* turbine = CodesVon(T23(), 1);
    if (c != turbine->ein) return;
    // An option that is already on is not changed by setting it, so its click is called directly;
    // otherwise setting it runs the click. On type 10, code 3 thus queues code 1, which triggers
    // nothing further.
    if (OptionEin[0].Value()) {
        OptionEin_Click(0);
    } else {
        OptionEin[0].SetValue(true);
    }
}

void HybridTestermode::Ausgangswortaendern(std::int16_t c) {
    const bool t23 = T23();
    const bool darfAus = (Statuswort & kStatusBit11) != 0;
    if (c == VerlassenCode()) {
        // The leave replaces the whole word, whatever was read and whatever the status says.
        Ausgangswort = kVerlassenWort;
        return;
    }
    if (c == AlleAusCode() || c == StartCode()) {
        // Without status bit 11 the word stays as read, and step 4 still writes it back.
        if (!darfAus) return;
        // These are the bits of the drive table, 0x0C07 on type 10; with bit 9 it is 0x0E07 on
        // types 11 and 12.
        std::uint16_t maske = Bit(0) | Bit(1) | Bit(2) | Bit(10) | Bit(11);
        if (!t23) maske |= Bit(9);
        Ausgangswort = static_cast<std::uint16_t>(Ausgangswort & ~maske);
        return;
    }
    bool ein = false;
    const Rahmencodes* r = RahmenMitCode(t23, c, ein);
    if (r == nullptr) return;
    if (ein) {
        // Only the drive's own bit changes: code 7 adds 1024 and leaves the rest as read.
        Ausgangswort |= Bit(r->bit);
        return;
    }
    // Drive 0 stays on while the controller does not allow it off: the frame shows it on again.
    if (r == CodesVon(t23, 0) && !darfAus) {
        // The lock keeps these two settings from queuing codes. The earlier value is put back
        // rather than cleared, in case the lock was already set.
        const VbBool vorher = OptionenSperren;
        OptionenSperren = kWahr;
        OptionEin[0].SetValue(true);
        OptionAus[0].SetValue(false);
        OptionenSperren = vorher;
        return;
    }
    // Code 4 clears bit 1, so 0x0006 becomes 0x0004.
    Ausgangswort = static_cast<std::uint16_t>(Ausgangswort & ~Bit(r->bit));
}

}  // namespace tester
