/*
 * Serves reads and writes of a bus module's two address spaces. An access is first matched, by
 * width and exact start address, against the placed objects; Reaches decides whether the object
 * takes it, it is refused, or it goes on to memory. Memory accesses then run byte by byte, and
 * each byte may be diverted: an 8-bit one through the object window, a 16-bit one into shared low
 * memory. Stores into the 8-bit memory pass through Store8, whose two flags let AfterStores renew
 * the block checksum once at the end.
 */
#include "sim/bus_module.h"

#include "sim/checksum.h"

namespace sim {

// Keeps at most one object per width and start, which is why lookups can stop at the first match.
// Adding one may move the vector's elements, so pointers from ObjectAtStart don't outlive this
// call.
void BusModule::ShowObject(bool sixteenBit, std::uint16_t start, Object object) {
    // An object shown again at the same start replaces the earlier one (a test's own content).
    for (PlacedObject& placed : objects_) {
        if (placed.sixteenBit == sixteenBit && placed.start == start) {
            placed.object = std::move(object);
            return;
        }
    }
    objects_.push_back({sixteenBit, start, std::move(object)});
}

void BusModule::ShowLiveBlock(bool sixteenBit, std::uint16_t start, std::size_t size,
                              std::function<platform::Bytes()> content) {
    // With no write function and wholeOnly false, Reaches sends writes to memory.
    ShowObject(sixteenBit, start, Object{size, false, std::move(content), {}});
}

const BusModule::Object* BusModule::ObjectAtStart(bool sixteenBit, std::uint16_t start) const {
    for (const PlacedObject& placed : objects_) {
        if (placed.sixteenBit == sixteenBit && placed.start == start) return &placed.object;
    }
    return nullptr;
}

// Only the start address selects an object. For one of 26 bytes at 1000 that is not whole-only, a
// read of 10 there is the object's and a read of 30 goes to memory; a whole-only one refuses both.
BusModule::Reach BusModule::Reaches(bool sixteenBit, bool write, std::uint16_t start,
                                    std::size_t count) const {
    const Object* object = ObjectAtStart(sixteenBit, start);
    if (!object) return Reach::Memory;
    if (!object->wholeOnly) {
        return !write && count <= object->size && object->read ? Reach::Object : Reach::Memory;
    }
    const bool served = write ? bool(object->write) : bool(object->read);
    return count == object->size && served ? Reach::Object : Reach::Refused;
}

namespace {

platform::Bytes FirstBytesOf(platform::Bytes block, std::size_t count) {
    // Cuts or pads with zeros, so the caller gets exactly `count` bytes whatever length the
    // object's function returned.
    block.resize(count, 0);
    return block;
}

}  // namespace

std::optional<platform::Bytes> BusModule::ReadObject(bool sixteenBit, std::uint16_t start,
                                                     std::size_t count) const {
    switch (Reaches(sixteenBit, false, start, count)) {
        case Reach::Memory: return std::nullopt;
        case Reach::Object: return FirstBytesOf(ObjectAtStart(sixteenBit, start)->read(), count);
        case Reach::Refused: break;
    }
    // A refused read still returns a value, which keeps the caller from falling through to the
    // memory under the object.
    return platform::Bytes(count, 0);
}

bool BusModule::WriteObject(bool sixteenBit, std::uint16_t start, const platform::Bytes& data) {
    switch (Reaches(sixteenBit, true, start, data.size())) {
        case Reach::Memory: return false;
        case Reach::Object:
            for (PlacedObject& placed : objects_) {
                // The function runs while objects_ is being walked, so it must not add an object
                // to this module.
                if (placed.sixteenBit == sixteenBit && placed.start == start)
                    placed.object.write(data);
            }
            return true;
        case Reach::Refused: break;
    }
    // True although nothing was stored: the caller takes it as handled and leaves memory
    // untouched.
    return true;
}

platform::Bytes BusModule::Read8(std::uint8_t start, std::size_t count) const {
    if (std::optional<platform::Bytes> object = ReadObject(false, start, count)) return *object;
    platform::Bytes data(count);
    for (std::size_t i = 0; i < count; ++i) {
        // Wraps within 256 bytes: 10 bytes from 250 read 250..255 and then 0..3.
        const std::size_t at = (start + i) & 0xFF;
        const std::optional<std::size_t> object = ObjectAt(at);
        if (!object) {
            data[i] = memory8_[at];
        } else {
            data[i] = memory16_.empty() ? 0 : memory16_[*object];
        }
    }
    return data;
}

void BusModule::ShowObjectsAt8(std::uint8_t at8, std::uint16_t at16, std::size_t count,
                               std::function<bool()> active) {
    // There is a single window; a second call replaces the first.
    window_ = ObjectWindow{at8, at16, count, std::move(active)};
}

// Asks `active` for each byte inside the window, so the function must be set. With at8 0x40 and
// at16 0x2000, address 0x45 reaches 0x2005.
std::optional<std::size_t> BusModule::ObjectAt(std::size_t at8) const {
    if (!window_ || at8 < window_->at8 || at8 >= window_->at8 + window_->count ||
        !window_->active()) {
        return std::nullopt;
    }
    return (window_->at16 + (at8 - window_->at8)) & 0xFFFF;
}

// The flags are only ever raised, so they gather over all bytes of one write.
void BusModule::Store8(std::size_t at, std::uint8_t value, bool& blockChanged,
                       bool& checksumWritten) {
    memory8_[at] = value;
    if (!blockLength_) return;
    if (at >= blockStart_ && at < std::size_t{blockStart_} + *blockLength_) blockChanged = true;
    if (at == std::size_t{blockStart_} + *blockLength_) checksumWritten = true;
}

void BusModule::AfterStores(bool blockChanged, bool checksumWritten) {
    // Has to wait for the whole write, because the checksum byte comes after the block bytes. For
    // a block of 16 from 16, writing 30..31 renews byte 32, while writing 30..32 keeps the value
    // sent.
    if (blockChanged && !checksumWritten) RenewBlockChecksum();
}

void BusModule::Write8(std::uint8_t start, const platform::Bytes& data) {
    if (WriteObject(false, start, data)) return;
    bool blockChanged = false;
    bool checksumWritten = false;
    for (std::size_t i = 0; i < data.size(); ++i) {
        const std::size_t at = (start + i) & 0xFF;
        if (const std::optional<std::size_t> object = ObjectAt(at)) {
            // The size is chosen once, on the first store: 65536 words need 0x20000 bytes.
            // AddressWords16 therefore has to be called before any 16-bit store.
            if (memory16_.empty()) memory16_.assign(words16_ ? 0x20000 : 0x10000, 0);
            memory16_[*object] = data[i];
            // Bytes diverted by the window skip Store8 and so never touch the block checksum.
            continue;
        }
        Store8(at, data[i], blockChanged, checksumWritten);
    }
    AfterStores(blockChanged, checksumWritten);
}

// Renews at once, so the checksum fits before the first write. `start + length` should stay within
// 255, since Store8 compares addresses without wrapping.
void BusModule::KeepBlockChecksum(std::uint8_t length, std::uint8_t start) {
    blockLength_ = length;
    blockStart_ = start;
    RenewBlockChecksum();
}

// Needs blockLength_ set; AfterStores meets this because Store8 raises blockChanged only when a
// block is kept.
void BusModule::RenewBlockChecksum() {
    memory8_[(blockStart_ + *blockLength_) & 0xFF] =
        ChecksumOf(memory8_, blockStart_, std::size_t{blockStart_} + *blockLength_);
}

platform::Bytes BusModule::Read16(std::uint16_t start, std::size_t count) const {
    if (std::optional<platform::Bytes> object = ReadObject(true, start, count)) return *object;
    return Memory16(start, count);
}

platform::Bytes BusModule::Memory16(std::uint16_t start, std::size_t count) const {
    platform::Bytes data(count, 0);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = (start + i) & 0xFFFF;
        // Shared low addresses come from the 8-bit memory, even while memory16_ is still
        // unallocated.
        if (lowShared_ && at < memory8_.size()) {
            data[i] = memory8_[at];
        } else if (!memory16_.empty()) {
            data[i] = memory16_[Byte16(start, i)];
        }
    }
    return data;
}

void BusModule::Write16(std::uint16_t start, const platform::Bytes& data) {
    if (WriteObject(true, start, data)) return;
    bool blockChanged = false;
    bool checksumWritten = false;
    for (std::size_t i = 0; i < data.size(); ++i) {
        const std::size_t at = (start + i) & 0xFFFF;
        if (lowShared_ && at < memory8_.size()) {
            // Goes through Store8 so that a 16-bit write into the parameter block renews its
            // checksum too.
            Store8(at, data[i], blockChanged, checksumWritten);
            continue;
        }
        if (memory16_.empty()) memory16_.assign(words16_ ? 0x20000 : 0x10000, 0);
        memory16_[Byte16(start, i)] = data[i];
    }
    AfterStores(blockChanged, checksumWritten);
}

std::size_t BusModule::Byte16(std::uint16_t start, std::size_t i) const {
    if (!words16_) return (start + i) & 0xFFFF;
    // The word address wraps, not the byte index: start 0x100 with i = 3 gives byte 0x203, and
    // start 0xFFFF with i = 2 gives byte 0.
    return ((start + i / 2) & 0xFFFF) * 2 + i % 2;
}

}  // namespace sim
