#pragma once
// Command line of machine-sim:  --com N  [--family NAME]  [--type N]  [--trace]  [--home DIR]
#include <optional>
#include <string>
#include <vector>

#include "sim/family.h"

namespace sim {

struct SimOptions {
    int comPort = 0;
    Family family = Family::Standard;
    std::optional<int> machineType;  // the family's default type when empty
    bool trace = false;
    std::optional<std::string> home;
    bool help = false;
};

struct ParsedOptions {
    std::optional<SimOptions> options;
    std::string error;  // set when options is empty
};

ParsedOptions ParseSimOptions(const std::vector<std::string>& args);
std::string SimUsage();

}  // namespace sim
