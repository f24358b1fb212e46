/*
 * Maps a download's kind or number to the codes and first address its telegrams carry, with header
 * code and block command equal in every entry.
 */
#include "platform/vendor/download_target.h"

namespace platform::vendor {

namespace {

constexpr std::uint8_t kFirmwareBlock = 212;
constexpr std::uint8_t kOperatingUnitBlock = 213;
constexpr std::uint8_t kTextBlock = 202;

}  // namespace

DownloadTarget FirmwareTarget() { return {kFirmwareBlock, kFirmwareBlock, 1024, true}; }

// The number is a key: 10240 and 20480 equal their first address, 768 and 1024 do not.
std::optional<DownloadTarget> BlockTarget(std::int32_t number) {
    switch (number) {
        case 10240: return DownloadTarget{kOperatingUnitBlock, kOperatingUnitBlock, 10240, true};
        case 768: return DownloadTarget{kOperatingUnitBlock, kOperatingUnitBlock, 0x6000, false};
        case 1024: return DownloadTarget{kOperatingUnitBlock, kOperatingUnitBlock, 0x6100, true};
        case 20480: return DownloadTarget{kTextBlock, kTextBlock, 0x5000, false};
        default: return std::nullopt;
    }
}

}  // namespace platform::vendor
