// What the machines hold for the add-on kit windows, seen on the wire: the standard machine's
// kit bytes and checksums, its head that may ignore the service-mode request, the hybrid's
// parameter words in one memory with its bytes, the compact battery values with their checksum
// and the correction byte, and a fault on the n-th write.
#include "sim/addon_kits.h"

#include <gtest/gtest.h>

#include "sim/sim_options.h"
#include "sim/write_faults.h"
#include "tests/sim/machine_fixture.h"

namespace {

using sim::Family;
using simtest::Bytes;
using simtest::Frame;
using simtest::SimMachineRig;

// Reads `count` bytes with the 8-bit read pair `request`/`request + 1` and returns the data.
Bytes KitRead(SimMachineRig& rig, std::uint8_t request, std::uint8_t node, std::uint8_t address,
              std::uint8_t count) {
    EXPECT_EQ(rig.Exchange(Frame(Bytes{request, node, address, count})), Frame(Bytes{request, 1}));
    const auto result = static_cast<std::uint8_t>(request + 1);
    const Bytes answer = rig.Exchange(Frame(Bytes{result}));
    // AA, A, echo, status, node, address, count, data, one byte, checksum.
    if (answer.size() != count + 9u || answer[3] != 1) {
        ADD_FAILURE() << "no data answer for " << int(address);
        return {};
    }
    return Bytes(answer.begin() + 7, answer.begin() + 7 + count);
}

// Writes with the 8-bit write pair and returns whether both steps were acknowledged.
bool KitWrite(SimMachineRig& rig, std::uint8_t request, std::uint8_t node, std::uint8_t address,
              const Bytes& data) {
    Bytes first{request, node, address, static_cast<std::uint8_t>(data.size())};
    first.insert(first.end(), data.begin(), data.end());
    const auto result = static_cast<std::uint8_t>(request + 1);
    return rig.Exchange(Frame(first)) == Frame(Bytes{request, 1}) &&
           rig.Exchange(Frame(Bytes{result})) == Frame(Bytes{result, 1});
}

std::uint16_t KitWordAt(const Bytes& bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes.at(at) | bytes.at(at + 1) << 8);
}

constexpr std::uint8_t kKitRead8 = 7;
constexpr std::uint8_t kKitWrite8 = 13;
constexpr std::uint8_t kKitWordRead = 25;
constexpr std::uint8_t kKitWordWrite = 27;

// ---- standard ----

struct StandardKitByte {
    int type;
    std::uint8_t module;
    std::uint8_t address;
    std::uint8_t value;
};

// Every kit row of each type finds a choice: the head's bits (read from 4 as the window does),
// the drive's and the clean module's bytes (read from 0, 33 bytes with their checksum).
TEST(SimAddonKitsTest, TheStandardTypesHoldAChoiceOfEveryKit) {
    const StandardKitByte cases[] = {
        {0, 0, 6, 0x07}, {0, 1, 6, 125},  {0, 1, 2, 168}, {0, 2, 18, 0},  //
        {1, 0, 6, 0x0C}, {1, 1, 11, 40},  {1, 1, 12, 73}, {1, 2, 18, 1},  //
        {2, 0, 5, 0x2C}, {2, 0, 6, 0x09}, {2, 2, 18, 2},                  //
        {3, 0, 6, 0x14}, {3, 1, 25, 36},  {3, 1, 0, 50},  {3, 2, 18, 0},
    };
    for (const StandardKitByte& c : cases) {
        SimMachineRig rig(Family::Standard, c.type);
        if (c.module == 0) {
            const Bytes head = KitRead(rig, kKitRead8, 0, 4, 18);
            ASSERT_EQ(head.size(), 18u);
            EXPECT_EQ(head[c.address - 4u], c.value) << c.type << " head " << int(c.address);
        } else {
            const Bytes block = KitRead(rig, kKitRead8, c.module, 0, 33);
            ASSERT_EQ(block.size(), 33u);
            EXPECT_EQ(block[c.address], c.value)
                << c.type << " module " << int(c.module) << " byte " << int(c.address);
            EXPECT_EQ(block[32], simtest::ChecksumOfBlock(block)) << c.type;
        }
    }
}

struct StandardKitWrite {
    int type;
    std::uint8_t module;
    std::uint8_t address;
    Bytes data;
};

