/*
 * Registers each add-on window class with the application under a fixed name, so that a window can
 * be asked for by text.
 */
#include "addons/addons_windows.h"

#include "addons/dravlon_addons.h"
#include "addons/frm_addons.h"
#include "addons/frm_hybrid_addons.h"
#include "addons/frm_kompakt_addons.h"
#include "addons/stm32_addon_kinds.h"
#include "shell/application.h"

namespace addons {

// The compiler does not tie the strings to the classes: a renamed class must keep its string, or
// the menus that use the old name no longer match.
void AddonsFensterRegistrieren(shell::Anwendung& anwendung) {
    anwendung.FensterRegistrieren<frmAddons>("frmAddons");
    anwendung.FensterRegistrieren<hybridAddons>("hybridAddons");
    anwendung.FensterRegistrieren<kompaktAddons>("kompaktAddons");
    anwendung.FensterRegistrieren<dravlonAddons>("dravlonAddons");
    anwendung.FensterRegistrieren<M_KopfSTM32_Addons>("M_KopfSTM32_Addons");
    anwendung.FensterRegistrieren<M_KopfSTM32_Addons_T350K>("M_KopfSTM32_Addons_T350K");
    anwendung.FensterRegistrieren<M_KopfSTM32_Addons_T24KL>("M_KopfSTM32_Addons_T24KL");
    anwendung.FensterRegistrieren<M_KopfSTM32_Addons_T470K>("M_KopfSTM32_Addons_T470K");
    anwendung.FensterRegistrieren<STM32_Kompakt_Addons>("STM32_Kompakt_Addons");
}

}  // namespace addons
