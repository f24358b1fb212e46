#include "addons/addons_windows.h"

#include "addons/frm_addons.h"
#include "addons/frm_hybrid_addons.h"
#include "addons/frm_kompakt_addons.h"
#include "shell/application.h"

namespace addons {

void AddonsFensterRegistrieren(shell::Anwendung& anwendung) {
    anwendung.FensterRegistrieren<frmAddons>("frmAddons");
    anwendung.FensterRegistrieren<hybridAddons>("hybridAddons");
    anwendung.FensterRegistrieren<kompaktAddons>("kompaktAddons");
}

}  // namespace addons
