#include "sim/error_archives.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "sim/parameter_words.h"

namespace sim {
namespace {

std::uint8_t Low(int hours) { return static_cast<std::uint8_t>(hours & 0xFF); }
std::uint8_t High(int hours) { return static_cast<std::uint8_t>(hours >> 8); }

// Records are stamped a little before the counters the machines hold (hour_counters.h), the
// newest nearest to them.

// Standard record: minutes, hours low, hours high, code.
struct StandardRecord {
    int hours;
    std::uint8_t minutes;
    std::uint8_t code;
};

Bytes StandardSlot(std::uint8_t ringPointer, std::initializer_list<StandardRecord> records) {
    Bytes slot{ringPointer};
    for (const StandardRecord& r : records)
        slot.insert(slot.end(), {r.minutes, Low(r.hours), High(r.hours), r.code});
    slot.resize(kStandardSlotLength, 0);
    return slot;
}

// Single-controller record: code, seconds, minutes, hours low, hours high.
struct CompactRecord {
    std::uint8_t code;
    int hours;
    std::uint8_t minutes;
    std::uint8_t seconds;
};

Bytes CompactRecords(std::initializer_list<CompactRecord> records) {
    Bytes bytes;
    for (const CompactRecord& r : records)
        bytes.insert(bytes.end(), {r.code, r.seconds, r.minutes, Low(r.hours), High(r.hours)});
    return bytes;
}

// Combined record: module kind, code, seconds or MFM temperature, minutes, hours low, high.
struct CombinedRecord {
    std::uint8_t kind;
    std::uint8_t code;
    std::uint8_t extra;
    int hours;
    std::uint8_t minutes;
};

Bytes CombinedBlock(const std::vector<CombinedRecord>& records) {
    Bytes block;
    for (const CombinedRecord& r : records)
        block.insert(block.end(),
                     {r.kind, r.code, r.extra, r.minutes, Low(r.hours), High(r.hours)});
    block.resize(kCombinedArchiveLength, 0);
    return block;
}

void WriteStandard(Machine& machine) {
    BusModule& head = machine.Module(kStandardArchiveModule);
    for (int k = 0; k < kStandardSlots; ++k) {
        const Bytes slot = SampleStandardSlot(k);
        if (std::any_of(slot.begin(), slot.end(), [](std::uint8_t b) { return b != 0; }))
            head.Write16(
                static_cast<std::uint16_t>(kStandardSlotAddress + kStandardSlotSpacing * k), slot);
    }
}

void WriteCompact(Machine& machine) {
    BusModule& head = machine.Module(kCompactArchiveNode);
    head.Write8(kShortArchiveAddress, SampleShortArchive());
    head.Write16(kLongArchiveAddress, SampleLongArchive());
}

}  // namespace

Bytes SampleStandardSlot(int slot) {
    switch (slot) {
        case 0:  // head: a full ring, the oldest at record 2, so record 1 is the newest
            return StandardSlot(8, {{1230, 12, 21},
                                    {1233, 50, 6},
                                    {1100, 5, 1},
                                    {1150, 40, 12},
                                    {1201, 18, 40},
                                    {1222, 33, 53}});
        case 1:  // drive: three records, the next goes to record 3
            return StandardSlot(12, {{912, 20, 5}, {1208, 7, 22}, {1232, 45, 3}});
        case 2:  // clean module 1: two records, the next goes to record 2
            return StandardSlot(8, {{600, 30, 2}, {1216, 0, 9}});
        default: return Bytes(kStandardSlotLength, 0);
    }
}

Bytes SampleHybridArchive() {
    // The same memory holds the editor's words 42..53, which its list does not describe. The
    // oldest entry is 2, then 3, 0 and 1.
    // Code 75 lies beyond the texts of single codes; the seconds byte 59 of entry 2 stands for
    // 29 seconds.
    return Bytes{12,  0,  75,  0, 3,  0,  41,  0, 40, 5, 150, 0,
                 118, 30, 152, 0, 59, 20, 100, 0, 10, 0, 10,  0};
}

Bytes SampleShortArchive() {
    // Write index 4: records 4, 3, 2, 1 from the newest on; 5 and 6 are still empty.
    Bytes archive{4};
    const Bytes records =
        CompactRecords({{7, 800, 2, 10}, {31, 1000, 30, 45}, {64, 1200, 59, 0}, {12, 1234, 5, 20}});
    archive.insert(archive.end(), records.begin(), records.end());
    archive.resize(kShortArchiveLength, 0);
    return archive;
}

Bytes SampleLongArchive() {
    // Newest first, seven records; code 150 has no text.
    Bytes archive = CompactRecords({{12, 1234, 5, 20},
                                    {64, 1200, 59, 0},
                                    {150, 1066, 12, 33},
                                    {31, 1000, 30, 45},
                                    {7, 800, 2, 10},
                                    {99, 300, 48, 1},
                                    {1, 5, 0, 0}});
    archive.resize(kLongArchiveLength, 0);
    return archive;
}

Bytes SampleHybridModuleArchive() {
    // Module kinds 0 (drive), 1, 3, 5 and 13; code 111 stands for the last text, 150 has none.
    return CombinedBlock({{0, 4, 12, 528, 10},
                          {1, 111, 40, 517, 22},
                          {3, 20, 0, 500, 55},
                          {5, 8, 59, 456, 3},
                          {13, 55, 7, 400, 41},
                          {0, 150, 30, 300, 0},
                          {1, 33, 1, 100, 17}});
}

Bytes SampleStm32HeadArchive(int headKind) {
    // The head's own entries (kind 1) carry seconds, the modules' an MFM temperature in °C;
    // head code 105 is the head's code 5 counted from 100. Every head kind starts with the
    // head's and four modules' records; the kinds differ in the modules they know after that.
    std::vector<CombinedRecord> records{{1, 105, 14, 2345, 3},
                                        {2, 62, 45, 2336, 50},
                                        {3, 17, 38, 2304, 12},
                                        {4, 9, 52, 2256, 59},
                                        {5, 23, 41, 2208, 1}};
    const CombinedRecord kind6{6, 5, 36, 2160, 30};
    const CombinedRecord kind7{7, 11, 60, 2112, 45};
    switch (headKind) {
        case 1:
            records.insert(
                records.end(),
                {kind6, kind7, {8, 2, 33, 2064, 8}, {10, 13, 29, 2016, 20}, {12, 40, 31, 1968, 0}});
            break;
        case 2: records.insert(records.end(), {kind6, kind7, {1, 14, 27, 2064, 8}}); break;
        default: records.push_back({1, 30, 27, 2064, 8}); break;
    }
    return CombinedBlock(records);
}

void InstallErrorArchives(Machine& machine, Family family) {
    switch (family) {
        case Family::Standard: WriteStandard(machine); break;
        case Family::Hybrid:
            machine.Module(kHybridArchiveNode)
                .Write8(LowByteOfWord(kHybridArchiveAddress), SampleHybridArchive());
            break;
        case Family::Dravlon:
        case Family::Stm32Compact: WriteCompact(machine); break;
        case Family::HybridModule:
            machine.Module(kHybridModuleArchiveModule)
                .Write16(kCombinedArchiveAddress, SampleHybridModuleArchive());
            break;
        case Family::Stm32Head:
            machine.Module(kStm32HeadArchiveModule)
                .Write16(kCombinedArchiveAddress,
                         SampleStm32HeadArchive(machine.State().identity.configuration.headKind));
            break;
        case Family::Compact:
        case Family::SafetySensor:
        case Family::ServiceModule: break;
    }
}

}  // namespace sim
