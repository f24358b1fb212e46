/*
 * Tests the standard machines by sending switching codes with command 100, using one drive table
 * for type 2 and another for types 0, 1 and 3. A click passes KlickZulaessig, has its code looked
 * up or calculated, and enters the queue through AusgabeKlick; AusgabePosten then puts the code
 * into TesterKommando and posts the command. Ausgabewarten tells when that request has left the
 * mailbox. Methods that set option buttons from code hold OptionenSperren meanwhile, so the click
 * handlers stay quiet.
 */
#include "tester/frm_testing.h"

#include <array>

#include "comm/mailbox_sharing.h"
#include "comm/command_codes.h"
#include "comm/engine.h"
#include "comm/mailbox_posting.h"
#include "comm/mode_control.h"
#include "shell/application.h"
#include "state/programm.h"
#include "tester/frm_testing_tables.h"

namespace tester {

using namespace state;
using namespace standard;

frmtesting::frmtesting(ui::App& app, shell::Anwendung& anwendung)
    : Testerfenster(app, anwendung, "frmtesting") {}

void frmtesting::Design() {
    Testerfenster::Design();
    SetCaption("Maschinen Aggregatetest");
    for (int i = 1; i < 3; ++i) HauptrahmenAntriebe.Add(i);
    {
        // The second option, used for the calibration, gets a frame of its own, since option
        // buttons in one container switch each other off.
        ui::Frame& f = OneOption.Add(1);
        LabelOneOption.Add(1).SetContainer(&f);
        OneOptionButton.Add(1).SetContainer(&f);
    }
    for (int i = 0; i < kAntriebsrahmen; ++i) {
        ui::Frame& f = FrameAntrieb.Add(i);
        // The rows lie 300 apart, from 1500 for frame 0 to 7200 for frame 19.
        f.Move(220, 1500 + 300 * i, 5000, 300);
        ui::Label& l = AntriebOnOff.Add(i);
        l.SetContainer(&f);
        l.Move(100, 40, 2800, 220);
        OptionEin.Add(i).SetContainer(&f);
        OptionAus.Add(i).SetContainer(&f);
        OptionEin[i].Move(3000, 40, 900, 220);
        OptionAus[i].Move(4000, 40, 900, 220);
    }
    // The lift panels: stop directly in the panel, each mode row in a group of its own.
    for (int l = 0; l < kHubmotoren; ++l) {
        ui::Frame& f = FrameHubmotor.Add(l);
        LabelHubmotor.Add(l).SetContainer(&f);
        LabelModeES.Add(l).SetContainer(&f);
        LabelModeBlock.Add(l).SetContainer(&f);
        Option2ES.Add(l).SetContainer(&f);
        // Lift l owns the group frames 2l and 2l + 1, so lift 2 has 4 and 5. The five buttons of a
        // lift therefore sit in three containers and do not release each other; Hubknoepfe does
        // that.
        ui::Frame& es = ThreeOption.Add(2 * l);
        es.SetContainer(&f);
        ui::Frame& block = ThreeOption.Add(2 * l + 1);
        block.SetContainer(&f);
        Option1ES.Add(l).SetContainer(&es);
        Option3ES.Add(l).SetContainer(&es);
        Option1Block.Add(l).SetContainer(&block);
        Option3Block.Add(l).SetContainer(&block);
        for (ui::OptionButton* b :
             {&Option2ES[l], &Option1ES[l], &Option3ES[l], &Option1Block[l], &Option3Block[l]})
            b->SetWidth(900);
    }
    // This window's lifts have five buttons of their own.
    for (ui::ControlArray<ui::OptionButton>* a : {&Heben, &Senken, &Halt})
        for (ui::OptionButton* b : a->Items()) b->SetVisible(false);
    OptionEin.Wire(
        [this](ui::OptionButton& b, int i) { b.OnClick = [this, i] { OptionEin_Click(i); }; });
    OptionAus.Wire(
        [this](ui::OptionButton& b, int i) { b.OnClick = [this, i] { OptionAus_Click(i); }; });
    OneOptionButton.Wire([this](ui::OptionButton& b, int i) {
        b.OnClick = [this, i] { OneOptionButton_Click(i); };
    });
    Option2ES.Wire(
        [this](ui::OptionButton& b, int l) { b.OnClick = [this, l] { Option2ES_Click(l); }; });
    Option1ES.Wire(
        [this](ui::OptionButton& b, int l) { b.OnClick = [this, l] { Option1ES_Click(l); }; });
    Option3ES.Wire(
        [this](ui::OptionButton& b, int l) { b.OnClick = [this, l] { Option3ES_Click(l); }; });
    Option1Block.Wire(
        [this](ui::OptionButton& b, int l) { b.OnClick = [this, l] { Option1Block_Click(l); }; });
    Option3Block.Wire(
        [this](ui::OptionButton& b, int l) { b.OnClick = [this, l] { Option3Block_Click(l); }; });
}

// A run already going on, or a minimized or maximized window, is left as it is.
void frmtesting::OnActivate() {
    Programm& p = P();
    // The suppression holds for one activation: it is used up here, and the next one is treated
    // normally. While the window is not active the flag is left alone.
    if (Gesetzt(FensterAktiv) && Gesetzt(p.meldung.AktivierungUnterdruecken)) {
        p.meldung.AktivierungUnterdruecken = kFalsch;
        return;
    }
    if (State() != ui::WindowState::Normal || Gesetzt(FensterAktiv)) return;
    Testerfenster::OnActivate();
}

bool frmtesting::Typ2() const { return P().maschine.Maschinentyp == 2; }

// Builds one of two screens by machine type and returns false for a type that has neither.
bool frmtesting::MaskeAufbauen() {
    const std::int16_t typ = P().maschine.Maschinentyp;
    // What the last screen hid shows again; the screen hides what this machine lacks.
    for (int i = 1; i < 3; ++i) HauptrahmenAntriebe[i].SetVisible(true);
    for (int i = 0; i < 2; ++i) OneOption[i].SetVisible(true);
    // The loop ends at frame 18; frame 19 is not shown again here.
    for (int i = 0; i < kAntriebsrahmen - 1; ++i) FrameAntrieb[i].SetVisible(true);
    for (int l = 0; l < kHubmotoren; ++l) FrameHubmotor[l].SetVisible(true);
    if (typ == 0 || typ == 1 || typ == 3) {
        Init_Testermode_Standard();
        return true;
    }
    if (typ == 2) {
        Init_Testermode_Typ2();
        return true;
    }
    return false;
}

// --- outputs ----------------------------------------------------------------------------------

bool frmtesting::KlickZulaessig() const {
    // The lock keeps buttons set by code from queueing outputs, and the type range matches the
    // types MaskeAufbauen has a screen for.
    const std::int16_t typ = P().maschine.Maschinentyp;
    return !Gesetzt(OptionenSperren) && typ >= 0 && typ <= 3;
}

void frmtesting::OptionEin_Click(int index) {
    if (!KlickZulaessig() || index < 0) return;
    const bool b = Typ2();
    // The two tables may differ in length, so the index is checked against the one in use before
    // it is read.
    if (index >= static_cast<int>(b ? kAntriebeB.size() : kAntriebeA.size())) return;
    const Antrieb& a = b ? kAntriebeB[I(index)] : kAntriebeA[I(index)];
    // A code of 0 means the row has nothing to switch on, and the click ends without a change.
    if (a.ein == 0) return;
    // Clearing the calibration and all-off options must not run their click handlers, hence the
    // lock around both lines.
    OptionenSperren = kWahr;
    OneOptionButton[1].SetValue(false);
    OneOptionButton[0].SetValue(false);
    OptionenSperren = kFalsch;
    AusgabeKlick({index, a.ein, 0});
    // The rows before the last get their marker with their first value.
    int letzter = -1;
    // Negative entries are unused places. Each value of the drive is ticked and its statistics
    // start afresh. With slots 3 and 5, rows 5 and 7 are chosen in turn and row 7 gets the marker
    // at once.
    for (std::int8_t slot : a.slots) {
        if (slot < 0) continue;
        Slots().MesswertAktiv[I(slot)] = kWahr;
        StatistikZuruecksetzen(Slots(), slot);
        Messwerttabelle[0].SetRow(slot + 2);
        letzter = slot;
    }
    if (letzter >= 0) Marke(0, letzter + 2, true);
}

void frmtesting::OptionAus_Click(int index) {
    if (!KlickZulaessig() || index < 0) return;
    const bool b = Typ2();
    if (index >= static_cast<int>(b ? kAntriebeB.size() : kAntriebeA.size())) return;
    const Antrieb& a = b ? kAntriebeB[I(index)] : kAntriebeA[I(index)];
    if (a.aus == 0) return;
    OptionenSperren = kWahr;
    // Just the calibration option is cleared; an all-off option that is set stays true when one
    // more drive goes off.
    OneOptionButton[1].SetValue(false);
    OptionenSperren = kFalsch;
    AusgabeKlick({index, a.aus, 0});
}

// Option 0 shows everything off and queues the all-off, option 1 queues the calibration code of
// the current screen.
void frmtesting::OneOptionButton_Click(int index) {
    if (!KlickZulaessig()) return;
    if (index == 0) {
        AlleAntriebeAusAnzeigen();
        AlleAusKlick();
    } else if (index == 1) {
        AusgabeKlick({kAusgangKalibrierung, Typ2() ? kKalibrierungB : kKalibrierungA, 0});
    }
}

// Releases the other four buttons of a lift, which lie in different containers and would otherwise
// stay pressed side by side.
void frmtesting::Hubknoepfe(int lift, int gewaehlt) {
    const VbBool vorher = OptionenSperren;
    OptionenSperren = kWahr;
    // The order must match the offsets of the lift codes, because the caller passes the offset as
    // the chosen button: 0 is stop, 1 to 4 are the movements.
    const std::array<ui::OptionButton*, 5> k{&Option2ES[lift], &Option1ES[lift], &Option3ES[lift],
                                             &Option1Block[lift], &Option3Block[lift]};
    for (int i = 0; i < 5; ++i)
        if (i != gewaehlt) k[I(i)]->SetValue(false);
    // The earlier state is put back instead of a plain unlock, so a caller that already holds the
    // lock keeps it.
    OptionenSperren = vorher;
}

// Handles the four movements of a lift, told apart by versatz 1 to 4. Each lift takes five codes
// in a row, so lift 1 with offset 3 sends kHubBasis + 8. Type 2 is turned away.
void frmtesting::Hubbewegung(int lift, int versatz) {
    if (!KlickZulaessig() || Typ2() || lift < 0 || lift >= kHubmotoren) return;
    Hubknoepfe(lift, versatz);
    AusgabeKlick(
        {kAusgangHub + lift, static_cast<std::int16_t>(kHubBasis + 5 * lift + versatz), 0});
    // The current of the lift and its end switches; the current's row is marked with its value.
    Slottabelle& s = Slots();
    // Lift 2 uses current slot 19 in analog row 21, and end switch slot 63 in digital row 15.
    s.MesswertAktiv[I(17 + lift)] = kWahr;
    Messwerttabelle[0].SetRow(19 + lift);
    StatistikZuruecksetzen(s, 17 + lift);
    // The averages are cleared as well as the statistics, so values from before this movement do
    // not flow into the new ones.
    MittelZuruecksetzen(s, 17 + lift);
    s.MesswertAktiv[I(61 + lift)] = kWahr;
    Marke(1, 13 + lift, true);
}

// The stop is offset 0 of the lift's five codes. The ticks set by the movement remain, while the
// end switch row loses its marker and its text.
void frmtesting::Option2ES_Click(int lift) {
    if (!KlickZulaessig() || Typ2() || lift < 0 || lift >= kHubmotoren) return;
    Hubknoepfe(lift, 0);
    AusgabeKlick({kAusgangHub + lift, static_cast<std::int16_t>(kHubBasis + 5 * lift), 0});
    Marke(1, 13 + lift, false);
    Messwerttabelle[1].SetTextMatrix(13 + lift, 2, "");
}

void frmtesting::OptionenLoeschen() {
    // Remembers the lock because AlleAntriebeAusAnzeigen and others may call this with it held or
    // free.
    const VbBool vorher = OptionenSperren;
    OptionenSperren = kWahr;
    OneOptionButton[0].SetValue(false);
    OneOptionButton[1].SetValue(false);
    for (int i = 0; i < kAntriebsrahmen; ++i) {
        OptionEin[i].SetValue(false);
        OptionAus[i].SetValue(false);
    }
    for (int l = 0; l < kHubmotoren; ++l) {
        for (ui::OptionButton* b :
             {&Option2ES[l], &Option1ES[l], &Option3ES[l], &Option1Block[l], &Option3Block[l]})
            b->SetValue(false);
    }
    OptionenSperren = vorher;
}

void frmtesting::AlleAntriebeAusAnzeigen() {
    const VbBool vorher = OptionenSperren;
    // Clears first and sets the off options afterwards. The clearing puts the lock back to its
    // earlier state, so it has to be taken again before the next options are set.
    OptionenLoeschen();
    OptionenSperren = kWahr;
    for (int i = 0; i < kAntriebsrahmen; ++i) OptionAus[i].SetValue(true);
    for (int l = 0; l < kHubmotoren; ++l) Option2ES[l].SetValue(true);
    OptionenSperren = vorher;
}

// Code 100 switches every drive and lift off on both screens.
std::vector<Ausgabecode> frmtesting::AlleAusCodes() const { return {{kAusgangAlle, kAllesAus, 0}}; }

void frmtesting::WarteschlangeGeaendert() {
    // TesterKommando holds only the code of a 100 in flight: nothing from an earlier run, a
    // dropped request or an offline click goes out with the next 100.
    Programm& p = P();
    // The code must survive while command 100 is in the mailbox, since the request still needs it;
    // in any other state it is reset to 0.
    if (p.postfach.Kommando != comm::KommandoTestfunktionAnfrage) p.tester.TesterKommando = 0;
}

comm::Postergebnis frmtesting::AusgabePosten(const Ausgabecode& a) {
    Programm& p = P();
    // The code has to be in place before the post, as command 100 itself is posted without data.
    // The old completion mark is cleared first too, so it cannot pass for the end of this request.
    p.tester.TesterKommando = a.code;
    comm::FertigmeldungenLoeschen(p, {comm::Fertigmeldung::Kommando});
    comm::LeitungBelegen(p);
    const comm::Postergebnis r = comm::KommandoPosten(p, comm::KommandoTestfunktionAnfrage);
    // When the post is refused, the code is withdrawn so that a later request does not carry it.
    if (r != comm::Postergebnis::Gepostet) p.tester.TesterKommando = 0;
    return r;
}

// Leaves test mode through the service mode switch. Its success is read from the mailbox: the post
// counts when the login command stands there afterwards, otherwise it is reported as aborted.
comm::Postergebnis frmtesting::VerlassenPosten() {
    Programm& p = P();
    comm::FertigmeldungenLoeschen(p, {comm::Fertigmeldung::Kommando});
    comm::ServiceModusAus(A().Verbindung().Engine().Umgebung());
    return p.postfach.Kommando == comm::KommandoAnmeldung ? comm::Postergebnis::Gepostet
                                                          : comm::Postergebnis::Abgebrochen;
}

std::uint8_t frmtesting::Ausgabeschritt() const { return comm::KommandoTestfunktionAnfrage; }
std::uint8_t frmtesting::Ausgabeschrittende() const { return comm::KommandoTestfunktionErgebnis; }

// The engine chains 101 behind 100 and marks the first step done already: the request is
// through when the mailbox holds none of its steps any more.
comm::Wartebedingung frmtesting::Ausgabewarten(bool verlassen) const {
    // Leaving waits for the login and its following steps, a normal output for the range from the
    // test-function request to its result.
    const comm::Kommandocodes codes =
        verlassen ? comm::Kommandocodes::MitFolgeschritten(comm::KommandoAnmeldung)
                  : comm::Kommandocodes::Bereich(Ausgabeschritt(), Ausgabeschrittende());
    const Kommandopostfach& pf = P().postfach;
    // The condition keeps its own copy of the codes but refers to the live mailbox, so it sees
    // each new command and must not outlive that mailbox.
    return {codes, nullptr, [codes, &pf] { return !codes.Enthaelt(pf.Kommando); }};
}

}  // namespace tester
