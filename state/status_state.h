#pragma once
// Shared state of the status readouts.
#include <cstdint>

namespace state {

struct Statuszustand {
    std::uint8_t ModulKonfigAbbruch = 0;  // 1 = stop the refresh loops of the bus-config views
};

}  // namespace state
