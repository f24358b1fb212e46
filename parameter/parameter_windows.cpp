#include "parameter/parameter_windows.h"

#include "parameter/frm_m_hybridmodul_parameter_auswahl.h"
#include "parameter/frm_m_hybridmodul_parameter_modul.h"
#include "parameter/frm_m_kopf_stm32_parameter_auswahl.h"
#include "parameter/frm_m_kopf_stm32_parameter_modul.h"
#include "parameter/frm_parameter_auswahl.h"
#include "parameter/frm_parameter_modul.h"
#include "shell/application.h"

namespace parameter {

void ParameterFensterRegistrieren(shell::Anwendung& anwendung) {
    anwendung.FensterRegistrieren<frmparameter_auswahl>("frmparameter_auswahl");
    // The menus ask the editor only whether it is loaded and minimized; the selection shows it.
    anwendung.FensterRegistrieren<frmparameter_modul>("frmparameter_modul");
    anwendung.FensterRegistrieren<M_KopfSTM32_Parameter_Auswahl>("M_KopfSTM32_Parameter_Auswahl");
    // The Dravlon selection opens the editor for the charger of type 35.
    anwendung.FensterRegistrieren<M_KopfSTM32_Parameter_Modul>("M_KopfSTM32_Parameter_Modul");
    anwendung.FensterRegistrieren<M_Hybridmodul_Parameter_Auswahl>(
        "M_Hybridmodul_Parameter_Auswahl");
    anwendung.FensterRegistrieren<M_Hybridmodul_Parameter_Modul>("M_Hybridmodul_Parameter_Modul");
}

}  // namespace parameter
