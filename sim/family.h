#pragma once
// Controller families the simulated machine can play. Each family installs its handlers and
// its start state into a Machine.
#include <optional>
#include <string>
#include <string_view>

#include "sim/machine.h"

namespace sim {

enum class Family { Standard };

// The names the command line uses ("standard").
std::optional<Family> FamilyFromName(std::string_view name);
std::string_view FamilyName(Family family);
// All names, comma separated, for messages.
std::string FamilyNames();

void InstallFamily(Machine& machine, Family family);

// Per family.
void InstallStandardFamily(Machine& machine);

}  // namespace sim
