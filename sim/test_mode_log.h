#pragma once
// The tester's log of the machine's test mode: wraps the handler of a mode request so that the
// change it makes, once carried out, shows as "tester: test mode on" or "tester: test mode ends,
// outputs stay as they are" in the tester log (machine-sim prints it with or without --trace).
#include <cstdint>

#include "sim/machine.h"

namespace sim {

// Nothing when `command` has no handler yet.
void LogTestModeChanges(Machine& machine, std::uint8_t command);

}  // namespace sim
