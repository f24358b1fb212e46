#pragma once
// The command word of a single controller's node (8-bit address 2): its service-mode bit switches
// the node into service mode and back.
#include <cstdint>

#include "sim/identity.h"

namespace sim {

inline constexpr std::uint8_t kCommandWordAddress = 2;
inline constexpr std::uint8_t kCommandServiceMode = 0x02;
inline const Bytes kWordNormal{0, 0};

}  // namespace sim
