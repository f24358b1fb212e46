/*
 * Lets the machine detection act on the main window and builds the detection object itself. Its
 * calls arrive at ErkennungFensterdienste, which looks up frmService on each call and passes them
 * on.
 */
#include "shell/detection_binding.h"

#include "comm/link_routines.h"
#include "shell/application.h"
#include "shell/engine_binding.h"
#include "shell/frm_service.h"
#include "state/programm.h"

namespace shell {

void ErkennungFensterdienste::FamilienwahlSetzen(int position) {
    frmService& f = a_.Fenster<frmService>();
    // The change handler resets the link; a routine that has just found its machine moves the
    // scroll bar without it and shows the family itself.
    auto beiAenderung = std::move(f.VScroll.OnChange);
    // Moving from the handler need not leave it empty, so it is cleared explicitly before SetValue
    // runs.
    f.VScroll.OnChange = nullptr;
    f.VScroll.SetValue(position);
    f.VScroll.OnChange = std::move(beiAenderung);
    // Taken from the position passed in, not read back from the scroll bar, and stored before the
    // label and the window are brought up to date.
    a_.P().maschine.Steuerungsfamilie =
        static_cast<std::int16_t>(comm::FamilieDerPosition(position));
    f.FamilienLabelZeigen();
    f.HauptfensterAufbauen();
}

void ErkennungFensterdienste::EinzelsteuerungMenueZeigen() {
    frmService& f = a_.Fenster<frmService>();
    f.mnusingle.SetVisible(true);
    f.mnusingle.SetEnabled(true);
}

void ErkennungFensterdienste::NeuZeichnen(bool an) { a_.Fenster<frmService>().SetRedraw(an); }

void ErkennungFensterdienste::MaschinenbildAktualisieren() {
    a_.Fenster<frmService>().TimerZyklus_Timer();
}

void ErkennungFensterdienste::OfflineTestmodusUmschalten() {
    a_.Fenster<frmService>().mnuofflinemode_Click();
}

Erkennungsanbindung::Erkennungsanbindung(Anwendung& anwendung) : erkennungsfenster_(anwendung) {
    // Asking for the engine here makes it exist before the detection. The window services are
    // declared ahead of the detection, so they are also destroyed after it.
    erkennung_ = std::make_unique<comm::Maschinenerkennung>(comm::Erkennungsanschluesse{
        anwendung.P(), anwendung.Verbindung().Engine(), anwendung.Fenster<frmService>().Kanal(),
        anwendung.Fensterdienste(), erkennungsfenster_, anwendung.Loop()});
}

}  // namespace shell
