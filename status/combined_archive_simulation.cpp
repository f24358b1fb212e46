/*
 * Replaces code, module kind and extra value of the records read with counted test values, keeps
 * their times, and carries the counters on through the reference parameters.
 */
#include "status/combined_archive_simulation.h"

namespace status {

std::array<KombiEintrag, kKombiEintraege> HybridmodulSimulation(
    const std::array<KombiEintrag, kKombiEintraege>& gelesen, int& zaehler) {
    std::array<KombiEintrag, kKombiEintraege> eintraege = gelesen;
    for (KombiEintrag& e : eintraege) {
        e.code = ++zaehler;
        e.modulart = 0;
        e.zusatzwert = 0;
    }
    return eintraege;
}

std::array<KombiEintrag, kKombiEintraege> Stm32KopfSimulation(
    const std::array<KombiEintrag, kKombiEintraege>& gelesen, int kopfUntertyp, int& zaehler,
    int& modulart) {
    const int letzte = kopfUntertyp == 1 ? 12 : kopfUntertyp == 2 ? 7 : 5;
    std::array<KombiEintrag, kKombiEintraege> eintraege = gelesen;
    for (KombiEintrag& e : eintraege) {
        ++zaehler;
        // Codes run to 149; the next step writes code 0, an empty row, and changes the module
        // kind, going from 1 straight to 3.
        if (zaehler > 149) {
            modulart = modulart == 1 ? 3 : modulart + 1;
            zaehler = 0;
            e.code = 0;
        } else {
            e.code = zaehler;
        }
        // Starts an unset kind at 1 and wraps after the head's last one.
        if (modulart == 0 || modulart > letzte) modulart = 1;
        e.modulart = modulart;
        e.zusatzwert = 0;
    }
    return eintraege;
}

}  // namespace status
