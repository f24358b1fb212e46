#pragma once
// What the standard machine keeps for the parameter editor: a 33-byte block in every bus module
// at addresses 1..9 (32 parameter bytes and their checksum at byte 32), the head's system
// parameters in its EEPROM bytes 4..24, and the operating values of node 20 (nine bytes at
// 16-bit address 973). The drive also holds bytes 33..191 for the developer's long read.
//
// The sample values are the factory defaults with a few bytes changed, so that a read shows
// something other than the defaults and taking over the defaults changes something; every value
// lies within the limits of the shipped parameter lists.
#include <cstdint>

#include "sim/machine.h"

namespace sim {

inline constexpr std::uint8_t kParameterBlockLength = 32;  // byte 32 holds their checksum
inline constexpr std::uint8_t kHeadNode = 0;
inline constexpr std::uint8_t kHeadEepromAddress = 4;
inline constexpr std::size_t kHeadEepromLength = 21;  // bytes 4..24
inline constexpr std::uint8_t kOperatingValuesNode = 20;
inline constexpr std::uint16_t kOperatingValuesAddress = 973;
inline constexpr std::size_t kOperatingValuesLength = 9;
inline constexpr std::uint8_t kDriveExtensionAddress = 33;  // bytes 33..191 of a drive
inline constexpr std::size_t kDriveExtensionLength = 159;
inline constexpr std::uint8_t kAsynchronousDriveVariant = 2;

// Bytes 0..31 of the module at a bus address (1..9). The drives (1 and 9) hold the block of an
// asynchronous drive when `driveVariant` is 2, else that of a standard drive.
Bytes SampleModuleBlock(std::uint8_t busAddress, std::uint8_t driveVariant);
// EEPROM bytes 4..24 of the head: layout A for machine types 0, 1 and 3, layout B for type 2.
Bytes SampleHeadEeprom(int machineType);
Bytes SampleOperatingValues();
// Bytes 33..191 of a drive.
Bytes SampleDriveExtension();

// Puts the block into the module at the bus address (adding it) and lets the module keep its
// checksum; a drive gets its extension as well.
void InstallModuleBlock(Machine& machine, std::uint8_t busAddress, std::uint8_t driveVariant);
// The head's EEPROM bytes, the operating values and the blocks of the modules at 1..9 that the
// bus configuration lists.
void InstallParameterBlocks(Machine& machine, int machineType);

}  // namespace sim
