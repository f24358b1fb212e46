#pragma once
// The tester of the single controllers that take tester commands in the mode word of their head
// (8-bit address 2): [64, code] carries out the command `code`, [0, 0] ends tester mode and leaves
// every output as it is. [64, 101] stays the load of the EEPROM defaults, no tester command.
// Each write of the mode word and what it changed is logged (TesterOutputs).
#include <cstdint>
#include <functional>

#include "sim/machine.h"

namespace sim {

inline constexpr std::uint8_t kModeWordAddress = 2;
inline constexpr std::uint8_t kModeWordTester = 64;

// Carries out a tester code; false for a code the machine does not know (logged, nothing done).
using TesterCodeHandler = std::function<bool(Machine& machine, std::uint8_t code)>;

// Chained behind the observers already installed (the service mode of the command word).
void InstallModeWordTester(Machine& machine, std::uint8_t headNode, TesterCodeHandler handler);

}  // namespace sim
