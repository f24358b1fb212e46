#include "firmware/frame/restart_greeting.h"

#include "comm/command_codes.h"
#include "comm/mailbox_posting.h"
#include "state/programm.h"
#include "ui/timer.h"

namespace firmware {

void NachNeustartBegruessen(state::Programm& p, ui::Timer& takt, std::int64_t wartezeit) {
    takt.SetEnabled(false);
    takt.SetInterval(wartezeit);
    if (state::Gesetzt(p.verbindung.OfflineTestmode)) {
        p.modus.BootModusAktiv = state::kFalsch;
        p.modus.ModusNormal = state::kWahr;
        return;
    }
    p.maschine.MaschinentypName.clear();
    p.maschine.Maschinentyp = -1;
    p.module.BuskonfigGueltig = state::kFalsch;
    comm::KommandoPosten(p, comm::KommandoAnmeldung);
    takt.SetEnabled(true);
}

}  // namespace firmware
