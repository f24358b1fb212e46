#include "status/status_windows.h"

#include "shell/application.h"
#include "status/archive_window_registration.h"
#include "status/frm_dravlon_konfiguration.h"
#include "status/frm_hybrid_konfiguration.h"
#include "status/frm_kompakt_konfiguration.h"
#include "status/frm_m_hybridmodul_modulkonfig.h"
#include "status/frm_m_kopf_stm32_modulkonfig.h"
#include "status/frm_modul_konfig.h"
#include "status/frm_stm32_kompakt_modulkonfig.h"

namespace status {

void StatusFensterRegistrieren(shell::Anwendung& anwendung) {
    anwendung.FensterRegistrieren<frmModulKonfig>("frmModulKonfig");
    anwendung.FensterRegistrieren<M_Hybridmodul_Modulkonfig>("M_Hybridmodul_Modulkonfig");
    anwendung.FensterRegistrieren<hybridKonfiguration>("hybridKonfiguration");
    anwendung.FensterRegistrieren<kompaktKonfiguration>("kompaktKonfiguration");
    anwendung.FensterRegistrieren<dravlonKonfiguration>("dravlonKonfiguration");
    anwendung.FensterRegistrieren<STM32_Kompakt_Modulkonfig>("STM32_Kompakt_Modulkonfig");
    anwendung.FensterRegistrieren<M_KopfSTM32_Modulkonfig>("M_KopfSTM32_Modulkonfig");
    ArchivFensterRegistrieren(anwendung);
}

}  // namespace status
