#pragma once
// Command line of machine-sim:  --com N  [--family NAME]  [--type N]  [--machine-code N]
//                                [--boot-loader-only]  [--trace]  [--home DIR]
#include <optional>
#include <string>
#include <vector>

#include "sim/family.h"
#include "sim/identity.h"

namespace sim {

struct SimOptions {
    int comPort = 0;
    Family family = Family::Standard;
    std::optional<int> machineType;  // the family's default type when empty
    // Single controllers: the machine code of the head's identification entry, in place of
    // the type's own (for example 13, the T17F variant L, or a code no type has).
    std::optional<int> machineCode;
    // Single controllers: the head identifies itself from its boot loader (code 0, version 0).
    bool bootLoaderOnly = false;
    bool trace = false;
    std::optional<std::string> home;
    bool help = false;
};

struct ParsedOptions {
    std::optional<SimOptions> options;
    std::string error;  // set when options is empty
};

ParsedOptions ParseSimOptions(const std::vector<std::string>& args);
// Applies --machine-code and --boot-loader-only to an installed single controller.
void ApplyIdentificationOptions(const SimOptions& options, Identity& identity);
std::string SimUsage();

}  // namespace sim
