/*
 * Gives a developer three kinds of tools: switches and a service value that just change the
 * program state, display settings written to cells of module 0, and reads and writes of single
 * words at an entered address. OnActivate decides by controller family and connection what is
 * offered and loads the current display values. Transfers share one request mailbox and wait while
 * the event loop runs, so clicks can arrive in between. klickSperre_ mutes handlers while code
 * sets controls, aktionLaeuft_ keeps absolute actions from nesting, and offen_ ends the waits on
 * closing.
 */
#include "diagnostics/frm_entwickler.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <string>

#include "comm/command_codes.h"
#include "comm/mailbox_posting.h"
#include "comm/mailbox_sharing.h"
#include "comm/mailbox_waiting.h"
#include "diagnostics/developer_inputs.h"
#include "diagnostics/developer_numbers.h"
#include "shell/application.h"
#include "shell/message_box.h"
#include "shell/window_services.h"
#include "state/programm.h"
#include "ui/loop.h"

namespace diagnostics {

using state::Gesetzt;
using state::kFalsch;
using state::kWahr;

namespace {

// The three cells follow one another, so one request of three bytes from kZelleKontrast on reads
// or writes all of them, in the order contrast, bias, resistor.
constexpr std::uint8_t kZelleKontrast = 54;
constexpr std::uint8_t kZelleBias = 55;
constexpr std::uint8_t kZelleResistor = 56;
// A cell holds its base plus the option index: option 3 of BIAS is stored as 83, option 7 of the
// resistor as 39.
constexpr std::uint8_t kBiasBasis = 80;
constexpr std::uint8_t kResistorBasis = 32;
constexpr int kDisplayOptionen = 8;
constexpr int kStandardKontrast = 32;
constexpr int kStandardBias = 3;
constexpr int kStandardResistor = 7;
constexpr std::int16_t kFamilieHybrid = 1;
constexpr std::int16_t kFamilieStm32Kopf = 5;
// Indices of the Start buttons. Start_Click relies on their order: those up to kStartZyklisch are
// disabled during an action, so kEndeZyklisch stays clickable.
constexpr int kStartLesen = 0;
constexpr int kStartSchreiben = 1;
constexpr int kStartZyklisch = 2;
constexpr int kEndeZyklisch = 3;
// The head CPU, the power module, the MFM clean and lift modules of an STM32 head machine.
constexpr std::array<std::uint8_t, 4> kStm32Module = {1, 3, 4, 5};
constexpr const char* kKeineHexzahl = "Eingabe ist keine Hexzahl!";

std::string ZweiHexziffern(std::uint8_t b) {
    const std::string h = Hexzahl(b);
    return h.size() < 2 ? "0" + h : h;
}

std::string Grossgeschrieben(std::string t) {
    // toupper is undefined for negative values, which a plain char can hold for umlauts, hence the
    // unsigned cast.
    for (char& c : t) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return t;
}

}  // namespace

frmEntwickler::frmEntwickler(ui::App& app, shell::Anwendung& anwendung)
    : Form(app, "frmEntwickler"), a_(anwendung) {
    ok1.OnClick = [this] { ok1_Click(); };
    Ostasia.OnClick = [this] { Ostasia_Click(); };
    Kontrastregler.OnScroll = [this] { Kontrastregler_Scroll(); };
    Kontrastregler.OnKeyDown = [this](int&, int) { Kontrastregler_KeyDown(); };
    Kontrastregler.OnMouseUp = [this] { Kontrastregler_MouseUp(); };
    Standarddisplay.OnClick = [this] { Standarddisplay_Click(); };
}

void frmEntwickler::Design() {
    SetCaption("Entwickler - Testeingaben");
    SetBorderStyle(ui::FormBorder::FixedDialog);
    SetMinButton(false);
    SetMaxButton(false);
    Move(0, 0, 10200, 10500);

    FrameWartung.Move(200, 100, 9600, 800);
    LabelWartung.SetCaption("Rücksetzwert Wartungsintervallzähler[h/min] :");
    LabelWartung.Move(150, 330, 4300, 250);
    Std.Move(4600, 280, 800, 330);
    LabelStrich.SetCaption("/");
    LabelStrich.Move(5480, 330, 150, 250);
    Min.Move(5700, 280, 800, 330);
    ok1.SetCaption("ok");
    ok1.Move(6800, 250, 900, 400);

    FrameAktivierung.SetCaption("Aktivierung von entwicklungsbegleitenden Funktionen");
    FrameAktivierung.Move(200, 1000, 9600, 5200);
    ui::CommandButton& aktiv = Aktivierung.Add(0);
    aktiv.SetContainer(&FrameAktivierung);
    aktiv.SetCaption(
        "Aktivierung: Auslesen der Parameterzellen Offset 0-191 für das Asynchron Fahrmodul ");
    aktiv.Move(150, 300, 9300, 400);
    Aktivierung.Wire(
        [this](ui::CommandButton& b, int i) { b.OnClick = [this, i] { Aktivierung_Click(i); }; });
    Ostasia.SetCaption("7-Bit Übertragung Japan");
    Ostasia.Move(150, 800, 4000, 300);
    LabelGrafik.SetCaption("Einstellung Grafikdisplay 128x128");
    LabelGrafik.Move(150, 1250, 4000, 250);
    FrameBias.SetCaption("BIAS");
    FrameBias.Move(150, 1600, 2200, 3400);
    FrameResistor.SetCaption("Regulator Resistor");
    FrameResistor.Move(2500, 1600, 2600, 3400);
    for (int i = 0; i < kDisplayOptionen; ++i) {
        ui::OptionButton& b = Bias.Add(i);
        b.SetContainer(&FrameBias);
        b.SetCaption("BIAS_" + std::to_string(5 + i));
        b.Move(150, 300 + 380 * i, 1900, 300);
        static constexpr const char* kVerhaeltnis[] = {"2.3", "3.0", "3.7", "4.4",
                                                       "5.1", "5.8", "6.5", "7.2"};
        ui::OptionButton& r = Resistor.Add(i);
        r.SetContainer(&FrameResistor);
        r.SetCaption(std::string("Rb/Ra: ") + kVerhaeltnis[i] + " (" + std::to_string(i) + ")");
        r.Move(150, 300 + 380 * i, 2300, 300);
    }
    Bias.Wire([this](ui::OptionButton& b, int i) { b.OnClick = [this, i] { Bias_Click(i); }; });
    Resistor.Wire(
        [this](ui::OptionButton& b, int i) { b.OnClick = [this, i] { Resistor_Click(i); }; });
    LabelKontrast.SetCaption("Kontrast");
    LabelKontrast.Move(5300, 1650, 1200, 250);
    Kontrastregler.SetOrientation(1);
    Kontrastregler.SetMin(0);
    Kontrastregler.SetMax(63);
    Kontrastregler.SetSmallChange(1);
    Kontrastregler.SetLargeChange(5);
    Kontrastregler.SetTickStyle(3);
    Kontrastregler.Move(5400, 2000, 500, 3000);
    KontrastValue.Move(6100, 3300, 700, 250);
    Standarddisplay.SetCaption("Standardwerte Display");
    Standarddisplay.Move(7000, 4400, 2400, 450);

    FrameReadAbsolut.Move(200, 6300, 9600, 3600);
    FrameModul.Move(150, 250, 2800, 1800);
    // Same order as kStm32Module, since WortLesen uses the index of the chosen button to pick the
    // module address.
    static constexpr const char* kModule[] = {"Kopf-CPU STM32 ", "Power-Modul", "MFM-Cleanmodul ",
                                              "MFM-Hubmodul "};
    for (int i = 0; i < 4; ++i) {
        ui::OptionButton& m = Modul.Add(i);
        m.SetContainer(&FrameModul);
        m.SetCaption(kModule[i]);
        m.Move(150, 200 + 380 * i, 2500, 300);
    }
    Modul[0].SetValue(true);
    LabelReadAbsolut.SetCaption("Lese-/Schreibadresse (Hex):");
    LabelReadAbsolut.Move(3100, 300, 4300, 250);
    TextReadAbsolut.Move(7500, 250, 1800, 330);
    LabelSchreibDaten.SetCaption("Schreibdaten 16Bit (Hex):");
    LabelSchreibDaten.Move(3100, 750, 4300, 250);
    WriteDaten.Move(7500, 700, 1800, 330);
    Label6.SetCaption("gelesene Daten high/low                (Hex):");
    Label6.Move(3100, 1200, 4300, 250);
    Label7.SetCaption("geschriebene Daten  (Hex)");
    Label7.Move(3100, 1650, 4300, 250);
    for (int i = 0; i < 3; ++i) {
        ui::TextBox& w = WertReadAbsolut.Add(i);
        w.SetContainer(&FrameReadAbsolut);
        // Boxes 1 and 2 share the second row: min(i, 1) gives 1150, 1600, 1600. Box 2 is kept
        // hidden.
        w.Move(7500, 1150 + 450 * std::min(i, 1), 1800, 330);
    }
    WertReadAbsolut[2].SetVisible(false);
    Label8.Move(7500, 2150, 1800, 250);
    static constexpr const char* kStarts[] = {"Start Lesen", "Start Schreiben",
                                              "Start zyklisches Lesen", "Ende zyklisches Lesen"};
    for (int i = 0; i < 4; ++i) {
        ui::OptionButton& s = Start.Add(i);
        s.SetContainer(&FrameReadAbsolut);
        s.SetCaption(kStarts[i]);
        s.Move(150 + 2350 * i, 2700, 2250, 450);
    }
    Start.Wire([this](ui::OptionButton& b, int i) { b.OnClick = [this, i] { Start_Click(i); }; });
}

void frmEntwickler::AbsolutZeigen(bool alle) {
    for (ui::Control* c : std::initializer_list<ui::Control*>{
             &FrameReadAbsolut, &LabelReadAbsolut, &TextReadAbsolut, &WriteDaten,
             &LabelSchreibDaten, &Label6, &Label7, &Label8}) {
        c->SetVisible(alle);
        c->SetEnabled(true);
    }
    for (int i = 0; i < 3; ++i) WertReadAbsolut[i].SetVisible(false);
    for (int i = 0; i < 4; ++i) {
        Start[i].SetVisible(alle);
        Start[i].SetEnabled(true);
    }
}

void frmEntwickler::OnActivate() {
    state::Programm& p = a_.P();
    // Skips the set-up when the focus just returns, for example from Druckform, which sets this
    // flag. With the window not yet open the flag is ignored, as the first activation has to do
    // the full work.
    if (offen_ && Gesetzt(p.meldung.AktivierungUnterdruecken)) {
        p.meldung.AktivierungUnterdruecken = kFalsch;
        return;
    }
    AbsolutZeigen(false);
    // Must be set before DisplayLesen, whose wait ends as soon as offen_ is false.
    offen_ = true;
    // Setting the check box from code may raise its click, which would change the icon state and
    // the transfer flag.
    klickSperre_ = true;
    Ostasia.SetValue(Gesetzt(p.entwickler.Uebertragung7Bit) ? 1 : 0);
    klickSperre_ = false;
    WartungswertZeigen();
    DisplayAnbieten();
    const std::int16_t familie = p.maschine.Steuerungsfamilie;
    FrameModul.SetVisible(familie == kFamilieStm32Kopf);
    if (familie == kFamilieStm32Kopf) {
        AbsolutZeigen(true);
        // This family's address is read as a decimal entry by WortLesen, so the label set in
        // Design, which asks for hex, is replaced.
        LabelReadAbsolut.SetCaption("Absolut Leseadresse/dez:                       (hex: &&hxx)");
        WertReadAbsolut[0].SetVisible(true);
        DisplayLesen();
    } else if (familie == kFamilieHybrid) {
        AbsolutZeigen(true);
        WertReadAbsolut[0].SetVisible(true);
        WertReadAbsolut[1].SetVisible(true);
    }
}

void frmEntwickler::OnQueryUnload(bool& /*cancel*/, ui::UnloadMode /*mode*/) {
    // Ends every wait and a running cyclic read of this window.
    offen_ = false;
    zyklisch_ = false;
}

// --- service interval and switches ------------------------------------------------------------

void frmEntwickler::ok1_Click() {
    wartungswert_ = WartungswertAus(Std.Text(), Min.Text());
    WartungswertZeigen();
}

void frmEntwickler::WartungswertZeigen() {
    state::Entwicklerzustand& e = a_.P().entwickler;
    // Splits the minutes into two bytes and, for display, into hours and minutes: 1500 becomes
    // high 5 and low 220 (5 * 256 + 220) and is shown as 25 and 0.
    e.WartungResetHigh = static_cast<std::uint8_t>(wartungswert_ / 256);
    e.WartungResetLow = static_cast<std::uint8_t>(wartungswert_ % 256);
    Std.SetText(MitVorzeichenstelle(wartungswert_ / 60));
    Min.SetText(MitVorzeichenstelle(wartungswert_ % 60));
}

void frmEntwickler::Aktivierung_Click(int /*index*/) {
    a_.P().entwickler.AsynchronFahrmodulLesen = kWahr;
}

void frmEntwickler::Ostasia_Click() {
    if (klickSperre_) return;
    state::Programm& p = a_.P();
    // The engine puts its 7-bit icon up again at its next 7-bit cycle.
    p.verbindung.SiebenBitIcon = kFalsch;
    if (Ostasia.Value() == 1) {
        p.entwickler.Uebertragung7Bit = kWahr;
    } else {
        p.entwickler.Uebertragung7Bit = kFalsch;
        a_.Umgebung().SymbolLaden(p.pfade.LaufwerkPfad + p.pfade.BasisOrdner +
                                  "Grafik\\supervisor.ico");
    }
}

// --- display cells ----------------------------------------------------------------------------

bool frmEntwickler::DisplayAmBus() const {
    // The cells sit in module 0 of a head of the standard set. A single controller has no
    // module 0: it takes the write's first step and refuses its second, which the engine can
    // only take for a wrong answer, and the link ends.
    return !Gesetzt(a_.P().verbindung.SinglesteuerungModus);
}

void frmEntwickler::DisplayAnbieten() {
    const bool angeboten = DisplayAmBus();
    for (ui::Control* c : std::initializer_list<ui::Control*>{
             &LabelGrafik, &FrameBias, &FrameResistor, &LabelKontrast, &Kontrastregler,
             &KontrastValue, &Standarddisplay})
        c->SetEnabled(angeboten);
}

// Asked by the handlers before they store a new value, so a refused click leaves bias_, resistor_
// and kontrast_ as they were, and a later click is still compared with the last accepted setting.
bool frmEntwickler::DisplayGesperrt() const {
    const state::Programm& p = a_.P();
    if (!DisplayAmBus()) return true;
    const auto schreibt = [](std::uint8_t k) {
        return k == comm::KommandoSchreiben16Anfrage || k == comm::KommandoSchreiben16Ergebnis;
    };
    // Without a connection nothing is posted, so nothing waits with the menus idle; and no
    // option writes over a request the window still waits for (a read started just before).
    return comm::LeitungBelegt(p) || schreibt(p.postfach.KommandoGesendet) ||
           p.verbindung.Online != 1;
}

// Writes the bytes to consecutive cells from zelle on. The line is marked as taken for the whole
// exchange, so display clicks arriving while the loop runs are turned away by DisplayGesperrt, and
// it is released whether or not the post succeeded.
void frmEntwickler::DisplaySchreiben(std::uint8_t zelle,
                                     std::initializer_list<std::uint8_t> bytes) {
    state::Programm& p = a_.P();
    comm::LeitungBelegen(p);
    const std::vector<std::uint8_t> daten(bytes);
    if (comm::SchreibenPosten(p, comm::KommandoSchreiben16Anfrage, 0, zelle, daten) ==
        comm::Postergebnis::Gepostet) {
        comm::KommandoAbwarten(
            p, a_.Loop(),
            {comm::Kommandocodes::MitFolgeschritten(comm::KommandoSchreiben16Anfrage),
             &p.postfach.SchreibFertig, [this] { return !offen_; }});
    }
    comm::LeitungFreigeben(p);
}

void frmEntwickler::DisplayLesen() {
    state::Programm& p = a_.P();
    // Activated again while a write of this window or another window's request waits: the
    // cells keep what they show rather than take that request away.
    if (p.verbindung.Online != 1 || comm::LeitungBelegt(p)) return;
    comm::LeitungBelegen(p);
    // The cells are read where they are written: module 0.
    comm::Warteergebnis e = comm::Warteergebnis::Abgebrochen;
    if (comm::LesenPosten(p, comm::KommandoLesen16Anfrage, 0, kZelleKontrast, 3) ==
        comm::Postergebnis::Gepostet)
        e = comm::KommandoAbwarten(
            p, a_.Loop(),
            {comm::Kommandocodes::MitFolgeschritten(comm::KommandoLesen16Anfrage),
             &p.postfach.LeseFertig, [this] { return !offen_; }});
    comm::LeitungFreigeben(p);
    // e starts as Abgebrochen, so a read that was not posted leaves here as well. The line is
    // already free again at this point.
    if (e != comm::Warteergebnis::Fertig || !offen_) return;
    const int c = p.postfach.LeseDaten[0];
    const int b = p.postfach.LeseDaten[1];
    const int r = p.postfach.LeseDaten[2];
    klickSperre_ = true;
    // A value of 64 is remembered but lies beyond the slider's end of 63, so the slider keeps its
    // place. 0 is shown as text and otherwise ignored.
    if (c >= 1 && c <= 64) {
        if (c <= Kontrastregler.Max()) Kontrastregler.SetValue(c);
        kontrast_ = c;
    }
    KontrastValue.SetCaption(std::to_string(c));
    // A cell of 83 selects option 3. A cell of 95 gives 15, which has no button; bias_ still takes
    // it, so a click on any option differs from it and is sent. A cell below the base changes
    // nothing.
    if (b >= kBiasBasis) {
        if (b - kBiasBasis < kDisplayOptionen) Bias[b - kBiasBasis].SetValue(true);
        bias_ = b - kBiasBasis;
    }
    if (r >= kResistorBasis) {
        if (r - kResistorBasis < kDisplayOptionen) Resistor[r - kResistorBasis].SetValue(true);
        resistor_ = r - kResistorBasis;
    }
    klickSperre_ = false;
}

void frmEntwickler::Bias_Click(int index) {
    // An option that is already in force is not sent again. klickSperre_ comes first, so settings
    // made by the code end here without looking at the line.
    if (klickSperre_ || index == bias_ || DisplayGesperrt()) return;
    bias_ = index;
    DisplaySchreiben(kZelleBias, {static_cast<std::uint8_t>(kBiasBasis + index)});
}

void frmEntwickler::Resistor_Click(int index) {
    if (klickSperre_ || index == resistor_ || DisplayGesperrt()) return;
    resistor_ = index;
    DisplaySchreiben(kZelleResistor, {static_cast<std::uint8_t>(kResistorBasis + index)});
}

void frmEntwickler::Kontrastregler_Scroll() {
    KontrastValue.SetCaption(std::to_string(Kontrastregler.Value()));
}

// Serves both the key press and the mouse release. An unchanged value ends it at once, so a click
// that does not move the slider sends nothing.
void frmEntwickler::KontrastUebernehmen() {
    const int wert = Kontrastregler.Value();
    if (wert == kontrast_ || DisplayGesperrt()) return;
    kontrast_ = wert;
    KontrastValue.SetCaption(std::to_string(wert));
    DisplaySchreiben(kZelleKontrast, {static_cast<std::uint8_t>(wert)});
}

void frmEntwickler::Kontrastregler_KeyDown() { KontrastUebernehmen(); }
void frmEntwickler::Kontrastregler_MouseUp() { KontrastUebernehmen(); }

void frmEntwickler::Standarddisplay_Click() {
    if (DisplayGesperrt()) return;
    kontrast_ = kStandardKontrast;
    bias_ = kStandardBias;
    resistor_ = kStandardResistor;
    klickSperre_ = true;
    Kontrastregler.SetValue(kStandardKontrast);
    KontrastValue.SetCaption(std::to_string(kStandardKontrast));
    Bias[kStandardBias].SetValue(true);
    Resistor[kStandardResistor].SetValue(true);
    klickSperre_ = false;
    // One request of 32, 83 and 39 fills cells 54 to 56. The buttons and the slider are set
    // beforehand under klickSperre_, so they send no writes of their own.
    DisplaySchreiben(kZelleKontrast,
                     {static_cast<std::uint8_t>(kStandardKontrast),
                      static_cast<std::uint8_t>(kBiasBasis + kStandardBias),
                      static_cast<std::uint8_t>(kResistorBasis + kStandardResistor)});
}

// --- absolute reads and writes ----------------------------------------------------------------

void frmEntwickler::FalscheEingabe() {
    a_.Meldung().AufOkWarten(state::Knopfart::Keine, state::Farbart::Hellrot, kKeineHexzahl);
}

// Reads one word and shows it in box 0. The family chooses the path: kFamilieStm32Kopf takes a
// decimal address and the chosen module, any other a hex address at KopfAdresse with the compact
// command. Input is checked before the connection, so a wrong entry is reported even offline,
// while Nichts stands for a read that could not be made or finished.
frmEntwickler::Lesung frmEntwickler::WortLesen() {
    state::Programm& p = a_.P();
    const std::int16_t familie = p.maschine.Steuerungsfamilie;
    std::int64_t adresse = 0;
    std::uint8_t code = comm::KommandoKompaktLesen16Anfrage;
    std::uint8_t modul = p.module.KopfAdresse;
    if (familie == kFamilieStm32Kopf) {
        const auto a = ZahlLesen(TextReadAbsolut.Text());
        if (!a) return Lesung::FalscheEingabe;
        adresse = *a;
        code = comm::KommandoLesen16Anfrage;
        modul = kStm32Module[0];
        for (std::size_t i = 0; i < kStm32Module.size(); ++i)
            if (Modul[static_cast<int>(i)].Value()) modul = kStm32Module[i];
    } else {
        const auto a = HexzahlLesen(TextReadAbsolut.Text());
        if (!a) return Lesung::FalscheEingabe;
        adresse = *a;
    }
    if (p.verbindung.Online != 1 ||
        comm::LesenPosten(p, code, modul, static_cast<std::int32_t>(adresse), 2) !=
            comm::Postergebnis::Gepostet)
        return Lesung::Nichts;
    // A closed window counts as Nichts even if the answer arrived, which keeps the code below from
    // writing to its controls.
    if (comm::KommandoAbwarten(p, a_.Loop(),
                               {comm::Kommandocodes::MitFolgeschritten(code),
                                &p.postfach.LeseFertig, [this] { return !offen_; }}) !=
            comm::Warteergebnis::Fertig ||
        !offen_)
        return Lesung::Nichts;
    // The low byte comes first. With b0 = 0x0A and b1 = 0x01 the one form shows 01  /  0A, the
    // other the number 266 as 10A.
    const std::uint8_t b0 = p.postfach.LeseDaten[0];
    const std::uint8_t b1 = p.postfach.LeseDaten[1];
    WertReadAbsolut[0].SetText(familie == kFamilieStm32Kopf
                                   ? ZweiHexziffern(b1) + "  /  " + ZweiHexziffern(b0)
                                   : Hexzahl(b0 + 256u * b1));
    return Lesung::Fertig;
}

frmEntwickler::Lesung frmEntwickler::WortSchreiben() {
    state::Programm& p = a_.P();
    const auto adresse = HexzahlLesen(TextReadAbsolut.Text());
    const auto wort = HexzahlLesen(WriteDaten.Text());
    // More than 16 bits are refused, as the casts below would drop the upper part without a word:
    // hex 12345 would be sent as 2345.
    if (!adresse || !wort || *wort > 0xFFFF) return Lesung::FalscheEingabe;
    // Low byte first, as WortLesen expects it: hex 1234 is sent as 34, 12.
    const std::array<std::uint8_t, 2> daten = {static_cast<std::uint8_t>(*wort & 0xFF),
                                               static_cast<std::uint8_t>(*wort >> 8)};
    if (p.verbindung.Online != 1 ||
        comm::SchreibenPosten(p, comm::KommandoKompaktSchreiben16Anfrage, p.module.KopfAdresse,
                              static_cast<std::int32_t>(*adresse),
                              daten) != comm::Postergebnis::Gepostet)
        return Lesung::Nichts;
    if (comm::KommandoAbwarten(
            p, a_.Loop(),
            {comm::Kommandocodes::MitFolgeschritten(comm::KommandoKompaktSchreiben16Anfrage),
             &p.postfach.SchreibFertig, [this] { return !offen_; }}) != comm::Warteergebnis::Fertig)
        return Lesung::Nichts;
    WertReadAbsolut[1].SetText(Grossgeschrieben(WriteDaten.Text()));
    // Reads the address back, so box 0 shows what it holds after the write, next to the word sent
    // in box 1. The outcome of this read is the outcome of the whole action.
    return WortLesen();
}

void frmEntwickler::Start_Click(int index) {
    if (klickSperre_) return;
    // Any click that gets this far ends a running cyclic read, whose loop tests this flag before
    // each word.
    zyklisch_ = false;
    klickSperre_ = true;
    // The cyclic button keeps its mark while it runs. The others are cleared so that they can be
    // chosen again, and the end button stays enabled, as it is the way out of the cyclic read.
    for (int i = 0; i < 4; ++i) {
        if (i != kStartZyklisch) Start[i].SetValue(false);
        if (i <= kStartZyklisch) Start[i].SetEnabled(false);
    }
    klickSperre_ = false;
    for (int i = 0; i < 3; ++i) WertReadAbsolut[i].SetText("");
    Label8.SetCaption("");
    // A running action ends by the cleared flag and enables the buttons itself.
    if (aktionLaeuft_) return;
    // Set across the waits, where the loop can deliver another click; such a click leaves above
    // and starts no second action over the first.
    aktionLaeuft_ = true;
    const std::int16_t familie = a_.P().maschine.Steuerungsfamilie;
    Lesung ergebnis = Lesung::Nichts;
    // kEndeZyklisch matches no branch and goes on to the code below with Nichts, as do writing and
    // cyclic reading for kFamilieStm32Kopf.
    if (index == kStartLesen && (familie == kFamilieStm32Kopf || familie == kFamilieHybrid)) {
        ergebnis = WortLesen();
    } else if (familie == kFamilieHybrid && index == kStartSchreiben) {
        ergebnis = WortSchreiben();
    } else if (familie == kFamilieHybrid && index == kStartZyklisch) {
        zyklisch_ = true;
        // The flag can fall during the wait in WortLesen or in DoEvents. A wrong entry or a failed
        // read also ends the loop, with its result kept for the message below.
        for (int n = 1; zyklisch_ && offen_; ++n) {
            ergebnis = WortLesen();
            if (ergebnis != Lesung::Fertig) break;
            Label8.SetCaption(MitVorzeichenstelle(n));
            a_.Loop().DoEvents();
        }
    }
    aktionLaeuft_ = false;
    zyklisch_ = false;
    if (!offen_) return;
    // The message comes before the buttons are enabled, so no new read or write starts until the
    // call returns.
    if (ergebnis == Lesung::FalscheEingabe) FalscheEingabe();
    klickSperre_ = true;
    for (int i = 0; i < 4; ++i) Start[i].SetEnabled(true);
    Start[kEndeZyklisch].SetValue(false);
    Start[kStartZyklisch].SetValue(false);
    klickSperre_ = false;
}

}  // namespace diagnostics
