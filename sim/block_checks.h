#pragma once
// What a boot loader checks before it takes a firmware block: the region of block addresses it
// may write now (none: the block is refused), the order of the blocks within it (the first
// restarts the region, then the next or a repeat of the last), and the end block only after the
// region's last block. Faults armed at a block address spoil exactly that block.
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "sim/boot_loader.h"

namespace sim {

inline constexpr std::uint16_t kEndBlockAddress = 0xAAAA;

struct BlockRegion {
    FlashTarget target = FlashTarget::Head;
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    // The last block when the image itself tells (a PIC head by its byte 0x161F); `last` if empty.
    std::function<std::uint32_t(const FlashImage&)> lastOf;
    // The file the flash is dumped to after its end block (machine-sim --flash-dir).
    std::string dumpName;
    // After the end block: the target restarts (a head into normal operation).
    std::function<void()> afterEnd;
    // Pages of this many blocks from `first` (0: none). A block may begin at any page (going
    // back restarts the region) or jump forward to a later page, whose skipped blocks stay
    // erased; the end block may follow any block.
    std::uint32_t pageBlocks = 0;
    bool erasesOnRestart = true;  // a restart erases the region
    // After the block at `busyAfter` the target erases its flash for `busyMs`, answering every
    // block busy meanwhile.
    std::optional<std::uint32_t> busyAfter;
    std::int64_t busyMs = 0;
};

inline BlockRegion MakeRegion(FlashTarget target, std::uint32_t first, std::uint32_t last,
                              std::string dumpName, std::function<void()> afterEnd = {}) {
    BlockRegion region;
    region.target = target;
    region.first = first;
    region.last = last;
    region.dumpName = std::move(dumpName);
    region.afterEnd = std::move(afterEnd);
    return region;
}

// The region that a block command may write in the machine's present mode; nothing: refused.
using BlockRegionRule = std::function<std::optional<BlockRegion>(std::uint8_t command)>;

enum class BlockFaultKind {
    Refuse,     // status 3, not stored
    Busy,       // status 2, not stored
    Silent,     // no answer to it, nor to anything for `ms` (0: until EndSilence)
    PullCable,  // the cable comes out as the block arrives
};

struct BlockFault {
    BlockFaultKind kind = BlockFaultKind::Refuse;
    std::uint16_t address = 0;  // kEndBlockAddress for the end block
    int times = 1;              // blocks it spoils
    std::int64_t ms = 0;        // Silent only
    // Two-step commands: spoil the second step (211) instead of the first (210).
    bool atSecondStep = false;
};

// A fault at a display block, matched by its block number (byte 1; 0xAA the end block) and,
// when given, its item byte (byte 0: language byte, picture or icon number). Display blocks
// carry no block address, so they have their own kind of fault.
enum class DisplayBlockFaultKind {
    Busy,       // status 2 to `times` arrivals of the block in a row, then it is served
    PullCable,  // the cable comes out as the block arrives
};

struct DisplayBlockFault {
    DisplayBlockFaultKind kind = DisplayBlockFaultKind::Busy;
    std::uint8_t block = 0;
    std::optional<std::uint8_t> item{};
    int times = 1;  // Busy only
    int after = 0;  // arrivals of a matching block that pass untouched first
};

// Where a boot loader stands within its regions, per flash target.
struct BlockProgress {
    std::optional<std::uint32_t> previous;  // the block taken last since the region's first
    bool endTaken = false;                  // the end block came; a repeat is acknowledged
};

struct BlockChecks {
    BlockRegionRule region;              // empty: every block is taken as it comes
    std::vector<std::uint8_t> commands;  // the block commands the rule checks; others pass
    std::vector<BlockFault> faults;
    std::vector<DisplayBlockFault> displayFaults;
    std::array<BlockProgress, kFlashTargets> progress{};
    // After its end block a flash is written to this folder (file offset = block address x 64).
    std::optional<std::filesystem::path> flashDir;
    // How long a head that took its end block stays silent while it restarts.
    std::int64_t restartMs = 5000;
    std::int64_t busyUntilMs = -1;
    // STM32 heads: the MFM module erases this long after its first firmware block (1024).
    std::int64_t mfmEraseMs = 0;
    // STM32 heads: after a complete charger image the head's check at 16-bit 900 fails.
    bool chargerCheckFails = false;
};

// Writes the flash, from offset 0 to its highest block, whole and atomically; false when it
// cannot be written.
bool DumpFlash(const FlashImage& flash, const std::filesystem::path& file);

}  // namespace sim