// The kit writes come one run at a time without the checksum byte; the module renews it.
TEST(SimAddonKitsTest, AStandardModuleRenewsItsChecksumAfterEachKitWrite) {
    const StandardKitWrite cases[] = {{0, 1, 6, {180, 180, 120}},
                                      {0, 1, 2, {224, 112}},
                                      {1, 1, 12, {77}},
                                      {2, 2, 18, {3}},
                                      {3, 1, 0, {200}}};
    for (const StandardKitWrite& c : cases) {
        SimMachineRig rig(Family::Standard, c.type);
        const Bytes before = KitRead(rig, kKitRead8, c.module, 0, 33);
        ASSERT_TRUE(KitWrite(rig, kKitWrite8, c.module, c.address, c.data));
        const Bytes after = KitRead(rig, kKitRead8, c.module, 0, 33);
        ASSERT_EQ(after.size(), 33u);
        EXPECT_EQ(Bytes(after.begin() + c.address, after.begin() + c.address + c.data.size()),
                  c.data);
        EXPECT_NE(after[32], before[32]) << c.type << " " << int(c.address);
        EXPECT_EQ(after[32], simtest::ChecksumOfBlock(after)) << c.type << " " << int(c.address);
    }
}

// 231 is acknowledged either way; with the option the status answer never shows service mode.
TEST(SimAddonKitsTest, AStandardHeadThatIgnoresTheServiceModeRequestStaysInNormalOperation) {
    struct Case {
        std::vector<std::string> args;
        std::uint8_t modes;  // status byte 1 after 231
    };
    for (const Case& c :
         {Case{{"--com", "1"}, 0x10}, Case{{"--com", "1", "--ignore-service-mode"}, 0x01}}) {
        const auto parsed = sim::ParseSimOptions(c.args);
        ASSERT_TRUE(parsed.options) << parsed.error;
        SimMachineRig rig(Family::Standard, 0);
        sim::ApplyBehaviourOptions(*parsed.options, rig.machine);
        EXPECT_EQ(rig.Exchange(Frame("E7")), Frame("E7 01"));
        const Bytes status = rig.Exchange(Frame("01"));
        ASSERT_GT(status.size(), 4u);
        EXPECT_EQ(status[4], c.modes) << c.args.size();
    }
}

// ---- hybrid ----

struct HybridWordsCase {
    int type;
    std::vector<std::string> options;
    std::uint16_t word46;
    std::uint16_t word32;
};

