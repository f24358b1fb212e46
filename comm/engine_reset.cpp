#include "comm/engine_reset.h"

#include "comm/link_routines.h"
#include "comm/mode_control.h"
#include "state/programm.h"

namespace comm {

void EngineHartZuruecksetzen(state::Programm& p, const Enginetakte& takte) {
    // Answer, send and in-flight flags, the request, its errors and busy count, the abort and
    // Online: all in one place, as going online does.
    AuftragUndTelegrammVergessen(p);
    if (takte.antwortWaechterAus) takte.antwortWaechterAus();
    if (takte.kanalPufferLeeren) takte.kanalPufferLeeren();
    if (takte.pollIntervallSetzen) takte.pollIntervallSetzen(PollTaktRuhe);
}

void TelegrammVergessen(state::Programm& p, const Enginetakte& takte) {
    p.protokoll.TelegrammGesendet = state::kFalsch;
    p.protokoll.SendePufferLeer = state::kFalsch;
    p.protokoll.AntwortEmpfangen = 0;
    p.postfach.KommandoGesendet = 0;
    if (takte.antwortWaechterAus) takte.antwortWaechterAus();
}

void VerbindungFortsetzen(state::Programm& p, bool warOnline, bool kanalOffen,
                          const Enginetakte& takte) {
    p.verbindung.SinglesteuerungModus = state::kFalsch;
    const bool simuliert = state::Gesetzt(p.verbindung.OfflineTestmode);
    if (warOnline && (kanalOffen || simuliert)) p.verbindung.Online = 1;
    if (takte.pollIntervallSetzen) takte.pollIntervallSetzen(PollTaktRuhe);
}

}  // namespace comm
