/*
 * Makes the diagnostics windows known to the application by name. One call passes each window type
 * as a template argument together with the string under which it is opened later, so menu code
 * needs only the string and not the window's header.
 */
#include "diagnostics/diagnostics_windows.h"

#include "diagnostics/frm_bus_spy.h"
#include "diagnostics/frm_dravlon_entwickler_test.h"
#include "diagnostics/frm_entwickler.h"
#include "diagnostics/frm_kompakt_test.h"
#include "diagnostics/frm_m_kopf_rfid_gen.h"
#include "diagnostics/frm_messwertaufzeichnung.h"
#include "diagnostics/frm_messwertauswertung.h"
#include "diagnostics/frm_safety.h"
#include "diagnostics/frm_vonta_seriennr_eingabe.h"
#include "shell/application.h"

namespace diagnostics {

// The strings are the lookup keys and must match what callers pass letter for letter. A name need
// not follow its header's file name: BusSpy comes from frm_bus_spy.h, M_Kopf_Rfid_Gen from
// frm_m_kopf_rfid_gen.h.
void DiagnoseFensterRegistrieren(shell::Anwendung& anwendung) {
    anwendung.FensterRegistrieren<frmMesswertaufzeichnung>("frmMesswertaufzeichnung");
    anwendung.FensterRegistrieren<M_Kopf_Rfid_Gen>("M_Kopf_Rfid_Gen");
    anwendung.FensterRegistrieren<Vonta_SerienNrEingabe>("Vonta_SerienNrEingabe");
    anwendung.FensterRegistrieren<BusSpy>("BusSpy");
    anwendung.FensterRegistrieren<frmSafety>("frmSafety");
    anwendung.FensterRegistrieren<frmEntwickler>("frmEntwickler");
    anwendung.FensterRegistrieren<DravlonEntwicklerTest>("DravlonEntwicklerTest");
    anwendung.FensterRegistrieren<frmMesswertauswertung>("frmMesswertauswertung");
    // Reached by name only: no menu opens the communication test.
    anwendung.FensterRegistrieren<KompaktTest>("KompaktTest");
}

}  // namespace diagnostics
