#include "shell/refused_post_notice.h"

#include "shell/window_services.h"
#include "state/programm.h"

namespace shell {

namespace {

bool Melden(Fensterumgebung& u) {
    u.OkMeldung(u.P().texte.Texte[1][1]);
    return true;
}

}  // namespace

bool KeineMaschineMelden(Fensterumgebung& u, comm::Postergebnis ergebnis) {
    return ergebnis == comm::Postergebnis::NichtOnline && Melden(u);
}

bool KeineMaschineMelden(Fensterumgebung& u, comm::Warteergebnis ende) {
    const state::Verbindungszustand& v = u.P().verbindung;
    return ende == comm::Warteergebnis::Abgewiesen && v.Online == 0 &&
           !state::Gesetzt(v.OfflineTestmode) && Melden(u);
}

}  // namespace shell
