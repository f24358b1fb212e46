#pragma once
// Changes to a single controller that tests and machine-sim make to try the tool's parameter
// editors against: another head software (the hybrid switches its service mode from 19 on, the
// compact controller above 32), a controller that takes the service-mode word but never enters
// the mode, a Dravlon controller that does not ask for the CAN route, and a fault that strikes
// only after some parameter blocks were written.
#include <cstdint>

#include "sim/fault.h"
#include "sim/machine.h"

namespace sim {

// The software byte of the head's identification entry (and of the compact controller's version
// text).
void SetHeadSoftware(Machine& machine, std::uint8_t version);

// The head acknowledges writes of its command word but stays in normal operation: the status
// answer and the module status never report the service mode. The command word reads 0, 0.
void IgnoreServiceModeRequests(Machine& machine);

// The hello is answered with 1 instead of the CAN-route status 51.
void AskForNoRoute(Machine& machine);

// Arms `fault` (once, as InjectFault does) after the `blocks`-th write into the head's parameter
// area (8- or 16-bit, address 16 on) was carried out; 0 arms it at once. Writes of the command
// word do not count. For example {Silent, times 1, command 14} loses the commit of the next
// block, kPersistent every later one.
void ArmFaultAfterBlockWrites(Machine& machine, int blocks, const Fault& fault);

}  // namespace sim
