/*
 * Resets flags learned from one machine so that they do not carry over to the next; the full reset
 * builds on the two narrower ones.
 */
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

void EinzelBootloaderLoeschen(Maschinenidentitaet& m) {
    m.CanBootloaderModus = kFalsch;
    m.Stm32KompaktBootloaderModus = kFalsch;
}

void VorigeMaschineVergessen(Programm& p) {
    // EinzelBootloaderLoeschen leaves this flag alone, so it is cleared here.
    p.modus.BootloaderEinschritt = kFalsch;
    EinzelBootloaderLoeschen(p.maschine);
    TypgruppenLoeschen(p.maschine);
}

}  // namespace comm
