#pragma once
// The controller families by their number in Steuerungsfamilie.
#include <cstdint>

namespace comm {

inline constexpr std::int16_t FamilieStandard = 0;
inline constexpr std::int16_t FamilieHybrid = 1;
inline constexpr std::int16_t FamilieKompakt = 2;
inline constexpr std::int16_t FamilieDravlon = 3;
inline constexpr std::int16_t FamilieHybridmodul = 4;
inline constexpr std::int16_t FamilieStm32Kopf = 5;
inline constexpr std::int16_t FamilieStm32Kompakt = 6;

}  // namespace comm
