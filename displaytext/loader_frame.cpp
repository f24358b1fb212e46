/*
 * Runs the window shared by the display loaders: choosing machine type and language, switching the
 * machine into display-text mode, and sending text tables or graphic files block by block.
 * Activation lays out the window and fills the lists; Start_Click() waits for the mode and calls
 * the derived form's Lauf(), which can use TexteLaden() or GrafikLaden(). Both send through
 * BlockSenden(), whose outcome decides between going on, repeating and ending. Waits run inside
 * the application loop, so clicks are handled during a run; they act on it through the stop flags,
 * the poll interval and the choices in the program state.
 */
#include "displaytext/loader_frame.h"

#include <algorithm>
#include <initializer_list>

#include "comm/mailbox_sharing.h"
#include "comm/command_codes.h"
#include "comm/engine_status_bar.h"
#include "comm/mailbox_posting.h"
#include "comm/mailbox_waiting.h"
#include "comm/mode_control.h"
#include "displaytext/display_languages.h"
#include "displaytext/table_files.h"
#include "firmware/frame/activation_step.h"
#include "firmware/frame/download_frame.h"
#include "firmware/frame/progress_bar.h"
#include "platform/host_files.h"
#include "platform/host_path.h"
#include "shell/application.h"
#include "shell/picture_pairs.h"
#include "shell/unfinished_runs.h"
#include "state/programm.h"
#include "ui/form_run.h"

