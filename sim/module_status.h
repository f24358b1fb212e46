#pragma once
// The module status a head of the standard set reports in its status answer: one bit per module
// in status byte 2 (ready), 3 (communication fault) and 4 (module error). The standard controller
// and the hybrid module lay their modules out differently; some modules have no bit in a byte.
#include <cstdint>
#include <optional>

#include "sim/identity.h"
#include "sim/machine.h"

namespace sim {

enum class StatusLayout { Standard, HybridModule };

// A module's mask in status bytes 2, 3 and 4; 0 where the head reports no bit for it.
struct ModuleStatusBits {
    std::uint8_t ready = 0;
    std::uint8_t communicationFault = 0;
    std::uint8_t error = 0;
};

// Nothing for an address the layout does not know.
std::optional<ModuleStatusBits> StatusBitsOf(StatusLayout layout, std::uint8_t address);

// A sound bus: the ready bit of every module of the configuration, no fault, no error.
void ReportModulesReady(Machine& machine, StatusLayout layout);

// Sets one module's bits in status bytes 2..4, where it has them (modules that share a bit
// change together). Throws std::invalid_argument for an address the layout does not know.
struct ModuleCondition {
    bool ready = true;
    bool communicationFault = false;
    bool error = false;
};
void SetModuleCondition(Machine& machine, StatusLayout layout, std::uint8_t address,
                        ModuleCondition condition);

}  // namespace sim
