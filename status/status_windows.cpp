/*
 * Enters this directory's windows with the application under fixed string names.
 * StatusFensterRegistrieren is the entry point: it registers the configuration views itself, then
 * hands the same application object on for the archive windows, the counter windows and the EEPROM
 * defaults. Two counter windows also get their read routine entered in the directory, as window
 * name, dot, routine name. The names are plain strings that callers must match exactly.
 */
#include "status/status_windows.h"

#include "shell/application.h"
#include "status/archive_window_registration.h"
#include "status/eeprom_defaults.h"
#include "status/frm_bs_zaehler.h"
#include "status/frm_dravlon_bs_zaehler.h"
#include "status/frm_dravlon_konfiguration.h"
#include "status/frm_hybrid_konfiguration.h"
#include "status/frm_kompakt_konfiguration.h"
#include "status/frm_m_hybridmodul_modulkonfig.h"
#include "status/frm_m_kopf_stm32_bs_zaehler.h"
#include "status/frm_m_kopf_stm32_modulkonfig.h"
#include "status/frm_modul_konfig.h"
#include "status/frm_stm32_kompakt_modulkonfig.h"

namespace status {

namespace {

// The operating-hour counter windows, and the archive routines that the menus call as members
// of the two restore windows without showing them.
void ZaehlerFensterRegistrieren(shell::Anwendung& anwendung) {
    anwendung.FensterRegistrieren<frmBsZaehler>("frmBsZaehler");
    anwendung.FensterRegistrieren<M_KopfSTM32_BsZaehler>("M_KopfSTM32_BsZaehler");
    anwendung.FensterRegistrieren<DravlonBsZaehler>("DravlonBsZaehler");
    // The routines below copy this pointer and run after this function has returned, so the
    // application must outlive its directory entries.
    shell::Anwendung* a = &anwendung;
    shell::Fensterverzeichnis& v = anwendung.Verzeichnis();
    // The window is fetched when the routine runs, not here, so registering needs no window
    // instance.
    v.RoutineEintragen("frmBsZaehler.BsZaehlerRead",
                       [a] { a->Fenster<frmBsZaehler>().BsZaehlerRead(); });
    v.RoutineEintragen("M_KopfSTM32_BsZaehler.BsZaehlerRead",
                       [a] { a->Fenster<M_KopfSTM32_BsZaehler>().BsZaehlerRead(); });
}

}  // namespace

void StatusFensterRegistrieren(shell::Anwendung& anwendung) {
    anwendung.FensterRegistrieren<frmModulKonfig>("frmModulKonfig");
    anwendung.FensterRegistrieren<M_Hybridmodul_Modulkonfig>("M_Hybridmodul_Modulkonfig");
    anwendung.FensterRegistrieren<hybridKonfiguration>("hybridKonfiguration");
    anwendung.FensterRegistrieren<kompaktKonfiguration>("kompaktKonfiguration");
    anwendung.FensterRegistrieren<dravlonKonfiguration>("dravlonKonfiguration");
    anwendung.FensterRegistrieren<STM32_Kompakt_Modulkonfig>("STM32_Kompakt_Modulkonfig");
    anwendung.FensterRegistrieren<M_KopfSTM32_Modulkonfig>("M_KopfSTM32_Modulkonfig");
    ArchivFensterRegistrieren(anwendung);
    ZaehlerFensterRegistrieren(anwendung);
    EepromStandardRegistrieren(anwendung);
}

}  // namespace status
