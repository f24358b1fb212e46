/*
 * Forgets the detected machine and queues a new greeting while the poll tick is off; the tick
 * starts again last, with the new interval already set.
 */
#include "firmware/frame/restart_greeting.h"

#include "comm/command_codes.h"
#include "comm/mailbox_posting.h"
#include "shell/window_services.h"
#include "state/programm.h"

namespace firmware {

void NachNeustartBegruessen(shell::Fensterumgebung& umgebung, std::int64_t wartezeit) {
    state::Programm& p = umgebung.P();
    umgebung.PollTaktSchalten(false);
    umgebung.PollIntervallSetzen(wartezeit);
    if (state::Gesetzt(p.verbindung.OfflineTestmode)) {
        p.modus.BootModusAktiv = state::kFalsch;
        p.modus.ModusNormal = state::kWahr;
        return;
    }
    // Cleared before the greeting is posted, so old values cannot pass for its answer.
    p.maschine.MaschinentypName.clear();
    p.maschine.Maschinentyp = -1;
    p.module.BuskonfigGueltig = state::kFalsch;
    comm::KommandoPosten(p, comm::KommandoAnmeldung);
    umgebung.PollTaktSchalten(true);
}

}  // namespace firmware
