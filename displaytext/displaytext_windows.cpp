/*
 * Connects window names with window classes, so that a window can be requested by a string.
 */
#include "displaytext/displaytext_windows.h"

#include "displaytext/frm_dravlon_edit1_texte.h"
#include "displaytext/frm_dravlon_edit_texte.h"
#include "displaytext/frm_edit1_texte.h"
#include "displaytext/frm_edit_texte.h"
#include "displaytext/frm_hybridmodul_load_display.h"
#include "displaytext/frm_kopf_stm32_load_display.h"
#include "displaytext/frm_load_texte.h"
#include "shell/application.h"

namespace displaytext {

// The compiler does not compare a string with its class: a misspelled name still builds, and the
// window is then registered under that wrong name. Renaming a class therefore leaves its string,
// and the callers using it, unchanged.
void DisplaytextFensterRegistrieren(shell::Anwendung& anwendung) {
    anwendung.FensterRegistrieren<frmEditTexte>("frmEditTexte");
    anwendung.FensterRegistrieren<frmEdit1Texte>("frmEdit1Texte");
    anwendung.FensterRegistrieren<DravlonEditTexte>("DravlonEditTexte");
    anwendung.FensterRegistrieren<DravlonEdit1Texte>("DravlonEdit1Texte");
    anwendung.FensterRegistrieren<frmLoadTexte>("frmLoadTexte");
    anwendung.FensterRegistrieren<M_Hybridmodul_LoadDisplay>("M_Hybridmodul_LoadDisplay");
    anwendung.FensterRegistrieren<M_KopfSTM32_LoadDisplay>("M_KopfSTM32_LoadDisplay");
}

}  // namespace displaytext
