#pragma once
// Where a library download goes, as the serial route sends the same file: the header code
// written at address 2 of the controller's head, the block command, the first block address,
// and whether the head is given its time after the first block (it erases then).
#include <cstdint>
#include <optional>

namespace platform::vendor {

struct DownloadTarget {
    std::uint8_t headerCode = 0;
    std::uint8_t blockCommand = 0;
    std::uint16_t firstAddress = 0;
    bool firstBlockWait = false;
};

// The power module's firmware.
DownloadTarget FirmwareTarget();
// A block download by its number: 10240 the operating unit, 768 and 1024 the charger's boot
// loader and firmware, 20480 the display texts; nothing for another number.
std::optional<DownloadTarget> BlockTarget(std::int32_t number);

}  // namespace platform::vendor
