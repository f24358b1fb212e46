#include "comm/connect_complete.h"

#include "state/programm.h"

namespace comm {

using namespace state;

bool ImBootloader(const state::Programm& p) {
    return Gesetzt(p.modus.BootModusAktiv) || Gesetzt(p.maschine.CanBootloaderModus) ||
           Gesetzt(p.maschine.Stm32KompaktBootloaderModus);
}

bool VerbindungVollstaendig(const state::Programm& p) {
    // A single controller's connect goes online only after its identification: a machine code
    // its table does not name leaves the type at -1 for good.
    const bool einzelsteuerung = Gesetzt(p.verbindung.SinglesteuerungModus);
    return p.verbindung.Online == 1 && !Gesetzt(p.erkennung.AutoAdressierungAktiv) &&
           (p.maschine.Maschinentyp != -1 || ImBootloader(p) || einzelsteuerung);
}

}  // namespace comm
