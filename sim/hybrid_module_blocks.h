#pragma once
// What a hybrid-module machine keeps for the module parameter editor: the head (node 0) one
// 264-byte block that both widths reach (8-bit addresses 0..255 and 16-bit 0..263 are one
// memory), its checksum in byte 263 (over 0..262, kept as written); every module 240 bytes at
// 8-bit address 0 with its checksum in byte 32, renewed after a write that leaves byte 32 out.
// The head's bytes 54..56 are the graphic display's cells (sim/developer_cells.h).
// Hybrid modules 1 and 2 hold 16-bit words (low byte first) from address 64 on.
//
// Every value lies within the limits of the shipped parameter list of its module.
#include <cstdint>

#include "sim/machine.h"

namespace sim {

inline constexpr std::uint8_t kHybridHeadNode = 0;
inline constexpr std::uint8_t kHybridWordArea = 64;

Bytes SampleHybridHeadBlock();
// The 240 bytes of the module at a bus address: 1 and 2 hybrid modules, 3 and 4 drives, 5 and 6
// clean modules, 7 and 8 lift modules, 9 and 10 accessory modules, 11 and 12 chargers (no list),
// 13 the service module. Throws std::invalid_argument for another one.
Bytes SampleHybridModuleBlock(std::uint8_t address);

void InstallHybridModuleBlock(Machine& machine, std::uint8_t address);
// The head's block and those of the modules of the bus configuration.
void InstallHybridModuleBlocks(Machine& machine);

}  // namespace sim
