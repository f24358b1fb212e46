#include "diagnostics/diagnostics_windows.h"

#include "diagnostics/frm_bus_spy.h"
#include "diagnostics/frm_messwertaufzeichnung.h"
#include "shell/application.h"

namespace diagnostics {

void DiagnoseFensterRegistrieren(shell::Anwendung& anwendung) {
    anwendung.FensterRegistrieren<frmMesswertaufzeichnung>("frmMesswertaufzeichnung");
    anwendung.FensterRegistrieren<BusSpy>("BusSpy");
}

}  // namespace diagnostics
