#pragma once
// The answers that say who is on the line: the hello (230), the bus configuration of a head
// (15, then 16) and the identification of a single controller (250, then 251), all from
// MachineState::identity.
#include "sim/machine.h"

namespace sim {

// The hello. A head of the standard set also returns from a special mode to normal operation
// (`returnsToNormal`); from its boot loader it answers the boot status, if it has one, and stays
// there until its download ends.
void InstallGreeting(Machine& machine, bool returnsToNormal);
void InstallBusConfiguration(Machine& machine);
void InstallIdentification(Machine& machine);

}  // namespace sim
