#pragma once
// What the single controllers keep for their parameter editors, in the head node's 8-bit memory
// from address 16 on:
//   hybrid         78 words (156 bytes, low byte first), no checksum: the parameter words
//                  16..93 (parameter_words.h); the editor counts them from 0, so its word 16
//                  (parameter word 32, address 49 its high byte) holds the type byte and its
//                  word 30 (parameter word 46, address 76) the reference of the scaled words;
//   compact        66 (type 20) or 85 (type 21) bytes; the checksum of the first 32 or 42 at
//                  address 48 or 58; address 101, beyond the 85 bytes, is never read;
//   Dravlon        238 bytes; the checksum of the first 32 at address 48;
//   STM32 compact  128 bytes; their checksum at address 144.
// The controller renews its checksum after every write that changes the bytes it covers. The
// Dravlon and STM32 compact controllers also answer 16-bit addresses below 256 (their CAN route)
// from the same memory.
//
// The sample values lie within the limits of the shipped parameter lists; the compact blocks are
// the built-in defaults with a few bytes changed, so that taking over the defaults changes them.
#include <cstdint>

#include "sim/family.h"

namespace sim {

inline constexpr std::uint8_t kSingleBlockAddress = 16;
inline constexpr std::uint8_t kHybridNode = 128;
inline constexpr std::uint8_t kSingleHeadNode = 1;  // compact, Dravlon and STM32 compact
inline constexpr std::size_t kHybridBlockLength = 156;
inline constexpr std::size_t kDravlonBlockLength = 238;
inline constexpr std::size_t kStm32CompactBlockLength = 128;
inline constexpr std::uint8_t kDravlonChecksumIndex = 32;
inline constexpr std::uint8_t kStm32CompactChecksumIndex = 128;
inline constexpr std::uint8_t kCompactUnreadAddress = 101;  // image byte 85 of type 21
inline constexpr std::uint8_t kCompactUnreadValue = 0xA5;

// Bytes read from address 16: 66 or 85 for the compact types, the block length otherwise.
std::size_t CompactAreaLength(int machineType);
// Index (from address 16) of the checksum byte of a compact type: 32 or 42.
std::uint8_t CompactChecksumIndex(int machineType);

// The words of the hybrid block without the type byte (word 16 is 0; the family sets its high
// byte by the machine type).
Bytes SampleHybridBlock();
// The compact area of type 20 or 21, its checksum byte included.
Bytes SampleCompactArea(int machineType);
// Without the checksum byte's right value (0 there); the machine renews it when installed.
Bytes SampleDravlonBlock();
Bytes SampleStm32CompactBlock();

// Puts the family's block into the head node and lets the node keep its checksum. Throws
// std::invalid_argument for a family that is no single controller.
void InstallSingleControllerBlock(Machine& machine, Family family, int machineType);

}  // namespace sim
