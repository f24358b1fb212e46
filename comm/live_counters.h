#pragma once
// The live operating-hour counters of a Dravlon or STM32 compact controller: counter i is the
// record of four bytes at 8-bit address 110 + 4 i of the head (seconds, minutes, hours low,
// hours high). The controller counts on its own, so a value read earlier is soon out of date.
#include <cstdint>

namespace comm {

inline constexpr std::int32_t LiveZaehlerAdresse = 110;
inline constexpr std::int32_t LiveZaehlerLaenge = 4;

// Four counters on the STM32 compact machine type 40, three on every Dravlon type.
inline int LiveZaehlerAnzahl(std::int16_t maschinentyp) { return maschinentyp == 40 ? 4 : 3; }

}  // namespace comm
