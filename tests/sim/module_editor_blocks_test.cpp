// What STM32 head, hybrid-module and Dravlon T310F machines answer to the module parameter
// editor, telegram in and telegram out: each block with its checksum, every value within the
// limits of the module's shipped list (read from the source tables), the checksum a module renews
// after a write, the hybrid-module head's one memory behind both widths, and the STM32 charger's
// follow-up write.
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "sim/hybrid_module_blocks.h"
#include "sim/module_editor_hooks.h"
#include "sim/stm32_head_blocks.h"
#include "tests/sim/list_limits.h"
#include "tests/sim/machine_fixture.h"
#include "tests/support/case_names.h"

namespace simtest {
namespace {

using sim::Family;

Bytes Payload(const Bytes& frame) {
    return frame.size() < 3 ? Bytes{} : Bytes(frame.begin() + 2, frame.end() - 1);
}

std::uint8_t Lo(unsigned value) { return static_cast<std::uint8_t>(value & 0xFF); }
std::uint8_t Hi(unsigned value) { return static_cast<std::uint8_t>(value >> 8); }

// One read through its two steps (7, 8 or 5, 6); the data of the answer.
Bytes Read(SimMachineRig& rig, std::uint8_t node, unsigned address, std::uint8_t count,
           bool sixteenBit) {
    const Bytes first = sixteenBit ? Bytes{5, node, Lo(address), Hi(address), count}
                                   : Bytes{7, node, Lo(address), count};
    EXPECT_EQ(rig.Exchange(Frame(first)), Frame(Bytes{first[0], 1}));
    const Bytes answer =
        Payload(rig.Exchange(Frame(Bytes{static_cast<std::uint8_t>(first[0] + 1)})));
    const std::size_t header = sixteenBit ? 6 : 5;  // echo, status, node, address, count
    EXPECT_EQ(answer.size(), header + count + 1);
    if (answer.size() != header + count + 1) return {};
    EXPECT_EQ(answer[1], 1);
    return Bytes(answer.begin() + header, answer.begin() + header + count);
}

// One write through its two steps (13, 14 or 11, 12).
void Write(SimMachineRig& rig, std::uint8_t node, unsigned address, const Bytes& data,
           bool sixteenBit) {
    Bytes first =
        sixteenBit ? Bytes{11, node, Lo(address), Hi(address)} : Bytes{13, node, Lo(address)};
    first.push_back(static_cast<std::uint8_t>(data.size()));
    first.insert(first.end(), data.begin(), data.end());
    EXPECT_EQ(rig.Exchange(Frame(first)), Frame(Bytes{first[0], 1}));
    const std::uint8_t commit = static_cast<std::uint8_t>(first[0] + 1);
    EXPECT_EQ(rig.Exchange(Frame(Bytes{commit})), Frame(Bytes{commit, 1}));
}

std::uint8_t ChecksumOver(const Bytes& bytes, std::size_t begin, std::size_t end) {
    return sim::ChecksumOfSum(std::accumulate(bytes.begin() + begin, bytes.begin() + end, 0u));
}

// How the editor reads a block: the STM32 head 64 bytes at a time with 5 (16-bit); the
// hybrid-module head 64, 128, 192 with 7 and 256 with 5, then 0 with 7; a module 64 bytes at a
// time with 7 from its first byte.
enum class Reading { Stm32Head, HybridHead, Module };

Bytes ReadBlock(SimMachineRig& rig, Reading reading, std::uint8_t node, unsigned start,
                std::size_t length) {
    Bytes block(length, 0);
    for (unsigned at = 0; at < length; at += 64) {
        const auto count = static_cast<std::uint8_t>(std::min<std::size_t>(64, length - at));
        const bool sixteenBit =
            reading == Reading::Stm32Head || (reading == Reading::HybridHead && at >= 256);
        const Bytes part = Read(rig, node, start + at, count, sixteenBit);
        if (part.size() != count) return {};
        std::copy(part.begin(), part.end(), block.begin() + at);
    }
    return block;
}

struct BlockCase {
    const char* name;
    Family family;
    int machineType;
    std::uint8_t node;
    Reading reading;
    unsigned start;          // first address of the block
    std::size_t length;      // bytes the editor reads (supervisor mode)
    std::size_t checksumAt;  // within the block, over the bytes before it
    const char* list;
    std::size_t listedBytes;         // the rows the list describes as bytes
    bool everyHybridModule = false;  // a hybrid module with a module at every address 1..13
};

void PrintTo(const BlockCase& c, std::ostream* out) { *out << c.name; }

class SimModuleBlockTest : public SimMachineTest, public ::testing::WithParamInterface<BlockCase> {
protected:
    SimModuleBlockTest() : SimMachineTest({}, GetParam().family, GetParam().machineType) {}
};

TEST_P(SimModuleBlockTest, HoldsABlockWithinItsListAndARightChecksum) {
    const BlockCase& c = GetParam();
    if (c.everyHybridModule) sim::AddEveryHybridModule(machine);
    const Bytes block = ReadBlock(*this, c.reading, c.node, c.start, c.length);
    ASSERT_EQ(block.size(), c.length);
    EXPECT_EQ(block[c.checksumAt], ChecksumOver(block, 0, c.checksumAt));
    const Bytes listed(block.begin(), block.begin() + c.listedBytes);
    EXPECT_EQ(OutsideTheList(listed, 0, ReadListTable(c.list)), "");
    // The normal read of a module: 33 bytes, the checksum last.
    if (c.reading == Reading::Module) {
        EXPECT_EQ(Read(*this, c.node, c.start, 33, false),
                  Bytes(block.begin(), block.begin() + 33));
    }
}

constexpr auto kStm32 = Family::Stm32Head;
constexpr auto kHybrid = Family::HybridModule;
constexpr auto kModule = Reading::Module;

INSTANTIATE_TEST_SUITE_P(
    Cases, SimModuleBlockTest,
    ::testing::Values(
        BlockCase{"Stm32HeadT350K", kStm32, 150, 1, Reading::Stm32Head, 0, 264, 263, "kopf_stm32",
                  264},
        BlockCase{"Stm32HeadCombustion", kStm32, 100, 1, Reading::Stm32Head, 0, 264, 263,
                  "kopf_stm32", 264},
        BlockCase{"Class1Drive", kStm32, 150, 3, kModule, 0, 240, 32, "fahrmodul", 240},
        BlockCase{"Class1Clean", kStm32, 151, 5, kModule, 0, 240, 32, "cleanmodul", 240},
        BlockCase{"Class1Lift", kStm32, 170, 7, kModule, 0, 240, 32, "hubmodul", 240},
        BlockCase{"Class1Charger", kStm32, 151, 12, kModule, 0, 240, 32, "lademodul_dav", 240},
        BlockCase{"Class2MfmDrive", kStm32, 102, 3, kModule, 0, 140, 32, "mfm", 140},
        BlockCase{"Class2MfmClean", kStm32, 160, 4, kModule, 0, 140, 32, "mfm", 140},
        BlockCase{"Class2MfmLift", kStm32, 102, 5, kModule, 0, 140, 32, "mfm", 140},
        BlockCase{"Class2Charger", kStm32, 160, 7, kModule, 0, 240, 32, "lademodul_dav", 240},
        BlockCase{"Class3Power", kStm32, 105, 3, kModule, 0, 140, 32, "mfm", 140},
        BlockCase{"Class3Clean", kStm32, 113, 4, kModule, 0, 140, 32, "mfm", 140},
        BlockCase{"Class3Lift", kStm32, 100, 5, kModule, 0, 140, 32, "mfm", 140},
        BlockCase{"HybridHead", kHybrid, 50, 0, Reading::HybridHead, 0, 264, 263,
                  "hybridmodul_kopf", 264},
        BlockCase{"HybridModule1Bytes", kHybrid, 50, 1, kModule, 0, 64, 32, "hybridmodul", 64},
        BlockCase{"HybridDrive1", kHybrid, 50, 3, kModule, 0, 240, 32, "hybridmodul_fahr", 240},
        BlockCase{"HybridDrive2", kHybrid, 50, 4, kModule, 0, 240, 32, "hybridmodul_fahr", 240},
        BlockCase{"HybridClean1", kHybrid, 50, 5, kModule, 0, 240, 32, "hybridmodul_clean", 240},
        BlockCase{"HybridServiceModule", kHybrid, 50, 13, kModule, 0, 240, 32, "servicemodul", 240},
        BlockCase{"HybridModule2Bytes", kHybrid, 50, 2, kModule, 0, 64, 32, "hybridmodul", 64,
                  true},
        BlockCase{"HybridClean2", kHybrid, 50, 6, kModule, 0, 240, 32, "hybridmodul_clean", 240,
                  true},
        BlockCase{"HybridLift1", kHybrid, 50, 7, kModule, 0, 240, 32, "hubmodul", 240, true},
        BlockCase{"HybridLift2", kHybrid, 50, 8, kModule, 0, 240, 32, "hubmodul", 240, true},
        BlockCase{"HybridAccessory1", kHybrid, 50, 9, kModule, 0, 240, 32, "zubehoermodul", 240,
                  true},
        BlockCase{"HybridAccessory2", kHybrid, 50, 10, kModule, 0, 240, 32, "zubehoermodul", 240,
                  true},
        BlockCase{"DravlonT310FCharger", Family::Dravlon, 35, 2, kModule, 16, 239, 32,
                  "lademodul_tce", 239}),
    testsupport::FallName());

// Hybrid module 1's words from address 64, read as the editor does in supervisor mode (64 bytes
// at 64, 96 and 128, each taken as 32 words from entry 0, 32 and 64): within the word rows of its
// list (row 64 + entry), word 30 a divisor that is not 0.
TEST(SimModuleEditorTest, HybridModule1WordsLieWithinTheirRows) {
    SimMachineRig rig(Family::HybridModule);
    const ListRows list = ReadListTable("hybridmodul");
    std::string outside;
    for (unsigned read = 0; read < 3; ++read) {
        const Bytes part = Read(rig, 1, 64 + 32 * read, 64, false);
        ASSERT_EQ(part.size(), 64u);
        for (unsigned word = 0; word < 32; ++word) {
            const int row = static_cast<int>(64 + 32 * read + word);
            const auto it = list.find(row);
            if (it == list.end()) continue;
            const long value = part[2 * word] + 256L * part[2 * word + 1];
            if (value < it->second.min || value > it->second.max)
                outside += "row " + std::to_string(row) + " = " + std::to_string(value) + " ";
        }
    }
    EXPECT_EQ(outside, "");
    EXPECT_GT(list.at(94).min, 0);  // the divisor's row
}

struct RenewalCase {
    const char* name;
    Family family;
    int machineType;
    std::uint8_t node;
    unsigned start;  // of the block
    // Writes at block offsets: offset, data.
    std::vector<std::pair<unsigned, Bytes>> writes;
    bool keepsWrittenChecksum;  // the last write carried the checksum byte 0x77
};

void PrintTo(const RenewalCase& c, std::ostream* out) { *out << c.name; }

class SimChecksumRenewalTest : public SimMachineTest,
                               public ::testing::WithParamInterface<RenewalCase> {
protected:
    SimChecksumRenewalTest() : SimMachineTest({}, GetParam().family, GetParam().machineType) {}
};

// A write that leaves the checksum byte out renews it; one that carries it leaves it as sent.
// Bytes past the checksum change nothing of it.
TEST_P(SimChecksumRenewalTest, RenewsTheChecksumAfterAWriteWithoutIt) {
    const RenewalCase& c = GetParam();
    for (const auto& [offset, data] : c.writes) Write(*this, c.node, c.start + offset, data, false);
    const Bytes block = Read(*this, c.node, c.start, 100, false);
    ASSERT_EQ(block.size(), 100u);
    for (const auto& [offset, data] : c.writes)
        EXPECT_EQ(Bytes(block.begin() + offset, block.begin() + offset + data.size()), data);
    EXPECT_EQ(block[32], c.keepsWrittenChecksum ? 0x77 : ChecksumOver(block, 0, 32));
}

Bytes Bytes32(std::uint8_t first) {
    Bytes data(32);
    std::iota(data.begin(), data.end(), first);
    return data;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SimChecksumRenewalTest,
    ::testing::Values(
        RenewalCase{"Stm32ModuleNormalWrite", kStm32, 150, 3, 0, {{0, Bytes32(7)}}, false},
        RenewalCase{"Stm32LiftSupervisorPieces",
                    kStm32,
                    170,
                    7,
                    0,
                    {{0, Bytes32(9)}, {63, Bytes{40, 41}}},
                    false},
        RenewalCase{"Stm32ModuleOneByte", kStm32, 102, 5, 0, {{31, Bytes{1}}}, false},
        RenewalCase{"Stm32ModuleWithItsChecksum",
                    kStm32,
                    100,
                    4,
                    0,
                    {{0, Concat(Bytes32(3), Bytes{0x77})}},
                    true},
        RenewalCase{"HybridModuleSupervisorPieces",
                    kHybrid,
                    50,
                    5,
                    0,
                    {{0, Bytes32(2)}, {33, Bytes(31, 4)}},
                    false},
        RenewalCase{"DravlonChargerAt16", Family::Dravlon, 35, 2, 16, {{0, Bytes32(5)}}, false},
        RenewalCase{"DravlonChargerSupervisorPieces",
                    Family::Dravlon,
                    35,
                    2,
                    16,
                    {{0, Bytes32(6)}, {33, Bytes(64, 9)}},
                    false},
        RenewalCase{"DravlonChargerWithItsChecksum",
                    Family::Dravlon,
                    35,
                    2,
                    16,
                    {{0, Concat(Bytes32(1), Bytes{0x77})}},
                    true}),
    testsupport::FallName());

// The heads keep their checksum byte as written: the five pieces of the editor's write (bytes
// 1..263, the checksum last) leave exactly what was sent, byte 0 untouched.
TEST(SimHeadWriteTest, TheHeadsKeepTheirFivePiecesAsSent) {
    for (const auto& [family, node] :
         {std::pair{kStm32, std::uint8_t{1}}, std::pair{kHybrid, std::uint8_t{0}}}) {
        SimMachineRig rig(family);
        const Reading reading = family == kStm32 ? Reading::Stm32Head : Reading::HybridHead;
        const Bytes before = ReadBlock(rig, reading, node, 0, 264);
        ASSERT_EQ(before.size(), 264u);
        Bytes sent = before;
        for (std::size_t i = 1; i < 263; ++i) sent[i] = static_cast<std::uint8_t>(before[i] + 1);
        sent[263] = ChecksumOver(sent, 0, 263);
        for (const auto& [address, count] :
             {std::pair{1u, 63u}, std::pair{64u, 64u}, std::pair{128u, 64u}, std::pair{192u, 64u},
              std::pair{256u, 8u}}) {
            Write(rig, node, address, Bytes(sent.begin() + address, sent.begin() + address + count),
                  true);
        }
        EXPECT_EQ(ReadBlock(rig, reading, node, 0, 264), sent) << sim::FamilyName(family);
    }
}

// The hybrid-module head: 8-bit and 16-bit addresses 0..255 are one memory; 256..263 only the
// 16-bit commands reach.
TEST(SimModuleEditorTest, TheHybridModuleHeadIsOneMemoryBehindBothWidths) {
    SimMachineRig rig(Family::HybridModule);
    Write(rig, 0, 250, Bytes{1, 2, 3, 4, 5, 6, 7, 8}, true);
    EXPECT_EQ(Read(rig, 0, 250, 6, false), (Bytes{1, 2, 3, 4, 5, 6}));
    Write(rig, 0, 10, Bytes{9, 8}, false);
    EXPECT_EQ(Read(rig, 0, 10, 2, true), (Bytes{9, 8}));
    EXPECT_EQ(Read(rig, 0, 256, 2, true), (Bytes{7, 8}));
}

struct FollowUpCase {
    const char* name;
    int machineType;
    std::uint8_t charger;
};

void PrintTo(const FollowUpCase& c, std::ostream* out) { *out << c.name; }

class SimChargerFollowUpTest : public SimMachineTest,
                               public ::testing::WithParamInterface<FollowUpCase> {
protected:
    SimChargerFollowUpTest() : SimMachineTest({}, kStm32, GetParam().machineType) {}
};

// After the charger's parameters the editor writes 0, 16 at its 16-bit address 2: the charger
// records each such write, and its parameter block stays as it was. The same bytes at another
// module or address are no follow-up.
TEST_P(SimChargerFollowUpTest, RecordsTheFollowUpWriteAtAddress2) {
    const std::uint8_t charger = GetParam().charger;
    const Bytes block = Read(*this, charger, 0, 33, false);
    Write(*this, 3, 2, Bytes{0, 16}, true);
    Write(*this, charger, 3, Bytes{0, 16}, true);
    EXPECT_TRUE(machine.State().chargerFollowUps.empty());

    Write(*this, charger, 2, Bytes{0, 16}, true);
    Write(*this, charger, 2, Bytes{0, 16}, true);
    EXPECT_EQ(machine.State().chargerFollowUps, (std::vector<Bytes>{{0, 16}, {0, 16}}));
    EXPECT_EQ(Read(*this, charger, 2, 2, true), (Bytes{0, 16}));
    EXPECT_EQ(Read(*this, charger, 0, 33, false), block);
}

INSTANTIATE_TEST_SUITE_P(Cases, SimChargerFollowUpTest,
                         ::testing::Values(FollowUpCase{"Class1T350K", 150, 12},
                                           FollowUpCase{"Class1T350KDualDrive", 151, 12},
                                           FollowUpCase{"Class2Battery", 103, 7},
                                           FollowUpCase{"Class2T24KL", 160, 7}),
                         testsupport::FallName());

// The Dravlon service mode writes 2, 0 at address 2 of the charger: it sits before the block,
// which keeps its bytes and its checksum.
TEST(SimModuleEditorTest, TheT310FChargerCommandWordLiesBeforeItsBlock) {
    SimMachineRig rig(Family::Dravlon, 35);
    const Bytes block = Read(rig, 2, 16, 33, false);
    Write(rig, 2, 2, Bytes{2, 0}, false);
    EXPECT_EQ(Read(rig, 2, 2, 2, false), (Bytes{2, 0}));
    EXPECT_EQ(Read(rig, 2, 16, 33, false), block);
}

}  // namespace
}  // namespace simtest
