#pragma once
// The main window: the controller family with its scroll bar, the computer picture that starts
// and ends a connection, the machine picture, a toolbox, the language flags, the menus of every
// family and the status bar; its timers drive the link. Loading it starts the program.
//
// The menus and controls carry the system's names. The menu-group routines, the layouts, the
// byte channel and the shutdown live in their own files (frm_service_*.cpp).
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "comm/channel_routes.h"
#include "comm/serial_component.h"
#include "platform/serial_port.h"
#include "shell/machine_picture_cycle.h"
#include "shell/menu_dispatch.h"
#include "ui/controls.h"

namespace state {
struct Programm;
}

namespace shell {

class Anwendung;
using state::Programm;

class frmService final : public ui::Form {
public:
    frmService(ui::App& app, Anwendung& anwendung);
    ~frmService() override;

    // --- menus (declared in menu order) ---
    ui::Menu mnuDatei{*this, "mnuDatei"};
    ui::Menu mnuFileExit{*this, "mnuFileExit", &mnuDatei};
    ui::Menu mnuEinstellung{*this, "mnuEinstellung"};
    ui::Menu mnuParaSeriell{*this, "mnuParaSeriell", &mnuEinstellung};
    ui::Menu mnuBetrieb{*this, "mnuBetrieb"};
    ui::Menu mnuofflinemode{*this, "mnuofflinemode", &mnuBetrieb};

    ui::Menu mnuService{*this, "mnuService"};
    // standard family
    ui::Menu mnuBuskonfiguration{*this, "mnuBuskonfiguration", &mnuService};
    ui::Menu mnumodparameter{*this, "mnumodparameter", &mnuService};
    ui::Menu mnuwerkparameter{*this, "mnuwerkparameter", &mnuService};
    ui::Menu mnuLoadDisplaytexte{*this, "mnuLoadDisplaytexte", &mnuService};
    ui::Menu mnuLoadSoftware{*this, "mnuLoadSoftware", &mnuService};
    ui::Menu mnuAddons{*this, "mnuAddons", &mnuService};
    ui::Menu mnuFehlerarchiv{*this, "mnuFehlerarchiv", &mnuService};
    ui::Menu mnuTestermode{*this, "mnuTestermode", &mnuService};
    ui::Menu mnuSpezialFunktionen{*this, "mnuSpezialFunktionen", &mnuService};
    ui::Menu mnuBS{*this, "mnuBS", &mnuSpezialFunktionen};
    ui::Menu mnuBSread{*this, "mnuBSread", &mnuBS};
    ui::Menu mnuBSwrite{*this, "mnuBSwrite", &mnuBS};
    ui::Menu mnuEraseEeprom{*this, "mnuEraseEeprom", &mnuSpezialFunktionen};
    ui::Menu mnuServicezaehler{*this, "mnuServicezaehler", &mnuSpezialFunktionen};
    ui::Menu mnuseriennummer{*this, "mnuseriennummer", &mnuSpezialFunktionen};
    ui::Menu mnuKopieRFID{*this, "mnuKopieRFID", &mnuSpezialFunktionen};
    // hybrid controller
    ui::Menu mnuhybridkonfiguration{*this, "mnuhybridkonfiguration", &mnuService};
    ui::Menu mnuhybridmodparameter{*this, "mnuhybridmodparameter", &mnuService};
    ui::Menu mnuhybridwerkparameter{*this, "mnuhybridwerkparameter", &mnuService};
    ui::Menu mnuHybridLoadTexte{*this, "mnuHybridLoadTexte", &mnuService};
    ui::Menu mnuHybridLoadSoftware{*this, "mnuHybridLoadSoftware", &mnuService};
    ui::Menu mnuHybridAddons{*this, "mnuHybridAddons", &mnuService};
    ui::Menu mnuHybridFehlerArchiv{*this, "mnuHybridFehlerArchiv", &mnuService};
    ui::Menu mnuHybridTestermode{*this, "mnuHybridTestermode", &mnuService};
    // compact controller (the first four also serve the STM32 compact controller)
    ui::Menu mnukompaktkonfiguration{*this, "mnukompaktkonfiguration", &mnuService};
    ui::Menu mnukompaktmodparameter{*this, "mnukompaktmodparameter", &mnuService};
    ui::Menu mnukompaktwerkparameter{*this, "mnukompaktwerkparameter", &mnuService};
    ui::Menu mnuKompaktLoadTexte{*this, "mnuKompaktLoadTexte", &mnuService};
    ui::Menu mnuKompaktLoadSoftware{*this, "mnuKompaktLoadSoftware", &mnuService};
    ui::Menu mnuKompaktAddons{*this, "mnuKompaktAddons", &mnuService};
    // Dravlon compact controller
    ui::Menu mnuDravlonKompaktkonfiguration{*this, "mnuDravlonKompaktkonfiguration", &mnuService};
    ui::Menu mnuDravlonKompaktparameter{*this, "mnuDravlonKompaktparameter", &mnuService};
    ui::Menu mnudravlonwerkparameter{*this, "mnudravlonwerkparameter", &mnuService};
    ui::Menu mnuDravlonKompaktLoadTexte{*this, "mnuDravlonKompaktLoadTexte", &mnuService};
    ui::Menu mnuDravlonKompaktLoadSoftware{*this, "mnuDravlonKompaktLoadSoftware", &mnuService};
    ui::Menu mnuDravlonAnbausaetze{*this, "mnuDravlonAnbausätze", &mnuService};
    ui::Menu mnuDravlonKompaktFehlerArchiv{*this, "mnuDravlonKompaktFehlerArchiv", &mnuService};
    ui::Menu mnuDravlonTestermode{*this, "mnuDravlonTestermode", &mnuService};
    ui::Menu mnuDravlonSpezialFunktionen{*this, "mnuDravlonSpezialFunktionen", &mnuService};
    ui::Menu mnuDravlonBS{*this, "mnuDravlonBS", &mnuDravlonSpezialFunktionen};
    ui::Menu mnuDravlonEeprom{*this, "mnuDravlonEeprom", &mnuDravlonSpezialFunktionen};
    ui::Menu mnuDravlonServicezaehler{*this, "mnuDravlonServicezaehler",
                                      &mnuDravlonSpezialFunktionen};
    ui::Menu mnuDravlonSeriennummer{*this, "mnuDravlonSeriennummer", &mnuDravlonSpezialFunktionen};
    // STM32 compact controller
    ui::Menu mnuStm32KompaktFehlerarchiv{*this, "mnuStm32KompaktFehlerarchiv", &mnuService};
    ui::Menu mnuStm32KompaktMaschinentestfunktion{*this, "mnuStm32KompaktMaschinentestfunktion",
                                                  &mnuService};
    ui::Menu mnuStm32KompaktSpezialFunktionen{*this, "mnuStm32KompaktSpezialFunktionen",
                                              &mnuService};
    ui::Menu mnuStm32KompaktBsZaehlerArchivieren{*this, "mnuStm32KompaktBsZaehlerArchivieren",
                                                 &mnuStm32KompaktSpezialFunktionen};
    ui::Menu mnuStm32KompaktBsZaehler{*this, "mnuStm32KompaktBsZaehler",
                                      &mnuStm32KompaktSpezialFunktionen};
    ui::Menu mnuStm32KompakSeriennummer{*this, "mnuStm32KompakSeriennummer",
                                        &mnuStm32KompaktSpezialFunktionen};

