#include "factory/factory_windows.h"

#include "factory/frm_dravlon_werkparameter.h"
#include "factory/frm_hybrid_werkparameter.h"
#include "factory/frm_kompakt_werkparameter.h"
#include "factory/frm_stm32_kompakt_werkparameter.h"
#include "factory/frm_werkparameter.h"
#include "shell/application.h"

namespace factory {

void WerkparameterFensterRegistrieren(shell::Anwendung& anwendung) {
    anwendung.FensterRegistrieren<frmWerkparameter>("frmWerkparameter");
    anwendung.FensterRegistrieren<hybridWerkparameter>("hybridWerkparameter");
    anwendung.FensterRegistrieren<kompaktWerkparameter>("kompaktWerkparameter");
    anwendung.FensterRegistrieren<dravlonWerkparameter>("dravlonWerkparameter");
    anwendung.FensterRegistrieren<STM32_Kompakt_Werkparameter>("STM32_Kompakt_Werkparameter");
}

}  // namespace factory
