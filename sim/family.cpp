#include "sim/family.h"

#include <array>

namespace sim {
namespace {

constexpr std::array kFamilies{Family::Standard};

}  // namespace

std::string_view FamilyName(Family family) {
    switch (family) {
        case Family::Standard: return "standard";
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

void InstallFamily(Machine& machine, Family family) {
    switch (family) {
        case Family::Standard: InstallStandardFamily(machine); break;
    }
}

}  // namespace sim
