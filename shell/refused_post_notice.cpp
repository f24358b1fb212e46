#include "shell/refused_post_notice.h"

#include "shell/window_services.h"
#include "state/programm.h"

namespace shell {

bool KeineMaschineMelden(Fensterumgebung& u, comm::Postergebnis ergebnis) {
    if (ergebnis != comm::Postergebnis::NichtOnline) return false;
    u.OkMeldung(u.P().texte.Texte[1][1]);
    return true;
}

bool KeineMaschineMelden(Fensterumgebung& u, comm::Warteergebnis ende) {
    // A refused wait tells no reason: the link says which refusal it was.
    const state::Verbindungszustand& v = u.P().verbindung;
    const bool ohneLink = v.Online == 0 && !state::Gesetzt(v.OfflineTestmode);
    if (ende != comm::Warteergebnis::Abgewiesen || !ohneLink) return false;
    return KeineMaschineMelden(u, comm::Postergebnis::NichtOnline);
}

}  // namespace shell
