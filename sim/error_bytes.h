#pragma once
// The error bytes a single controller reports to reads of its memory: one byte at 8-bit address 4
// of the head node and of the charger at node 2; on the hybrid head (node 128) two bytes at 8-bit
// address 2, the address its command word is written to.
#include <cstdint>

#include "sim/machine.h"

namespace sim {

inline constexpr std::uint8_t kErrorByteAddress = 4;
inline constexpr std::uint8_t kHybridErrorNode = 128;
inline constexpr std::uint8_t kHybridErrorAddress = 2;

// 0: no error. Each adds the node when it is missing.
void SetErrorByte(Machine& machine, std::uint8_t node, std::uint8_t error);
void SetHybridErrorBytes(Machine& machine, std::uint8_t first, std::uint8_t second);

}  // namespace sim