    // supervisor functions
    ui::Menu mnuzusatz{*this, "mnuzusatz"};
    ui::Menu mnudisplayedit{*this, "mnudisplayedit", &mnuzusatz};
    ui::Menu mnupasswort{*this, "mnupasswort", &mnuzusatz};
    ui::Menu mnupasswortenter{*this, "mnupasswortenter", &mnupasswort};
    ui::Menu mnupasswortedit{*this, "mnupasswortedit", &mnupasswort};
    ui::Menu mnuhexkonv{*this, "mnuhexkonv", &mnuzusatz};
    ui::Menu mnuhexkonvkopfcpu{*this, "mnuhexkonvkopfcpu", &mnuhexkonv};
    ui::Menu mnuHexKonvHybridKopfModul{*this, "mnuHexKonvHybridKopfModul", &mnuhexkonv};
    ui::Menu mnuhexkonvservicemodul{*this, "mnuhexkonvservicemodul", &mnuhexkonv};
    ui::Menu mnuhexkonvcleanmodul{*this, "mnuhexkonvcleanmodul", &mnuhexkonv};
    ui::Menu mnuhexkonvzapifahrmodul{*this, "mnuhexkonvzapifahrmodul", &mnuhexkonv};
    ui::Menu mnuhexkonvMFMmodul{*this, "mnuhexkonvMFMmodul", &mnuhexkonv};
    ui::Menu mnuhybridkonvert{*this, "mnuhybridkonvert", &mnuhexkonv};
    ui::Menu mnufirmwarehybrid{*this, "mnufirmwarehybrid", &mnuhybridkonvert};
    ui::Menu mnutextehybrid{*this, "mnutextehybrid", &mnuhybridkonvert};
    ui::Menu mnukompaktkonvert{*this, "mnukompaktkonvert", &mnuhexkonv};
    ui::Menu mnufirmwarekompakt{*this, "mnufirmwarekompakt", &mnukompaktkonvert};
    ui::Menu mnutextkompakt{*this, "mnutextkompakt", &mnukompaktkonvert};

