// The main window: its controls as designed, its events, and the shutdown entries.
#include "shell/frm_service.h"

#include "comm/mailbox_sharing.h"
#include "comm/link_routines.h"
#include "comm/machine_detection.h"
#include "comm/main_window_timers.h"
#include "shell/application.h"
#include "shell/engine_binding.h"
#include "shell/not_yet_realized.h"
#include "shell/program_end.h"
#include "shell/program_start.h"
#include "state/programm.h"

namespace shell {

using namespace state;

namespace {

// One row of the status bar's design. DesignStatusleiste walks the table from top to bottom, so
// the order of the rows is the order in which the panels are added.
struct Panelvorgabe {
    // The key under which code looks the panel up later, as with "Message" below; renaming one
    // here means changing those lookups too.
    const char* schluessel;
    const char* tooltip;
    // In twips, 1440 to the inch, so 900 is 0.625 inch. The value serves both as the least width
    // and as the starting width.
    ui::Twips breite;
};

// Each as wide as its usual texts in every language (the mode with its route, "SB0: FF",
// "Cmd: 255", "Upprep.: 99"), so that the message panel keeps what is left.
constexpr Panelvorgabe kPanels[] = {
    {"Status", "Kommunikationszustand", 2200},
    {"Mode", "aktueller Mode", 2600},
    {"StatB0", "interner Status Servicemodul", 900},
    {"StatB1", "Kommunikationsstatus  Kopf-CPU mit Servicemodul ", 900},
    {"StatB2", "Bitfeld Modulbereitschaft", 900},
    {"StatB3", "Bitfeld Modulkommunikationsfehler", 900},
    {"StatB4", "Bitfeld Modulfehler", 1000},
    {"AnzKommWied", "Anzahl Kommunikationswiederholungen", 1200},
    {"Message", "Informationen/Fehleranzeigen", 3000},
};

}  // namespace

// The dispatch's view of the main window and the message box.
class frmService::Verteileranschluss final : public Verteilerdienste {
public:
    // Runs while the window's own constructor is still at work, so it may only store the
    // references and must not touch the window through them.
    Verteileranschluss(frmService& f, Anwendung& a) : f_(f), a_(a) {}
    void MeldungAbwarten(state::Knopfart knopfArt, state::Farbart farbArt,
                         const std::string& text) override {
        a_.Meldung().AufOkWarten(knopfArt, farbArt, text);
    }
    void NochNichtRealisiert() override { shell::NochNichtRealisiert(a_); }
    void RahmenAusblenden() override {
        // Frame_on_offline is the parent of the family panel, the pictures and the state label,
        // and FrameToolbox that of the tool frames, so no single control has to be named here.
        f_.Frame_on_offline.SetVisible(false);
        f_.FrameToolbox.SetVisible(false);
    }
    // The element exists only once DesignToolbox has filled the array. Only the icon's enabled
    // state changes; whether it is seen depends on its tool frame.
    void TesterSymbolFreigeben(bool an) override { f_.Imagetool[2].SetEnabled(an); }
    void PortsucheBeenden() override { a_.Verbindung().Engine().PortsucheBeenden(); }

private:
    // Plain references, not owners: the window holds this object in a unique_ptr and so outlives
    // it, and the application object has to outlive the window.
    frmService& f_;
    Anwendung& a_;
};

// Members are built in the order of their declaration, not of this list: MSComm1, a_, p_, then
// mscommBauteil_ from its initializer in the header, then kanal_, which takes it, then
// verteileranschluss_, and last menues_, which takes *verteileranschluss_. Reordering the
// declarations in the header could hand an unbuilt member to another one.
frmService::frmService(ui::App& app, Anwendung& anwendung)
    : Form(app, "frmService"),
      MSComm1(anwendung.Env()),
      a_(anwendung),
      p_(anwendung.P()),
      kanal_(anwendung.P(), mscommBauteil_, anwendung.Dlnex(), anwendung.Qtrv()),
      verteileranschluss_(std::make_unique<Verteileranschluss>(*this, anwendung)),
      menues_(std::make_unique<Menueverteiler>(anwendung.P(), anwendung.Loop(),
                                               anwendung.Verzeichnis(), *verteileranschluss_)) {
    // Comes last because the handlers reach into a_, p_ and menues_. The control arrays are still
    // empty here, since Design adds their elements; that is why Wire gets a function of element
    // and index.
    EreignisseVerbinden();
}

// Defined here and not in the header because Verteileranschluss is complete only in this file, and
// unique_ptr needs the complete type to delete it. Destruction runs against the declaration order,
// so menues_ goes before the object it was given.
frmService::~frmService() = default;

// Joins path and name without adding a separator, so GrafikPfad has to end with one.
std::string frmService::Grafik(const std::string& datei) const {
    return p_.pfade.GrafikPfad + datei;
}

// --- design ---------------------------------------------------------------------------------

void frmService::Design() {
    // While this is false, OnActivate ignores the suppression flag, so the first activation builds
    // the window in full.
    Aktiviert = false;
    SetCaption("Serviceprogramm Trasselwerk    Version: V8.2");
    SetFont({"Arial", 8.25, false});
    SetWindowState(ui::WindowState::Normal);
    DesignMenues();

    Framehead.SetBorderStyle(ui::Border::None);
    ImageHead.SetStretch(true);
    DesignFlaggen();
    DesignLinkesFeld();
    DesignToolbox();
    DesignStatusleiste();
    DesignTimer();
}

// Sets the captions from one table. An ampersand marks the following letter as the access key, so
// "S&pezialfunktionen" answers to P. Several families have their own entries with the same text,
// so a changed wording has to be changed in each family's row.
void frmService::DesignMenues() {
    const std::pair<ui::Menu*, const char*> beschriftungen[] = {
        {&mnuDatei, "&Datei"},
        {&mnuFileExit, "&Beenden"},
        {&mnuEinstellung, "&Einstellungen"},
        {&mnuParaSeriell, "&ser.Schnittstelle..."},
        {&mnuBetrieb, "&Betrieb"},
        {&mnuofflinemode, "Offline Testmode..."},
        {&mnuService, "&Service"},
        {&mnuBuskonfiguration, "&Bus-Konfiguration ermitteln..."},
        {&mnumodparameter, "Modulparameter"},
        {&mnuwerkparameter, "Werksparameter"},
        {&mnuLoadDisplaytexte, "&Displaytexte laden..."},
        {&mnuLoadSoftware, "&Kopf-CPU updaten..."},
        {&mnuAddons, "&Generierung Maschinenanbausätze"},
        {&mnuFehlerarchiv, "&Fehlerarchiv"},
        {&mnuTestermode, "Maschinen&testfunktion"},
        {&mnuSpezialFunktionen, "S&pezialfunktionen"},
        {&mnuBS, "Betriebsstundenzähler"},
        {&mnuBSread, "&Betriebsstundenzähler archivieren..."},
        {&mnuBSwrite, "&Betriebsstundenzähler restaurieren..."},
        {&mnuEraseEeprom, "&EEPROM mit Standardwerte laden..."},
        {&mnuServicezaehler, "&Wartungszähler rücksetzen"},
        {&mnuseriennummer, "&Seriennummer eingeben"},
        {&mnuKopieRFID, "&RFID Tag kopieren"},
        {&mnuhybridkonfiguration, "&Bus-Konfiguration ermitteln..."},
        {&mnuhybridmodparameter, "Modulparameter"},
        {&mnuhybridwerkparameter, "Werksparameter"},
        {&mnuHybridLoadTexte, "&Displaytexte laden..."},
        {&mnuHybridLoadSoftware, "&Software updaten..."},
        {&mnuHybridAddons, "&Generierung Maschinenanbausätze"},
        {&mnuHybridFehlerArchiv, "&Fehlerarchiv"},
        {&mnuHybridTestermode, "Maschinen&testfunktion"},
        {&mnukompaktkonfiguration, "&Bus-Konfiguration ermitteln..."},
        {&mnukompaktmodparameter, "Modulparameter"},
        {&mnukompaktwerkparameter, "Werksparameter"},
        {&mnuKompaktLoadTexte, "&Displaytexte laden..."},
        {&mnuKompaktLoadSoftware, "&Software updaten..."},
        {&mnuKompaktAddons, "&Generierung Maschinenanbausätze"},
        {&mnuDravlonKompaktkonfiguration, "&Bus-Konfiguration ermitteln..."},
        {&mnuDravlonKompaktparameter, "Modulparameter"},
        {&mnudravlonwerkparameter, "Werksparameter"},
        {&mnuDravlonKompaktLoadTexte, "&Displaytexte laden..."},
        {&mnuDravlonKompaktLoadSoftware, "&Software updaten..."},
        {&mnuDravlonAnbausaetze, "&Generierung Maschinenanbausätze"},
        {&mnuDravlonKompaktFehlerArchiv, "&Fehlerarchiv"},
        {&mnuDravlonTestermode, "Maschinen&testfunktion"},
        {&mnuDravlonSpezialFunktionen, "S&pezialfunktionen"},
        {&mnuDravlonBS, "&Betriebsstundenzähler"},
        {&mnuDravlonEeprom, "&EEPROM mit Standardwerte laden..."},
        {&mnuDravlonServicezaehler, "&Wartungszähler rücksetzen"},
        {&mnuDravlonSeriennummer, "&Seriennummer eingeben"},
        {&mnuStm32KompaktFehlerarchiv, "&Fehlerarchiv"},
        {&mnuStm32KompaktMaschinentestfunktion, "Maschinen&testfunktion"},
        {&mnuStm32KompaktSpezialFunktionen, "S&pezialfunktionen"},
        {&mnuStm32KompaktBsZaehlerArchivieren, "&Betriebsstundenzähler archivieren..."},
        {&mnuStm32KompaktBsZaehler, "Betriebsstundenzähler &restaurieren"},
        {&mnuStm32KompakSeriennummer, "&Seriennummer eingeben"},
        {&mnuzusatz, "&Zusatzfunktionen"},
        {&mnudisplayedit, "&Displaytexte editieren"},
        {&mnupasswort, "&Supervisor"},
        {&mnupasswortenter, "PW &eingeben..."},
        {&mnupasswortedit, "PW ä&ndern... "},
        {&mnuhexkonv, "&Konverter"},
        {&mnuhexkonvkopfcpu, "Hexfile für Kopf-CPU (A1) &PIC konvertieren"},
        {&mnuHexKonvHybridKopfModul, "Hexfile für Kopf-CPU (A1) S&TM32 konvertieren"},
        {&mnuhexkonvservicemodul, "Hexfile für &Servicemodul (A9) konvertieren"},
        {&mnuhexkonvcleanmodul, "Hexfile für &Cleanmodul (A3) konvertieren"},
        {&mnuhexkonvzapifahrmodul,
         "Hexfile für &ZAPI Asynchron-/Dual PM Fahrmodul (A2) konvertieren"},
        {&mnuhexkonvMFMmodul, "Hexfile für &MFM-Modull (A2) konvertieren"},
        {&mnuhybridkonvert, "&Hybrid-Steuerung"},
        {&mnufirmwarehybrid, "&Firmware"},
        {&mnutextehybrid, "&Texte"},
        {&mnukompaktkonvert, "&Kompakt-Steuerung"},
        {&mnufirmwarekompakt, "&Firmware"},
        {&mnutextkompakt, "&Texte"},
        {&mnuDebug, "Debu&g"},
        {&mnuBusmon, "&Busmonitor"},
        {&mnuMesswertaufzeichnung, "Messwertaufzeichnung"},
        {&mnuStartMesswertaufzeichnung, "&Start Messwertaufzeichnung"},
        {&mnuMesswertauswertung, "&Messwertauswertung"},
        {&mnutesteingaben, "Testeingaben Entwickler"},
        {&mnusingle, "Test Singlesteuerung"},
        {&mnusafety, "Safety Sensor abfragen..."},
        {&mnuGenRfidTag, "RFID Tag lesen/editieren"},
        {&mnuhilfe, "&Hilfe"},
    };
    for (const auto& [menue, text] : beschriftungen) menue->SetCaption(text);

    // Supervisor functions stay hidden or locked until the password is accepted.
    for (ui::Menu* m : {&mnuhexkonv, &mnuDebug, &mnusafety, &mnusingle, &mnutesteingaben,
                        &mnuGenRfidTag, &mnuKopieRFID}) {
        // Four of these entries lie under mnuDebug and are locked on their own as well, so
        // releasing the parent alone does not release them. mnuKopieRFID lies under
        // mnuSpezialFunktionen, which stays visible.
        m->SetVisible(false);
        m->SetEnabled(false);
    }
    // These two are only disabled, not hidden: the user sees that they exist before the password
    // is entered.
    mnupasswortedit.SetEnabled(false);
    mnudisplayedit.SetEnabled(false);
}

// Frame and image share one index from 0 to 17. The same index arrives in ImageFlagge_Click and
// goes on to SpracheWaehlen, so the position of a flag decides which language it selects.
void frmService::DesignFlaggen() {
    for (int i = 0; i < kFlaggen; ++i) {
        ui::Frame& rahmen = Frame_Language.Add(i);
        rahmen.SetBorderStyle(ui::Border::None);
        ui::Image& flagge = ImageFlagge.Add(i);
        flagge.SetContainer(&rahmen);
        flagge.SetStretch(true);
        // What can be clicked shows the window's own pointer (a pointing hand).
        flagge.SetPointer(ui::MousePointer::Custom);
    }
}

void frmService::DesignLinkesFeld() {
    Frame_on_offline.SetBorderStyle(ui::Border::None);
    FrameSteuerung.SetBorderStyle(ui::Border::None);
    FrameSteuerung.SetBackColor(ui::Rgb(128, 128, 128));
    Steuerung.SetFont({"Arial", 12, true});
    Steuerung.SetAlignment(ui::Align::Center);
    Steuerung.SetWordWrap(true);
    Steuerung.SetAutoSize(true);
    Steuerung.SetBackColor(ui::Rgb(128, 128, 128));
    Steuerung.SetForeColor(ui::Rgb(255, 255, 255));
    LabelSteuerung.SetFont({"Arial", 12, false});
    LabelSteuerung.SetAlignment(ui::Align::Center);
    LabelSteuerung.SetWordWrap(true);
    LabelSteuerung.SetBackColor(ui::Rgb(128, 128, 128));
    LabelSteuerung.SetForeColor(ui::Rgb(255, 255, 255));
    VScroll.SetMin(0);
    // Five positions, 0 to 4, the same range that VScroll_Change checks before it turns a position
    // into a family.
    VScroll.SetMax(4);

    for (int i = 0; i < 3; ++i) {
        ui::PictureBox& bild = DisplayComputer.Add(i);
        bild.SetBorderStyle(ui::Border::None);
        bild.SetBackColor(ui::syscolor::kButtonFace);
        bild.SetVisible(i == 0);
    }
    onlinebutton.Add(0).SetVisible(false);
    Strichline.SetVisible(false);
    for (int i = 0; i < 2; ++i) PictureMaschine.Add(i).SetVisible(false);
    DisplayMaschine.SetBorderStyle(ui::Border::None);
    DisplayMaschine.SetBackColor(ui::syscolor::kButtonFace);

    Label_on_offline.SetFont({"Arial", 16, false});
    Label_on_offline.SetAlignment(ui::Align::Center);
    Label_on_offline.SetBackColor(ui::Rgb(192, 192, 192));
    Label_on_offline.SetForeColor(ui::Rgb(0, 0, 0));
    Label_on_offline.SetBorderStyle(ui::Border::None);
}

// Builds 16 tool cells, each a hidden frame holding an icon and a caption under the same index. A
// click hands that index to WerkzeugKlick, so the index and not the place on screen decides what a
// tool does.
void frmService::DesignToolbox() {
    FrameToolbox.SetBorderStyle(ui::Border::None);
    for (int i = 0; i < kWerkzeuge; ++i) {
        ui::Frame& rahmen = tool.Add(i);
        rahmen.SetBorderStyle(ui::Border::None);
        rahmen.SetVisible(false);
        ui::Image& symbol = Imagetool.Add(i);
        symbol.SetContainer(&rahmen);
        symbol.SetStretch(true);
        symbol.SetPointer(ui::MousePointer::Custom);
        ui::Label& text = Labeltool.Add(i);
        text.SetContainer(&rahmen);
        text.SetAlignment(ui::Align::Center);
        text.SetBorderStyle(ui::Border::FixedSingle);
        text.SetBackColor(ui::Rgb(255, 255, 0));
        text.SetForeColor(ui::Rgb(0, 0, 0));
        text.SetFont({"Arial", 11, true});
    }
    for (int i = 0; i < 2; ++i) {
        ui::PictureBox& banner = Bannerbild.Add(i);
        banner.SetBorderStyle(ui::Border::None);
        banner.SetBackColor(ui::Rgb(255, 255, 255));
        banner.SetVisible(i == 0);
    }
}

void frmService::DesignStatusleiste() {
    // Emptying the bar first keeps a second run from adding the same keys again.
    sbrStatus.ClearPanels();
    for (const Panelvorgabe& vorgabe : kPanels) {
        ui::StatusPanel& panel = sbrStatus.AddPanel(vorgabe.schluessel);
        panel.SetToolTipText(vorgabe.tooltip);
        // The least width first: a width below the least one in force is raised to it.
        panel.SetMinWidth(vorgabe.breite);
        panel.SetWidth(vorgabe.breite);
    }
    // Needs the "Message" row in kPanels. The other eight panels take 10600 twips together, so a
    // bar 15000 twips wide leaves about 4400 for messages, gaps aside; the 3000 from the table is
    // the lower limit.
    sbrStatus.Panel("Message").SetAutoSize(1);
    // 330 twips are 22 pixels at 96 dpi. OnResize reads this height back to place the bar.
    sbrStatus.SetHeight(330);
}

void frmService::DesignTimer() {
    // At load only the seconds timer and the picture timer run; start-up starts the engine
    // clock, going online the poll tick, and the watchdog runs around telegrams.
    Timer1.SetInterval(comm::hauptfenstertakt::kAntwortWaechterMs);
    Timer1.SetEnabled(false);
    Timer2.SetInterval(comm::hauptfenstertakt::kPollTaktMs);
    Timer2.SetEnabled(false);
    Timer3.SetInterval(comm::hauptfenstertakt::kEngineZyklusMs);
    Timer3.SetEnabled(false);
    Timer4.SetInterval(comm::hauptfenstertakt::kSekundenMs);
    // Running from load on, its handler may be the first caller of Engine() and so the one that
    // creates the engine.
    Timer4.SetEnabled(true);
    // Milliseconds: the machine picture is looked at every two seconds.
    TimerZyklus.SetInterval(2000);
    TimerZyklus.SetEnabled(true);
}

// Connects each control to its handler. The handlers capture this, which holds because the
// controls are members of the window and end with it.
void frmService::EreignisseVerbinden() {
    // The engine is created with its first use, so its timers call it directly.
    Timer1.OnTimer = [this] { a_.Verbindung().Engine().AntwortTimeoutSetzen(); };
    Timer2.OnTimer = [this] { a_.Verbindung().Engine().PollTakt(); };
    Timer3.OnTimer = [this] { a_.Verbindung().Engine().KommunikationsZyklus(); };
    Timer4.OnTimer = [this] { a_.Verbindung().Engine().SekundenZaehlen(); };
    TimerZyklus.OnTimer = [this] { TimerZyklus_Timer(); };

    VScroll.OnChange = [this] { VScroll_Change(); };
    // The index is captured by value, since Wire's parameter is gone by the time of the click.
    ImageFlagge.Wire(
        [this](ui::Image& flagge, int i) { flagge.OnClick = [this, i] { ImageFlagge_Click(i); }; });
    DisplayComputer.Wire([this](ui::PictureBox& bild, int i) {
        // Only element 0 is shown and can be clicked; the other two just store the picture and its
        // mask.
        if (i == 0) {
            bild.OnClick = [this] {
                // The same click can start or end a connection. The end is therefore announced
                // before the click is handled, while the link still stands, and the start is
                // reported only afterwards.
                a_.VerbindungsendeAnkuendigen();
                a_.Erkennung().DisplayComputerKlick();
                // With the link up: once the machine's family and type are known.
                a_.VerbindungsaufbauMelden();
            };
        }
    });
    mnuFileExit.OnClick = [this] { mnuFileExit_Click(); };
    mnuhilfe.OnClick = [this] { mnuhilfe_Click(); };
    mnuofflinemode.OnClick = [this] { mnuofflinemode_Click(); };
    // Runs after the three direct assignments above, so a list that held one of those names would
    // replace its handler.
    for (const std::string& name : Menueverteiler::Menuenamen()) {
        // The search uses the control name given in the header, not the member's name:
        // mnuDravlonAnbausaetze is registered with an umlaut, as "mnuDravlonAnbausätze". A name
        // that finds nothing, or a control that is no menu, yields null and is passed over without
        // a message.
        if (auto* menue = dynamic_cast<ui::Menu*>(FindControl(name)))
            menue->OnClick = [this, name] { menues_->Klick(name); };
    }
    Imagetool.Wire([this](ui::Image& symbol, int i) {
        symbol.OnClick = [this, i] { menues_->WerkzeugKlick(i); };
    });
    // The panel that was hit is not passed on, so a click has the same effect on each of them.
    sbrStatus.OnPanelClick = [this](ui::StatusPanel&) { sbrStatus_PanelClick(); };
    sbrStatus.OnPanelDblClick = [this](ui::StatusPanel&) { sbrStatus_PanelDblClick(); };
    Steuerung.OnClick = [this] { Steuerung_Click(); };
    LabelSteuerung.OnClick = [this] { LabelSteuerung_Click(); };
}

// --- events ---------------------------------------------------------------------------------

void frmService::OnLoad() {
    p_.beschriftungen.AnwendenAuf(*this);
    ProgrammStart(a_);
    // Read only after ProgrammStart has returned: a start that ended with the wish to quit is
    // carried out here.
    if (p_.shell.ProgrammEnde == 1) ProgrammBeenden(a_);
}

// Rebuilds the window on activation, except that a set AktivierungUnterdruecken swallows one
// activation. On the very first activation the flag is neither obeyed nor cleared, so it then
// takes effect on the next one.
void frmService::OnActivate() {
    Meldungszustand& m = p_.meldung;
    if (Aktiviert && state::Gesetzt(m.AktivierungUnterdruecken)) {
        // Cleared at once so that only this activation is skipped; left set, it would block every
        // later rebuild.
        m.AktivierungUnterdruecken = kFalsch;
        return;
    }
    Aktiviert = true;
    // Put together anew on each full activation, so a language chosen in the meantime takes
    // effect. HilfeSprachPfad has to end with its separator.
    const std::string hilfe = p_.sprache.HilfeSprachPfad + "SERVICEHELP.HLP";
    Application().SetHelpFile(hilfe);
    CommonDialog1.SetHelpFile(hilfe);
    CommonDialog1.SetHelpCommand(3);
    SetHelpContextID(1);
    HauptfensterAufbauen();
}

void frmService::OnResize() {
    // A minimized window has no useful client area, so the bar keeps its last place. Otherwise,
    // with a height of 9000 and a bar of 330, its top lands at 8670.
    if (State() != ui::WindowState::Minimized) {
        // The status bar sits at the bottom of the window as a docked bar does.
        sbrStatus.Move(0, ScaleHeight() - sbrStatus.Height(), ScaleWidth(), sbrStatus.Height());
    }
    // Holds back the rebuild for size changes that arrive before the first layout is done. It
    // stands outside the check above and so applies to a minimized window too.
    if (state::Gesetzt(p_.shell.LayoutFertig)) HauptfensterAufbauen();
}

// Takes over the family chosen with the scroll bar. The old connection is wound up first, then the
// new family is stored, and only then are label and layout rebuilt, as both go by the stored
// family.
void frmService::VScroll_Change() {
    // No family change while a window's run holds the line: the bar goes back to the family.
    if (comm::LeitungBelegt(p_)) {
        const int familie = p_.maschine.Steuerungsfamilie;
        // The way back from family to position: 0 to 3 equal their family number, while position 4
        // stands for the family that FamilieDerPosition(4) returns. Should SetValue raise the
        // change event again, the call ends in this same branch with the same value.
        VScroll.SetValue(familie == comm::FamilieDerPosition(4) ? 4 : familie);
        return;
    }
    a_.VerbindungsendeAnkuendigen();
    // Give up the input focus.
    VScroll.SetEnabled(false);
    VScroll.SetEnabled(true);
    // While automatic addressing runs, changing the family must not reset the communication it is
    // using.
    if (!state::Gesetzt(p_.erkennung.AutoAdressierungAktiv)) {
        a_.Verbindung().Engine().KommunikationZuruecksetzen();
    }
    // mnuofflinemode_Click toggles, so it may be called only while the mode is on; without the
    // check a family change would switch the simulation on.
    if (state::Gesetzt(p_.verbindung.OfflineTestmode)) mnuofflinemode_Click();
    const int position = VScroll.Value();
    // Guards the mapping to a family. The connection has already been reset by now, so an invalid
    // position leaves the old family in place but without its link.
    if (position < 0 || position > 4) return;
    p_.maschine.Steuerungsfamilie = static_cast<std::int16_t>(comm::FamilieDerPosition(position));
    FamilienLabelZeigen();
    HauptfensterAufbauen();
}

void frmService::ImageFlagge_Click(int index) {
    // The windows' texts stay as they are while a run holds the line.
    if (comm::LeitungBelegt(p_)) return;
    // The index is the flag's place in the array, 0 to 17, as assigned in DesignFlaggen.
    a_.SpracheWaehlen(index);
}

// The help contents of the current language (help files are recorded, not shown, here).
void frmService::mnuhilfe_Click() {
    // Set again although OnActivate does so too, because the language may have changed since the
    // window was last activated.
    CommonDialog1.SetHelpFile(p_.sprache.HilfeSprachPfad + "SERVICEHELP.HLP");
    CommonDialog1.SetHelpCommand(3);
    CommonDialog1.ShowHelp();
}

// --- shutdown -------------------------------------------------------------------------------

void frmService::OnQueryUnload(bool& /*cancel*/, ui::UnloadMode /*mode*/) {
    // The cancel argument is left unused, so this window does not refuse to close. Announcing the
    // end comes before ProgrammBeenden, as in the other two shutdown entries.
    a_.VerbindungsendeAnkuendigen();
    // Set before the call so that ProgrammBeenden and whatever still runs can see that the program
    // is ending.
    p_.shell.ProgrammEnde = 1;
    ProgrammBeenden(a_);
}

// Closing the window can pass through OnQueryUnload and then through here, so
// VerbindungsendeAnkuendigen and ProgrammBeenden have to cope with being called more than once.
// Unlike the other entries, this one leaves ProgrammEnde as it is.
void frmService::OnUnload(bool& /*cancel*/) {
    a_.VerbindungsendeAnkuendigen();
    ProgrammBeenden(a_);
}

// Goes straight to the shutdown with the same three steps as OnQueryUnload, without asking the
// window to close first; a change to one of the two belongs in the other as well.
void frmService::mnuFileExit_Click() {
    a_.VerbindungsendeAnkuendigen();
    p_.shell.ProgrammEnde = 1;
    ProgrammBeenden(a_);
}

}  // namespace shell
