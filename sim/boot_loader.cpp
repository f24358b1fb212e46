/*
 * Keeps the blocks a simulated machine has taken and answers questions about them later. Each
 * block enters through TakeInto, which logs it and then files it either in the display store, by
 * item and block number, or in one FlashImage, by block address. A FlashImage stores the bytes, or
 * after ExpectOnly only compares them, and its reads and counts switch between blocks_ and
 * checked_ accordingly. CompareFlash works purely through the reading side, so it runs on both
 * kinds.
 */
#include "sim/boot_loader.h"

#include <algorithm>

namespace sim {

void FlashImage::WriteBlock(std::uint32_t blockAddress, const Bytes& data) {
    if (expecting_) {
        // Computed in 64 bits. For a block below expectedFirst_ the subtraction wraps, so the
        // result counts only together with the address test that opens `same`.
        const std::uint64_t at = (std::uint64_t{blockAddress} - expectedFirst_) * kBlockDataBytes;
        Bytes padded(kBlockDataBytes, 0xFF);
        std::copy_n(data.begin(), std::min(data.size(), padded.size()), padded.begin());
        bool same = blockAddress >= expectedFirst_ && at < expected_.size();
        // The bound on expected_ lets a partial last block match: with 100 expected bytes the
        // second block is compared over 36 bytes and its tail is ignored.
        for (std::size_t i = 0; same && i < kBlockDataBytes && at + i < expected_.size(); ++i)
            same = expected_[at + i] == padded[i];
        // Counts writes, not addresses: a bad block sent twice counts twice, and a good copy sent
        // later doesn't lower the number, though checked_ then holds true.
        if (!same) ++differing_;
        checked_[blockAddress] = same;
        return;
    }
    auto& block = blocks_[blockAddress];
    // A block may be written again with shorter data, so the old content is reset to the erased
    // value first.
    block.fill(0xFF);
    std::copy_n(data.begin(), std::min(data.size(), block.size()), block.begin());
}

Bytes FlashImage::Read(std::uint32_t offset, std::size_t count) const {
    Bytes bytes(count, 0xFF);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint64_t at = std::uint64_t{offset} + i;
        if (expecting_) {
            const std::uint64_t block = at / kBlockDataBytes;
            const std::uint64_t from = std::uint64_t{expectedFirst_} * kBlockDataBytes;
            // A block that came may still lie outside the expected image; its bytes then stay
            // 0xFF. With first block 88 the image starts at offset 5632, so offset 5700 lies in
            // block 89 and reads expected_[68].
            if (checked_.count(static_cast<std::uint32_t>(block)) != 0 && at >= from &&
                at - from < expected_.size())
                bytes[i] = expected_[at - from];
            continue;
        }
        const auto block = blocks_.find(static_cast<std::uint32_t>(at / kBlockDataBytes));
        if (block != blocks_.end()) bytes[i] = block->second[at % kBlockDataBytes];
    }
    return bytes;
}

bool FlashImage::HasBlock(std::uint32_t blockAddress) const {
    return expecting_ ? checked_.count(blockAddress) != 0 : blocks_.count(blockAddress) != 0;
}

std::size_t FlashImage::BlockCount() const { return expecting_ ? checked_.size() : blocks_.size(); }

std::uint32_t FlashImage::BlockEnd() const {
    if (expecting_) return checked_.empty() ? 0 : checked_.rbegin()->first + 1;
    return blocks_.empty() ? 0 : blocks_.rbegin()->first + 1;
}

// Leaves expecting_, the expected image and differing_ alone, so a checking image goes on checking
// after an erase.
void FlashImage::Erase() {
    blocks_.clear();
    checked_.clear();
    endBlockTaken_ = false;
}

// Both ends are inclusive, and `first` must not exceed `last`, or the iterator range would run
// backwards. The end mark falls even when blocks outside the range remain.
void FlashImage::EraseBlocks(std::uint32_t first, std::uint32_t last) {
    blocks_.erase(blocks_.lower_bound(first), blocks_.upper_bound(last));
    checked_.erase(checked_.lower_bound(first), checked_.upper_bound(last));
    endBlockTaken_ = false;
}

void FlashImage::ExpectOnly(Bytes expected, std::uint32_t firstBlock) {
    // Old blocks must go first, since reads look only at checked_ from here on. This is also where
    // the difference count starts again at 0.
    Erase();
    expecting_ = true;
    expected_ = std::move(expected);
    expectedFirst_ = firstBlock;
    differing_ = 0;
}

