#include "parameter/parameter_windows.h"

#include "parameter/frm_dravlon_parameter.h"
#include "parameter/frm_dravlon_parameter_auswahl.h"
#include "parameter/frm_hybrid_parameter.h"
#include "parameter/frm_kompakt_parameter.h"
#include "parameter/frm_parameter_auswahl.h"
#include "parameter/frm_parameter_modul.h"
#include "parameter/frm_stm32_kompakt_parameter.h"
#include "shell/application.h"

namespace parameter {

void ParameterFensterRegistrieren(shell::Anwendung& anwendung) {
    anwendung.FensterRegistrieren<frmparameter_auswahl>("frmparameter_auswahl");
    // The menus ask the editor only whether it is loaded and minimized; the selection shows it.
    anwendung.FensterRegistrieren<frmparameter_modul>("frmparameter_modul");
    // The single controllers' editors, and the T310F's choice of controller or charger.
    anwendung.FensterRegistrieren<hybridParameter>("hybridParameter");
    anwendung.FensterRegistrieren<kompaktParameter>("kompaktParameter");
    anwendung.FensterRegistrieren<DravlonParameter>("DravlonParameter");
    anwendung.FensterRegistrieren<DravlonParameter_Auswahl>("DravlonParameter_Auswahl");
    anwendung.FensterRegistrieren<STM32_Kompakt_Parameter>("STM32_Kompakt_Parameter");
}

}  // namespace parameter
