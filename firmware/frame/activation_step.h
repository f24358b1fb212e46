#pragma once
// The first steps of a firmware window's activation, shared by the download windows and the
// Intel-HEX converter: a window that only comes back from a message box (or another window)
// does nothing more; otherwise it counts as activated and points the help to the current
// language's help file with its own context.
#include "ui/form.h"

namespace shell {
class Anwendung;
}

namespace firmware {

// False when the activation ends here (the window came back; the flag that said so is cleared).
bool AktivierungBeginnen(shell::Anwendung& anwendung, ui::Form& fenster, bool& fensterAktiviert,
                         int hilfekontext);

}  // namespace firmware