    // developer tools
    ui::Menu mnuDebug{*this, "mnuDebug"};
    ui::Menu mnuBusmon{*this, "mnuBusmon", &mnuDebug};
    ui::Menu mnuMesswertaufzeichnung{*this, "mnuMesswertaufzeichnung", &mnuDebug};
    ui::Menu mnuStartMesswertaufzeichnung{*this, "mnuStartMesswertaufzeichnung",
                                          &mnuMesswertaufzeichnung};
    ui::Menu mnuMesswertauswertung{*this, "mnuMesswertauswertung", &mnuMesswertaufzeichnung};
    ui::Menu mnutesteingaben{*this, "mnutesteingaben", &mnuDebug};
    ui::Menu mnusingle{*this, "mnusingle", &mnuDebug};
    ui::Menu mnusafety{*this, "mnusafety", &mnuDebug};
    ui::Menu mnuGenRfidTag{*this, "mnuGenRfidTag", &mnuDebug};

    ui::Menu mnuhilfe{*this, "mnuhilfe"};

    // --- head and language flags ---
    ui::Frame Framehead{*this, "Framehead"};
    ui::Image ImageHead{*this, "ImageHead", &Framehead};
    ui::ControlArray<ui::Frame> Frame_Language{*this, "Frame_Language"};
    ui::ControlArray<ui::Image> ImageFlagge{*this, "ImageFlagge"};  // each in its frame

    // --- left panel ---
    ui::Frame Frame_on_offline{*this, "Frame_on_offline"};
    ui::Frame FrameSteuerung{*this, "FrameSteuerung", &Frame_on_offline};
    ui::Label LabelSteuerung{*this, "LabelSteuerung", &FrameSteuerung};
    ui::Label Steuerung{*this, "Steuerung", &FrameSteuerung};
    ui::VScrollBar VScroll{*this, "VScroll", &FrameSteuerung};
    // 0 is shown; 1 holds the computer picture, 2 its mask.
    ui::ControlArray<ui::PictureBox> DisplayComputer{*this, "DisplayComputer", &Frame_on_offline};
    ui::ControlArray<ui::PictureBox> onlinebutton{*this, "onlinebutton", &Frame_on_offline};
    ui::PictureBox Strichline{*this, "Strichline", &Frame_on_offline};
    // 0 the machine picture, 1 its mask (hidden); DisplayMaschine shows them.
    ui::ControlArray<ui::PictureBox> PictureMaschine{*this, "PictureMaschine", &Frame_on_offline};
    ui::PictureBox DisplayMaschine{*this, "DisplayMaschine", &Frame_on_offline};
    ui::Label Label_on_offline{*this, "Label_on_offline", &Frame_on_offline};

    // --- toolbox ---
    ui::Frame FrameToolbox{*this, "FrameToolbox"};
    ui::ControlArray<ui::Frame> tool{*this, "tool", &FrameToolbox};
    ui::ControlArray<ui::Image> Imagetool{*this, "Imagetool"};  // each in its tool frame
    ui::ControlArray<ui::Label> Labeltool{*this, "Labeltool"};  // each in its tool frame
    // 1 holds the banner picture, 0 shows it.
    ui::ControlArray<ui::PictureBox> Bannerbild{*this, "Bannerbild"};

    ui::StatusBar sbrStatus{*this, "sbrStatus"};

    // --- timers ---
    ui::Timer Timer1{*this, "Timer1"};            // answer watchdog
    ui::Timer Timer2{*this, "Timer2"};            // poll tick
    ui::Timer Timer3{*this, "Timer3"};            // engine cycle
    ui::Timer Timer4{*this, "Timer4"};            // seconds counters
    ui::Timer TimerZyklus{*this, "TimerZyklus"};  // machine pictures

    ui::CommonDialog CommonDialog1{*this, "CommonDialog1"};

    // The serial component behind the byte channel.
    platform::SerialPort MSComm1;

