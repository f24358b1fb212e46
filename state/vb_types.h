#pragma once
// The system's value conventions for shared state.
//
// A Boolean that is stored or compared keeps the system's values: -1 for true, 0 for false,
// in 16 bits. The engine's byte flags (Online, KommAbbruch, PollFlag, AntwortEmpfangen and the
// stop flags of the configuration and display-text windows) are std::uint8_t holding 1 or 0.
// Tests of such a Boolean compare with kWahr / kFalsch exactly as the system does.
#include <cstdint>

namespace state {

using VbBool = std::int16_t;

inline constexpr VbBool kWahr = -1;
inline constexpr VbBool kFalsch = 0;

// "If flag Then": any value other than 0 counts as set, as the system tests its Booleans.
inline constexpr bool Gesetzt(VbBool flag) { return flag != kFalsch; }

}  // namespace state
