#include "diagnostics/diagnostics_windows.h"

#include "diagnostics/frm_dravlon_entwickler_test.h"
#include "diagnostics/frm_entwickler.h"
#include "diagnostics/frm_messwertaufzeichnung.h"
#include "diagnostics/frm_safety.h"
#include "shell/application.h"

namespace diagnostics {

void DiagnoseFensterRegistrieren(shell::Anwendung& anwendung) {
    anwendung.FensterRegistrieren<frmMesswertaufzeichnung>("frmMesswertaufzeichnung");
    anwendung.FensterRegistrieren<frmSafety>("frmSafety");
    anwendung.FensterRegistrieren<frmEntwickler>("frmEntwickler");
    anwendung.FensterRegistrieren<DravlonEntwicklerTest>("DravlonEntwicklerTest");
}

}  // namespace diagnostics
