#pragma once
// Shared state of the add-on windows.
#include <array>
#include <cstdint>

#include "state/vb_types.h"

namespace state {

struct Anbausatzzustand {
    VbBool AddonsAbbruch = kFalsch;                // -1 ends the add-on windows' read/write loops
    std::array<std::uint8_t, 16> BatterieIndex{};  // battery-table row shown by list entry k
    std::uint8_t BatterieAnzahl = 0;               // entries of the battery list filled last
};

}  // namespace state
