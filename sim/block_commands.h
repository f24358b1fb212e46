#pragma once
// The block commands: 66 payload bytes and one byte more (whatever it holds) before the
// checksum. The machine stores every block it acknowledges in MachineState::bootLoader; the
// two-step commands (200/201, 210/211) store the block of their first step when the second step
// is acknowledged, and refuse the second step when no first step came.
#include "sim/machine.h"

namespace sim {

// Heads of the standard set: 200/201, 202..208, 210/211, 212..215. When the head's boot loader
// takes the end block of its own firmware, it restarts into normal operation.
void InstallHeadBlockCommands(Machine& machine);
// Single controllers: 202, 212, 213.
void InstallSingleControllerBlockCommands(Machine& machine);

}  // namespace sim
