#pragma once
// What an STM32 head machine keeps for the module parameter editor: the head (node 1) holds a
// 264-byte block at 16-bit addresses 0..263, its checksum in byte 263 (over bytes 0..262; the
// head keeps it as written); every other module with parameters 240 bytes at 8-bit address 0,
// its checksum in byte 32 (over bytes 0..31), which the module renews after a write that leaves
// byte 32 out. The charger of a Dravlon T310F (type 35, node 2), edited with the same editor,
// holds 239 bytes from 8-bit address 16, its checksum in byte 48 (over 16..47).
//
// Every value lies within the limits of the shipped parameter list of its module.
#include <cstdint>
#include <optional>

#include "sim/machine.h"

namespace sim {

inline constexpr std::uint8_t kStm32HeadNode = 1;
inline constexpr std::size_t kHeadBlockLength = 264;  // byte 263: the checksum
inline constexpr std::size_t kModuleBlockLength = 240;
inline constexpr std::uint8_t kT310FChargerNode = 2;
inline constexpr std::uint8_t kT310FChargerStart = 16;
inline constexpr std::size_t kT310FChargerLength = 239;
// The drive module variants with lists of their own: 2 the asynchronous drive, 3 the dual
// permanent-magnet drive.
inline constexpr std::uint8_t kAsynchronousDrive = 2;
inline constexpr std::uint8_t kDualPmDrive = 3;

// The head block with its checksum.
Bytes SampleStm32HeadBlock();
// The 240 bytes of a module of a head kind (1..3) at its bus address (its checksum byte right);
// a drive's by `driveVariant`. Throws std::invalid_argument for a module without parameters.
Bytes SampleHeadModuleBlock(int headKind, std::uint8_t address, std::uint8_t driveVariant);
// Bytes 16..254 of the Dravlon charger, its checksum (byte 48) right.
Bytes SampleDravlonChargerBlock();

// Bytes 33..239 of a module: extended parameters and bytes that hold their own address.
Bytes SampleModuleExtension();

// Puts the module's block into memory and lets it keep its checksum.
void InstallHeadModuleBlock(Machine& machine, int headKind, std::uint8_t address,
                            std::uint8_t driveVariant);
// The head's block and those of the modules of the bus configuration that have parameters.
void InstallStm32HeadBlocks(Machine& machine);
void InstallDravlonChargerBlock(Machine& machine);

// The STM32 head's charger (12 on kind 1, 7 on kind 2; none on kind 3). After its parameters
// are written the editor writes 0, 16 at its 16-bit address 2, which the machine records.
std::optional<std::uint8_t> Stm32ChargerAddress(int headKind);
inline constexpr std::uint16_t kChargerFollowUpAddress = 2;

}  // namespace sim
