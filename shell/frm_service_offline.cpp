// The offline test mode on the main window: switching it on and off, the status-bar steps of
// the simulated machine, the family label's simulated routes and the online simulation.
#include <filesystem>

#include "comm/mailbox_posting.h"
#include "comm/mailbox_sharing.h"
#include "comm/mode_control.h"
#include "shell/application.h"
#include "shell/frm_service.h"
#include "shell/offline_simulation.h"
#include "state/programm.h"

namespace shell {

using namespace state;

// The system path is first turned into a host path. With the error code variant a path that cannot
// be queried counts as missing instead of throwing, and a directory does not count as a file.
bool frmService::Vorhanden(const std::string& systemPfad) const {
    std::error_code fehler;
    return std::filesystem::is_regular_file(a_.HostPfad(systemPfad), fehler);
}

// A missing file leaves the box with its former picture. The result tells the caller whether there
// is something new to paint.
bool frmService::BildLaden(ui::PictureBox& bild, const std::string& systemPfad) {
    if (!Vorhanden(systemPfad)) return false;
    bild.SetPicture(systemPfad);
    return true;
}

void frmService::SymbolSetzen(const char* datei) {
    const std::string pfad = p_.pfade.LaufwerkPfad + p_.pfade.BasisOrdner + "Grafik\\" + datei;
    if (Vorhanden(pfad)) SetIcon(pfad);
}

void frmService::SchalterMalen(const char* datei) {
    if (!BildLaden(onlinebutton[0], Grafik(datei))) return;
    // Same place and size as in ComputerbildZeichnen, so keep the two in step. Nothing is cleared
    // here; the layout at the end of the mode change draws the computer picture anew.
    DisplayComputer[0].PaintPicture(onlinebutton[0], 1200, 1600, 800, 800, ui::RasterOp::SrcAnd);
}

void frmService::mnuofflinemode_Click() {
    // A window's run keeps the line and its mode until it ends (mailbox_sharing.h); a port
    // search ends first, as a connect ends it.
    if (comm::LeitungBelegt(p_)) return;
    a_.Verbindung().Engine().PortsucheBeenden();
    p_.datei.AktPfad = p_.pfade.GrafikPfad;
    Verbindungszustand& v = p_.verbindung;
    if (!Gesetzt(v.OfflineTestmode)) {
        a_.VerbindungsendeAnkuendigen();
        v.OfflineTestmode = kWahr;
        p_.maschine.TypGruppeT470K = kFalsch;
        comm::AnfrageZuruecknehmen(p_);
        // The simulated machine counts as connected, which also keeps LabelSteuerung_Click from
        // changing the simulation mode meanwhile.
        v.Online = 1;
        p_.modus.ModusNormal = kWahr;
        p_.erkennung.ErkennungTimeout = kFalsch;
        Label_on_offline.SetCaption(p_.texte.Texte[5][1]);
        SchalterMalen("on.jpg");
        p_.module.SingleModulKennung[0] = 128;
        p_.module.SingleModulTyp[1] = 0;
        // Comes before the test below and the layout at the end, since both read the machine's
        // family.
        OfflineMaschineEinrichten(p_);
        if (p_.maschine.Steuerungsfamilie == 5 && Gesetzt(v.QtrvGewuenscht))
            mnuseriennummer.SetVisible(true);
    } else {
        v.OfflineTestmode = kFalsch;
        if (getComOpen()) setComOpen(false);
        v.Online = 0;
        comm::ModusFlagsLoeschen(p_);
        Label_on_offline.SetCaption(OfflineText(p_));
        SchalterMalen("off.jpg");
    }
    // Runs last in both directions, because it reads the flags set above: ComputerbildZeichnen
    // chooses the switch picture from OfflineTestmode and Online.
    HauptfensterAufbauen();
}

void frmService::sbrStatus_PanelClick() {
    if (Gesetzt(p_.verbindung.OfflineTestmode)) OfflineStatusleisteKlick(p_);
}

void frmService::sbrStatus_PanelDblClick() {
    if (Gesetzt(p_.verbindung.OfflineTestmode)) OfflineStatusleisteDoppelklick(p_);
}

// In the online simulation a click swaps families 0 and 5. In the offline test mode it toggles the
// route or variant that the family offers. Otherwise it does nothing.
void frmService::Steuerung_Click() {
    if (comm::LeitungBelegt(p_)) return;
    Verbindungszustand& v = p_.verbindung;
    Maschinenidentitaet& m = p_.maschine;
    if (Gesetzt(p_.shell.OnlineSimulationMode) && !Gesetzt(v.OfflineTestmode)) {
        m.TypGruppeT470K = kFalsch;
        if (m.Steuerungsfamilie == 0)
            m.Steuerungsfamilie = 5;
        else if (m.Steuerungsfamilie == 5)
            m.Steuerungsfamilie = 0;
        // Only the label follows the swap here; menus and toolbox stay as they are until the next
        // layout.
        FamilienLabelZeigen();
        return;
    }
    if (!Gesetzt(v.OfflineTestmode)) return;

    // The second library's route (STM32 head) …
    if (m.Steuerungsfamilie == 5 && !Gesetzt(v.QtrvGewuenscht)) {
        v.QtrvGewuenscht = kWahr;
        mnuseriennummer.SetVisible(true);
        SymbolSetzen("ni_user.ico");
    } else {
        v.QtrvGewuenscht = kFalsch;
        // The menu item and icon belong to both routes, so each block resets them only when the
        // other route is not wanted. For family 5 the first click sets QtrvGewuenscht, and the
        // else branch of the CAN block then leaves item and icon alone.
        if (!Gesetzt(v.CanGewuenscht)) {
            mnuseriennummer.SetVisible(false);
            SymbolSetzen("Icon.ICO");
        }
    }
    // … the CAN route (Dravlon and STM32 compact) …
    if ((m.Steuerungsfamilie == 3 || m.Steuerungsfamilie == 6) && !Gesetzt(v.CanGewuenscht)) {
        v.CanGewuenscht = kWahr;
        mnuseriennummer.SetVisible(true);
        SymbolSetzen("diamond.ICO");
    } else {
        v.CanGewuenscht = kFalsch;
        if (!Gesetzt(v.QtrvGewuenscht)) {
            mnuseriennummer.SetVisible(false);
            SymbolSetzen("Icon.ICO");
        }
    }
    // … and the L variant of the T17F.
    if (m.Steuerungsfamilie == 3 && m.Maschinentyp == 32) {
        // This comes on top of the CAN toggle above. Starting with both off, one click turns on
        // the CAN route and the L variant and sets the identifier to 13; the next turns both off
        // and sets 10.
        m.T17FVarianteL = Gesetzt(m.T17FVarianteL) ? kFalsch : kWahr;
        const bool l = Gesetzt(m.T17FVarianteL);
        p_.module.SingleMaschinenKennung[0] = l ? 13 : 10;
        // Set last, so for this machine the icon shows the variant and replaces the one chosen for
        // the route.
        SymbolSetzen(l ? "ni_user.ico" : "Icon.ICO");
    }
}

void frmService::LabelSteuerung_Click() {
    if (p_.verbindung.Online != 0 || comm::LeitungBelegt(p_)) return;
    if (Gesetzt(p_.shell.OnlineSimulationMode)) {
        if (Gesetzt(p_.verbindung.OfflineTestmode)) mnuofflinemode_Click();
        p_.shell.OnlineSimulationMode = kFalsch;
        LabelSteuerung.SetCaption(p_.texte.LabelSteuerungText);
        LabelSteuerung.SetBackColor(ui::Rgb(128, 128, 128));
    } else {
        p_.shell.OnlineSimulationMode = kWahr;
        LabelSteuerung.SetCaption("    online    Simulation Mode");
        // The same colours that HauptfensterStandard picks from OnlineSimulationMode, so a later
        // layout does not change them.
        LabelSteuerung.SetBackColor(ui::Rgb(255, 255, 0));
    }
    LabelSteuerung.SetAutoSize(true);
    LabelSteuerung.SetAlignment(ui::Align::Center);
    LabelSteuerung.SetLeft(0);
    LabelSteuerung.SetWidth(0.3 * FrameSteuerung.Width());
    // Centred last, because the new caption and width can change the label's height.
    LabelSteuerung.SetTop((FrameSteuerung.Height() - LabelSteuerung.Height()) / 2);
}

}  // namespace shell
