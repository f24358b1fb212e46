#pragma once
// Controller families the simulated machine can play. Each family installs its handlers and its
// start state (identity, bus modules, modes) into a Machine, for one of its machine types.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/machine.h"

namespace sim {

enum class Family {
    Standard,       // standard controller, types 0..3
    HybridModule,   // hybrid module, type 50
    Stm32Head,      // STM32 head CPU, types 99..115, 150, 151, 160, 170, 171
    Hybrid,         // hybrid controller, types 10..12
    Compact,        // compact controller, types 20, 21
    Dravlon,        // Dravlon compact controller, types 30..32, 34, 35
    Stm32Compact,   // STM32 compact controller, type 40
    SafetySensor,   // the safety-sensor module, connected in place of a machine
    ServiceModule,  // the service module, connected in place of a machine
};

// The names the command line uses ("standard", "hybridmodule", ...).
std::optional<Family> FamilyFromName(std::string_view name);
std::string_view FamilyName(Family family);
// All names, comma separated, for messages.
std::string FamilyNames();

// The machine types a family can play (empty for the safety sensor) and the one it plays unless
// told otherwise.
std::vector<int> MachineTypesOf(Family family);
int DefaultMachineType(Family family);
bool IsMachineTypeOf(Family family, int machineType);

// Throws std::invalid_argument for a machine type the family does not have.
void InstallFamily(Machine& machine, Family family);
void InstallFamily(Machine& machine, Family family, int machineType);

// The machine names itself as another type of its family where its answers name the type; the
// rest of it stays as it is (for tests: another machine on the line, outputs left as they were).
// Throws std::invalid_argument as InstallFamily does, and for a family whose answers name no type.
void NameMachineType(Machine& machine, Family family, int machineType);

// The command sets, for families and tests that build a machine of their own.
void InstallStandardCommandSet(Machine& machine);
// `headNode` is the node whose command word (8-bit address 2) switches the controller's service
// mode, reported in the status poll.
void InstallSingleControllerCommandSet(Machine& machine, std::uint8_t headNode);

// Per family.
void InstallStandardFamily(Machine& machine, int machineType);
void InstallHybridModuleFamily(Machine& machine);
void InstallStm32HeadFamily(Machine& machine, int machineType);
void InstallSingleControllerFamily(Machine& machine, Family family, int machineType);
void NameSingleControllerType(Machine& machine, Family family, int machineType);
void InstallSafetySensor(Machine& machine);
void InstallServiceModule(Machine& machine);

}  // namespace sim
