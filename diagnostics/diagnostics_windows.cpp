#include "diagnostics/diagnostics_windows.h"

#include "diagnostics/frm_messwertaufzeichnung.h"
#include "diagnostics/frm_messwertauswertung.h"
#include "shell/application.h"

namespace diagnostics {

void DiagnoseFensterRegistrieren(shell::Anwendung& anwendung) {
    anwendung.FensterRegistrieren<frmMesswertaufzeichnung>("frmMesswertaufzeichnung");
    anwendung.FensterRegistrieren<frmMesswertauswertung>("frmMesswertauswertung");
}

}  // namespace diagnostics
