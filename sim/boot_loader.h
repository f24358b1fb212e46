#pragma once
// The blocks a simulated machine has taken: 64-byte firmware blocks stored by block address into
// flash images (one per target the block commands reach), display-data blocks stored by item and
// block number, and the log of every block taken, with the byte that follows its payload.
//
// Display texts (200 and 202) are kept per language slot, bits 0..4 of byte 0: the other bits
// (more languages follow, restore) say how the head takes a language, not where. A display end
// block (0xAA, 0xAA) closes a table or group; it is counted, not stored.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "platform/byte_channel.h"

namespace sim {

using platform::Bytes;

inline constexpr std::size_t kBlockDataBytes = 64;
inline constexpr std::size_t kBlockPayloadBytes = 66;  // two address or item bytes, 64 data bytes
inline constexpr std::uint8_t kEndBlockMark = 0xAA;    // both address bytes of the end block

// Where the firmware blocks of a command land.
enum class FlashTarget {
    Head,            // 210/211 and 212: the boot loader of the controller on the line
    OperatingPanel,  // 213
    CleanModule,     // 214, passed on by the head
    PassedOn,        // 215, passed on by the head to the drive module
    Mfm,             // 215 on an STM32 head after selector 146, or without a selector
    Charger,         // 215 on an STM32 head after selector 147: the on-board charger
};
inline constexpr std::size_t kFlashTargets = 6;

// A sparse flash image: only the written blocks are kept; the rest reads as erased (0xFF).
//
// For long runs (the benchmark) it can instead check each block against an expected image and
// keep nothing but which blocks came: a block that differs is counted, and reads give the
// expected bytes of the blocks that came.
class FlashImage {
public:
    void WriteBlock(std::uint32_t blockAddress, const Bytes& data);  // data: 64 bytes
    Bytes Read(std::uint32_t offset, std::size_t count) const;
    bool HasBlock(std::uint32_t blockAddress) const;
    std::size_t BlockCount() const;
    // One above the highest block address written (0 when empty).
    std::uint32_t BlockEnd() const;
    bool EndBlockTaken() const { return endBlockTaken_; }
    void MarkEndBlock() { endBlockTaken_ = true; }
    void Erase();
    // Erases the blocks first..last only (a boot loader restarting one region of its flash).
    void EraseBlocks(std::uint32_t first, std::uint32_t last);

    // From now on blocks are checked against `expected` (its byte 0 at flash offset
    // 64 x `firstBlock`) and not kept. Erases what was there.
    void ExpectOnly(Bytes expected, std::uint32_t firstBlock);
    bool ChecksOnly() const { return expecting_; }
    // Blocks that differed from the expected image, or lay outside it.
    std::size_t DifferingBlocks() const { return differing_; }

private:
    std::map<std::uint32_t, std::array<std::uint8_t, kBlockDataBytes>> blocks_;
    bool endBlockTaken_ = false;
    bool expecting_ = false;
    Bytes expected_;
    std::uint32_t expectedFirst_ = 0;
    std::map<std::uint32_t, bool> checked_;
    std::size_t differing_ = 0;
};

// How a flash compares with the image region that should stand in it.
struct FlashComparison {
    std::vector<std::uint32_t> missingBlocks;      // block addresses never written
    std::optional<std::uint32_t> firstDifference;  // flash offset of the first differing byte
    bool Equal() const { return missingBlocks.empty() && !firstDifference; }
};

// `region` is what should stand from block `firstBlock` on (a last partial block is compared
// over its bytes).
FlashComparison CompareFlash(const FlashImage& flash, std::uint32_t firstBlock,
                             const Bytes& region);

struct TakenBlock {
    std::uint8_t command =
        0;          // the block command that delivered it (201 and 211 name the first step)
    Bytes payload;  // the 66 payload bytes
    std::uint8_t filler = 0;  // the byte between the payload and the checksum
};

class BootLoader {
public:
    static FlashTarget TargetOf(std::uint8_t blockCommand);
    static bool IsDisplayCommand(std::uint8_t blockCommand);  // 200 and 202..208
    static bool IsEndBlock(const Bytes& payload);

    // Stores a block the machine has acknowledged.
    void Take(std::uint8_t command, const Bytes& payload, std::uint8_t filler);
    // The same into the flash of another target than the command's own.
    void TakeInto(FlashTarget target, std::uint8_t command, const Bytes& payload,
                  std::uint8_t filler);

    FlashImage& Flash(FlashTarget target) { return flash_[static_cast<int>(target)]; }
    const FlashImage& Flash(FlashTarget target) const { return flash_[static_cast<int>(target)]; }
    // The flash a single controller's node keeps per download mode (module_boot_loader.h).
    FlashImage& NodeFlash(std::uint8_t node, std::uint8_t mode) { return nodeFlash_[{node, mode}]; }
    // The block log alone, for blocks stored elsewhere.
    void Log(std::uint8_t command, const Bytes& payload, std::uint8_t filler) {
        if (logging_) taken_.push_back({command, payload, filler});
    }
    // The block log follows the machine's logging, so a long run with logs off keeps no copy.
    void SetLogging(bool on) { logging_ = on; }

    // The display data of one command and item byte (text blocks of 200 and 202 share one store,
    // keyed by the language slot of the item byte), block number b at offset 64 b; blocks that
    // did not come read as 0xFF.
    Bytes DisplayData(std::uint8_t command, std::uint8_t item) const;
    std::size_t DisplayBlockCount(std::uint8_t command, std::uint8_t item) const;
    // The text table of a language slot (0..31; 1 and 2 on a two-slot head).
    Bytes DisplayText(std::uint8_t slot) const { return DisplayData(kTextCommand, slot); }
    // The language slots that hold text blocks, in ascending order.
    std::vector<std::uint8_t> DisplayTextSlots() const;
    // End blocks taken with this command (200 and 202 count together).
    int DisplayEndBlocks(std::uint8_t command) const;

    const std::vector<TakenBlock>& Taken() const { return taken_; }
    void Clear();

private:
    static constexpr std::uint8_t kTextCommand = 202;
    static constexpr std::uint8_t kTwoStepTextCommand = 200;
    static constexpr std::uint8_t kSlotBits = 0x1F;
    static std::uint8_t DisplayKind(std::uint8_t command) {
        return command == kTwoStepTextCommand ? kTextCommand : command;
    }
    // The store key of an item byte: the language slot for texts, the byte itself otherwise.
    static std::pair<std::uint8_t, std::uint8_t> DisplayKey(std::uint8_t command,
                                                            std::uint8_t item) {
        const std::uint8_t kind = DisplayKind(command);
        return {kind, kind == kTextCommand ? static_cast<std::uint8_t>(item & kSlotBits) : item};
    }

    std::array<FlashImage, kFlashTargets> flash_;
    std::map<std::pair<std::uint8_t, std::uint8_t>, FlashImage> nodeFlash_;
    std::map<std::pair<std::uint8_t, std::uint8_t>,
             std::map<std::uint8_t, std::array<std::uint8_t, kBlockDataBytes>>>
        display_;
    std::map<std::uint8_t, int> displayEnds_;
    std::vector<TakenBlock> taken_;
    bool logging_ = true;
};

}  // namespace sim
