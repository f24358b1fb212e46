#pragma once
// One simulated machine of each family as a technician connects it: the family's place on the
// main window's family scroll bar and the machine type. The reconnect tests go through all.
#include <optional>
#include <ostream>
#include <string>

#include "sim/family.h"

namespace testsupport {

struct Verbindungsfall {
    std::string name;
    sim::Family familie;
    std::optional<int> typ;
    int position;  // on the family scroll bar
    friend void PrintTo(const Verbindungsfall& f, std::ostream* os) { *os << f.name; }
};

inline const Verbindungsfall kVerbindbareFamilien[] = {
    {"standard", sim::Family::Standard, 1, 0},
    {"STM32 head", sim::Family::Stm32Head, 100, 0},
    {"hybrid module", sim::Family::HybridModule, 50, 0},
    {"hybrid", sim::Family::Hybrid, 11, 1},
    {"compact", sim::Family::Compact, 20, 2},
    {"Dravlon", sim::Family::Dravlon, 32, 3},
    {"STM32 compact", sim::Family::Stm32Compact, 40, 4},
};

}  // namespace testsupport
