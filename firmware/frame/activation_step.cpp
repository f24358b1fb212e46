/*
 * Tells a window's real entry from a mere return, and prepares flag and help only for the former.
 */
#include "firmware/frame/activation_step.h"

#include "shell/application.h"
#include "state/programm.h"

namespace firmware {

bool AktivierungBeginnen(shell::Anwendung& anwendung, ui::Form& fenster, bool& fensterAktiviert,
                         int hilfekontext) {
    state::Programm& p = anwendung.P();
    // Both conditions count: a window not yet activated passes even when the suppress flag is set,
    // and then leaves that flag standing for a later activation.
    if (fensterAktiviert && state::Gesetzt(p.meldung.AktivierungUnterdruecken)) {
        p.meldung.AktivierungUnterdruecken = state::kFalsch;
        return false;
    }
    fensterAktiviert = true;
    anwendung.Umgebung().HilfeDateiSetzen(p.sprache.HilfeSprachPfad + "SERVICEHELP.HLP");
    fenster.SetHelpContextID(hilfekontext);
    return true;
}

}  // namespace firmware
