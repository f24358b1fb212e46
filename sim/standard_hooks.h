#pragma once
// Changes to a standard machine that tests and machine-sim make to try the tool's parameter
// editor against: modules no standard type has, a block whose checksum byte is wrong, commit
// steps that never get an answer, and a head that never enters the service mode. Busy answers are
// the machine's own (SetBusyBeforeServing, or a busy fault).
#include <cstdint>

#include "sim/machine.h"

namespace sim {

// Puts a module at a bus address 1..9 on the bus: into the bus configuration (clean module 2 at
// 3, charger at 7, second drive at 9 with the variant of the drive at 1, ...) and into memory
// with its parameter block, and reports it ready in the status answer. Nothing happens when the
// address is already there. Throws std::invalid_argument for another address, or when the
// configuration already has ten modules.
void AddStandardModule(Machine& machine, std::uint8_t busAddress);

// Makes the checksum byte of the module's block (byte 32; byte 48 of a block from 16) differ from
// the checksum of the bytes before it, until a write of some of those bytes without the checksum
// byte renews it. Throws std::invalid_argument when no module
// with a block is there.
void SpoilBlockChecksum(Machine& machine, std::uint8_t busAddress);

// The head acknowledges the service-mode request (231) but stays in the mode it is in, so the
// status answer never reports the service mode.
void IgnoreServiceModeRequest(Machine& machine);

// The next `times` commit steps of each write (14 and 12) are heard but neither carried out nor
// answered; a later commit step of the same write is carried out. kPersistent loses them all.
void LoseCommitSteps(Machine& machine, int times);

}  // namespace sim
