#pragma once
// The blocks a simulated machine has taken: 64-byte firmware blocks stored by block address into
// flash images (one per target the block commands reach), display-data blocks stored by item and
// block number, and the log of every block taken, with the byte that follows its payload.
#include <array>
#include <cstdint>
#include <map>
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
    PassedOn,        // 215, passed on by the head to the drive module or another module
};

// A sparse flash image: only the written blocks are kept; the rest reads as erased (0xFF).
class FlashImage {
public:
    void WriteBlock(std::uint32_t blockAddress, const Bytes& data);  // data: 64 bytes
    Bytes Read(std::uint32_t offset, std::size_t count) const;
    bool HasBlock(std::uint32_t blockAddress) const { return blocks_.count(blockAddress) != 0; }
    std::size_t BlockCount() const { return blocks_.size(); }
    bool EndBlockTaken() const { return endBlockTaken_; }
    void MarkEndBlock() { endBlockTaken_ = true; }
    void Erase();

private:
    std::map<std::uint32_t, std::array<std::uint8_t, kBlockDataBytes>> blocks_;
    bool endBlockTaken_ = false;
};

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

    FlashImage& Flash(FlashTarget target) { return flash_[static_cast<int>(target)]; }
    const FlashImage& Flash(FlashTarget target) const { return flash_[static_cast<int>(target)]; }

    // The display data of one command and item byte (text blocks of 200 and 202 share one store),
    // block number b at offset 64 b; blocks that did not come read as 0xFF.
    Bytes DisplayData(std::uint8_t command, std::uint8_t item) const;
    std::size_t DisplayBlockCount(std::uint8_t command, std::uint8_t item) const;

    const std::vector<TakenBlock>& Taken() const { return taken_; }
    void Clear();

private:
    static std::uint8_t DisplayKind(std::uint8_t command) { return command == 200 ? 202 : command; }

    std::array<FlashImage, 4> flash_;
    std::map<std::pair<std::uint8_t, std::uint8_t>,
             std::map<std::uint8_t, std::array<std::uint8_t, kBlockDataBytes>>>
        display_;
    std::vector<TakenBlock> taken_;
};

}  // namespace sim
