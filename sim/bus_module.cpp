#include "sim/bus_module.h"

#include "sim/checksum.h"

namespace sim {

platform::Bytes BusModule::Read8(std::uint8_t start, std::size_t count) const {
    platform::Bytes data(count);
    for (std::size_t i = 0; i < count; ++i) data[i] = memory8_[(start + i) & 0xFF];
    return data;
}

void BusModule::Write8(std::uint8_t start, const platform::Bytes& data) {
    bool blockChanged = false;
    bool checksumWritten = false;
    for (std::size_t i = 0; i < data.size(); ++i) {
        const std::size_t at = (start + i) & 0xFF;
        memory8_[at] = data[i];
        if (!blockLength_) continue;
        if (at >= blockStart_ && at < blockStart_ + *blockLength_) blockChanged = true;
        if (at == blockStart_ + *blockLength_) checksumWritten = true;
    }
    if (blockChanged && !checksumWritten) RenewBlockChecksum();
}

void BusModule::KeepBlockChecksum(std::uint8_t length, std::uint8_t start) {
    blockLength_ = length;
    blockStart_ = start;
    RenewBlockChecksum();
}

void BusModule::RenewBlockChecksum() {
    const std::size_t end = blockStart_ + *blockLength_;
    memory8_[end & 0xFF] = ChecksumOf(memory8_, blockStart_, end);
}

platform::Bytes BusModule::Read16(std::uint16_t start, std::size_t count) const {
    platform::Bytes data(count, 0);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = (start + i) & 0xFFFF;
        if (shared_ && at < memory8_.size()) {
            data[i] = memory8_[at];
        } else if (!memory16_.empty()) {
            data[i] = memory16_[at];
        }
    }
    return data;
}

void BusModule::Write16(std::uint16_t start, const platform::Bytes& data) {
    for (std::size_t i = 0; i < data.size(); ++i)
        Cell16(static_cast<std::uint16_t>(start + i)) = data[i];
}

std::uint8_t& BusModule::Cell16(std::uint16_t at) {
    if (shared_ && at < memory8_.size()) return memory8_[at];
    if (memory16_.empty()) memory16_.assign(0x10000, 0);
    return memory16_[at];
}

}  // namespace sim
