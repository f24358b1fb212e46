#pragma once
// A module on the machine's bus, as far as the service link sees it: a node address and its
// byte-addressed memory. The 8-bit space (addresses 0..255) and the 16-bit space (0..65535) are
// separate unless the module shares the low end of its 16-bit space with the 8-bit memory.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/byte_channel.h"

namespace sim {

class BusModule {
public:
    explicit BusModule(std::uint8_t address) : address_(address) {}

    std::uint8_t Address() const { return address_; }

    // Reads and writes run on with the address and wrap at the end of their space, as an
    // address counter of that width does.
    platform::Bytes Read8(std::uint8_t start, std::size_t count) const;
    void Write8(std::uint8_t start, const platform::Bytes& data);
    platform::Bytes Read16(std::uint16_t start, std::size_t count) const;
    void Write16(std::uint16_t start, const platform::Bytes& data);
    // The 16-bit memory itself, under any object shown there (what an object makes of it).
    platform::Bytes Memory16(std::uint16_t start, std::size_t count) const;

    // A module keeps its parameter block with a checksum: 8-bit byte `start + length` holds the
    // checksum of bytes start..start + length - 1 and is renewed whenever a write (of either
    // width) changes one of them. A write that carries the checksum byte itself leaves it as
    // written. Modules of the standard set keep theirs from 0, the single controllers from 16.
    void KeepBlockChecksum(std::uint8_t length, std::uint8_t start = 0);
    std::optional<std::uint8_t> BlockLength() const { return blockLength_; }
    std::uint8_t BlockStart() const { return blockStart_; }

    // 16-bit addresses 0..255 reach the 8-bit memory (a controller whose CAN route and serial
    // route see one parameter block).
    void ShareLow16With8() { lowShared_ = true; }

    // A controller whose 16-bit addresses name 16-bit words of its RAM, not bytes: byte i of a
    // 16-bit access at a is byte i % 2 (low byte first) of the word at a + i / 2.
    void AddressWords16() { words16_ = true; }

    // Objects that one route reaches at 16-bit addresses and the other at 8-bit ones: while
    // `active` holds, 8-bit addresses at8 .. at8 + count - 1 reach the 16-bit bytes at16 ..
    // at16 + count - 1 instead of the 8-bit memory they stand over (which keeps its bytes).
    void ShowObjectsAt8(std::uint8_t at8, std::uint16_t at16, std::size_t count,
                        std::function<bool()> active);

    // Objects, not memory: what the module keeps at one start address in the space of one width
    // (a controller's live values, a key-tag image, a number held as text). Objects at
    // neighbouring or overlapping addresses stay apart: one at 640 of 11 bytes and one at 645 of
    // 6 are each read and written whole, and one at 1000 of 26 bytes leaves a read at 1020 to
    // the object there.
    struct Object {
        std::size_t size = 0;
        // Whole only: an access at the start of another count than `size` is refused, and so is
        // one the object has no function for. Otherwise a read of at most `size` bytes is the
        // object's, and every other access reaches the memory under it.
        bool wholeOnly = false;
        std::function<platform::Bytes()> read;              // its bytes, made up at each read
        std::function<void(const platform::Bytes&)> write;  // whole only: takes a whole write
    };
    void ShowObject(bool sixteenBit, std::uint16_t start, Object object);

    // A live block: a read that starts at `start` and asks for at most `size` bytes is answered
    // from `content` (its first bytes); any other read, and every write, reach the memory.
    void ShowLiveBlock(bool sixteenBit, std::uint16_t start, std::size_t size,
                       std::function<platform::Bytes()> content);

    // What an access reaches; the memory commands refuse a refused one before they read or
    // write, and Read8/Read16/Write8/Write16 then answer zeros or store nothing.
    enum class Reach { Memory, Object, Refused };
    Reach Reaches(bool sixteenBit, bool write, std::uint16_t start, std::size_t count) const;

private:
    // Where byte i of a 16-bit access at `start` lies in the 16-bit memory.
    std::size_t Byte16(std::uint16_t start, std::size_t i) const;
    // The 16-bit address an 8-bit address reaches through the object window, if it does.
    std::optional<std::size_t> ObjectAt(std::size_t at8) const;

    void RenewBlockChecksum();
    // Stores one byte of the 8-bit memory and notes what it means for the block.
    void Store8(std::size_t at, std::uint8_t value, bool& blockChanged, bool& checksumWritten);
    void AfterStores(bool blockChanged, bool checksumWritten);

    std::uint8_t address_;
    std::optional<std::uint8_t> blockLength_;
    std::uint8_t blockStart_ = 0;
    bool lowShared_ = false;
    bool words16_ = false;
    std::vector<std::uint8_t> memory8_ = std::vector<std::uint8_t>(256, 0);
    // The 16-bit space is allocated on its first write; until then it reads as zeros.
    std::vector<std::uint8_t> memory16_;
    struct ObjectWindow {
        std::uint8_t at8 = 0;
        std::uint16_t at16 = 0;
        std::size_t count = 0;
        std::function<bool()> active;
    };
    std::optional<ObjectWindow> window_;
    struct PlacedObject {
        bool sixteenBit = false;
        std::uint16_t start = 0;
        Object object;
    };
    std::vector<PlacedObject> objects_;
    const Object* ObjectAtStart(bool sixteenBit, std::uint16_t start) const;
    // Reads the object when the access reaches it; nothing when it reaches memory.
    std::optional<platform::Bytes> ReadObject(bool sixteenBit, std::uint16_t start,
                                              std::size_t count) const;
    // Hands a write to the object or drops a refused one; false when it reaches memory.
    bool WriteObject(bool sixteenBit, std::uint16_t start, const platform::Bytes& data);
};

}  // namespace sim
