#include "factory/factory_windows.h"

#include "factory/frm_werkparameter.h"
#include "shell/application.h"

namespace factory {

void WerkparameterFensterRegistrieren(shell::Anwendung& anwendung) {
    anwendung.FensterRegistrieren<frmWerkparameter>("frmWerkparameter");
}

}  // namespace factory
