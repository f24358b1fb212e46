/*
 * Lets the engine and mode routines work on the main window without knowing its class. Calls go
 * straight to the window's timer, channel, label and menus, and the window is fetched anew each
 * time, so none is held here. The title alone takes the way through the caption store.
 */
#include "shell/hauptfenster_dienste.h"

#include "shell/anwendung.h"
#include "shell/caption_tables.h"
#include "shell/frm_service.h"
#include "shell/programm.h"

namespace shell {

std::int32_t HauptfensterDienste::PollIntervall() const {
    return static_cast<std::int32_t>(a_.Hauptfenster().Timer2.Interval());
}

void HauptfensterDienste::PollIntervallSetzen(std::int32_t ms) {
    a_.Hauptfenster().Timer2.SetInterval(ms);
}

void HauptfensterDienste::PollTaktNeuStarten() {
    ui::Timer& takt = a_.Hauptfenster().Timer2;
    // Switching off and on starts the interval afresh. It also leaves the timer running if it was
    // stopped before.
    takt.SetEnabled(false);
    takt.SetEnabled(true);
}

void HauptfensterDienste::EingangLeeren() { a_.Hauptfenster().setComInBufferCount(0); }

void HauptfensterDienste::FamilienLabelZeigen() { a_.Hauptfenster().FamilienLabelZeigen(); }

void HauptfensterDienste::FamilienLabelRahmenAnpassen() {
    a_.Hauptfenster().FamilienrahmenAnpassen();
}

void HauptfensterDienste::ServiceMenueFreigeben() { a_.Hauptfenster().mnuService.SetEnabled(true); }

void HauptfensterDienste::SeriennummerMenueZeigen() {
    a_.Hauptfenster().mnuseriennummer.SetVisible(true);
}

void HauptfensterDienste::TitelNeuAufbauen() {
    // Through the caption store, so that the window keeps it when it takes its captions again.
    Programm& p = a_.P();
    p.beschriftungen.Setzen(Fenstertitel("frmService"),
                            HauptfensterTitel(p.texte.HauptfensterTitelText, p.maschine.VersionsText));
}

}  // namespace shell
