#pragma once
// What the machines hold for the tool's add-on kit windows, beside their parameter blocks:
//
//   standard  head (node 0) bytes 5 and 6: the kit bits (6: bit 0 beacon, bit 3 chemical dosing
//             or, type 2, filter, bit 4 low-noise; 5, type 2: bit 3 filter fitted, bits 4 and 5
//             the side broom); drive (1) bytes 0, 2, 3, 6..8, 11, 12 and 25 and clean module (2)
//             byte 18 agree with one choice of each kit on every type (table in the .cpp). Each
//             module's checksum at byte 32 follows a write (parameter_blocks.h).
//   hybrid    words 35..40 the battery values on every type; on type 10 word 32 = 80 (so the
//             type byte, word 32's high byte, is 0: type 10). Word 46 stays the parameter
//             editor's reference of its scaled words (its lists allow 1..1000) until a test or
//             --hybrid-drive sets the drive variant: word 46 = 9850 and word 32's low byte 80 or
//             0. Types 11 and 12 keep the type byte in word 32's high byte.
//   compact   the fifteen battery values at the type's addresses inside the checksummed block,
//             and a correction byte at 125 (0 unless set).
#include <array>
#include <cstdint>

#include "sim/machine.h"

namespace sim {

inline constexpr std::uint16_t kHybridBatteryWord = 35;  // words 35..40
inline constexpr std::uint16_t kHybridDriveWord = 46;
inline constexpr std::uint16_t kHybridDriveVariantWord = 32;
inline constexpr std::uint16_t kHybridDriveValue = 9850;
inline constexpr std::uint16_t kHybridDriveVariant = 80;
inline constexpr std::uint8_t kCompactCorrectionAddress = 125;

// The six battery values the hybrid holds in words 35..40.
std::array<std::uint16_t, 6> SampleHybridBatteryWords();

// The addresses of battery values 1..15 of a compact type (20 or 21); throws
// std::invalid_argument for another type.
const std::array<std::uint8_t, 15>& CompactBatteryAddresses(int machineType);
// The fifteen battery values a fresh compact machine of the type holds.
std::array<std::uint8_t, 15> SampleCompactBatteryValues(int machineType);

// Called by the families after their blocks are in place.
void InstallStandardAddonKits(Machine& machine, int machineType);
void InstallHybridAddonWords(Machine& machine, int machineType);

// Word 46 = 9850 and the low byte of word 32 = `variant` (80 or 0): the drive variants the
// add-on window knows.
void SetHybridDriveWords(Machine& machine, std::uint8_t variant);

// The compact controller's correction byte.
void SetCompactCorrection(Machine& machine, std::uint8_t value);

}  // namespace sim
