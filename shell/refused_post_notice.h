#pragma once
// A read or write the posting seam refused because no machine is connected
// (comm/mailbox_sharing.h) ends as failed, and the technician reads (1, 1) "Keine Maschine
// verbunden!" in a box with OK above the window, as the menu entries say it. A post refused
// because another window holds the line says nothing, as the menu's busy step.
#include "comm/mailbox_posting.h"
#include "comm/mailbox_waiting.h"

namespace shell {

class Fensterumgebung;

// True when the technician was told (the post was refused for want of a link).
bool KeineMaschineMelden(Fensterumgebung& u, comm::Postergebnis ergebnis);
bool KeineMaschineMelden(Fensterumgebung& u, comm::Warteergebnis ende);

}  // namespace shell
