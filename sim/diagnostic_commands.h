#pragma once
// The service link's diagnostic commands: the status poll (1), the tester's output commands
// (100, then 101) and measured values (150, then 151), the three blocks of the bus-monitor ring
// (21, 22, 23, and 24 that repeats the third) and the safety-sensor status (41).
#include "sim/machine.h"

namespace sim {

// Echo and the five status bytes.
void InstallStatusPoll(Machine& machine);
// An output command is carried out when its second step is acknowledged. The module selectors
// 146..149 put the module behind the head into its update mode: 146 (MFM) and 148 (cleaning
// module) report bit 1, 147 (on-board charger) bits 3 and 7, 149 (drive module) bit 7.
void InstallTester(Machine& machine);
// Block 1 takes the snapshot: the write index and ring bytes 0..239; block 2 the write index and
// bytes 240..479; blocks 3 and 4 the bytes written since the snapshot before and bytes 480..719.
void InstallBusMonitor(Machine& machine);
void InstallSafetyStatus(Machine& machine);

}  // namespace sim
