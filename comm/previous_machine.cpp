#include "comm/previous_machine.h"

#include "state/programm.h"

namespace comm {

using namespace state;

void TypgruppenLoeschen(Maschinenidentitaet& m) {
    m.TypGruppeT350K = kFalsch;
    m.TypGruppeT470K = kFalsch;
    m.TypGruppeZW_Medium = kFalsch;
    m.TypGruppeZW_MediumBat = kFalsch;
    m.TypGruppeZW_MediumVerbrenner = kFalsch;
    m.TypGruppeT24KL = kFalsch;
}

void VorigeMaschineVergessen(Programm& p) {
    p.modus.BootloaderEinschritt = kFalsch;
    TypgruppenLoeschen(p.maschine);
}

}  // namespace comm
