#pragma once
// Reads and writes of bus-module memory, two steps each: the first names module, address and
// count (and carries the data of a write) and is acknowledged; the second answers the data of a
// read, with the echo of module and address, or commits the write. The first step is kept, so a
// repeated second step (after a lost answer) is answered again.
//
// The second step refuses (status 3) when no first step came or the module is not on the bus.
#include <cstdint>

#include "sim/machine.h"

namespace sim {

void InstallRead8(Machine& machine, std::uint8_t requestByte, std::uint8_t resultByte);
void InstallRead16(Machine& machine, std::uint8_t requestByte, std::uint8_t resultByte);
void InstallWrite8(Machine& machine, std::uint8_t requestByte, std::uint8_t resultByte);
void InstallWrite16(Machine& machine, std::uint8_t requestByte, std::uint8_t resultByte);

// The mode request of a single controller's node (3: node, mode high byte, mode) and the read of
// its module status (4), which reports the service mode (status low byte, bit 4: bit 1 of the
// command word at address 2 of the node) and the mode (status high byte: bit 0 not ready, bit 2
// firmware or graphics download, bit 3 display texts).
void InstallModuleMode(Machine& machine);

}  // namespace sim
