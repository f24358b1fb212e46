/*
 * Registers the six error-archive window classes with the application, each under a fixed name.
 */
#include "status/archive_window_registration.h"

#include "shell/application.h"
#include "status/frm_dravlon_error_archiv.h"
#include "status/frm_error_archiv.h"
#include "status/frm_hybrid_error_archiv.h"
#include "status/frm_m_hybridmodul_error_archiv.h"
#include "status/frm_m_kopf_stm32_error_archiv.h"
#include "status/frm_stm32_kompakt_error_archiv.h"

namespace status {

void ArchivFensterRegistrieren(shell::Anwendung& anwendung) {
    // The name is a plain string that the compiler does not tie to the class: renaming a class
    // leaves it unchanged, and changing the string breaks any lookup that still uses the old one.
    anwendung.FensterRegistrieren<frmErrorArchiv>("frmErrorArchiv");
    anwendung.FensterRegistrieren<hybridErrorArchiv>("hybridErrorArchiv");
    anwendung.FensterRegistrieren<dravlonErrorArchiv>("dravlonErrorArchiv");
    anwendung.FensterRegistrieren<STM32_KompaktErrorArchiv>("STM32_KompaktErrorArchiv");
    anwendung.FensterRegistrieren<M_Hybridmodul_ErrorArchiv>("M_Hybridmodul_ErrorArchiv");
    anwendung.FensterRegistrieren<M_KopfSTM32_ErrorArchiv>("M_KopfSTM32_ErrorArchiv");
}

}  // namespace status
