/*
 * Carries the common behaviour of the download windows: fixed data picked by name, layout,
 * messages and questions in a panel inside the window, and progress that is also recorded as a
 * write run. Activation leads through the shared first step to Layout and then to the window's own
 * FensterInit. Closing or aborting does not stop a transfer directly; it raises UpdateAbbruch in
 * the shared program state, and UebertragungLaeuft decides whether the window stays. Waits run the
 * application's loop, so clicks arrive while the caller is still on the stack. BootModusAnfordern
 * must come before BootloaderAngefordert, which relies on the cleared mode flags.
 */
#include "firmware/frame/download_frame.h"

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <stdexcept>
#include <utility>
#include <vector>

#include "comm/command_codes.h"
#include "comm/engine_status_bar.h"
#include "comm/mailbox_posting.h"
#include "comm/mode_control.h"
#include "comm/seconds_counter.h"
#include "firmware/frame/activation_step.h"
#include "firmware/frame/progress_bar.h"
#include "firmware/image/firmware_image.h"
#include "shell/application.h"
#include "shell/picture_over_mask.h"
#include "shell/unfinished_runs.h"
#include "state/programm.h"
#include "ui/form_run.h"

namespace firmware {

namespace {

using state::Gesetzt;
using state::kFalsch;
using state::kWahr;

// One row per window name; a new window needs its row here before it can be constructed. An empty
// picture name makes Layout leave the machine picture as it is.
const Rahmendaten kRahmen[] = {
    {"frmSoftwareUpdate", 90, 0.7, 0.7, 50, false, Meldungstimerart::NachErfolg,
     "tv260_470_150pixel.jpg", "*.pic"},
    {"M_KopfSTM32_SoftwareUpdate", 90, 0.7, 0.7, 50, false, Meldungstimerart::NachErfolg,
     "tv260_470_150pixel.jpg", "*.pic"},
    {"M_Hybridmodul_SoftwareUpdate", 90, 0.7, 0.7, 50, false, Meldungstimerart::NachErfolg, "",
     "*.pic"},
    {"frmServicemodulUpdate", 95, 0.7, 0.7, 0, false, Meldungstimerart::Keiner, "", "*.pic"},
    {"hybridsoftwaredownload", 390, 0.7, 0.7, 30, true, Meldungstimerart::Nie, "tv23.jpg", "*.hex"},
    {"kompaktSoftwareDownload", 490, 0.7, 0.7, 30, true, Meldungstimerart::Nie, "tv13_18.jpg",
     "*.hex"},
    {"hybridtextdownload", 370, 0.7, 0.7, 50, true, Meldungstimerart::Nie, "tv23.jpg", "*.hex"},
    {"kompaktTextDownload", 470, 0.7, 0.7, 30, true, Meldungstimerart::Nie, "tv13_18.jpg", "*.hex"},
    {"dravlonSoftwaredownload", 590, 0.7, 0.7, 30, true, Meldungstimerart::Nie, "t21f.jpg",
     "*.L_hex"},
    {"dravlonTextDownload", 570, 0.8, 0.7, 30, true, Meldungstimerart::Nie, "t21f.jpg",
     "*.hex;*.T_hex"},
    {"KompaktTestDownload", 390, 0.7, 0.7, 50, false, Meldungstimerart::Nie, "tv23.jpg", "*.hex"},
    {"STM32_Kompakt_SoftwareUpdate", 90, 0.7, 0.7, 30, false, Meldungstimerart::Nie,
     "tv260_470_150pixel.jpg", "*.pic"},
};

// How long after the acknowledged boot-loader request the status poll may take to report.
constexpr int kNeustartMeldungSekunden = 8;

}  // namespace

// The name must match exactly, including upper and lower case. The reference points into the
// constant table, so a caller may keep it.
const Rahmendaten& RahmendatenVon(std::string_view fenster) {
    for (const Rahmendaten& r : kRahmen) {
        if (r.fenster == fenster) return r;
    }
    // A missing row is a programming error. The constructor calls this in its initializer list, so
    // the exception stops the window before it exists.
    throw std::logic_error("no frame data for " + std::string(fenster));
}

void AbbildUnvollstaendigMelden(shell::Anwendung& anwendung, Anfragefenster& f) {
    f.Ausgabe(anwendung.P().texte.Texte[52][7], kRot);
    (void)anwendung.Laeufe().Abgebrochen();
}

bool BootModusAnfordern(state::Programm& p) {
    // Cleared before the request goes out, because BootloaderAngefordert takes any set mode flag
    // as the controller's new report; an old one left standing would end its wait at once.
    comm::ModusFlagsLoeschen(p);
    if (Gesetzt(p.verbindung.OfflineTestmode)) {
        // Offline no controller can report, so the flag is set directly. BootloaderAngefordert
        // returns false in that mode, so there this flag and not that result tells that boot mode
        // is on.
        p.modus.BootModusAktiv = kWahr;
        return true;
    }
    return comm::KommandoPosten(p, comm::KommandoSoftwareUpdateModusEin) ==
           comm::Postergebnis::Gepostet;
}

// Waits twice: until the request has left the sending state, then until a mode flag shows where
// the controller came up. Only the boot mode flag gives true; another mode, a broken link and the
// time limit give false.
bool BootloaderAngefordert(shell::Anwendung& anwendung, bool gepostet) {
    state::Programm& p = anwendung.P();
    if (!gepostet || Gesetzt(p.verbindung.OfflineTestmode)) return false;
    const state::Kommandopostfach& post = p.postfach;
    // Both waits test this as well, so that a link lost during the restart ends them instead of
    // leaving the window waiting for a report that cannot come.
    auto linkSteht = [&p] { return p.verbindung.Online == 1 && p.postfach.KommAbbruch == 0; };
    anwendung.Loop().WaitUntil([&post, &linkSteht] {
        return post.KommandoGesendet != comm::KommandoSoftwareUpdateModusEin || !linkSteht();
    });
    // The request still lies in the mailbox, so it was not acknowledged. It is taken back, else it
    // could still be carried out after the caller has given up.
    if (post.Kommando == comm::KommandoSoftwareUpdateModusEin) {
        comm::AnfrageZuruecknehmen(p);
        return false;
    }
    // Acknowledged: the status poll after the restart (the engine's 6 s tick) reports where the
    // controller is; the mode flags were cleared with the request.
    const state::Modusflags& m = p.modus;
    // Any mode counts as a report, not just boot mode: a controller that comes up in normal
    // operation ends the wait at once instead of using up the 8 seconds.
    auto gemeldet = [&m] {
        return Gesetzt(m.BootModusAktiv) || Gesetzt(m.ModusNormal) ||
               Gesetzt(m.ServiceModusAktiv) || Gesetzt(m.DisplaytextModus) ||
               Gesetzt(m.TestmodusAktiv);
    };
    // The limit is passed only when the count exceeds 8, which leaves the 6 s tick room to come
    // round once after the acknowledgement.
    comm::Sekundenzaehlung sekunden(p.protokoll.Sekunden2);
    anwendung.Loop().WaitUntil([&] {
        return gemeldet() || !linkSteht() || sekunden.Vergangen() > kNeustartMeldungSekunden;
    });
    return Gesetzt(m.BootModusAktiv);
}

// Shows the same red text as AbbildUnvollstaendigMelden, but enters the run handed in by the
// caller instead of ending the one in progress.
void ImBootloaderGelassenMelden(shell::Anwendung& anwendung, Anfragefenster& f,
                                state::Schreiblauf lauf) {
    f.Ausgabe(anwendung.P().texte.Texte[52][7], kRot);
    anwendung.Laeufe().ImBootloaderAbgebrochen(std::move(lauf));
}

// The name goes to the base as a copy, because the frame data are looked up with it afterwards;
// moved from, it could be empty by then and the lookup would throw.
Downloadrahmen::Downloadrahmen(ui::App& app, shell::Anwendung& anwendung, std::string name)
    : ui::Form(app, name),
      a_(anwendung),
      p_(anwendung.P()),
      u_(anwendung.Umgebung()),
      daten_(RahmendatenVon(name)) {
    abbruch.OnClick = [this] { abbruch_Click(); };
    Fertig.OnClick = [this] { Fertig_Click(); };
    MeldungOkButton.OnClick = [this] { MeldungOkButton_Click(); };
    // Yes and no only store the answer. FrageAbwarten is waiting for it in the loop and does the
    // rest, including putting the panel back.
    MeldungJaButton.OnClick = [this] { antwort_ = Frageantwort::Ja; };
    MeldungNeinButton.OnClick = [this] { antwort_ = Frageantwort::Nein; };
    UpdateFile.OnClick = [this] { UpdateFile_Click(); };
    Meldungstimer.OnTimer = [this] { Meldungstimer_Timer(); };
}

// Releases an image whose checksum fits, or one with a wrong sum when the user answers yes;
// without the kind's identification it is refused and no question is asked. On false the caller
// must send nothing. After a refusal the poll interval is already reset and the target list
// locked; after a closed window neither has been touched.
bool Downloadrahmen::AbbildFreigegeben(ImageKind art, std::span<const std::uint8_t> abbild,
                                       std::string_view datei, Anfragefenster& frager) {
    if (PruefsummeStimmt(art, abbild)) return true;
    // The converter writes no image without its kind's identification: a sum that does not fit
    // there is a file of another kind, not a damaged one.
    if (!TraegtKennung(art, abbild)) {
        FremdesAbbildAblehnen(frager, datei);
        return false;
    }
    switch (frager.FrageAbwarten(T(53, 7))) {
        case Frageantwort::Ja: return true;
        case Frageantwort::Nein:
            VorDemSendenAblehnen(frager, std::string(datei) + ": " + T(54, 7), true);
            return false;
        // No text and no locking here: the window may have been unloaded during the question.
        case Frageantwort::FensterZu: return false;
    }
    return false;
}

void Downloadrahmen::FremdesAbbildAblehnen(Anfragefenster& frager, std::string_view datei) {
    VorDemSendenAblehnen(frager, std::string(datei) + "\n" + T(55, 7), false);
}

void Downloadrahmen::VorDemSendenAblehnen(Anfragefenster& frager, const std::string& text,
                                          bool alsZeile) {
    if (alsZeile) {
        frager.Ausgabe(text, kRot);
    } else {
        frager.MeldungAbwarten(text);
    }
    // Comes after the message, so in the panel form the idle interval and the lock take effect
    // only when the text has been acknowledged or the window has gone.
    u_.PollIntervallSetzen(kRuhetakt);
    frager.ZiellisteSperren();
}

// Neither number may be negative: the casts would turn -1 into the largest index there is.
std::string Downloadrahmen::T(int index, int gruppe) const {
    return p_.texte.Texte[static_cast<std::size_t>(index)][static_cast<std::size_t>(gruppe)];
}

void Downloadrahmen::Design() {
    Meldungsrahmen.SetVisible(false);
    Meldungsrahmen.SetBackColor(kGelb);
    Meldungsrahmen.SetBorderStyle(ui::Border::None);
    Meldungsfenster.SetWordWrap(true);
    Meldungsfenster.SetAlignment(ui::Align::Center);
    Meldungsfenster.SetFontName("Arial");
    Meldungsfenster.SetFontSize(12);
    Meldungsfenster.SetFontBold(true);
    Meldungsfenster.SetBackColor(kGelb);
    MeldungOkButton.SetCaption("Quittiieren");
    MeldungJaButton.SetCaption("Ja");
    MeldungNeinButton.SetCaption("Nein");
    for (ui::CommandButton* b : {&MeldungJaButton, &MeldungNeinButton}) b->SetVisible(false);
    Meldungstimer.SetInterval(1500);
    // Stays off until FertigFreigeben starts it for windows marked NachErfolg; from then on it
    // fires every 1.5 seconds.
    Meldungstimer.SetEnabled(false);
    Outputwindow.SetFontSize(10);
    LabelMaschinentyp.SetCaption("Maschinentyp");
    start.SetCaption("Start");
    abbruch.SetCaption("Abbruch");
    Fertig.SetCaption("Fertig");
    // Layout addresses PictureMaschine[0] directly, so the elements have to be added here first.
    for (int i = 0; i < 2; ++i) {
        PictureMaschine.Add(i).SetVisible(false);
        PictureLogo.Add(i).SetVisible(false);
    }
    for (const char* k : {"Spalte1", "Spalte2", "Spalte3"}) StatusBar1.AddPanel(k);
    // Every panel grows with its text (2: contents): the state panel also carries the whole
    // refusal sentences of the type and version tests, the block counter its numbers, and the
    // third the progress bar of 50 cells with its percentage and closing word or, after an
    // abort, the library's call number and result, which are read nowhere else.
    for (const char* k : {"Spalte1", "Spalte2", "Spalte3"}) StatusBar1.Panel(k).SetAutoSize(2);
    for (ui::Line* l :
         {&RahmenlinieOben, &RahmenlinieUnten, &RahmenlinieLinks, &RahmenlinieRechts}) {
        l->SetBorderColor(kBlau);
        l->SetBorderWidth(10);
    }
    FensterAktiviert = false;
    Fortschrittsbalken = std::string(50, ' ');
    UebertragungLaeuft = false;
    MeldungQuittiertFenster = true;
    ausgabeLaenge_ = 0;
}

void Downloadrahmen::OnActivate() {
    // A return from a message box must end here, else Layout and FensterInit would run again in
    // the middle of the work and reset lists, texts and buttons.
    if (!AktivierungBeginnen(a_, *this, FensterAktiviert, daten_.hilfekontext)) return;
    p_.beschriftungen.AnwendenAuf(*this);
    if (State() != ui::WindowState::Minimized) {
        // The share of the screen is divided by the scaling: 19200 twips of screen width, a share
        // of 0.7 and a scaling of 1.25 give a window of 10752 twips with 4224 left on each side.
        const ui::Twips b = Application().ScreenWidth() * daten_.breite / p_.shell.SkalierungX;
        const ui::Twips h = Application().ScreenHeight() * daten_.hoehe / p_.shell.SkalierungY;
        Move((Application().ScreenWidth() - b) / 2, (Application().ScreenHeight() - h) / 2, b, h);
    }
    for (const char* k : {"Spalte1", "Spalte2", "Spalte3"}) StatusBar1.Panel(k).SetText("");
    Meldungstimer.SetEnabled(false);
    for (ui::Control* c :
         std::initializer_list<ui::Control*>{&abbruch, &start, &Fertig, &LabelMaschinentyp})
        c->SetFontName("Arial");
    // Has to precede FensterInit: Layout hides and empties the file list and the output box and
    // would wipe out what FensterInit puts there.
    Layout();
    FensterInit();
}

void Downloadrahmen::InitBeginnen() {
    p_.postfach.KommFehler = 0;
    // Abbruch, Fertig and the title bar all leave this flag set when they close the window, so
    // without the reset the next run would start as already aborted.
    p_.firmware.UpdateAbbruch = state::kFalsch;
    UebertragungLaeuft = false;
    start.SetEnabled(false);
    Fertig.SetEnabled(false);
    abbruch.SetEnabled(true);
    DisplayMaschine.Cls();
}

// Leaves only Abbruch usable, so that file and target cannot change under a transfer.
// UebertragungLaeuft is not set here, yet abbruch_Click and the title bar go by it.
void Downloadrahmen::FuerLaufSperren() {
    start.SetEnabled(false);
    Fertig.SetEnabled(false);
    UpdateFile.SetEnabled(false);
    Zielliste().SetEnabled(false);
    abbruch.SetEnabled(true);
}

void Downloadrahmen::Layout() {
    if (State() == ui::WindowState::Minimized) return;
    const ui::Twips w = ScaleWidth();
    // The status bar takes its height from the bottom; the lower bound of 0 keeps a very low
    // window from getting negative sizes.
    const ui::Twips h = std::max<ui::Twips>(ScaleHeight() - StatusBar1.Height(), 0);
    const ui::Twips knopfTop = static_cast<ui::Twips>(h * 0.9) - 300;
    start.Move(static_cast<ui::Twips>(w * 0.1) - 625, knopfTop, 1250, 600);
    Fertig.Move(static_cast<ui::Twips>(w * 0.5) - 625, knopfTop, 1250, 600);
    abbruch.Move(static_cast<ui::Twips>(w * 0.9) - 625, knopfTop, 1250, 600);
    const ui::Twips listeBreite = static_cast<ui::Twips>(w * 0.47);
    // The right column ends at 95 % of the width: with w at 10000 it is 4700 wide and begins at
    // 4800.
    const ui::Twips listeLinks = static_cast<ui::Twips>(w * 0.95) - listeBreite;
    LabelMaschinentyp.SetFontSize(12);
    Zielliste().SetFontSize(12);
    LabelMaschinentyp.Move(listeLinks, static_cast<ui::Twips>(h * 0.2), listeBreite, 360);
    Zielliste().Move(listeLinks, LabelMaschinentyp.Top() + 400, listeBreite, 360);
    // The 150-pixel machine pictures inside the box's border.
    DisplayMaschine.Move(200, static_cast<ui::Twips>(h * 0.2), 2310, 2310);
    const ui::Twips listenHoehe = static_cast<ui::Twips>(h * 0.22);
    UpdateFile.Move(listeLinks, static_cast<ui::Twips>(h * 0.65) - listenHoehe, listeBreite,
                    listenHoehe);
    // Mirrors the file list to the left side: with w at 10000 the box begins at 10000 - 4800 -
    // 4700 = 500, the same margin the list has on the right.
    Outputwindow.Move(w - listeLinks - listeBreite, UpdateFile.Top(), listeBreite, listenHoehe);
    DisplayLogo.Move(w - 150 - 1500, 200, 1500, 600);
    RahmenlinieOben.SetPoints(0, 0, w, 0);
    RahmenlinieUnten.SetPoints(0, h, w, h);
    RahmenlinieLinks.SetPoints(0, 0, 0, h);
    RahmenlinieRechts.SetPoints(w, 0, w, h);
    Meldungsrahmen.Move(200, 150, std::max<ui::Twips>(w - 400, 0), std::max<ui::Twips>(h - 300, 0));
    Meldungsfenster.Move(0, 0, Meldungsrahmen.Width(),
                         static_cast<ui::Twips>(Meldungsrahmen.Height() * 0.55));
    MeldungOkButton.Move((Meldungsrahmen.Width() - 2000) / 2, Meldungsrahmen.Height() - 800, 2000,
                         600);
    if (!daten_.bild.empty()) {
        const std::string bild = p_.pfade.LaufwerkPfad + p_.pfade.BasisOrdner +
                                 "Grafik\\Maschinen\\" + std::string(daten_.bild);
        // With the error code a path that cannot be read counts as no file instead of throwing,
        // and the picture is then emptied. The test needs the host path, while the control gets
        // the program's own path.
        std::error_code fehler;
        PictureMaschine[0].SetPicture(
            std::filesystem::is_regular_file(a_.HostPfad(bild), fehler) ? bild : "");
    }
    UpdateFile.SetPattern(std::string(daten_.muster));
    UpdateFile.SetVisible(false);
    Outputwindow.SetVisible(false);
    Outputwindow.SetText("");
    // Comes last because it corrects the positions set above.
    LinkeSpalteOrdnen();
}

// Removes overlaps in the left column in three steps that build on each other: the output box is
// narrowed, the machine picture is raised above the highest control, and controls still level with
// the picture move to its right.
void Downloadrahmen::LinkeSpalteOrdnen(std::initializer_list<ui::Control*> darueber) {
    if (State() == ui::WindowState::Minimized) return;
    constexpr ui::Twips kAbstand = 100;
    // Level with the logo, below the frame line.
    constexpr ui::Twips kOberkante = 200;
    const ui::Twips ausgabeRechts = UpdateFile.Left() - kAbstand;
    // With w at 10000 the output box would reach from 500 to 5200 although the file list begins at
    // 4800, so its width is cut to 4200 and it ends at 4700.
    if (Outputwindow.Left() + Outputwindow.Width() > ausgabeRechts)
        Outputwindow.SetWidth(std::max<ui::Twips>(ausgabeRechts - Outputwindow.Left(), 0));
    ui::Twips unterkante = Outputwindow.Top();
    for (const ui::Control* c : darueber) unterkante = std::min(unterkante, c->Top());
    // Raises the picture only as far as needed and not above 200. With h at 8000 it stands at 1600
    // and the output box at 3440; 3440 - 100 - 2310 gives 1030, which becomes the new top.
    DisplayMaschine.SetTop(std::max(
        kOberkante,
        std::min(DisplayMaschine.Top(), unterkante - kAbstand - DisplayMaschine.Height())));
    const ui::Twips bildRechts = DisplayMaschine.Left() + DisplayMaschine.Width();
    const ui::Twips bildUnten = DisplayMaschine.Top() + DisplayMaschine.Height();
    for (ui::Control* c : darueber) {
        // Controls below the picture or right of it stay. The others go beside it, no wider than
        // up to the output box's right edge: with w at 10000 they start at 2610 and have at most
        // 2090.
        if (c->Top() >= bildUnten || c->Left() >= bildRechts) continue;
        const ui::Twips links = bildRechts + kAbstand;
        const ui::Twips breite =
            std::min(c->Width(), Outputwindow.Left() + Outputwindow.Width() - links);
        c->Move(links, c->Top(), std::max<ui::Twips>(breite, 0), c->Height());
    }
}

// A close is normally refused: during a transfer it becomes an abort, otherwise the window is only
// hidden and stays loaded. When all forms are being unloaded it goes through, even during a
// transfer.
void Downloadrahmen::OnQueryUnload(bool& cancel, ui::UnloadMode mode) {
    if (UebertragungLaeuft && !Gesetzt(p_.meldung.AlleFormsEntladen)) {
        // The title bar acts as Abbruch while a transfer runs.
        cancel = true;
        abbruch_Click();
        return;
    }
    (void)mode;
    // Makes the next showing count as a new activation, so that layout and FensterInit run again.
    FensterAktiviert = false;
    // Stands before the following test, so that a transfer still running while all forms are
    // unloaded sees the abort too.
    p_.firmware.UpdateAbbruch = kWahr;
    if (Gesetzt(p_.meldung.AlleFormsEntladen)) return;
    cancel = true;
    Hide();
}

void Downloadrahmen::AusgabeZeile(const std::string& text, ui::Color farbe) {
    // Appended at the end, in characters as the control counts them: the earlier lines keep
    // their colours, and an umlaut before the line moves nothing.
    Outputwindow.SetSelStart(Outputwindow.Length());
    Outputwindow.SetSelColor(farbe);
    // The break goes before a line and not after it, so the box does not end in an empty line. The
    // text takes the place of the empty selection at the end and gets the colour just set there.
    Outputwindow.SetSelText((ausgabeLaenge_ != 0 ? "\r" : "") + text);
    ausgabeLaenge_ = Outputwindow.Length();
}

// During a transfer this only raises the abort flag and the window stays open, because the sending
// code has to notice the flag and finish by itself. Without a transfer the window is hidden at
// once.
void Downloadrahmen::abbruch_Click() {
    p_.firmware.UpdateAbbruch = kWahr;
    if (UebertragungLaeuft) {
        if (daten_.downloadTakt != 0) u_.PollIntervallSetzen(500);
        return;
    }
    FensterAktiviert = false;
    Hide();
}

void Downloadrahmen::Fertig_Click() {
    p_.firmware.UpdateAbbruch = kWahr;
    FensterAktiviert = false;
    Hide();
}

void Downloadrahmen::MeldungOkButton_Click() {
    Meldungsfenster.SetCaption("");
    Meldungsrahmen.SetVisible(false);
    MeldungQuittiertFenster = true;
    // The window's own flag above releases MeldungAbwarten; this one in the program state tells
    // the same to code that does not know the window.
    p_.firmware.MeldungQuittiert = kWahr;
}

void Downloadrahmen::UpdateFile_Click() {
    // A negative index means that no file is selected, and then Start stays locked.
    start.SetEnabled(UpdateFile.ListIndex() >= 0);
    abbruch.SetEnabled(true);
}

void Downloadrahmen::Meldungstimer_Timer() {
    if (!Fertig.Enabled()) return;
    const std::int64_t takt = u_.PollIntervall();
    const bool warten = takt == 10000 || takt == 20000 || takt == 35000;
    ui::StatusPanel& panel = StatusBar1.Panel("Spalte1");
    // The panel's own text is the memory for the alternation: T(10, 7) turns into T(27, 7) and
    // anything else turns back, so a full change takes two ticks, or 3 seconds. With another poll
    // interval or offline it stays at T(10, 7).
    if (warten && !Gesetzt(p_.verbindung.OfflineTestmode) && panel.Text() == T(10, 7)) {
        panel.SetText(T(27, 7));
    } else {
        panel.SetText(T(10, 7));
    }
}

void Downloadrahmen::FortschrittZeigen(int block, int gesamt) {
    FortschrittAnzeigen(block, gesamt);
    // Each progress step thus checks the link as well: once Online is 0 the abort is raised as if
    // the user had clicked, except in the offline test, where no link exists.
    if (p_.verbindung.Online == 0 && !Gesetzt(p_.verbindung.OfflineTestmode)) abbruch_Click();
}

void Downloadrahmen::BlockVermerken(int block, int gesamt, state::Zaehlart zaehlart) {
    // A block count of 0 opens no run, while a percentage opens one already at 0.
    const bool begonnen = block >= 1 || zaehlart == state::Zaehlart::Prozent;
    if (!begonnen || Gesetzt(p_.verbindung.OfflineTestmode)) return;
    shell::Schreiblaeufe& laeufe = a_.Laeufe();
    // Refers to the live state and may be empty. It is dereferenced only after Laeuft has
    // confirmed a run of this window and target, so the order of the two tests below matters.
    const auto& laufend = p_.schreiblaeufe.laufend;
    // A pass of another count (the boot loader's blocks, then the library's transfer) is
    // counted as it is.
    if (!laeufe.Laeuft(Name(), Laufziel()) || laufend->zaehlart != zaehlart)
        laeufe.Beginnen(Downloadlauf(gesamt, zaehlart),
                        [this] { return UebertragungLaeuft && Loaded(); });
    // Also follows a fresh Beginnen, so a run that Downloadlauf starts at 0 gets its first count
    // at once.
    laeufe.Teil(block, gesamt);
}

state::Schreiblauf Downloadrahmen::Downloadlauf(int gesamt, state::Zaehlart zaehlart) const {
    return {state::Schreiblaufart::Download, Name(), Laufziel(), Laufname(), zaehlart, 0, gesamt};
}

// At block 0 of 200 the run records 1 while the panel shows 0/200 and the bar 0 %; at block 200
// the record stays at 200 and the bar shows 100 %.
void Downloadrahmen::FortschrittAnzeigen(int block, int gesamt) {
    // The display counts the blocks before the one on its way, from 0; the end block after the
    // last counts as the last.
    BlockVermerken(std::min(block + 1, gesamt), gesamt);
    StatusBar1.Panel("Spalte1").SetText(T(25, 7) + " " + T(6, 7));
    std::string zaehler = T(7, 7) + " ";
    comm::ZahlAnhaengen(zaehler, block);
    zaehler += "/";
    comm::ZahlAnhaengen(zaehler, gesamt);
    StatusBar1.Panel("Spalte2").SetText(zaehler);
    // A total of 0 shows an empty bar instead of dividing by zero.
    BalkenZeigen(gesamt > 0 ? 100.0 * block / gesamt : 0.0, T(8, 7));
}

void Downloadrahmen::BalkenZeigen(double prozent, const std::string& nachsatz) {
    StatusBar1.Panel("Spalte3").SetText(BalkenText(Fortschrittsbalken, prozent, nachsatz));
}

void Downloadrahmen::PanelSetzen(std::string_view schluessel, const std::string& text) {
    StatusBar1.Panel(schluessel).SetText(text);
}

void Downloadrahmen::AusgabeLeeren() { Outputwindow.SetText(""); }

void Downloadrahmen::MeldungZeigen(const std::string& text) {
    Meldungsfenster.SetCaption(text);
    Meldungsfenster.SetBackColor(kGelb);
    // Over the window's other controls, so that its text and buttons are read whole.
    Meldungsrahmen.ZOrder(0);
    Meldungsrahmen.SetVisible(true);
}

bool Downloadrahmen::InMeldungsrahmen(const ui::Control& c) const {
    // Climbs from container to container, so controls nested deeper in the panel belong to it too,
    // and so does the panel itself.
    for (const ui::Control* k = &c; k != nullptr; k = k->Container())
        if (k == &Meldungsrahmen) return true;
    return false;
}

void Downloadrahmen::MeldungAbwarten(const std::string& text) {
    MeldungZeigen(text);
    // Return acknowledges it, as a message box takes it.
    if (MeldungOkButton.CanTakeFocus()) MeldungOkButton.SetFocus();
    // Both flags are cleared before the loop runs, because clicks are handled there; a flag left
    // over from the last message would end the wait at once.
    MeldungQuittiertFenster = false;
    p_.firmware.MeldungQuittiert = kFalsch;
    // A hidden window's message can no longer be acknowledged: its close ends the wait too.
    a_.Loop().WaitUntil([this] { return MeldungQuittiertFenster || !Loaded() || !Visible(); });
}

// Borrows the message panel for a yes or no question and blocks until an answer comes or the
// window goes. Buttons, focus and the cancel role are put back afterwards, unless the window was
// unloaded meanwhile.
Frageantwort Downloadrahmen::FrageAbwarten(const std::string& text) {
    // Yes and no take the place of the acknowledging button, side by side.
    const ui::Twips breite = MeldungOkButton.Width();
    const ui::Twips mitte = MeldungOkButton.Left() + breite / 2;
    // Each button lies 150 twips from the middle: with a width of 2000 and the middle at 5000, yes
    // covers 2850 to 4850 and no 5150 to 7150.
    MeldungJaButton.Move(mitte - breite - 150, MeldungOkButton.Top(), breite,
                         MeldungOkButton.Height());
    MeldungNeinButton.Move(mitte + 150, MeldungOkButton.Top(), breite, MeldungOkButton.Height());
    MeldungOkButton.SetVisible(false);
    for (ui::CommandButton* b : {&MeldungJaButton, &MeldungNeinButton}) {
        b->SetFont(MeldungOkButton.Font());
        b->SetVisible(true);
    }
    MeldungZeigen(text);
    // Answered from the keyboard as a message box is: Return takes the focused button, no
    // unless the technician moved to yes, and Escape says no. What lies under the panel takes
    // no focus meanwhile, so Tab moves between yes and no only.
    std::vector<ui::Control*> zugedeckt;
    // Only controls that can take the focus now are noted and disabled. One that was locked before
    // stays out of the list, so the restoring below does not unlock it.
    for (ui::Control* c : Controls()) {
        if (!InMeldungsrahmen(*c) && c->CanTakeFocus()) {
            zugedeckt.push_back(c);
            c->SetEnabled(false);
        }
    }
    // Remembered because the no button takes over Escape for the question and has to give it back.
    ui::CommandButton* abbrechen = CancelButton();
    MeldungNeinButton.SetDefault(true);
    MeldungNeinButton.SetCancel(true);
    if (MeldungNeinButton.CanTakeFocus()) MeldungNeinButton.SetFocus();
    // Drops the answer to an earlier question, which would otherwise end this wait at once.
    antwort_.reset();
    // Created before the wait, so that an unload during it can be recognised afterwards.
    const ui::FormRun lauf(*this);
    a_.Loop().WaitUntil([this] { return antwort_ || !Loaded() || !Visible(); });
    // An unloaded window was reset: nothing of it is touched any more.
    if (lauf.WindowReset()) return Frageantwort::FensterZu;
    // A hidden window counts as closed even if an answer was stored. If the wait ends without an
    // answer while the window is still visible, that counts as no.
    const Frageantwort antwort =
        Visible() ? antwort_.value_or(Frageantwort::Nein) : Frageantwort::FensterZu;
    // Must come before the focus is moved: abbruch was disabled with the others and could not take
    // it yet.
    for (ui::Control* c : zugedeckt) c->SetEnabled(true);
    MeldungNeinButton.SetCancel(false);
    if (abbrechen != nullptr) abbrechen->SetCancel(true);
    // The focus leaves the panel with the question, else it stays on a hidden button.
    if (abbruch.CanTakeFocus()) abbruch.SetFocus();
    MeldungNeinButton.SetDefault(false);
    for (ui::CommandButton* b : {&MeldungJaButton, &MeldungNeinButton}) b->SetVisible(false);
    // MeldungAbwarten uses the same panel and does not show this button itself, so a later message
    // could not be acknowledged without it.
    MeldungOkButton.SetVisible(true);
    Meldungsfenster.SetCaption("");
    Meldungsrahmen.SetVisible(false);
    return antwort;
}

void Downloadrahmen::StartSperren() {
    start.SetEnabled(false);
    abbruch.SetEnabled(true);
}

void Downloadrahmen::FertigFreigeben() {
    // Written to its end: what an earlier run of this window left cut is mended.
    if (a_.Laeufe().Laeuft(Name(), Laufziel())) a_.Laeufe().Vollstaendig();
    // Enabled before the timer starts, because Meldungstimer_Timer does nothing while Fertig is
    // locked.
    Fertig.SetEnabled(true);
    if (daten_.meldungstimer == Meldungstimerart::NachErfolg) Meldungstimer.SetEnabled(true);
}

// Covers the two buttons only; a click on the title bar still reaches OnQueryUnload.
void Downloadrahmen::FertigUndAbbruchSperren() {
    Fertig.SetEnabled(false);
    abbruch.SetEnabled(false);
}

}  // namespace firmware