    // --- layout (frm_service_layout.cpp) ---
    void HauptfensterAufbauen();
    void HauptfensterStandard();
    void HauptfensterHybrid();
    void HauptfensterKompakt();
    void HauptfensterDravlon();
    void HauptfensterStm32Kompakt();
    void ComputerbildZeichnen();
    // The family label shows the name of the current family; its frame, the state label and
    // the scroll bar follow its height.
    void FamilienLabelZeigen();
    void FamilienrahmenAnpassen();

    // --- menu groups of the Service menu (frm_service_menus.cpp) ---
    void MenueStandardEin();
    void MenueStandardAus();
    void MenueHybridEin();
    void MenueHybridAus();
    void MenueKompaktEin();
    void MenueKompaktAus();
    void MenueDravlonEin();
    void MenueDravlonAus();
    void MenueStm32KompaktEin();
    void MenueStm32KompaktAus();
    // Editing the display texts is the supervisor's: enabled only once the password is accepted.
    void DisplayeditFreigeben();

    // --- the byte channel (frm_service_channel.cpp): the second library's route when it is active,
    // else the CAN library's, else the serial port ---
    bool getComOpen();
    void setComOpen(bool offen);
    std::vector<std::uint8_t> getComInput();
    void setComOutput(int hoechsterIndex, std::span<const std::uint8_t> bytes);
    std::uint8_t getComInBufferCount();
    void setComInBufferCount(std::int16_t wert);
    std::uint8_t getComOutBufferCount();
    void setComOutBufferCount(std::int16_t wert);
    // The serial component's error number in the last member call (0 = none, or a library route).
    int ComFehler() const { return kanal_.ComFehler(); }
    // The routes behind these members, as the engine uses them (comm/channel_routes.h).
    comm::Kanalrouten& Kanal() { return kanal_; }

    // --- events ---
    void VScroll_Change();
    void ImageFlagge_Click(int index);
    void mnuhilfe_Click();
    // The shutdown entries.
    void mnuFileExit_Click();

    // --- the offline test mode (frm_service_offline.cpp) ---
    // Switches the offline test mode on (a simulated machine of the family) or off.
    void mnuofflinemode_Click();
    // Status bar: a click steps the simulated machine's type, a double click its group.
    void sbrStatus_PanelClick();
    void sbrStatus_PanelDblClick();
    // The family label toggles the simulated library routes (or, in the online simulation,
    // swaps the standard and the STM32 head family); the state label the online simulation.
    void Steuerung_Click();
    void LabelSteuerung_Click();

    // --- the machine picture (frm_service_picture_cycle.cpp) ---
    // The picture of the connected or simulated machine, or the next one of the cycle.
    void TimerZyklus_Timer();
    // The machine type code whose picture is shown.
    std::uint8_t BildZyklusTyp = 0;
    // What the last tick painted, while it stands (machine_picture_cycle.h).
    std::optional<GemaltesMaschinenbild> GemaltesBild;

    // The menus' and toolbox icons' handlers.
    Menueverteiler& Menues() { return *menues_; }

    // The window has been activated before (cleared when it closes).
    bool Aktiviert = false;

protected:
    void Design() override;
    void OnLoad() override;
    void OnActivate() override;
    void OnResize() override;
    void OnQueryUnload(bool& cancel, ui::UnloadMode mode) override;
    void OnUnload(bool& cancel) override;

private:
    static constexpr int kFlaggen = 18;    // the language flags
    static constexpr int kWerkzeuge = 16;  // the tool frames

    void DesignMenues();
    void DesignFlaggen();
    void DesignLinkesFeld();
    void DesignToolbox();
    void DesignStatusleiste();
    void DesignTimer();
    void EreignisseVerbinden();
    // The tool grid with the icons of the family's set.
    void WerkzeugeAuslegen(std::initializer_list<int> symbole);
    void ToolboxPlatzieren();
    void ComputerbildLaden();
    std::string Grafik(const std::string& datei) const;
    // Loads a picture of the install tree; a missing file keeps the picture there was.
    bool BildLaden(ui::PictureBox& bild, const std::string& systemPfad);
    bool Vorhanden(const std::string& systemPfad) const;
    // The window icon of the simulated routes; a missing file keeps the icon there was.
    void SymbolSetzen(const char* datei);
    // "on.jpg" or "off.jpg" painted onto the computer picture.
    void SchalterMalen(const char* datei);

    Anwendung& a_;
    Programm& p_;
    comm::SerielleSchnittstelle mscommBauteil_{MSComm1, Application().MessageLoop()};
    comm::Kanalrouten kanal_;
    class Verteileranschluss;
    std::unique_ptr<Verteileranschluss> verteileranschluss_;
    std::unique_ptr<Menueverteiler> menues_;
};

}  // namespace shell
