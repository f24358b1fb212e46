/*
 * Turns a family and a machine type into a simulated machine, and holds the tables behind that
 * choice: names, permitted types and default type. InstallFamily checks the type first, then runs
 * the family's own installer, and last seeds the error archives and hour counters. Without a type
 * it takes the default one. NameMachineType makes the same check but installs nothing.
 */
#include "sim/family.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "sim/error_archives.h"
#include "sim/hour_counters.h"

namespace sim {
namespace {

// FamilyFromName finds only families listed here, and FamilyNames keeps this order, so a new enum
// value needs an entry here as well as a case in each switch.
constexpr std::array kFamilies{Family::Standard,     Family::HybridModule, Family::Stm32Head,
                               Family::Hybrid,       Family::Compact,      Family::Dravlon,
                               Family::Stm32Compact, Family::SafetySensor, Family::ServiceModule};

}  // namespace

std::string_view FamilyName(Family family) {
    switch (family) {
        case Family::Standard: return "standard";
        case Family::HybridModule: return "hybridmodule";
        case Family::Stm32Head: return "stm32head";
        case Family::Hybrid: return "hybrid";
        case Family::Compact: return "compact";
        case Family::Dravlon: return "dravlon";
        case Family::Stm32Compact: return "stm32compact";
        case Family::SafetySensor: return "safetysensor";
        case Family::ServiceModule: return "servicemodule";
    }
    return "";
}

std::optional<Family> FamilyFromName(std::string_view name) {
    for (Family family : kFamilies) {
        if (FamilyName(family) == name) return family;
    }
    return std::nullopt;
}

std::string FamilyNames() {
    std::string names;
    for (Family family : kFamilies) {
        if (!names.empty()) names += ", ";
        names += FamilyName(family);
    }
    return names;
}

std::vector<int> MachineTypesOf(Family family) {
    switch (family) {
        case Family::Standard: return {0, 1, 2, 3};
        case Family::HybridModule: return {50};
        case Family::Stm32Head: {
            std::vector<int> types;
            // Both ends count: 99 to 115 gives 17 types, and the five single ones below make 22.
            for (int type = 99; type <= 115; ++type) types.push_back(type);
            types.insert(types.end(), {150, 151, 160, 170, 171});
            return types;
        }
        case Family::Hybrid: return {10, 11, 12};
        case Family::Compact: return {20, 21};
        case Family::Dravlon: return {30, 31, 32, 34, 35};
        case Family::Stm32Compact: return {40};
        case Family::SafetySensor:
        // An empty list means there is no type to choose from; IsMachineTypeOf then accepts every
        // number.
        case Family::ServiceModule: return {};
    }
    return {};
}

int DefaultMachineType(Family family) {
    switch (family) {
        case Family::Stm32Head: return 102;
        // The TV12/13: the one compact model whose firmware and texts the tool loads.
        case Family::Compact: return 21;
        case Family::SafetySensor:
        case Family::ServiceModule: return 0;
        // front() needs a non-empty list, so a family without types must have its own case above.
        // Hybrid, for example, gets 10.
        default: return MachineTypesOf(family).front();
    }
}

bool IsMachineTypeOf(Family family, int machineType) {
    const std::vector<int> types = MachineTypesOf(family);
    return types.empty() || std::find(types.begin(), types.end(), machineType) != types.end();
}

void InstallFamily(Machine& machine, Family family) {
    InstallFamily(machine, family, DefaultMachineType(family));
}

namespace {

void TypPruefen(Family family, int machineType) {
    if (!IsMachineTypeOf(family, machineType)) {
        throw std::invalid_argument("machine type " + std::to_string(machineType) +
                                    " is not one of the family " + std::string(FamilyName(family)));
    }
}

}  // namespace

void InstallFamily(Machine& machine, Family family, int machineType) {
    // Checked before anything is installed, so a wrong type throws and leaves the machine as it
    // was.
    TypPruefen(family, machineType);
    switch (family) {
        case Family::Standard: InstallStandardFamily(machine, machineType); break;
        case Family::HybridModule: InstallHybridModuleFamily(machine); break;
        case Family::Stm32Head: InstallStm32HeadFamily(machine, machineType); break;
        case Family::Hybrid:
        case Family::Compact:
        case Family::Dravlon:
        case Family::Stm32Compact:
            InstallSingleControllerFamily(machine, family, machineType);
            break;
        case Family::SafetySensor: InstallSafetySensor(machine); break;
        case Family::ServiceModule: InstallServiceModule(machine); break;
    }
    // These two must follow the installer: for the standard family InstallHourCounters reads the
    // counter at 512..514 and repeats it at 515 and 518, so the first copy has to be there
    // already.
    InstallErrorArchives(machine, family);
    InstallHourCounters(machine, family);
}

void NameMachineType(Machine& machine, Family family, int machineType) {
    TypPruefen(family, machineType);
    switch (family) {
        case Family::Standard:
        case Family::Stm32Head:
            // The cast loses nothing, since the check above lets through at most 171 for these two
            // families.
            machine.State().identity.configuration.machineType =
                static_cast<std::uint8_t>(machineType);
            break;
        // The safety sensor and the service module also arrive here, with any number, because
        // their empty type lists pass the check.
        default: NameSingleControllerType(machine, family, machineType); break;
    }
}

}  // namespace sim
