#pragma once
// Shared state of the status readouts.
#include <array>
#include <cstdint>
#include <string>

namespace state {

struct Statuszustand {
    std::uint8_t ModulKonfigAbbruch = 0;  // 1 = stop the refresh loops of the bus-config views
    // Bytes 2..11 of the STM32 head's version block (KopfVersionsbyte2 .. KopfVersionsbyte11 by
    // their number; 0 and 1 go to the head's module table slot).
    std::array<std::uint8_t, 12> KopfVersionsbyte{};
    // The archived operating-hour texts a restore window read when it set itself up.
    std::string BsKopfCpuArchiv;
    std::string BsCleanmodulArchiv;
};

}  // namespace state
