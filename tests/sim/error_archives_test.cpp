// The error archives of the simulated machines at byte level: a person who reads them sees the
// sample records, a clear zeroes what it writes and nothing else, and a fault can cut a clear.
#include "sim/error_archives.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "tests/sim/archive_reads.h"
#include "tests/support/case_names.h"

namespace simtest {
namespace {

using sim::Family;

// Reads the archives of simulated machines as raw bytes, clears them with writes of zeros and
// compares what is left with the sample records. The read cases fix the bytes a fresh machine
// answers, and the clear cases read the same range before and after their writes. The cut cases
// stop the standard clear after its first write, by a silent machine or a pulled cable, and show
// which records survive. Tests start from a new rig, so a clear in one can't empty the archive
// another expects.
struct ArchiveReadCase {
    const char* name;
    Family family;
    std::optional<int> machineType;
    const char* read;  // first step: command, module, address, count
    const char* data;  // the data answered; the rest up to the count are zeros
};

// GoogleTest picks this overload up by its name and prints the case name instead of the raw bytes
// of the struct.
void PrintTo(const ArchiveReadCase& c, std::ostream* out) { *out << c.name; }

class SimArchiveReadTest : public ::testing::TestWithParam<ArchiveReadCase> {};

TEST_P(SimArchiveReadTest, AnswersTheSampleRecords) {
    const ArchiveReadCase& c = GetParam();
    SimMachineRig rig(c.family, c.machineType);

    Bytes expected = Hex(c.data);
    // The count is the last byte of the first step, so 19 at the end of the read pads the data to
    // 25 bytes. Empty data therefore means that the whole range must read as zeros.
    expected.resize(Hex(c.read).back(), 0);
    EXPECT_EQ(ReadData(rig, c.read), expected);
}

// Addresses after 05 and 1D are two bytes, low byte first, and after 07 and 19 a single one. 55 02
// is 0x0255 = 597, the head slot with k = 0, and 87 02 is 647, the drive slot with k = 1. The read
// at 3C 02 = 572 covers 572..596 and so ends right before the head slot.
INSTANTIATE_TEST_SUITE_P(
    Cases, SimArchiveReadTest,
    ::testing::Values(
        // Standard head, module 0: slots of 25 bytes at 597 + 50 k.
        ArchiveReadCase{"StandardHeadSlotRingPointer8", Family::Standard, std::nullopt,
                        "05 00 55 02 19",
                        "08 0C CE 04 15 32 D1 04 06 05 4C 04 01 28 7E 04 0C 12 B1 04 28 21 C6 04 "
                        "35"},
        ArchiveReadCase{"StandardDriveSlotRingPointer12", Family::Standard, std::nullopt,
                        "05 00 87 02 19", "0C 14 90 03 05 07 B8 04 16 2D D0 04 03"},
        ArchiveReadCase{"StandardCleanModule1SlotRingPointer8", Family::Standard, std::nullopt,
                        "05 00 B9 02 19", "08 1E 58 02 02 00 C0 04 09"},
        ArchiveReadCase{"StandardLiftModule1SlotEmpty", Family::Standard, std::nullopt,
                        "05 00 1D 03 19", ""},
        ArchiveReadCase{"StandardBytesBeforeTheHeadSlot", Family::Standard, std::nullopt,
                        "05 00 3C 02 19", ""},
        ArchiveReadCase{"StandardAsynchronousDriveType3", Family::Standard, 3, "05 00 87 02 19",
                        "0C 14 90 03 05 07 B8 04 16 2D D0 04 03"},
        // Hybrid head, node 128, through its own read 25.
        ArchiveReadCase{"HybridFourEntries", Family::Hybrid, std::nullopt, "19 80 3A 18",
                        "0C 00 4B 00 03 00 29 00 28 05 96 00 76 1E 98 00 3B 14 64 00 0A 00 0A 00"},
        // Dravlon and STM32 compact head, node 1: short archive (7) and long archive (5 as 29).
        ArchiveReadCase{"DravlonShortArchiveWriteIndex4", Family::Dravlon, std::nullopt,
                        "07 01 9F 1F",
                        "04 07 0A 02 20 03 1F 2D 1E E8 03 40 00 3B B0 04 0C 14 05 D2 04"},
        ArchiveReadCase{"Stm32CompactShortArchive", Family::Stm32Compact, std::nullopt,
                        "07 01 9F 1F",
                        "04 07 0A 02 20 03 1F 2D 1E E8 03 40 00 3B B0 04 0C 14 05 D2 04"},
        ArchiveReadCase{"DravlonType35LongArchive", Family::Dravlon, 35, "1D 01 50 01 50",
                        "0C 14 05 D2 04 40 00 3B B0 04 96 21 0C 2A 04 1F 2D 1E E8 03 07 0A 02 20 "
                        "03 63 01 30 2C 01 01 00 00 05 00"},
        ArchiveReadCase{"Stm32CompactLongArchive", Family::Stm32Compact, std::nullopt,
                        "1D 01 50 01 50",
                        "0C 14 05 D2 04 40 00 3B B0 04 96 21 0C 2A 04 1F 2D 1E E8 03 07 0A 02 20 "
                        "03 63 01 30 2C 01 01 00 00 05 00"},
        // Combined block at 500 of the hybrid module (module 0) and the STM32 head (module 1).
        ArchiveReadCase{"HybridModuleCombinedBlock", Family::HybridModule, std::nullopt,
                        "05 00 F4 01 5A",
                        "00 04 0C 0A 10 02 01 6F 28 16 05 02 03 14 00 37 F4 01 05 08 3B 03 C8 01 "
                        "0D 37 07 29 90 01 00 96 1E 00 2C 01 01 21 01 11 64 00"},
        ArchiveReadCase{"Stm32HeadKind2CombinedBlock", Family::Stm32Head, 102, "05 01 F4 01 5A",
                        "01 69 0E 03 29 09 02 3E 2D 32 20 09 03 11 26 0C 00 09 04 09 34 3B D0 08 "
                        "05 17 29 01 A0 08 06 05 24 1E 70 08 07 0B 3C 2D 40 08 01 0E 1B 08 10 08"},
        ArchiveReadCase{"Stm32HeadKind3CombinedBlock", Family::Stm32Head, 99, "05 01 F4 01 5A",
                        "01 69 0E 03 29 09 02 3E 2D 32 20 09 03 11 26 0C 00 09 04 09 34 3B D0 08 "
                        "05 17 29 01 A0 08 01 1E 1B 08 10 08"},
        ArchiveReadCase{"Stm32HeadKind1CombinedBlock", Family::Stm32Head, 150, "05 01 F4 01 5A",
                        "01 69 0E 03 29 09 02 3E 2D 32 20 09 03 11 26 0C 00 09 04 09 34 3B D0 08 "
                        "05 17 29 01 A0 08 06 05 24 1E 70 08 07 0B 3C 2D 40 08 08 02 21 08 10 08 "
                        "0A 0D 1D 14 E0 07 0C 28 1F 00 B0 07"},
        // The compact controller keeps no archive.
        ArchiveReadCase{"CompactHasNone", Family::Compact, std::nullopt, "07 01 9F 1F", ""}),
    testsupport::FallName());

// Each STM32 head names only module kinds its head kind knows (1..12, 1..7, 1..5).
TEST(SimStm32HeadArchiveTest, NamesOnlyTheModuleKindsOfItsHeadKind) {
    // The loop takes in every machine type of the family, so a type added later is checked against
    // the limit of its head kind too.
    for (const int machineType : sim::MachineTypesOf(Family::Stm32Head)) {
        SimMachineRig rig(Family::Stm32Head, machineType);
        const int headKind = rig.machine.State().identity.configuration.headKind;
        // A head kind other than 1 or 2 falls to the lowest limit, 5.
        const int lastKind = headKind == 1 ? 12 : headKind == 2 ? 7 : 5;
        const Bytes block = ReadData(rig, "05 01 F4 01 5A");
        ASSERT_EQ(block.size(), 90u) << machineType;
        // The 90 bytes are 15 records of six, with the module kind in the first byte and the code
        // in the second. The size check above keeps both indexes within the block.
        for (std::size_t at = 0; at < block.size(); at += 6) {
            // Code 0 marks an empty record, whose module kind isn't checked. A record with a code
            // must name a module kind of at least 1.
            if (block[at + 1] == 0) continue;
            EXPECT_GE(block[at], 1) << machineType << " record " << at / 6;
            EXPECT_LE(block[at], lastKind) << machineType << " record " << at / 6;
        }
    }
}

// The cases hold the complete first steps, so one test body serves families that clear with
// different commands, addresses and numbers of writes.
struct ClearCase {
    const char* name;
    Family family;
    std::vector<Bytes> writes;  // first steps, each committed by the next command byte
    const char* read;
    Bytes before;      // what the read answers before the clear
    std::size_t from;  // the read's bytes from..to - 1 are zero afterwards,
    std::size_t to;    // the others as before
};

void PrintTo(const ClearCase& c, std::ostream* out) { *out << c.name; }

// The head already ends with the count byte, so the count passed here must equal it: a head ending
// in 18 goes with 24 zeros.
Bytes WriteOfZeros(const char* head, std::size_t count) { return Concat(Hex(head), Zeros(count)); }

// Splits the 400 bytes of 572..971 into pieces of at most 64. Six full writes start at 572, 636,
// 700, 764, 828 and 892, and the seventh at 956 carries the remaining 16. The cut tests rely on
// these borders, because the head slot falls into the first write and the drive slot into the
// second.
std::vector<Bytes> StandardClear() {
    std::vector<Bytes> writes;
    for (unsigned address = 572; address < 972; address += 64) {
        // The loop condition keeps the address below 972, so the unsigned difference can't wrap
        // around.
        const unsigned count = std::min(972u - address, 64u);
        writes.push_back(
            Concat(Bytes{11, 0, static_cast<std::uint8_t>(address & 0xFF),
                         static_cast<std::uint8_t>(address >> 8), static_cast<std::uint8_t>(count)},
                   Zeros(count)));
    }
    return writes;
}

// The head slot covers 597..621 and the drive slot 647..671. The 25 zeros stand for the gap
// between them, which gives the 75 bytes (4B) that the read asks for.
Bytes StandardHeadAndDriveSlots() {
    return Concat(Concat(sim::SampleStandardSlot(0), Zeros(25)), sim::SampleStandardSlot(1));
}

class SimArchiveClearTest : public ::testing::TestWithParam<ClearCase> {};

TEST_P(SimArchiveClearTest, ZeroesWhatTheClearWritesAndNothingElse) {
    const ClearCase& c = GetParam();
    SimMachineRig rig(c.family);
    // Checked before the clear, because an archive that was empty from the start would let the
    // comparison below pass without proving anything.
    ASSERT_EQ(ReadData(rig, c.read), c.before);

    // A refused write ends the test here, so the final read is judged only after a complete clear.
    for (const Bytes& write : c.writes) ASSERT_TRUE(WriteData(rig, write));

    Bytes after = c.before;
    // The end is exclusive, and equal bounds change nothing: with 0 and 0 the read must answer the
    // same bytes as before.
    std::fill(after.begin() + static_cast<std::ptrdiff_t>(c.from),
              after.begin() + static_cast<std::ptrdiff_t>(c.to), 0);
    EXPECT_EQ(ReadData(rig, c.read), after);
}

// The rigs are built without a machine type, so the expected records must be those of the family's
// default machine. Where a clear takes several writes, they join without a gap: the short archive
// loses one byte at 159 (9F) and then 30 from 160 (A0), 31 in all.
INSTANTIATE_TEST_SUITE_P(
    Cases, SimArchiveClearTest,
    ::testing::Values(
        // Seven writes of 64 bytes and one of 16 over 572..971; read 597..671.
        ClearCase{"StandardSevenWrites", Family::Standard, StandardClear(), "05 00 55 02 4B",
                  StandardHeadAndDriveSlots(), 0, 75},
        // The counters at 512 lie before the area.
        ClearCase{"StandardKeepsTheCounters", Family::Standard, StandardClear(), "05 00 00 02 09",
                  Hex("38 D2 04 38 D2 04 38 D2 04"), 0, 0},
        ClearCase{"HybridOneWriteWith27",
                  Family::Hybrid,
                  {WriteOfZeros("1B 80 3A 18", 24)},
                  "19 80 3A 18",
                  sim::SampleHybridArchive(),
                  0,
                  24},
        ClearCase{"DravlonShortArchiveTwoWrites",
                  Family::Dravlon,
                  {WriteOfZeros("0D 01 9F 01", 1), WriteOfZeros("0D 01 A0 1E", 30)},
                  "07 01 9F 1F",
                  sim::SampleShortArchive(),
                  0,
                  31},
        ClearCase{"Stm32CompactLongArchiveOneWrite",
                  Family::Stm32Compact,
                  {WriteOfZeros("0B 01 50 01 50", 80)},
                  "1D 01 50 01 50",
                  sim::SampleLongArchive(),
                  0,
                  80},
        // Only module kind and code of the first record; the other records stay.
        ClearCase{"HybridModuleTwoBytesAt500",
                  Family::HybridModule,
                  {WriteOfZeros("0B 00 F4 01 02", 2)},
                  "05 00 F4 01 5A",
                  sim::SampleHybridModuleArchive(),
                  0,
                  2},
        ClearCase{"Stm32HeadTwoBytesAt500",
                  Family::Stm32Head,
                  {WriteOfZeros("0B 01 F4 01 02", 2)},
                  "05 01 F4 01 5A",
                  sim::SampleStm32HeadArchive(2),
                  0,
                  2}),
    testsupport::FallName());

// A clear cut in its middle: the first write goes through, the second is lost, and what it and
// the later writes would have zeroed keeps its records.
struct CutClearCase {
    const char* name;
    // A plain function pointer, so the lambdas in the cases can't capture anything. The cut has to
    // let the first request with command 11 through and stop the second.
    void (*cut)(sim::Machine&);
};

void PrintTo(const CutClearCase& c, std::ostream* out) { *out << c.name; }

class SimCutClearTest : public ::testing::TestWithParam<CutClearCase> {};

TEST_P(SimCutClearTest, KeepsTheRecordsTheLostWritesWouldHaveZeroed) {
    SimMachineRig rig;
    // Set up before any write, since both kinds of cut count the requests with command 11 from
    // here on.
    GetParam().cut(rig.machine);
    const std::vector<Bytes> writes = StandardClear();

    EXPECT_TRUE(WriteData(rig, writes[0]));
    // The lost write covers 636..699 and with it the whole drive slot at 647..671.
    EXPECT_FALSE(WriteData(rig, writes[1]));
    // Both remedies run whichever cut was used, because the machine must answer again before the
    // archive can be read.
    rig.machine.ClearFaults();
    rig.machine.PlugCable();

    // The head slot lay in the first write; the drive's slot at 647 in the second.
    EXPECT_EQ(ReadData(rig, "05 00 55 02 4B"), Concat(Zeros(50), sim::SampleStandardSlot(1)));
}

INSTANTIATE_TEST_SUITE_P(Cases, SimCutClearTest,
                         ::testing::Values(CutClearCase{"SilentAfterTheFirstWrite",
                                                        [](sim::Machine& machine) {
                                                            // One matching request passes before the fault
                                                            // begins, and from then on it persists, so repeating
                                                            // the write wouldn't get through either.
                                                            machine.InjectFault(
                                                                {.kind = sim::FaultKind::Silent,
                                                                 .times = sim::kPersistent,
                                                                 .command = 11,
                                                                 .after = 1});
                                                        }},
                                           CutClearCase{"CablePulledAtTheSecondWrite",
                                                        [](sim::Machine& machine) {
                                                            // Counts only requests with command 11, so the
                                                            // telegram that commits the first write doesn't use
                                                            // up one of the two.
                                                            machine.PullCableAtRequest(2, 11);
                                                        }}),
                         testsupport::FallName());

TEST(SimPulledCableTest, HearsNothingUntilPluggedIn) {
    SimMachineRig rig;
    rig.machine.PullCableAtRequest(2, 11);
    const std::vector<Bytes> writes = StandardClear();
    ASSERT_TRUE(WriteData(rig, writes[0]));
    ASSERT_FALSE(WriteData(rig, writes[1]));

    // The pull is triggered by a write command, but afterwards the machine stays silent to other
    // commands as well.
    EXPECT_EQ(rig.Exchange(Frame("01")), Bytes{});
    EXPECT_TRUE(rig.machine.CablePulled());
    rig.machine.PlugCable();
    // The very write that was lost now succeeds, so plugging in is enough and the pull doesn't
    // strike again.
    EXPECT_TRUE(WriteData(rig, writes[1]));
}

}  // namespace
}  // namespace simtest
