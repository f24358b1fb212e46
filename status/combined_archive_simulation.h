#pragma once
// The offline test mode's records of the combined error archive: codes counted on from the
// window's counter; the STM32 head also steps through its module kinds.
#include <array>

#include "status/combined_archive_decoding.h"

namespace status {

std::array<KombiEintrag, kKombiEintraege> HybridmodulSimulation(
    const std::array<KombiEintrag, kKombiEintraege>& gelesen, int& zaehler);

// `modulart` is the module kind of the last simulated row, kept between reads.
std::array<KombiEintrag, kKombiEintraege> Stm32KopfSimulation(
    const std::array<KombiEintrag, kKombiEintraege>& gelesen, int kopfUntertyp, int& zaehler,
    int& modulart);

}  // namespace status
