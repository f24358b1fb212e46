/*
 * Enters the firmware windows in the application's directory under fixed names, so that they can
 * be asked for by text. The four converters go through KonverterRegistrieren, whose opener runs
 * the window's menu step on every lookup; the other windows use the application's plain
 * registration.
 */
#include "firmware/firmware_windows.h"

#include "firmware/converters/frm_outside_converter.h"
#include "firmware/image/frm_hexkonv.h"
#include "firmware/servicemodule/frm_servicemodul_update.h"
#include "firmware/single_controller/frm_dravlon_text_download.h"
#include "firmware/single_controller/frm_dravlonsoftwaredownload.h"
#include "firmware/single_controller/frm_hybridsoftwaredownload.h"
#include "firmware/single_controller/frm_hybridtextdownload.h"
#include "firmware/single_controller/frm_kompakt_software_download.h"
#include "firmware/single_controller/frm_kompakt_text_download.h"
#include "firmware/single_controller/frm_stm32_kompakt_software_update.h"
#include "firmware/standard/frm_software_update.h"
#include "firmware/stm32head/hybrid_module_update.h"
#include "firmware/stm32head/stm32_head_update.h"
#include "shell/application.h"

namespace firmware {

namespace {

// A converter window reached by name is reached by a menu entry, which has set the converter
// flags just before: the window lays itself out again when they name another kind or mode.
template <class F>
void KonverterRegistrieren(shell::Anwendung& anwendung, const char* name) {
    // The second callback answers from Erstellt and does not call MenueAufruf itself, so asking
    // whether a converter exists leaves its layout alone. Both callbacks hold the application by
    // reference, so it has to outlive the entries.
    anwendung.Verzeichnis().FensterEintragen(
        name,
        [&anwendung]() -> ui::Form& {
            F& fenster = anwendung.Fenster<F>();
            // Needed on each lookup and not just on the first: the window may still be open in the
            // mode of an earlier menu entry while the flags already name another one.
            fenster.MenueAufruf();
            return fenster;
        },
        [&anwendung] { return anwendung.Erstellt<F>(); });
}

}  // namespace

// The template argument and the text are not tied to each other by the compiler, so a wrong
// pairing would only show when the name is looked up.
void FirmwareFensterRegistrieren(shell::Anwendung& anwendung) {
    KonverterRegistrieren<frmHexkonv>(anwendung, "frmHexkonv");
    KonverterRegistrieren<hybridkonverter>(anwendung, "hybridkonverter");
    KonverterRegistrieren<kompaktKonverter>(anwendung, "kompaktKonverter");
    KonverterRegistrieren<M_KopfSTM32_MFM_Konverter>(anwendung, "M_KopfSTM32_MFM_Konverter");
    anwendung.FensterRegistrieren<frmSoftwareUpdate>("frmSoftwareUpdate");
    anwendung.FensterRegistrieren<M_KopfSTM32_SoftwareUpdate>("M_KopfSTM32_SoftwareUpdate");
    anwendung.FensterRegistrieren<M_Hybridmodul_SoftwareUpdate>("M_Hybridmodul_SoftwareUpdate");
    anwendung.FensterRegistrieren<frmServicemodulUpdate>("frmServicemodulUpdate");
    anwendung.FensterRegistrieren<hybridsoftwaredownload>("hybridsoftwaredownload");
    anwendung.FensterRegistrieren<kompaktSoftwareDownload>("kompaktSoftwareDownload");
    anwendung.FensterRegistrieren<hybridtextdownload>("hybridtextdownload");
    anwendung.FensterRegistrieren<kompaktTextDownload>("kompaktTextDownload");
    anwendung.FensterRegistrieren<dravlonSoftwaredownload>("dravlonSoftwaredownload");
    anwendung.FensterRegistrieren<dravlonTextDownload>("dravlonTextDownload");
    anwendung.FensterRegistrieren<STM32_Kompakt_SoftwareUpdate>("STM32_Kompakt_SoftwareUpdate");
}

}  // namespace firmware
