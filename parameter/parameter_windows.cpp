#include "parameter/parameter_windows.h"

#include "parameter/frm_dravlon_parameter.h"
#include "parameter/frm_dravlon_parameter_auswahl.h"
#include "parameter/frm_hybrid_parameter.h"
#include "parameter/frm_kompakt_parameter.h"
#include "parameter/frm_m_hybridmodul_parameter_auswahl.h"
#include "parameter/frm_m_hybridmodul_parameter_modul.h"
#include "parameter/frm_m_kopf_stm32_parameter_auswahl.h"
#include "parameter/frm_m_kopf_stm32_parameter_modul.h"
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
    anwendung.FensterRegistrieren<M_KopfSTM32_Parameter_Auswahl>("M_KopfSTM32_Parameter_Auswahl");
    // The Dravlon selection opens the editor for the charger of type 35 and prepares its image
    // through these routines.
    anwendung.FensterRegistrieren<M_KopfSTM32_Parameter_Modul>("M_KopfSTM32_Parameter_Modul");
    shell::Fensterverzeichnis& v = anwendung.Verzeichnis();
    auto lader = [&anwendung]() -> M_KopfSTM32_Parameter_Modul& {
        return anwendung.Fenster<M_KopfSTM32_Parameter_Modul>();
    };
    v.RoutineEintragen("M_KopfSTM32_Parameter_Modul.StandardLoad",
                       [lader] { (void)lader().StandardLoad(); });
    v.RoutineEintragen("M_KopfSTM32_Parameter_Modul.ModultypDefine",
                       [lader] { lader().ModultypDefine(); });
    v.RoutineEintragen("M_KopfSTM32_Parameter_Modul.StatusLeeren", [lader] {
        M_KopfSTM32_Parameter_Modul& editor = lader();
        editor.Status("", M_KopfSTM32_Parameter_Modul::kGrau);
        editor.Info.SetCaption("");
    });
    anwendung.FensterRegistrieren<M_Hybridmodul_Parameter_Auswahl>(
        "M_Hybridmodul_Parameter_Auswahl");
    anwendung.FensterRegistrieren<M_Hybridmodul_Parameter_Modul>("M_Hybridmodul_Parameter_Modul");
}

}  // namespace parameter
