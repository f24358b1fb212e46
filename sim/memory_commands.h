#pragma once
// Reads and writes of bus-module memory, two steps each: the first names module, address and
// count (and carries the data of a write) and is acknowledged; the second answers the data of a
// read, with the echo of module and address, or commits the write. The first step is kept, so a
// repeated second step (after a lost answer) is answered again.
//
// The second step refuses (status 3) when no first step came, the module is not on the bus, or
// the access takes one of the module's whole-only objects at another count (BusModule::Object).
//
// An 8-bit access may go through a view that says where its bytes lie in the module's 8-bit
// memory (a controller that numbers its parameters as words); the answer still echoes the
// address asked for, the write observer gets the byte address, and an access the view cannot
// place is refused.
#include <cstdint>
#include <functional>
#include <optional>

#include "sim/machine.h"

namespace sim {

// The first byte of an access of `count` bytes at `address`, or nothing.
using AddressView =
    std::function<std::optional<std::uint8_t>(std::uint16_t address, std::size_t count)>;

void InstallRead8(Machine& machine, std::uint8_t requestByte, std::uint8_t resultByte,
                  AddressView view = {});
void InstallRead16(Machine& machine, std::uint8_t requestByte, std::uint8_t resultByte);
void InstallWrite8(Machine& machine, std::uint8_t requestByte, std::uint8_t resultByte,
                   AddressView view = {});
void InstallWrite16(Machine& machine, std::uint8_t requestByte, std::uint8_t resultByte);

// The mode request of a single controller's node (3: node, mode high byte, mode) and the read of
// its module status (4), which reports the service mode (status low byte, bit 4: bit 1 of the
// command word at address 2 of the node) and the mode (status high byte: bit 0 not ready, bit 2
// firmware or graphics download, bit 3 display texts).
void InstallModuleMode(Machine& machine);

}  // namespace sim