// On a checking image Read returns expected bytes even for blocks that differed, so Equal() says
// nothing about what was sent; DifferingBlocks() tells that.
FlashComparison CompareFlash(const FlashImage& flash, std::uint32_t firstBlock,
                             const Bytes& region) {
    FlashComparison comparison;
    // Rounds up: a region of 100 bytes gives 2 blocks, the second compared over 36 bytes.
    const std::size_t blocks = (region.size() + kBlockDataBytes - 1) / kBlockDataBytes;
    for (std::size_t k = 0; k < blocks; ++k) {
        const auto address = static_cast<std::uint32_t>(firstBlock + k);
        if (!flash.HasBlock(address)) {
            comparison.missingBlocks.push_back(address);
            continue;
        }
        const std::size_t from = k * kBlockDataBytes;
        const std::size_t count = std::min(kBlockDataBytes, region.size() - from);
        const Bytes stored =
            flash.Read(address * static_cast<std::uint32_t>(kBlockDataBytes), count);
        // Stops comparing after the first difference, while the outer loop runs on to collect the
        // remaining missing blocks.
        for (std::size_t i = 0; i < count && !comparison.firstDifference; ++i) {
            if (stored[i] != region[from + i])
                comparison.firstDifference =
                    static_cast<std::uint32_t>(address * kBlockDataBytes + i);
        }
    }
    return comparison;
}

FlashTarget BootLoader::TargetOf(std::uint8_t blockCommand) {
    switch (blockCommand) {
        case 213: return FlashTarget::OperatingPanel;
        case 214: return FlashTarget::CleanModule;
        case 215: return FlashTarget::PassedOn;
        default: return FlashTarget::Head;
    }
}

bool BootLoader::IsDisplayCommand(std::uint8_t blockCommand) {
    return blockCommand == 200 || (blockCommand >= 202 && blockCommand <= 208);
}

bool BootLoader::IsEndBlock(const Bytes& payload) {
    return payload.size() >= 2 && payload[0] == kEndBlockMark && payload[1] == kEndBlockMark;
}

void BootLoader::Take(std::uint8_t command, const Bytes& payload, std::uint8_t filler) {
    TakeInto(TargetOf(command), command, payload, filler);
}

void BootLoader::TakeInto(FlashTarget target, std::uint8_t command, const Bytes& payload,
                          std::uint8_t filler) {
    // Logged before the length check, so a payload that is too short to store still shows in the
    // log.
    Log(command, payload, filler);
    if (payload.size() < kBlockPayloadBytes) return;
    const Bytes data(payload.begin() + 2, payload.begin() + kBlockPayloadBytes);
    // Display commands leave `target` unused; command and item byte alone decide where the block
    // goes.
    if (IsDisplayCommand(command)) {
        if (IsEndBlock(payload)) {
            ++displayEnds_[DisplayKind(command)];
            return;
        }
        auto& block = display_[DisplayKey(command, payload[0])][payload[1]];
        std::copy(data.begin(), data.end(), block.begin());
        return;
    }
    FlashImage& flash = Flash(target);
    // Must come before the address is decoded, or the end block would be stored as block 0xAAAA
    // (43690).
    if (IsEndBlock(payload)) {
        flash.MarkEndBlock();
        return;
    }
    // The address comes low byte first: 0x58, 0x01 is block 0x158 (344).
    flash.WriteBlock(static_cast<std::uint32_t>(payload[0] | payload[1] << 8), data);
}

Bytes BootLoader::DisplayData(std::uint8_t command, std::uint8_t item) const {
    const auto it = display_.find(DisplayKey(command, item));
    if (it == display_.end() || it->second.empty()) return {};
    // The size follows the highest block number, not the count: blocks 0 and 2 give 192 bytes,
    // with 64..127 left at 0xFF.
    const std::size_t blocks = std::size_t{it->second.rbegin()->first} + 1;
    Bytes bytes(blocks * kBlockDataBytes, 0xFF);
    for (const auto& [number, block] : it->second)
        std::copy(block.begin(), block.end(), bytes.begin() + number * kBlockDataBytes);
    return bytes;
}

std::size_t BootLoader::DisplayBlockCount(std::uint8_t command, std::uint8_t item) const {
    const auto it = display_.find(DisplayKey(command, item));
    return it == display_.end() ? 0 : it->second.size();
}

std::vector<std::uint8_t> BootLoader::DisplayTextSlots() const {
    std::vector<std::uint8_t> slots;
    // The map sorts by command and then by slot, which yields the slots in ascending order without
    // a sort.
    for (const auto& [key, blocks] : display_) {
        if (key.first == kTextCommand && !blocks.empty()) slots.push_back(key.second);
    }
    return slots;
}

int BootLoader::DisplayEndBlocks(std::uint8_t command) const {
    const auto it = displayEnds_.find(DisplayKind(command));
    return it == displayEnds_.end() ? 0 : it->second;
}

void BootLoader::Clear() {
    for (FlashImage& flash : flash_) flash.Erase();
    // Destroys the node images, so references obtained from NodeFlash end here, while those from
    // Flash stay valid.
    nodeFlash_.clear();
    display_.clear();
    displayEnds_.clear();
    taken_.clear();
}

}  // namespace sim
