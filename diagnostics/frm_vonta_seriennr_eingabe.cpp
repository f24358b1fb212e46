/*
 * Shows the material and serial number held by the controller and writes the ticked ones anew.
 * OnActivate lays out the window and starts the read that suits the connected controller;
 * Uebernehmen_Click starts the matching write. Each request is posted to the shared mailbox by
 * Lesen or Schreiben and awaited in Warten, which keeps the event loop running. The window can
 * therefore be closed or activated again in the middle of a request: after each wait a FormRun
 * tells the caller whether to go on, and wartend_ keeps the write button disabled meanwhile.
 */
#include "diagnostics/frm_vonta_seriennr_eingabe.h"

#include "comm/mailbox_sharing.h"
#include "comm/command_codes.h"
#include "comm/controller_families.h"
#include "comm/mailbox_posting.h"
#include "comm/mailbox_waiting.h"
#include "comm/single_service_mode.h"
#include "diagnostics/number_codecs.h"
#include "shell/application.h"
#include "state/programm.h"
#include "ui/app.h"
#include "ui/form_run.h"
#include "ui/loop.h"

namespace diagnostics {

using namespace state;

namespace {

constexpr int kNummernHilfekontext = 80;
// Fractions of the screen, divided by the scaling in OnActivate.
constexpr double kNummernBreite = 0.65;  // of the screen
constexpr double kNummernHoehe = 0.55;

constexpr ui::Color kNummernGrau = ui::Rgb(192, 192, 192);
constexpr ui::Color kNummernHellgruen = ui::Rgb(128, 255, 128);
constexpr ui::Color kNummernHellrot = ui::Rgb(255, 144, 128);
constexpr ui::Color kNummernGelb = ui::Rgb(255, 255, 0);

// Texts of group 13: writing, done, failed.
constexpr int kNummernGruppe = 13;
constexpr int kNummernTextSchreibt = 13;
constexpr int kNummernTextFertig = 14;
constexpr int kNummernTextFehler = 15;

constexpr ui::Twips kNummernHeadlineOben = 480;
// Positions inside a frame count from that frame, so the tick boxes and the rows are set
// separately. The two boxes are 1740 - 240 = 1500 apart, the same as kNummernZeileAbstand;
// changing one without the other moves the boxes away from their rows.
constexpr ui::Twips kNummernAuswahlLinks = 600;
constexpr ui::Twips kNummernAuswahlOben = 1200;
constexpr ui::Twips kNummernKastenLinks = 120;
constexpr ui::Twips kNummernKastenMaterialOben = 240;
constexpr ui::Twips kNummernKastenSerieOben = 1740;
constexpr ui::Twips kNummernKastenBreite = 375;
constexpr ui::Twips kNummernKastenHoehe = 495;
constexpr ui::Twips kNummernZeileLinks = 1200;
constexpr ui::Twips kNummernZeileOben = 1320;
constexpr ui::Twips kNummernZeileAbstand = 1500;
constexpr ui::Twips kNummernZeileBreite = 6735;
constexpr ui::Twips kNummernZeileHoehe = 735;
constexpr ui::Twips kNummernBeschriftungLinks = 120;
constexpr ui::Twips kNummernBeschriftungOben = 240;
constexpr ui::Twips kNummernBeschriftungHoehe = 300;
constexpr ui::Twips kNummernEingabeLinks = 4080;
constexpr ui::Twips kNummernEingabeOben = 240;
constexpr ui::Twips kNummernEingabeBreite = 1695;
constexpr ui::Twips kNummernEingabeHoehe = 375;
constexpr ui::Twips kNummernAktuellAbstand = 400;
constexpr ui::Twips kNummernStatusHoehe = 375;
constexpr ui::Twips kNummernKnopfBreite = 2775;
constexpr ui::Twips kNummernKnopfHoehe = 375;
constexpr ui::Twips kNummernKnopfUeberStatus = 800;

const ui::TextFont kNummernArial12{"Arial", 12};
const ui::TextFont kNummernArial10{"Arial", 10};

}  // namespace

Vonta_SerienNrEingabe::Vonta_SerienNrEingabe(ui::App& app, shell::Anwendung& anwendung)
    : Vonta_SerienNrEingabe(app, anwendung.Umgebung()) {}

Vonta_SerienNrEingabe::Vonta_SerienNrEingabe(ui::App& app, shell::Fensterumgebung& umgebung)
    : Form(app, "Vonta_SerienNrEingabe"), umgebung_(umgebung) {
    // Each tick and each keystroke decides anew whether the write button is enabled.
    AuswahlMaterialnummer.OnClick = [this] { FreigabePruefen(); };
    AuswahlSeriennummer.OnClick = [this] { FreigabePruefen(); };
    InputMaterialnummer.OnChange = [this] { FreigabePruefen(); };
    InputSeriennummer.OnChange = [this] { FreigabePruefen(); };
    Uebernehmen.OnClick = [this] { Uebernehmen_Click(); };
    Abbruch.OnClick = [this] { Abbruch_Click(); };
}

void Vonta_SerienNrEingabe::Design() {
    SetCaption("Material-Seriennummer");
    SetBorderStyle(ui::FormBorder::FixedSingle);
    SetMaxButton(false);
    LabelHeadline.SetCaption("Eingabe der Material-/Seriennummer");
    LabelMaterialnummer.SetCaption("Materialnummer:");
    LabelSeriennummer.SetCaption("Seriennummer:");
    for (ui::MaskEdBox* box : {&InputMaterialnummer, &InputSeriennummer}) box->SetPromptChar("_");
    InputMaterialnummer.SetMask(MaterialnummerMaske);
    InputSeriennummer.SetMask(SeriennummerMaske);
    // The placeholders stand until a read succeeds, and come back when one fails.
    MatNrAktuell.SetCaption(MaterialnummerPlatzhalter);
    SerNrAktuell.SetCaption(SeriennummerPlatzhalter);
    Uebernehmen.SetCaption("übernehmen");
    Abbruch.SetCaption("Abbruch");
    Abbruch.SetCancel(true);
    LabelStatus.SetAlignment(ui::Align::Center);
    aktiviert_ = false;
    // Warten leaves the counter raised when the window closes under it. It has to return to 0
    // here, or the write button would stay disabled in the reopened window.
    wartend_ = 0;
}

// Worked out afresh at each call from the current connection, not stored. Only DravlonSeriell has
// read and write routines of its own; the other variants share NummernLesen and the second half of
// Uebernehmen_Click.
Vonta_SerienNrEingabe::Variante Vonta_SerienNrEingabe::VarianteJetzt() {
    const Programm& p = P();
    switch (p.maschine.Steuerungsfamilie) {
        case comm::FamilieDravlon:
            return Gesetzt(p.verbindung.CanGewuenscht) ? Variante::DravlonCan
                                                       : Variante::DravlonSeriell;
        case comm::FamilieStm32Kompakt: return Variante::Stm32Kompakt;
        default: return Variante::KopfCpu;
    }
}

// The text's index comes first and its group second: Text(14, 13) is the text for a finished
// write, number 14 of group 13.
const std::string& Vonta_SerienNrEingabe::Text(int index, int gruppe) {
    return P().texte.Texte[static_cast<std::size_t>(index)][static_cast<std::size_t>(gruppe)];
}

void Vonta_SerienNrEingabe::Status(ui::Color farbe, const std::string& text) {
    LabelStatus.SetBackColor(farbe);
    LabelStatus.SetCaption(text);
}

bool Vonta_SerienNrEingabe::Offline() { return Gesetzt(P().verbindung.OfflineTestmode); }

void Vonta_SerienNrEingabe::OnActivate() {
    Programm& p = P();
    // A flagged re-activation is used up here and reads nothing. While aktiviert_ is false, as
    // after opening, the flag is ignored, so the first read takes place in any case.
    if (aktiviert_ && Gesetzt(p.meldung.AktivierungUnterdruecken)) {
        p.meldung.AktivierungUnterdruecken = kFalsch;
        return;
    }
    // Back in front while its own write (or another window's run) holds the line: the window
    // is left as it is, its read would overwrite that request.
    if (aktiviert_ && comm::LeitungBelegt(p)) return;
    aktiviert_ = true;
    umgebung_.HilfeDateiSetzen(p.sprache.HilfeSprachPfad + "SERVICEHELP.HLP");
    SetHelpContextID(kNummernHilfekontext);
    umgebung_.SpracheLaden();
    // The captions have to be in place before FensterAnordnen, which uses the width of the
    // material caption to place the current values.
    p.beschriftungen.AnwendenAuf(*this);

    const ui::App& app = Application();
    // On a screen 15360 twips wide with scaling 1 the window is 9984 wide and starts at 2688,
    // which centres it.
    const ui::Twips b = app.ScreenWidth() * kNummernBreite / p.shell.SkalierungX;
    const ui::Twips h = app.ScreenHeight() * kNummernHoehe / p.shell.SkalierungY;
    Move((app.ScreenWidth() - b) / 2, (app.ScreenHeight() - h) / 2, b, h);
    FensterAnordnen();
    Status(kNummernGrau, "");
    // The button stays off during the read. FreigabePruefen decides about it when the read is
    // through, or at the next entry.
    Uebernehmen.SetEnabled(false);
    if (VarianteJetzt() == Variante::DravlonSeriell)
        NummernLesenDravlonSeriell();
    else
        NummernLesen();
}

// The next opening then counts as a first activation: neither a leftover flag nor a busy line
// keeps it from laying out the window and reading.
void Vonta_SerienNrEingabe::OnUnload(bool& /*cancel*/) { aktiviert_ = false; }

void Vonta_SerienNrEingabe::FensterAnordnen() {
    LabelHeadline.SetWordWrap(true);
    // AutoSize is off while the full-width position is set, and goes on again only after the font.
    // The row captions below follow the same order.
    LabelHeadline.SetAutoSize(false);
    LabelHeadline.Move(0, kNummernHeadlineOben, ScaleWidth(), LabelHeadline.Height());
    LabelHeadline.SetAlignment(ui::Align::Center);
    LabelHeadline.SetBackColor(kNummernGelb);
    LabelHeadline.SetFont({"Arial", 16});
    LabelHeadline.SetAutoSize(true);

    // Fills the space left of the rows and spans both: 600 wide, and 1320 + 1500 + 735 - 1200 =
    // 2355 high.
    FrameAuswahl.Move(
        kNummernAuswahlLinks, kNummernAuswahlOben, kNummernZeileLinks - kNummernAuswahlLinks,
        kNummernZeileOben + kNummernZeileAbstand + kNummernZeileHoehe - kNummernAuswahlOben);
    AuswahlMaterialnummer.Move(kNummernKastenLinks, kNummernKastenMaterialOben,
                               kNummernKastenBreite, kNummernKastenHoehe);
    AuswahlSeriennummer.Move(kNummernKastenLinks, kNummernKastenSerieOben, kNummernKastenBreite,
                             kNummernKastenHoehe);
    AuswahlSeriennummer.SetFont(kNummernArial12);

    // Ties together the controls of one row, so both rows get the same layout from one loop. The
    // members are references; the controls themselves belong to the window.
    struct Zeile {
        ui::Frame& rahmen;
        ui::Label& beschriftung;
        ui::MaskEdBox& eingabe;
        ui::Label& aktuell;
    };
    const Zeile zeilen[] = {
        {FrameMaterialnummer, LabelMaterialnummer, InputMaterialnummer, MatNrAktuell},
        {FrameSeriennummer, LabelSeriennummer, InputSeriennummer, SerNrAktuell},
    };
    for (int i = 0; i < 2; ++i) {
        const Zeile& z = zeilen[i];
        // The first row starts at 1320, the second at 2820.
        z.rahmen.Move(kNummernZeileLinks, kNummernZeileOben + i * kNummernZeileAbstand,
                      kNummernZeileBreite, kNummernZeileHoehe);
        z.rahmen.SetBorderStyle(ui::Border::FixedSingle);
        z.beschriftung.SetAutoSize(false);
        z.beschriftung.Move(kNummernBeschriftungLinks, kNummernBeschriftungOben,
                            z.beschriftung.Width(), kNummernBeschriftungHoehe);
        z.beschriftung.SetFont(kNummernArial12);
        z.beschriftung.SetAutoSize(true);
        z.eingabe.Move(kNummernEingabeLinks, kNummernEingabeOben, kNummernEingabeBreite,
                       kNummernEingabeHoehe);
        z.eingabe.SetFont(kNummernArial12);
        z.aktuell.SetFont(kNummernArial10);
        z.aktuell.SetAutoSize(true);
    }
    // Both current values stand where the material row's stands, beside its caption.
    MatNrAktuell.Move(
        LabelMaterialnummer.Left() + LabelMaterialnummer.Width() + kNummernAktuellAbstand,
        LabelMaterialnummer.Top() + LabelMaterialnummer.Height() - MatNrAktuell.Height());
    SerNrAktuell.Move(MatNrAktuell.Left(), MatNrAktuell.Top());

    LabelStatus.Move(0, ScaleHeight() - kNummernStatusHoehe, ScaleWidth(), kNummernStatusHoehe);
    LabelStatus.SetAlignment(ui::Align::Center);
    const ui::Twips knopfOben = LabelStatus.Top() - kNummernKnopfUeberStatus - kNummernKnopfHoehe;
    Uebernehmen.Move(kNummernZeileLinks, knopfOben, kNummernKnopfBreite, kNummernKnopfHoehe);
    Uebernehmen.SetEnabled(false);
    Abbruch.Move(kNummernZeileLinks + kNummernZeileBreite - kNummernKnopfBreite, knopfOben,
                 kNummernKnopfBreite, kNummernKnopfHoehe);
    Abbruch.SetFont(Uebernehmen.Font());
}

// Waits for the posted request while window events go on. Returns true only if the request
// finished and the window is still in the same run. On false the caller must ask its own FormRun
// before touching a control, because false also stands for a closed window.
bool Vonta_SerienNrEingabe::Warten(std::uint8_t code, const state::VbBool* fertigFlag) {
    const ui::FormRun lauf(*this);
    // A counter and not a flag, because waits can nest: NummernSchreibenDravlonSeriell holds a
    // count of its own around several waits. The button is not enabled again here; that is left to
    // FreigabePruefen.
    ++wartend_;
    Uebernehmen.SetEnabled(false);
    const bool fertig =
        comm::KommandoAbwarten(P(), umgebung_.Loop(),
                               {comm::Kommandocodes::MitFolgeschritten(code), fertigFlag, {}}) ==
        comm::Warteergebnis::Fertig;
    // The window was closed during the wait: its members are left alone, and Design resets the
    // counter.
    if (lauf.Over()) return false;
    --wartend_;
    return fertig;
}

// Posts one read and waits for it. On true the bytes are in postfach.LeseDaten and must be used
// before the next read, which puts its own there.
bool Vonta_SerienNrEingabe::Lesen(std::uint8_t code, std::uint8_t modul, std::int32_t adresse,
                                  std::int32_t anzahl) {
    Programm& p = P();
    const comm::Postergebnis gepostet = comm::LesenPosten(p, code, modul, adresse, anzahl);
    // A request that was not accepted is not waited for, as nothing would ever finish it.
    if (gepostet == comm::Postergebnis::Unzulaessig) return false;
    // The numbers are read again at every activation: said in the status line, as a box would
    // activate the window again when it closes.
    if (gepostet == comm::Postergebnis::NichtOnline) Status(kNummernHellrot, Text(1, 1));
    return Warten(code, &p.postfach.LeseFertig);
}

// Keeps the line marked as busy for the whole write, so that an activation in between does not
// start a read over it. The callers do not use the result; NachDemSchreiben judges by the
// mailbox's abort code.
bool Vonta_SerienNrEingabe::Schreiben(std::uint8_t code, std::uint8_t modul, std::int32_t adresse,
                                      std::span<const std::uint8_t> daten) {
    Programm& p = P();
    Kommandopostfach& m = p.postfach;
    comm::LeitungBelegen(p);
    bool fertig = false;
    if (comm::SchreibenPosten(p, code, modul, adresse, daten) != comm::Postergebnis::Unzulaessig)
        fertig = Warten(code, &m.SchreibFertig);
    // Reached on each path, also after a refused request or a closed window. It works on the
    // program state and not on the window, so it is valid in that case too.
    comm::LeitungFreigeben(p);
    return fertig;
}

void Vonta_SerienNrEingabe::NummernLesen() {
    Programm& p = P();
    // Offline nothing is requested and the captions stay as they are.
    if (Offline()) return;
    const std::uint8_t modul = VarianteJetzt() == Variante::KopfCpu ? 1 : p.module.KopfAdresse;
    // Describes one number to read: where it lies, how long it is, and which label shows it. One
    // loop can so handle both, the material number first.
    struct Nummer {
        std::int32_t adresse;
        std::int32_t anzahl;
        ui::Label& label;
        const char* platzhalter;
    };
    const Nummer nummern[] = {
        {MaterialnummerAdresse, MaterialnummerLaenge, MatNrAktuell, MaterialnummerPlatzhalter},
        {SeriennummerAdresse, SeriennummerLaenge, SerNrAktuell, SeriennummerPlatzhalter},
    };
    const ui::FormRun lauf(*this);
    for (const Nummer& n : nummern) {
        comm::LeitungBelegen(p);
        const bool gelesen = Lesen(comm::KommandoLesen16Anfrage, modul, n.adresse, n.anzahl);
        // Leaves the loop instead of the method, so that the line is still released below.
        if (lauf.Over()) break;
        if (gelesen) {
            // Takes only as many bytes as were asked for; what lies behind them in the buffer does
            // not belong to this number.
            const std::span<const std::uint8_t> daten(p.postfach.LeseDaten.data(),
                                                      static_cast<std::size_t>(n.anzahl));
            n.label.SetCaption("(" + NummerAusZeichen(daten) + ")");
        } else {
            n.label.SetCaption(n.platzhalter);
        }
    }
    comm::LeitungFreigeben(p);
    // Only a window still in this run has controls to update.
    if (lauf.Current()) FreigabePruefen();
}

void Vonta_SerienNrEingabe::NummernLesenDravlonSeriell() {
    Programm& p = P();
    if (Offline()) return;
    // Gives a view of the first four mailbox bytes, not a copy. Both reads use the same buffer, so
    // the serial number has to be turned into text before the material number is requested.
    const auto daten = [&p] {
        return std::span<const std::uint8_t>(p.postfach.LeseDaten.data(), 4);
    };
    const ui::FormRun lauf(*this);
    const bool serie = Lesen(comm::KommandoLesenAnfrage, p.module.KopfAdresse,
                             DravlonSeriennummerAdresse, DravlonSeriennummerLesen);
    if (lauf.Over()) return;
    if (serie)
        SerNrAktuell.SetCaption("(" + std::to_string(DravlonSeriennummer(daten())) + ")");
    else
        SerNrAktuell.SetCaption(SeriennummerPlatzhalter);
    const bool material = Lesen(comm::KommandoLesenAnfrage, p.module.KopfAdresse,
                                DravlonMaterialnummerAdresse, DravlonMaterialnummerLaenge);
    if (lauf.Over()) return;
    if (material)
        MatNrAktuell.SetCaption("(" + DravlonMaterialnummer(daten()) + ")");
    else
        MatNrAktuell.SetCaption(MaterialnummerPlatzhalter);
    FreigabePruefen();
}

// At least one box must be ticked, and each ticked number must be completely entered. With only
// the material box ticked, a half-typed serial number does no harm; with both ticked it blocks the
// button. While a request is awaited the button stays off regardless of the entries.
void Vonta_SerienNrEingabe::FreigabePruefen() {
    const bool material = AuswahlMaterialnummer.Value() != 0;
    const bool serie = AuswahlSeriennummer.Value() != 0;
    const bool frei = (material || serie) &&
                      (!material || EingabeVollstaendig(InputMaterialnummer.Text())) &&
                      (!serie || EingabeVollstaendig(InputSeriennummer.Text()));
    Uebernehmen.SetEnabled(frei && wartend_ == 0);
}

// Shows the outcome from the mailbox's abort code: anything but 0 counts as failed. The ticks are
// removed but the typed numbers stay, so another write needs a fresh tick and no new typing.
void Vonta_SerienNrEingabe::NachDemSchreiben() {
    if (P().postfach.KommAbbruch != 0)
        Status(kNummernHellrot, Text(kNummernTextFehler, kNummernGruppe));
    else
        Status(kNummernGrau, Text(kNummernTextFertig, kNummernGruppe));
    Uebernehmen.SetEnabled(false);
    AuswahlMaterialnummer.SetValue(0);
    AuswahlSeriennummer.SetValue(0);
}

void Vonta_SerienNrEingabe::Uebernehmen_Click() {
    // In offline test mode nothing is posted; the window just goes through the same closing steps
    // with the text for a finished write.
    if (Offline()) {
        Uebernehmen.SetEnabled(false);
        AuswahlMaterialnummer.SetValue(0);
        AuswahlSeriennummer.SetValue(0);
        Status(kNummernGrau, Text(kNummernTextFertig, kNummernGruppe));
        return;
    }
    const Variante variante = VarianteJetzt();
    if (variante == Variante::DravlonSeriell) {
        NummernSchreibenDravlonSeriell();
        return;
    }
    // Set before the first wait, so that it stands in the status line while the write runs.
    Status(kNummernHellgruen, Text(kNummernTextSchreibt, kNummernGruppe));
    const std::uint8_t modul = variante == Variante::DravlonCan ? P().module.KopfAdresse : 1;
    const ui::FormRun lauf(*this);
    // The serial number's entry is taken before the first wait: a closed window has none.
    const bool serie = AuswahlSeriennummer.Value() != 0;
    const std::string seriennummer = InputSeriennummer.Text();
    // The bytes made from the text are a temporary that lasts until Schreiben returns. That is
    // long enough, because Schreiben does not return before its wait is over.
    if (AuswahlMaterialnummer.Value() != 0)
        Schreiben(comm::KommandoSchreiben16Anfrage, modul, MaterialnummerAdresse,
                  ZeichenAusText(InputMaterialnummer.Text()));
    // If the window was closed during the first write, the serial number is no longer sent.
    if (lauf.Over()) return;
    if (serie)
        Schreiben(comm::KommandoSchreiben16Anfrage, modul, SeriennummerAdresse,
                  ZeichenAusText(seriennummer));
    if (lauf.Over()) return;
    NachDemSchreiben();
}

// The serial Dravlon way of writing: service mode on, then the serial number, then the material
// number, then service mode off. Service mode is switched on only if it is not active yet, but it
// is left at the end in each case.
void Vonta_SerienNrEingabe::NummernSchreibenDravlonSeriell() {
    Programm& p = P();
    ui::Loop& loop = umgebung_.Loop();
    Status(kNummernHellgruen, Text(kNummernTextSchreibt, kNummernGruppe));
    // The entries are taken before the first wait: a closed window has none.
    const bool serie = AuswahlSeriennummer.Value() != 0;
    const bool material = AuswahlMaterialnummer.Value() != 0;
    const std::string seriennummer = InputSeriennummer.Text();
    const std::string materialnummer = InputMaterialnummer.Text();
    const ui::FormRun lauf(*this);
    // This count spans the whole sequence. Each Warten goes from 1 to 2 and back to 1, so a tick
    // or keystroke between the two writes cannot enable the button.
    ++wartend_;
    Uebernehmen.SetEnabled(false);
    if (!Gesetzt(p.modus.ServiceModusAktiv)) comm::DravlonServiceModusEin(p, loop);
    // Asks again before each write, since switching on the service mode or the write before it may
    // have seen the window close.
    if (serie && lauf.Current())
        Schreiben(comm::KommandoSchreibenAnfrage, p.module.KopfAdresse, DravlonSeriennummerAdresse,
                  DravlonSeriennummerBytes(Ziffernwert(seriennummer)));
    if (material && lauf.Current())
        Schreiben(comm::KommandoSchreibenAnfrage, p.module.KopfAdresse,
                  DravlonMaterialnummerAdresse, DravlonMaterialnummerBytes(materialnummer));
    if (lauf.Current()) {
        // Lowered only for a window that is still open, as in Warten.
        --wartend_;
        NachDemSchreiben();
    }
    // The head's own leave for every Dravlon type (the generic leave writes only for one); a
    // closed window leaves the service mode as well.
    comm::DravlonServiceModusAus(p, loop);
}

// Also works during a wait, as the button is never disabled. The FormRun objects still on the
// stack then tell the waiting methods to stop.
void Vonta_SerienNrEingabe::Abbruch_Click() { Unload(); }

}  // namespace diagnostics
