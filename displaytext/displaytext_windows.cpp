#include "displaytext/displaytext_windows.h"

#include "displaytext/frm_dravlon_edit1_texte.h"
#include "displaytext/frm_dravlon_edit_texte.h"
#include "displaytext/frm_edit1_texte.h"
#include "displaytext/frm_edit_texte.h"
#include "shell/application.h"

namespace displaytext {

void DisplaytextFensterRegistrieren(shell::Anwendung& anwendung) {
    anwendung.FensterRegistrieren<frmEditTexte>("frmEditTexte");
    anwendung.FensterRegistrieren<frmEdit1Texte>("frmEdit1Texte");
    anwendung.FensterRegistrieren<DravlonEditTexte>("DravlonEditTexte");
    anwendung.FensterRegistrieren<DravlonEdit1Texte>("DravlonEdit1Texte");
}

}  // namespace displaytext