namespace displaytext {

namespace {

using state::Gesetzt;
using state::kFalsch;
using state::kWahr;

constexpr int kLaderHilfekontext = 70;
constexpr int kLaufTakt = 50;
constexpr ui::Twips kLaderKnopfB = 1250, kLaderKnopfH = 600;
constexpr ui::Twips kListeB = 3000, kTypListeB = 4000, kRestoreB = 3500;

// "N(x)": the number with the leading blank of a number 0 or more.
std::string LadeZahl(std::int64_t x) {
    std::string s;
    comm::ZahlAnhaengen(s, x);
    return s;
}

}  // namespace

// The handlers call member functions through this, so a derived form's override of
// Maschinentyp_Click() is the one that runs.
Ladefenster::Ladefenster(ui::App& app, shell::Anwendung& anwendung, const char* name)
    : ui::Form(app, name), a_(anwendung), p_(anwendung.P()) {
    Start.OnClick = [this] { Start_Click(); };
    Fertig.OnClick = [this] { Fertig_Click(); };
    Abbruch.OnClick = [this] { Abbruch_Click(); };
    MeldungOkButton.OnClick = [this] { MeldungOkButton_Click(); };
    Maschinentyp.OnClick = [this] { Maschinentyp_Click(); };
    Sprache1.OnClick = [this] { Sprache1_Click(); };
}

std::string Ladefenster::T(int index, int gruppe) const {
    return p_.texte.Texte[static_cast<std::size_t>(index)][static_cast<std::size_t>(gruppe)];
}

void Ladefenster::PanelSetzen(const char* schluessel, const std::string& text) {
    StatusBar1.Panel(schluessel).SetText(text);
}

void Ladefenster::PanelsLeeren() {
    for (const char* k : {"Spalte1", "Spalte2", "Spalte3"}) PanelSetzen(k, "");
}

// There are two stop marks: the flag in the shared program state, which a failed block also sets,
// and the window's own stopp_, set by Abbruch and by closing. Either one ends the loops and waits
// that ask here.
bool Ladefenster::Gestoppt() const { return p_.displaytext.DisplaytextAbbruch != 0 || stopp_; }

// The offline test mode counts as a machine, so the model is preselected there without an open
// channel.
bool Ladefenster::MaschineDa() const {
    return Gesetzt(p_.verbindung.OfflineTestmode) || a_.Umgebung().KanalOffen();
}

void Ladefenster::Design() {
    SetBorderStyle(ui::FormBorder::None);
    SetMaxButton(false);
    SetShowInTaskbar(false);
    Maschinentyp.SetStyle(2);
    Sprache1.SetStyle(2);
    LabelMaschinentyp.SetCaption("Maschinentyp");
    LabelSprache1.SetCaption("Sprache");
    RestoreSprache.SetCaption("Sprache wiederherstellen");
    Start.SetCaption("Start");
    Fertig.SetCaption("Fertig");
    Abbruch.SetCaption("Abbruch");
    MeldungOkButton.SetCaption("OK");
    for (ui::Label* l : {&LabelMaschinentyp, &LabelSprache1}) {
        l->SetAlignment(ui::Align::Center);
        l->SetHeight(300);
    }
    Meldungsrahmen.SetVisible(false);
    Meldungsrahmen.SetBackColor(firmware::kGelb);
    Meldungsfenster.SetWordWrap(true);
    Meldungsfenster.SetAlignment(ui::Align::Center);
    Meldungsfenster.SetFont({"Arial", 12, true});
    MeldungOkButton.SetFont({"Arial", 12, true});
    for (auto* paar : {&PictureMaschine, &PictureLogo})
        for (int i = 0; i < 2; ++i) paar->Add(i).SetVisible(false);
    for (ui::PictureBox* d : {&DisplayMaschine, &DisplayLogo}) {
        d->SetAutoRedraw(true);
        d->SetBorderStyle(ui::Border::None);
    }
    // The size of their pictures: the 120-pixel machine pictures and the 100-pixel logo.
    DisplayMaschine.Move(0, 0, 1800, 1800);
    DisplayLogo.Move(0, 0, 1500, 1500);
    ImageFlagge1.Move(0, 0, 600, 400);
    ImageFlagge1.SetStretch(true);
    ImageFlagge1.SetVisible(false);
    for (const char* k : {"Spalte1", "Spalte2", "Spalte3"}) StatusBar1.AddPanel(k);
    // The first panel takes what the two others leave, so the block count and the progress at
    // the right stay on the bar however long the first one's text is.
    StatusBar1.Panel("Spalte1").SetAutoSize(1);
    StatusBar1.Panel("Spalte2").SetAutoSize(2);
    StatusBar1.Panel("Spalte3").SetAutoSize(2);
    for (ui::Line* l :
         {&RahmenlinieOben, &RahmenlinieUnten, &RahmenlinieLinks, &RahmenlinieRechts}) {
        l->SetBorderColor(firmware::kBlau);
        l->SetBorderWidth(10);
    }
    Aktiviert = false;
    stopp_ = false;
    quittiert_ = true;
}

void Ladefenster::OnActivate() {
    if (!firmware::AktivierungBeginnen(a_, *this, Aktiviert, kLaderHilfekontext)) return;
    stopp_ = false;
    a_.Umgebung().SpracheLaden();
    p_.beschriftungen.AnwendenAuf(*this);
    if (State() == ui::WindowState::Minimized) return;
    // The window takes 60 % of the screen's width and 70 % of its height, divided by the scaling
    // factor: a width of 20000 at factor 1.25 gives 9600.
    const ui::Twips b = Application().ScreenWidth() * 0.6 / p_.shell.SkalierungX;
    const ui::Twips h = Application().ScreenHeight() * 0.7 / p_.shell.SkalierungY;
    Move((Application().ScreenWidth() - b) / 2, (Application().ScreenHeight() - h) / 2, b, h);
    for (ui::Control* c : std::initializer_list<ui::Control*>{&Start, &Fertig, &Abbruch,
                                                              &LabelMaschinentyp, &LabelSprache1})
        c->SetFontName("Arial");
    shell::BildpaarLaden(a_, PictureLogo, "Grafik\\", "parameterlogo.jpg");
    FensterAnordnen();
    VorAuswahl();
    // This comes last because it does not return until a machine type is chosen or the window is
    // stopped or hidden; the layout has to be complete before that.
    AuswahlVorbereiten();
}

void Ladefenster::FensterAnordnen() {
    if (State() == ui::WindowState::Minimized) return;
    const ui::Twips w = ScaleWidth();
    // The height without the status bar, kept from going negative in a very small window. The
    // positions below are shares of it.
    const ui::Twips h = std::max<ui::Twips>(ScaleHeight() - StatusBar1.Height(), 0);
    DisplayLogo.Move(w - 150 - DisplayLogo.Width(), 200);
    shell::BildpaarMalen(DisplayLogo, PictureLogo);
    // The factor applies to the space left beside the button, so the button stays inside the
    // window: for h = 10000 the top is (10000 - 600) * 0.94 = 8836.
    const ui::Twips knopfTop = static_cast<ui::Twips>((h - kLaderKnopfH) * 0.94);
    Start.Move(static_cast<ui::Twips>((w - kLaderKnopfB) * 0.1), knopfTop, kLaderKnopfB, kLaderKnopfH);
    Fertig.Move(static_cast<ui::Twips>((w - kLaderKnopfB) * 0.5), knopfTop, kLaderKnopfB, kLaderKnopfH);
    Abbruch.Move(static_cast<ui::Twips>((w - kLaderKnopfB) * 0.9), knopfTop, kLaderKnopfB, kLaderKnopfH);
    const ui::Twips typLinks = (w - kTypListeB) / 2;
    LabelMaschinentyp.Move(typLinks, static_cast<ui::Twips>(h * 0.10), kTypListeB, 300);
    Maschinentyp.Move(typLinks, LabelMaschinentyp.Top() + 310, kTypListeB, Maschinentyp.Height());
    DisplayMaschine.Move(std::max<ui::Twips>(0, typLinks - 100 - DisplayMaschine.Width()),
                         LabelMaschinentyp.Top());
    const ui::Twips listeLinks = static_cast<ui::Twips>((w - kListeB) * 0.1);
    LabelSprache1.Move(listeLinks, static_cast<ui::Twips>(h * 0.45), kListeB, 300);
    Sprache1.Move(listeLinks, LabelSprache1.Top() + 310, kListeB, Sprache1.Height());
    ImageFlagge1.Move(LabelSprache1.Left() + LabelSprache1.Width() + 100,
                      LabelSprache1.Top() + LabelSprache1.Height() - ImageFlagge1.Height());
    RestoreSprache.SetFont({"Arial", 10, true});
    RestoreSprache.Move(static_cast<ui::Twips>((w - kRestoreB) * 0.95), Sprache1.Top(), kRestoreB,
                        Sprache1.Height());
    // Each layout ticks the box again. WeitereAnordnen() is called later, so a derived form can
    // still change that.
    RestoreSprache.SetValue(1);
    RahmenlinieOben.SetPoints(0, 0, w, 0);
    RahmenlinieUnten.SetPoints(0, h, w, h);
    RahmenlinieLinks.SetPoints(0, 0, 0, h);
    RahmenlinieRechts.SetPoints(w, 0, w, h);
    const ui::Twips rahmenTop =
        std::max<ui::Twips>(0, DisplayMaschine.Top() + DisplayMaschine.Height() - 100);
    Meldungsrahmen.Move(static_cast<ui::Twips>(w * 0.2), rahmenTop,
                        static_cast<ui::Twips>(w * 0.6), static_cast<ui::Twips>(h * 0.25));
    Meldungsfenster.Move(0, 0, Meldungsrahmen.Width(),
                         static_cast<ui::Twips>(Meldungsrahmen.Height() * 0.55));
    MeldungOkButton.Move((Meldungsrahmen.Width() - 2000) / 2,
                         std::max<ui::Twips>(0, Meldungsrahmen.Height() - 700), 2000, 600);
    PanelsLeeren();
    // Derived forms place their own controls relative to the positions set above, so this call has
    // to stay at the end.
    WeitereAnordnen(w, h);
}

// Makes room for an extra selection frame by moving the language list from 45 % to 35 % of the
// height: a label top of 4050 becomes 4050 * 35 / 45 = 3150. It works on the current positions, so
// a second call without FensterAnordnen() in between would move the controls up again.
void Ladefenster::AuswahlrahmenAnordnen(ui::Frame& auswahl, ui::Twips breite) {
    LabelSprache1.Move(LabelSprache1.Left(), static_cast<ui::Twips>(LabelSprache1.Top() * 35 / 45),
                       LabelSprache1.Width(), LabelSprache1.Height());
    Sprache1.Move(Sprache1.Left(), LabelSprache1.Top() + 310, Sprache1.Width(), Sprache1.Height());
    ImageFlagge1.Move(LabelSprache1.Left() + LabelSprache1.Width() + 100,
                      LabelSprache1.Top() + LabelSprache1.Height() - ImageFlagge1.Height());
    const ui::Twips links = static_cast<ui::Twips>((breite - RestoreSprache.Width()) * 0.95);
    auswahl.Move(links, std::max<ui::Twips>(0, ImageFlagge1.Top() - 400), auswahl.Width(),
                 auswahl.Height());
    RestoreSprache.Move(links, auswahl.Top() + auswahl.Height() + 100,
                        RestoreSprache.Width(), RestoreSprache.Height());
}

void Ladefenster::AuswahlVorbereiten() {
    Start.SetEnabled(false);
    Fertig.SetEnabled(false);
    Abbruch.SetEnabled(true);
    p_.displaytext.DisplaytextAbbruch = 0;
    // -1 means that nothing is chosen yet. It is set before the lists are filled, so that a choice
    // made from here on is kept and ends the wait below.
    p_.auswahl.MaschinenTypAuswahl = -1;
    p_.displaytext.SprachAuswahl1 = -1;
    p_.displaytext.SprachAuswahl2 = -1;
    ImageFlagge1.SetVisible(false);
    if (!a_.Umgebung().KanalOffen()) DisplayMaschine.Cls();
    Maschinentyp.Clear();
    Maschinentyp.SetEnabled(true);
    const int verbunden = ModelleFuellen();
    // ModelleFuellen() returns -1 when it has no matching entry; the user then has to pick the
    // type.
    if (MaschineDa() && verbunden >= 0) Maschinentyp.SetListIndex(verbunden);
    Sprache1.Clear();
    Sprache1.SetEnabled(true);
    // The first entry means either all languages or none, depending on the head. The languages
    // follow from position 1, so a list position is the language index plus 1.
    Sprache1.AddItem(T(AlleSprachenEintrag() ? 12 : 1, 7));
    for (int s = 0; s < kSprachenAnzahl; ++s) Sprache1.AddItem(SprachName(p_, s));
    WeitereListenFuellen();
    Sprache1.SetListIndex(0);
    // The click handlers of the lists can enable Start, so it is locked again until the wait has
    // brought a machine type.
    Start.SetEnabled(false);
    a_.Loop().WaitUntil([this] {
        return p_.auswahl.MaschinenTypAuswahl != -1 || p_.displaytext.DisplaytextAbbruch != 0 ||
               stopp_ || !Visible();
    });
    // The wait ended by a stop or by hiding the window, so the buttons stay as they are.
    if (p_.auswahl.MaschinenTypAuswahl == -1) return;
    Start.SetEnabled(true);
    Fertig.SetEnabled(false);
    Abbruch.SetEnabled(true);
}

// Stores the choice as a number from 1: position 3 gives SprachAuswahl1 = 3 and the file of
// language index 2. The first position stores kAlleSprachen or 0, and TexteLaden() relies on this
// coding.
void Ladefenster::Sprache1_Click() {
    Fertig.SetEnabled(false);
    if (p_.auswahl.MaschinenTypAuswahl != -1) Start.SetEnabled(true);
    const int pos = Sprache1.ListIndex();
    if (pos <= 0) {
        p_.displaytext.SprachAuswahl1 =
            static_cast<std::int16_t>(AlleSprachenEintrag() ? kAlleSprachen : 0);
        FlaggeZeigen(AlleSprachenEintrag() ? -1 : -2);
        return;
    }
    p_.displaytext.SprachAuswahl1 = static_cast<std::int16_t>(pos);
    p_.displaytext.SprachDatei1 = Tabellenpfad(pos - 1);
    FlaggeZeigen(pos - 1);
}

// Takes a language index from 0 for that language's flag, -1 for the common flag of all languages,
// and -2 to hide the flag.
void Ladefenster::FlaggeZeigen(int sprachindex) {
    if (sprachindex == -2) {
        ImageFlagge1.SetVisible(false);
        return;
    }
    const std::string pfad =
        sprachindex < 0 ? p_.pfade.LaufwerkPfad + p_.pfade.BasisOrdner +
                              "Grafik\\language\\uniflagge.jpg"
                        : FlaggenPfad(p_, sprachindex);
    ImageFlagge1.SetPicture(platform::IsFile(platform::HostPath(a_.Env(), pfad)) ? pfad : "");
    ImageFlagge1.Move(LabelSprache1.Left() + LabelSprache1.Width() + 100,
                      LabelSprache1.Top() + LabelSprache1.Height() - ImageFlagge1.Height());
    // The flag follows the list: where the list is hidden, its flag stays hidden too.
    ImageFlagge1.SetVisible(Sprache1.Visible());
}

void Ladefenster::MaschineZeigen(const std::string& bild) {
    shell::BildpaarLaden(a_, PictureMaschine, "Grafik\\Maschinen\\", bild);
    shell::BildpaarMalen(DisplayMaschine, PictureMaschine);
}

std::uint8_t Ladefenster::Textkommando() const { return comm::KommandoDisplayTextblock; }

void Ladefenster::ListenSchalten(bool an) {
    Maschinentyp.SetEnabled(an);
    Sprache1.SetEnabled(an);
    RestoreSprache.SetEnabled(an);
    // ZweiteListe() returns null where a form has just one list, so every use has to be checked
    // like this.
    if (ZweiteListe()) ZweiteListe()->SetEnabled(an);
}

// Only requests the mode. In the offline test mode no machine can answer, so the flag is set here
// directly; otherwise Start_Click() waits for it.
void Ladefenster::DisplaytextmodeOn() {
    comm::ModusFlagsLoeschen(p_);
    if (Gesetzt(p_.verbindung.OfflineTestmode)) {
        p_.modus.DisplaytextModus = kWahr;
        return;
    }
    (void)comm::KommandoPosten(p_, comm::KommandoDisplaytextModusEin);
}

void Ladefenster::Start_Click() {
    stopp_ = false;
    p_.displaytext.DisplaytextAbbruch = 0;
    BlockGesendet = false;
    if (!Gesetzt(p_.modus.DisplaytextModus)) {
        PanelSetzen("Spalte1", T(11, 1));
        PanelSetzen("Spalte2", T(40, 2));
        DisplaytextmodeOn();
    }
    {
        // No time-out: the mode, Abbruch or closing ends the wait. Start takes no second click
        // meanwhile: a second run would send the whole download again.
        const ui::FormRun lauf(*this);
        const ui::InputLock sperre(lauf, {&Start});
        a_.Loop().WaitUntil([this] { return Gesetzt(p_.modus.DisplaytextModus) || Gestoppt(); });
    }
    // The wait can also end through a stop, even when the mode has come on, so both are tested
    // before anything is sent.
    if (!Gesetzt(p_.modus.DisplaytextModus) || Gestoppt()) return;
    Lauf();
}

// Acts in two stages, told apart by the poll interval. During a run LaufBeginnen() has set the
// short interval, so the press stops the run, restores the resting interval and opens the lists
// again. With the interval already at rest the window closes.
void Ladefenster::Abbruch_Click() {
    p_.displaytext.DisplaytextAbbruch = 1;
    stopp_ = true;
    Maschinentyp.SetEnabled(false);
    Sprache1.SetEnabled(false);
    if (ZweiteListe()) ZweiteListe()->SetEnabled(false);
    DisplaymodusVerlassen();
    if (a_.Umgebung().PollIntervall() >= comm::PollTaktRuhe) {
        (void)Unload(ui::UnloadMode::FormCode);
        return;
    }
    a_.Umgebung().PollIntervallSetzen(comm::PollTaktRuhe);
    Maschinentyp.SetEnabled(true);
    Sprache1.SetEnabled(true);
    Start.SetEnabled(true);
    Sprache1.SetListIndex(0);
    if (ZweiteListe()) {
        ZweiteListe()->SetEnabled(true);
        ZweiteListe()->SetListIndex(0);
    }
}

// Called on Abbruch, on closing and again from LaufBeenden(). When the request cannot be placed,
// verlassenNachholen_ stays set so that the end of the run makes up for it; without a connection,
// or in normal mode, there is nothing to leave.
void Ladefenster::DisplaymodusVerlassen() {
    verlassenNachholen_ = false;
    if (p_.verbindung.Online != 1 || Gesetzt(p_.modus.ModusNormal)) return;
    comm::ServiceModusAus(a_.Verbindung().Engine().Umgebung());
    // A block of the run still waiting in the mailbox is the run's own request, which a click
    // in its wait cannot replace: the run leaves the mode at its end instead.
    verlassenNachholen_ = !Gesetzt(p_.modus.ModusNormal) &&
                          p_.postfach.Kommando != comm::KommandoAnmeldung;
}

void Ladefenster::Fertig_Click() { (void)Unload(ui::UnloadMode::FormCode); }

void Ladefenster::OnQueryUnload(bool& cancel, ui::UnloadMode /*mode*/) {
    Aktiviert = false;
    stopp_ = true;
    // When the whole program unloads its forms, the unload goes through. Otherwise it is cancelled
    // below and the window is just hidden, so the same object can be shown again.
    if (Gesetzt(p_.meldung.AlleFormsEntladen)) return;
    DisplaymodusVerlassen();
    cancel = true;
    Hide();
}

void Ladefenster::MeldungOkButton_Click() {
    Meldungsfenster.SetCaption("");
    Meldungsrahmen.SetVisible(false);
    quittiert_ = true;
}

// Returns after OK or once the window is hidden; without the second condition, closing the window
// with a message open would leave the caller waiting.
void Ladefenster::MeldungAbwarten(const std::string& text, ui::Color farbe) {
    Meldungsfenster.SetCaption(text);
    Meldungsfenster.SetBackColor(farbe);
    Meldungsrahmen.SetBackColor(farbe);
    Meldungsrahmen.SetVisible(true);
    quittiert_ = false;
    a_.Loop().WaitUntil([this] { return quittiert_ || !Visible(); });
}

void Ladefenster::LaufBeginnen() {
    // Besides speeding up polling, the short interval marks a run as active for Abbruch_Click(),
    // so it has to be set back on every way out.
    a_.Umgebung().PollIntervallSetzen(kLaufTakt);
    Start.SetEnabled(false);
    Fertig.SetEnabled(false);
    ListenSchalten(false);
    Abbruch.SetEnabled(true);
    balken_ = std::string(50, ' ');
}

// The common end of a run, stopped or complete. The line is released first, then a postponed
// leaving of the mode is made up for; a stopped run is reported only when the caller says that
// data was left half written.
void Ladefenster::LaufBeenden(bool halbGeschrieben) {
    comm::LeitungFreigeben(p_);
    if (verlassenNachholen_) DisplaymodusVerlassen();
    a_.Umgebung().PollIntervallSetzen(comm::PollTaktRuhe);
    p_.displaytext.DisplaytextWiederholungen = 0;
    if (Gestoppt() && halbGeschrieben) HalbGeschriebenAbgebrochen();
}

void Ladefenster::Balken(double prozent) {
    PanelSetzen("Spalte3", firmware::BalkenText(balken_, prozent, T(8, 7)));
}

// Ends the run for a file that is too short. The poll interval is put back to rest before
// Abbruch_Click(), which therefore closes the window instead of merely stopping. Callers return
// straight afterwards and skip LaufBeenden(), whose clean-up is done here.
void Ladefenster::KurzeDatei() {
    comm::LeitungFreigeben(p_);
    MeldungAbwarten(T(4, 7), firmware::kGelb);
    a_.Umgebung().PollIntervallSetzen(comm::PollTaktRuhe);
    p_.displaytext.DisplaytextWiederholungen = 0;
    Abbruch_Click();
}

// Sends one block and waits for its fate. Quittiert lets the caller go on, Aufgegeben asks it to
// repeat after StatusAbfragen(), and Gestoppt ends the run. A failure other than a given-up block
// also sets DisplaytextAbbruch, so the callers' loops end through Gestoppt().
Ladefenster::Blockausgang Ladefenster::BlockSenden(std::uint8_t code, int blockNr,
                                                   const std::array<std::uint8_t, 66>& daten,
                                                   const std::function<void()>& panels) {
    if (Gestoppt()) return Blockausgang::Gestoppt;
    BlockGesendet = true;
    switch (comm::BlockPosten(p_, code, blockNr, daten)) {
        case comm::Postergebnis::Gepostet: break;
        case comm::Postergebnis::OfflineTestmodus:
            // No machine: the block counts as acknowledged at once.
            comm::FertigmeldungenSetzen(p_, {comm::Fertigmeldung::BlockQuittiert});
            panels();
            return Blockausgang::Quittiert;
        case comm::Postergebnis::Abgebrochen:
        case comm::Postergebnis::Unzulaessig:
        case comm::Postergebnis::NichtOnline:
        case comm::Postergebnis::Belegt:
            // A block that could not be posted is not tried again. If the connection is gone,
            // Abbruch_Click() also makes the lists and Start usable again.
            p_.displaytext.DisplaytextAbbruch = 1;
            if (p_.verbindung.Online == 0) Abbruch_Click();
            return Blockausgang::Gestoppt;
    }
    // The callback has two jobs: it refreshes the panels while waiting, and it ends the wait early
    // on a given-up block, a stop or a lost connection.
    const comm::Warteergebnis w = comm::KommandoAbwarten(
        p_, a_.Loop(),
        {comm::Kommandocodes::MitFolgeschritten(code), &p_.postfach.BlockQuittiert,
         [this, &panels] {
             panels();
             return Gesetzt(p_.postfach.BlockAufgegeben) || Gestoppt() ||
                    p_.verbindung.Online == 0;
         }});
    if (w == comm::Warteergebnis::Fertig || w == comm::Warteergebnis::OfflineTestmodus)
        return Blockausgang::Quittiert;
    if (Gesetzt(p_.postfach.BlockAufgegeben) && !Gestoppt()) {
        // The wait condition above tests this flag, so it is cleared before the caller sends
        // again. A stop takes precedence over a repeat.
        comm::FertigmeldungenLoeschen(p_, {comm::Fertigmeldung::BlockAufgegeben});
        return Blockausgang::Aufgegeben;
    }
    if (p_.verbindung.Online == 0 && !Gestoppt()) Abbruch_Click();
    // A lost request ends the run like a stop.
    p_.displaytext.DisplaytextAbbruch = 1;
    return Blockausgang::Gestoppt;
}

// Used between a given-up block and its repeat. It returns when the mailbox is empty again, so the
// next block finds it free; if the query is not posted, there is nothing to wait for.
void Ladefenster::StatusAbfragen() {
    if (comm::KommandoPosten(p_, comm::KommandoStatusAbfrage) != comm::Postergebnis::Gepostet)
        return;
    a_.Loop().WaitUntil([this] { return p_.postfach.Kommando == 0 || Gestoppt(); });
}

state::Schreiblauf Ladefenster::Textlauf(int bloecke) const {
    return {state::Schreiblaufart::Download, Name(), -1, Caption(), state::Zaehlart::Block, 0,
            bloecke};
}

// Reports the broken-off run only while the connection stands without a communication abort. In
// the offline test mode no machine was written, so nothing is reported.
void Ladefenster::HalbGeschriebenAbgebrochen() {
    const bool linkSteht = p_.verbindung.Online == 1 && p_.postfach.KommAbbruch == 0;
    if (!linkSteht || Gesetzt(p_.verbindung.OfflineTestmode)) return;
    if (a_.Laeufe().Abgebrochen()) a_.Laeufe().AbbruchSagen(Name());
}

// Sends one table per pass of the outer loop and one block per pass of the inner loop. The pending
// choices in SprachAuswahl1 and SprachAuswahl2 act as a work list: a pass uses one up before
// sending, and a given-up block puts it back, so that language starts again from block 0.
void Ladefenster::TexteLaden(const Textvariante& v) {
    auto& d = p_.displaytext;
    LaufBeginnen();
    // Block by block: a drop of the line in between leaves the display's texts incomplete.
    shell::Schreiblaufwache schreiblauf(a_.Laeufe(), Textlauf(v.bloecke + (v.endblock ? 1 : 0)));
    // The choice is overwritten as soon as its table is taken up; this copy restores it for a
    // repeat.
    const std::int16_t gemerkt1 = d.SprachAuswahl1;
    d.DisplaytextWiederholungen = 0;
    int n = 1;
    bool tabelleHalb = false;  // a block of the language on its way went out, not its end
    const bool zweiSlots = ZweiSlots();
    const int letzter = v.bloecke - 1;
    bool fehlt = false;
    while (!Gestoppt() && (d.SprachAuswahl1 >= 1 || d.SprachAuswahl2 >= 1)) {
        int sprachindex = 0;
        std::uint8_t sprachbyte = 0;
        bool liste2 = false;
        bool alle = false;
        if (d.SprachAuswahl1 == kAlleSprachen) {
            if (n > kSprachenAnzahl) {
                d.SprachAuswahl1 = 0;
                FlaggeZeigen(-1);
                break;
            }
            alle = true;
            sprachindex = n - 1;
            FlaggeZeigen(sprachindex);
            sprachbyte = SprachbyteAlle(n, RestoreSprache.Value() == 1, v.restore);
            ++n;
        } else if (d.SprachAuswahl1 >= 1) {
            sprachindex = d.SprachAuswahl1 - 1;
            // A two-slot head gets the slot number, 1 here and 2 for the second list. Other heads
            // get a byte made from the language and the restore box.
            sprachbyte = zweiSlots ? 1 : SprachbyteEinzeln(d.SprachAuswahl1, RestoreSprache.Value() == 1);
            d.SprachAuswahl1 = 0;
        } else {
            liste2 = true;
            sprachindex = d.SprachAuswahl2 - 1;
            sprachbyte = 2;
            d.SprachAuswahl2 = -1;
        }
        d.SprachByte = sprachbyte;
        const std::string pfad = Tabellenpfad(sprachindex);
        (liste2 ? d.SprachDatei2 : d.SprachDatei1) = pfad.substr(pfad.find_last_of('\\') + 1);
        const auto tabelle =
            TabelleLesen(a_.Env(), pfad, static_cast<std::size_t>(v.bloecke) * kBlockgroesse);
        if (!tabelle) {
            // A missing table ends the whole run, including languages still to come. The mark
            // keeps the closing text further down from replacing what is shown here.
            fehlt = true;
            MeldungAbwarten(T(liste2 ? 3 : 2, 7), liste2 ? firmware::kGelb : firmware::kRot);
            a_.Umgebung().PollIntervallSetzen(comm::PollTaktRuhe);
            ListenSchalten(false);
            if (v.fehltMitAbbruchtext) {
                PanelsLeeren();
                PanelSetzen("Spalte1", T(9, 7));
            }
            break;
        }
        comm::LeitungBelegen(p_);
        const std::vector<Bytes> datenbloecke =
            BloeckeLesen(*tabelle, static_cast<std::size_t>(v.bloecke));
        const int bloecke = v.bloecke + (v.endblock ? 1 : 0);
        for (int k = 0; k < bloecke; ++k) {
            std::array<std::uint8_t, 66> blk{};
            if (k < v.bloecke) {
                const auto nr = static_cast<std::size_t>(k);
                if (nr >= datenbloecke.size() || datenbloecke[nr].size() < kBlockgroesse) {
                    KurzeDatei();
                    return;
                }
                blk[0] = sprachbyte;
                blk[1] = static_cast<std::uint8_t>(k);
                std::copy(datenbloecke[nr].begin(), datenbloecke[nr].end(), blk.begin() + 2);
            } else {
                // The end block of a text table is 0xAA, 0xAA and then 64 bytes of 0xFF, whereas a
                // graphic group's end block carries zeros there.
                blk.fill(0xFF);
                blk[0] = blk[1] = 0xAA;
            }
            const auto panels = [&, k] {
                std::string s1 = T(5, 7) + " ";
                if (alle) {
                    // The low five bits hold the language index from 0 and the panel counts from
                    // 1, so a value of 4 there shows as 5.
                    s1 += LadeZahl((sprachbyte & 0x1F) + 1) + "/" + LadeZahl(kSprachenAnzahl);
                } else if (zweiSlots) {
                    s1 += LadeZahl(sprachbyte);
                } else {
                    s1 += LadeZahl((sprachbyte & 0x1F) + 1);
                }
                PanelSetzen("Spalte1", s1 + "  " + T(6, 7));
                PanelSetzen("Spalte2", T(7, 7) + " " + LadeZahl(k) + "/" + std::to_string(letzter));
                Balken(100.0 * k / letzter);
            };
            schreiblauf.Teil(k + 1);
            // Set before sending, because a stop during the wait may leave the block written. It
            // is cleared only after the last block is acknowledged, so a stop between two
            // languages does not count as half written.
            tabelleHalb = true;
            const Blockausgang aus = BlockSenden(Textkommando(), k, blk, panels);
            if (aus == Blockausgang::Aufgegeben) {
                ++d.DisplaytextWiederholungen;
                if (alle) {
                    // n was already advanced for the next language; stepping back repeats the
                    // current one.
                    --n;
                } else if (liste2) {
                    // The choice was used up as -1, but the list still holds it, since the lists
                    // are locked during the run.
                    d.SprachAuswahl2 =
                        static_cast<std::int16_t>(ZweiteListe() ? ZweiteListe()->ListIndex() : 0);
                } else {
                    d.SprachAuswahl1 = gemerkt1;
                }
                StatusAbfragen();
                break;
            }
            if (aus == Blockausgang::Gestoppt) break;
            if (k == bloecke - 1) tabelleHalb = false;
        }
        comm::LeitungFreigeben(p_);
    }
    Abbruch.SetEnabled(true);
    LaufBeenden(tabelleHalb);
    if (fehlt || !Visible()) return;
    if (v.nichtsGesendetMelden && !BlockGesendet) {
        PanelSetzen("Spalte1", T(22, 7));
    } else {
        PanelSetzen("Spalte1", T(Gestoppt() ? 9 : 10, 7));
    }
    PanelSetzen("Spalte2", "");
    PanelSetzen("Spalte3", "");
    // A stopped run is not marked complete, and Fertig and the lists are not enabled here.
    if (Gestoppt()) return;
    schreiblauf.Vollstaendig();
    Fertig.SetEnabled(true);
    ListenSchalten(true);
    const int pos = Sprache1.ListIndex();
    // The run used up the choices, so they are read from the lists again; a further Start then
    // repeats the same selection without a new click.
    d.SprachAuswahl1 = static_cast<std::int16_t>(
        pos <= 0 ? (AlleSprachenEintrag() ? kAlleSprachen : 0) : pos);
    if (ZweiteListe()) d.SprachAuswahl2 = static_cast<std::int16_t>(std::max(0, ZweiteListe()->ListIndex()));
}

// Drives the packer until it has no more blocks. Unlike a text table, a given-up block is repeated
// alone, and the line stays reserved for the whole run instead of for one table.
void Ladefenster::GrafikLaden(const Grafikform& form, Paarregel regel, Itemsuche suche) {
    auto& d = p_.displaytext;
    LaufBeginnen();
    shell::Schreiblaufwache schreiblauf(a_.Laeufe(), Textlauf(form.bloeckeProGruppe + 1));
    d.DisplaytextWiederholungen = 0;
    comm::LeitungBelegen(p_);
    Gruppenpacker packer(form, regel, std::move(suche));
    while (!Gestoppt()) {
        const std::optional<Grafikblock> blk = packer.Naechster();
        if (!blk) break;
        if (blk->kurz) {
            KurzeDatei();
            return;
        }
        const int nr = packer.Position();
        const auto panels = [&] {
            std::string s1 = form.art == Grafikart::UniText
                                 ? T(5, 7)
                                 : std::string(form.etikett) + " " + LadeZahl(blk->anzeigeItem + 1) + " ";
            PanelSetzen("Spalte1", s1 + " " + T(6, 7));
            PanelSetzen("Spalte2", T(7, 7) + " " + LadeZahl(nr) + "/" + LadeZahl(form.bloeckeProGruppe));
            Balken(100.0 * nr / form.bloeckeProGruppe);
        };
        // Counting is per group: with 4 data blocks it runs from 1 to 5, the end block included,
        // and starts again with the next group.
        schreiblauf.Teil(nr + 1);
        const Blockausgang aus = BlockSenden(form.kommando, nr, blk->daten, panels);
        if (aus == Blockausgang::Aufgegeben) {
            ++d.DisplaytextWiederholungen;
            StatusAbfragen();
            // Quittiert() is skipped on purpose, so the packer offers the same block again.
            continue;
        }
        if (aus == Blockausgang::Gestoppt) break;
        packer.Quittiert();
    }
    LaufBeenden(BlockGesendet);
    if (!Visible()) return;
    PanelSetzen("Spalte1", T(!BlockGesendet ? 22 : Gestoppt() ? 9 : 10, 7));
    PanelSetzen("Spalte2", "");
    PanelSetzen("Spalte3", "");
    // A stop before the first block leaves nothing half written, so that case goes on to open the
    // lists and Fertig. After a sent block the stopped run ends here, unmarked.
    if (Gestoppt() && BlockGesendet) return;
    if (!Gestoppt()) schreiblauf.Vollstaendig();
    Fertig.SetEnabled(true);
    ListenSchalten(true);
    Abbruch.SetEnabled(true);
}

}  // namespace displaytext
