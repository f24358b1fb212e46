#include "sim/boot_loader.h"

#include <algorithm>

namespace sim {

void FlashImage::WriteBlock(std::uint32_t blockAddress, const Bytes& data) {
    auto& block = blocks_[blockAddress];
    block.fill(0xFF);
    std::copy_n(data.begin(), std::min(data.size(), block.size()), block.begin());
}

Bytes FlashImage::Read(std::uint32_t offset, std::size_t count) const {
    Bytes bytes(count, 0xFF);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint64_t at = std::uint64_t{offset} + i;
        const auto block = blocks_.find(static_cast<std::uint32_t>(at / kBlockDataBytes));
        if (block != blocks_.end()) bytes[i] = block->second[at % kBlockDataBytes];
    }
    return bytes;
}

void FlashImage::Erase() {
    blocks_.clear();
    endBlockTaken_ = false;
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
    taken_.push_back({command, payload, filler});
    if (payload.size() < kBlockPayloadBytes) return;
    const Bytes data(payload.begin() + 2, payload.begin() + kBlockPayloadBytes);
    if (IsDisplayCommand(command)) {
        auto& block = display_[{DisplayKind(command), payload[0]}][payload[1]];
        std::copy(data.begin(), data.end(), block.begin());
        return;
    }
    FlashImage& flash = Flash(TargetOf(command));
    if (IsEndBlock(payload)) {
        flash.MarkEndBlock();
        return;
    }
    flash.WriteBlock(static_cast<std::uint32_t>(payload[0] | payload[1] << 8), data);
}

Bytes BootLoader::DisplayData(std::uint8_t command, std::uint8_t item) const {
    const auto it = display_.find({DisplayKind(command), item});
    if (it == display_.end() || it->second.empty()) return {};
    const std::size_t blocks = std::size_t{it->second.rbegin()->first} + 1;
    Bytes bytes(blocks * kBlockDataBytes, 0xFF);
    for (const auto& [number, block] : it->second)
        std::copy(block.begin(), block.end(), bytes.begin() + number * kBlockDataBytes);
    return bytes;
}

std::size_t BootLoader::DisplayBlockCount(std::uint8_t command, std::uint8_t item) const {
    const auto it = display_.find({DisplayKind(command), item});
    return it == display_.end() ? 0 : it->second.size();
}

void BootLoader::Clear() {
    for (FlashImage& flash : flash_) flash.Erase();
    display_.clear();
    taken_.clear();
}

}  // namespace sim
