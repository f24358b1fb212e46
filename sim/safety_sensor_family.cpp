// The safety-sensor module: a device with four distance sensors that is connected in place of a
// machine and answers nothing but its status request.
#include "sim/diagnostic_commands.h"
#include "sim/family.h"

namespace sim {

void InstallSafetySensor(Machine& machine) {
    InstallSafetyStatus(machine);
    // Sensor 1 has answered; the sensors stand at 60, 80, 180 and 25 cm.
    machine.State().safetyStatus = {1, 0x07, 0x0B, 0x1F, 0x00};
}

}  // namespace sim
