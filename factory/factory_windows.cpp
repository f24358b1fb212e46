/*
 * Registers the seven factory-parameter window classes with the application, each under a string
 * name, and keeps no state of its own.
 */
#include "factory/factory_windows.h"

#include "factory/frm_dravlon_werkparameter.h"
#include "factory/frm_hybrid_werkparameter.h"
#include "factory/frm_kompakt_werkparameter.h"
#include "factory/frm_m_hybridmodul_werkparameter.h"
#include "factory/frm_m_kopf_stm32_werkparameter.h"
#include "factory/frm_stm32_kompakt_werkparameter.h"
#include "factory/frm_werkparameter.h"
#include "shell/application.h"

namespace factory {

// The strings equal the names that window classes such as dravlonWerkparameter and
// M_Hybridmodul_Werkparameter pass to their base constructors, so a renamed window needs the
// change in both places.
void WerkparameterFensterRegistrieren(shell::Anwendung& anwendung) {
    anwendung.FensterRegistrieren<frmWerkparameter>("frmWerkparameter");
    anwendung.FensterRegistrieren<hybridWerkparameter>("hybridWerkparameter");
    anwendung.FensterRegistrieren<kompaktWerkparameter>("kompaktWerkparameter");
    anwendung.FensterRegistrieren<dravlonWerkparameter>("dravlonWerkparameter");
    anwendung.FensterRegistrieren<M_Hybridmodul_Werkparameter>("M_Hybridmodul_Werkparameter");
    anwendung.FensterRegistrieren<M_KopfSTM32_Werkparameter>("M_KopfSTM32_Werkparameter");
    anwendung.FensterRegistrieren<STM32_Kompakt_Werkparameter>("STM32_Kompakt_Werkparameter");
}

}  // namespace factory
