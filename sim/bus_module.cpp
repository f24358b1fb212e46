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
        if (blockLength_ && at < *blockLength_) blockChanged = true;
        if (blockLength_ && at == *blockLength_) checksumWritten = true;
    }
    if (blockChanged && !checksumWritten) RenewBlockChecksum();
}

void BusModule::KeepBlockChecksum(std::uint8_t length) {
    blockLength_ = length;
    RenewBlockChecksum();
}

void BusModule::RenewBlockChecksum() {
    memory8_[*blockLength_] = ChecksumOf(memory8_, 0, *blockLength_);
}

platform::Bytes BusModule::Read16(std::uint16_t start, std::size_t count) const {
    platform::Bytes data(count, 0);
    if (memory16_.empty()) return data;
    for (std::size_t i = 0; i < count; ++i) data[i] = memory16_[(start + i) & 0xFFFF];
    return data;
}

void BusModule::Write16(std::uint16_t start, const platform::Bytes& data) {
    if (data.empty()) return;
    if (memory16_.empty()) memory16_.assign(0x10000, 0);
    for (std::size_t i = 0; i < data.size(); ++i) memory16_[(start + i) & 0xFFFF] = data[i];
}

}  // namespace sim