// 64 bytes from parameter 16 are words 16..47, word n at 2(n - 16); 12 bytes from 35 are the
// battery words. Type 10's word 32 is 80; word 46 is 9850 once the drive variant is set, and on
// types 11 and 12 word 32 keeps the type byte high.
TEST(SimAddonKitsTest, TheHybridAnswersItsParameterWords) {
    const std::uint16_t battery[6] = {240, 236, 1400, 282, 90, 15};
    const HybridWordsCase cases[] = {
        {10, {}, 100, 80},
        {10, {"--hybrid-drive", "0"}, 9850, 0},
        {11, {"--hybrid-drive", "80"}, 9850, 0x2550},
        {12, {}, 100, 0x3500},
    };
    for (const HybridWordsCase& c : cases) {
        std::vector<std::string> args{"--com", "1", "--family", "hybrid"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const auto parsed = sim::ParseSimOptions(args);
        ASSERT_TRUE(parsed.options) << parsed.error;
        SimMachineRig rig(Family::Hybrid, c.type);
        sim::ApplyBehaviourOptions(*parsed.options, rig.machine);
        const Bytes words = KitRead(rig, kKitWordRead, 128, 16, 64);
        ASSERT_EQ(words.size(), 64u);
        const Bytes batteryWords = KitRead(rig, kKitWordRead, 128, 35, 12);
        ASSERT_EQ(batteryWords.size(), 12u);
        for (std::size_t i = 0; i < 6; ++i) {
            EXPECT_EQ(KitWordAt(words, 2 * (35 + i - 16)), battery[i]) << c.type << " " << 35 + i;
            EXPECT_EQ(KitWordAt(batteryWords, 2 * i), battery[i]) << c.type << " " << 35 + i;
        }
        EXPECT_EQ(KitWordAt(words, 2 * (46 - 16)), c.word46) << c.type << " " << c.options.size();
        EXPECT_EQ(KitWordAt(words, 2 * (32 - 16)), c.word32) << c.type << " " << c.options.size();
    }
}

struct HybridWriteCase {
    const char* name;
    int type;
    std::uint8_t request;
    std::uint8_t address;
    std::uint8_t firstByte;  // where the data land in the byte memory
};

// The editor's block (156 bytes from 16) and the bytes read with 7 see what a word write wrote;
// 13 names words on types 11 and 12 only, and below 16 every command names bytes.
TEST(SimAddonKitsTest, AHybridWriteLandsInTheOneMemory) {
    const HybridWriteCase cases[] = {
        {"27 at word 35", 10, kKitWordWrite, 35, 54},
        {"27 at word 46", 12, kKitWordWrite, 46, 76},
        {"13 at 35, type 10", 10, kKitWrite8, 35, 35},
        {"13 at 35, type 11", 11, kKitWrite8, 35, 54},
        {"13 at 35, type 12", 12, kKitWrite8, 35, 54},
        {"27 at 4", 11, kKitWordWrite, 4, 4},
    };
    const Bytes data{0x11, 0x22, 0x33, 0x44};
    for (const HybridWriteCase& c : cases) {
        SimMachineRig rig(Family::Hybrid, c.type);
        ASSERT_TRUE(KitWrite(rig, c.request, 128, c.address, data)) << c.name;
        EXPECT_EQ(KitRead(rig, kKitRead8, 128, c.firstByte, 4), data) << c.name;
        if (c.firstByte >= 16) {
            const Bytes block = KitRead(rig, kKitWordRead, 128, 16, 156);
            ASSERT_EQ(block.size(), 156u) << c.name;
            EXPECT_EQ(Bytes(block.begin() + (c.firstByte - 16), block.begin() + (c.firstByte - 12)),
                      data)
                << c.name;
        }
    }
}

// Word 136's bytes would lie beyond the 8-bit memory: the data step refuses.
TEST(SimAddonKitsTest, AHybridWordReadBeyondTheMemoryIsRefused) {
    SimMachineRig rig(Family::Hybrid, 10);
    EXPECT_EQ(rig.Exchange(Frame("19 80 88 02")), Frame("19 01"));
    const Bytes answer = rig.Exchange(Frame("1A"));
    ASSERT_GT(answer.size(), 3u);
    EXPECT_EQ(answer[3], 3);
    EXPECT_EQ(KitRead(rig, kKitWordRead, 128, 135, 2).size(), 2u);  // the last word still answers
}

// ---- compact ----

struct CompactRun {
    std::uint8_t address;
    Bytes values;
};

struct CompactCase {
    int type;
    std::uint8_t checksumAt;
    std::vector<CompactRun> runs;  // the battery's writes, one run each
};

// The battery values lie inside the checksummed block: after each run the checksum byte is the
// checksum of the bytes from 16 before it.
TEST(SimAddonKitsTest, TheCompactRenewsItsChecksumAfterEachBatteryRun) {
    const CompactCase cases[] = {
        {20,
         48,
         {{24, {1, 2, 3, 4, 5, 6}},
          {32, {7}},
          {34, {8, 9, 10}},
          {38, {11, 12, 13, 14}},
          {43, {15}}}},
        {21, 58, {{33, {1, 2, 3, 4, 5, 6}}, {41, {7, 8, 9, 10, 11, 12, 13, 14}}, {50, {15}}}},
    };
    for (const CompactCase& c : cases) {
        SimMachineRig rig(Family::Compact, c.type);
        const auto length = static_cast<std::uint8_t>(c.checksumAt - 16 + 1);
        const Bytes fresh = KitRead(rig, kKitRead8, 1, 16, length);
        ASSERT_EQ(fresh.size(), length);
        EXPECT_NE(fresh[sim::CompactBatteryAddresses(c.type)[0] - 16u], 0) << c.type;
        for (const CompactRun& run : c.runs) {
            ASSERT_TRUE(KitWrite(rig, kKitWrite8, 1, run.address, run.values)) << c.type;
            const Bytes area = KitRead(rig, kKitRead8, 1, 16, length);
            ASSERT_EQ(area.size(), length);
            EXPECT_EQ(area.back(), sim::ChecksumOf(area, 0, length - 1u))
                << c.type << " run at " << int(run.address);
        }
        const Bytes area = KitRead(rig, kKitRead8, 1, 16, length);
        const auto& addresses = sim::CompactBatteryAddresses(c.type);
        for (std::size_t i = 0; i < addresses.size(); ++i)
            EXPECT_EQ(area[addresses[i] - 16u], i + 1) << c.type << " value " << i + 1;
    }
}

// The correction byte at 125 is 0 unless the option sets it; --software sets the byte the
// identification answers.
TEST(SimAddonKitsTest, TheCompactCorrectionAndSoftwareBytesFollowTheOptions) {
    struct Case {
        std::vector<std::string> args;
        std::uint8_t correction;
        std::uint8_t software;
    };
    for (const Case& c :
         {Case{{"--com", "1", "--family", "compact"}, 0, 0x38},
          Case{{"--com", "1", "--family", "compact", "--correction", "250", "--software", "32"},
               250,
               32}}) {
        const auto parsed = sim::ParseSimOptions(c.args);
        ASSERT_TRUE(parsed.options) << parsed.error;
        SimMachineRig rig(Family::Compact, 20);
        sim::ApplyIdentificationOptions(*parsed.options, rig.machine.State().identity);
        sim::ApplyBehaviourOptions(*parsed.options, rig.machine);
        EXPECT_EQ(KitRead(rig, kKitRead8, 1, sim::kCompactCorrectionAddress, 1),
                  Bytes{c.correction});
        const Bytes identification = rig.Exchange(Frame("FB"));
        ASSERT_GT(identification.size(), 8u);
        EXPECT_EQ(identification[8], c.software);
    }
}

// ---- a fault on the n-th write ----

struct WriteFaultCase {
    const char* name;
    sim::FaultKind kind;
    sim::WriteStep step;
    bool firstAnswered;
    bool commitAnswered;
    bool carriedOut;
};

// Three writes of one byte each to the clean module; the second one meets the fault.
TEST(SimAddonKitsTest, AFaultStrikesTheNthWriteOnly) {
    using sim::FaultKind;
    using sim::WriteStep;
    const WriteFaultCase cases[] = {
        {"lost acknowledgement", FaultKind::DropAnswer, WriteStep::Commit, true, false, true},
        {"commit not heard", FaultKind::Silent, WriteStep::Commit, true, false, false},
        {"data step refused", FaultKind::AnswerRefused, WriteStep::First, false, true, false},
    };
    for (const WriteFaultCase& c : cases) {
        SimMachineRig rig(Family::Standard, 0);
        sim::FaultOnWrite(rig.machine, 2, {.kind = c.kind}, c.step);
        for (int n = 1; n <= 3; ++n) {
            const auto address = static_cast<std::uint8_t>(20 + n);
            const auto value = static_cast<std::uint8_t>(0x40 + n);
            const bool struck = n == 2;
            const Bytes first = rig.Exchange(Frame(Bytes{kKitWrite8, 2, address, 1, value}));
            EXPECT_EQ(first == Frame("0D 01"), !struck || c.firstAnswered) << c.name << " " << n;
            const Bytes commit = rig.Exchange(Frame("0E"));
            // After a refused data step the commit finds the write before it and carries that.
            EXPECT_EQ(commit == Frame("0E 01"), !struck || c.commitAnswered) << c.name << " " << n;
            EXPECT_EQ(rig.machine.Module(2).Read8(address, 1)[0] == value, !struck || c.carriedOut)
                << c.name << " " << n;
        }
    }
}

// --lose-write: the run goes well up to the N-th write; from there on no commit is answered or
// carried out, as when the machine is gone in the middle of the run.
TEST(SimAddonKitsTest, AMachineGoneInARunOfWritesCommitsNothingFromTheNthOn) {
    const auto parsed = sim::ParseSimOptions({"--com", "1", "--lose-write", "2"});
    ASSERT_TRUE(parsed.options) << parsed.error;
    SimMachineRig rig(Family::Standard, 0);
    sim::ApplyBehaviourOptions(*parsed.options, rig.machine);
    for (int n = 1; n <= 3; ++n) {
        const auto address = static_cast<std::uint8_t>(20 + n);
        const auto value = static_cast<std::uint8_t>(0x40 + n);
        EXPECT_EQ(rig.Exchange(Frame(Bytes{kKitWrite8, 2, address, 1, value})), Frame("0D 01"));
        const bool gone = n >= 2;
        EXPECT_EQ(rig.Exchange(Frame("0E")).empty(), gone) << n;
        EXPECT_EQ(rig.machine.Module(2).Read8(address, 1)[0] == value, !gone) << n;
    }
}

}  // namespace
