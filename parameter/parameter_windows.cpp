#include "parameter/parameter_windows.h"

#include "parameter/frm_parameter_auswahl.h"
#include "parameter/frm_parameter_modul.h"
#include "shell/application.h"

namespace parameter {

void ParameterFensterRegistrieren(shell::Anwendung& anwendung) {
    anwendung.FensterRegistrieren<frmparameter_auswahl>("frmparameter_auswahl");
    // The menus ask the editor only whether it is loaded and minimized; the selection shows it.
    anwendung.FensterRegistrieren<frmparameter_modul>("frmparameter_modul");
}

}  // namespace parameter
