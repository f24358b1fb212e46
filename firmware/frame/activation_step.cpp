#include "firmware/frame/activation_step.h"

#include "shell/application.h"
#include "shell/frm_service.h"
#include "state/programm.h"

namespace firmware {

bool AktivierungBeginnen(shell::Anwendung& anwendung, ui::Form& fenster, bool& fensterAktiviert,
                         int hilfekontext) {
    state::Programm& p = anwendung.P();
    if (fensterAktiviert && state::Gesetzt(p.meldung.AktivierungUnterdruecken)) {
        p.meldung.AktivierungUnterdruecken = state::kFalsch;
        return false;
    }
    fensterAktiviert = true;
    shell::frmService& haupt = anwendung.Fenster<shell::frmService>();
    haupt.CommonDialog1.SetHelpFile(p.sprache.HilfeSprachPfad + "SERVICEHELP.HLP");
    haupt.CommonDialog1.SetHelpCommand(3);
    fenster.SetHelpContextID(hilfekontext);
    return true;
}

}  // namespace firmware
