#pragma once
// After a load the controller restarts: the tool waits, greets it anew and detects it as a new
// machine.
#include <cstdint>

namespace shell {
class Fensterumgebung;
}

namespace firmware {

// Sets the main window's poll tick to `wartezeit` ms and posts the greeting (230) it sends once the
// wait is over; the machine's type and bus configuration count as unknown until it answers. In
// the offline test mode the controller is back in normal operation at once and nothing is posted.
void NachNeustartBegruessen(shell::Fensterumgebung& umgebung, std::int64_t wartezeit);

}  // namespace firmware
