// What the developer tools reach on the simulated machine, byte for byte on the virtual clock:
// the graphic display's cells at 16-bit 54..56 of module 0, the STM32 head's sample words, the
// Dravlon head's parameter block in the endurance test's four reads, the live safety sensor and
// the one busy module-status answer after a compact or hybrid controller's last mode change
// (machine-sim --busy-after-download).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "sim/developer_cells.h"
#include "sim/safety_sensor_motion.h"
#include "sim/sim_options.h"
#include "sim/single_controller_blocks.h"
#include "tests/sim/machine_fixture.h"
#include "tests/support/case_names.h"

namespace simtest {
namespace {

using sim::Family;

// The answer frame of a 16-bit read of `count` bytes at `address` of `module` (5, then 6).
Bytes DeveloperReadAnswer(SimMachineRig& rig, std::uint8_t module, std::uint16_t address,
                          std::uint8_t count) {
    const Bytes first{5, module, static_cast<std::uint8_t>(address & 0xFF),
                      static_cast<std::uint8_t>(address >> 8), count};
    EXPECT_EQ(rig.Exchange(Frame(first)), Frame("05 01"));
    return rig.Exchange(Frame("06"));
}

// Its data, after checking that the answer is done and echoes module, address and count.
Bytes DeveloperRead(SimMachineRig& rig, std::uint8_t module, std::uint16_t address,
                    std::uint8_t count) {
    const Bytes answer = DeveloperReadAnswer(rig, module, address, count);
    const Bytes head{6,
                     sim::kStatusDone,
                     module,
                     static_cast<std::uint8_t>(address & 0xFF),
                     static_cast<std::uint8_t>(address >> 8),
                     count};
    if (answer.size() != 10u + count || !std::equal(head.begin(), head.end(), answer.begin() + 2)) {
        ADD_FAILURE() << "no data answer: " << testing::PrintToString(answer);
        return answer;
    }
    return Bytes(answer.begin() + 8, answer.begin() + 8 + count);
}

struct CellsCase {
    const char* name;
    Family family;
    std::optional<int> machineType;
};
void PrintTo(const CellsCase& c, std::ostream* out) { *out << c.name; }

class SimDisplayCellsTest : public ::testing::TestWithParam<CellsCase> {};

// The sample settings are read as they stand; a write of one cell (11, then 12) and one of all
// three are what the next read shows.
TEST_P(SimDisplayCellsTest, Module0HoldsTheDisplaySettingsAndKeepsWhatIsWritten) {
    SimMachineRig rig(GetParam().family, GetParam().machineType);
    EXPECT_EQ(DeveloperRead(rig, 0, 54, 3), Hex("20 53 27"));

    EXPECT_EQ(rig.Exchange(Frame("0B 00 37 00 01 55")), Frame("0B 01"));
    EXPECT_EQ(rig.Exchange(Frame("0C")), Frame("0C 01"));
    EXPECT_EQ(DeveloperRead(rig, 0, 54, 3), Hex("20 55 27"));

    EXPECT_EQ(rig.Exchange(Frame("0B 00 36 00 03 0A 50 20")), Frame("0B 01"));
    EXPECT_EQ(rig.Exchange(Frame("0C")), Frame("0C 01"));
    EXPECT_EQ(DeveloperRead(rig, 0, 54, 3), Hex("0A 50 20"));
}

INSTANTIATE_TEST_SUITE_P(Families, SimDisplayCellsTest,
                         ::testing::Values(CellsCase{"Standard type 0", Family::Standard, 0},
                                           CellsCase{"Standard type 2", Family::Standard, 2},
                                           CellsCase{"Hybrid module", Family::HybridModule, {}},
                                           CellsCase{"STM32 combustion head", Family::Stm32Head,
                                                     100},
                                           CellsCase{"STM32 T350K head", Family::Stm32Head, 150}),
                         testsupport::FallName());

// The hybrid module's head keeps the cells inside its parameter block, whose checksum at 263
// still covers them.
TEST(SimDisplayCellsBlockTest, HybridModuleHeadBlockStaysWholeWithTheCells) {
    SimMachineRig rig(Family::HybridModule);
    const Bytes block = rig.machine.Module(0).Read16(0, 264);
    unsigned sum = 0;
    for (std::size_t i = 0; i < 263; ++i) sum += block[i];
    EXPECT_EQ(block[263], sim::ChecksumOfSum(sum));
}

// Each module of the head answers its own word at 256; a module the type has not is refused.
TEST(SimStm32SampleWordsTest, EachModuleAnswersItsOwnWord) {
    struct Case {
        int machineType;
        std::uint8_t module;
        const char* answer;  // data, or the whole refusal
    };
    for (const Case& c : {Case{100, 1, "0A FF"}, Case{100, 3, "03 30"}, Case{100, 4, "04 40"},
                          Case{100, 5, "05 50"}, Case{150, 1, "0A FF"}, Case{150, 5, "05 50"}}) {
        SimMachineRig rig(Family::Stm32Head, c.machineType);
        EXPECT_EQ(DeveloperRead(rig, c.module, sim::kSampleWordAddress, 2), Hex(c.answer))
            << c.machineType << " module " << int(c.module);
    }
    SimMachineRig t350k(Family::Stm32Head, 150);
    const Bytes refused = DeveloperReadAnswer(t350k, 4, sim::kSampleWordAddress, 2);
    ASSERT_GE(refused.size(), 4u);
    EXPECT_EQ(refused[3], sim::kStatusRefused);
}

// The endurance test reads the head's 238 parameter bytes in four 8-bit reads (7, then 8); the
// answers carry the head's memory from 16 to 253 in order, its sample rows among them.
TEST(SimDravlonEnduranceReadsTest, FourReadsCarryTheWholeParameterBlock) {
    SimMachineRig rig(Family::Dravlon, 31);
    struct Read {
        std::uint8_t address;
        std::uint8_t count;
    };
    Bytes received;
    for (const Read& read : {Read{16, 64}, Read{80, 64}, Read{144, 64}, Read{208, 46}}) {
        EXPECT_EQ(rig.Exchange(Frame(Bytes{7, 1, read.address, read.count})), Frame("07 01"));
        const Bytes answer = rig.Exchange(Frame("08"));
        ASSERT_EQ(answer.size(), 9u + read.count) << int(read.address);
        EXPECT_EQ(Bytes(answer.begin() + 2, answer.begin() + 7),
                  (Bytes{8, sim::kStatusDone, 1, read.address, read.count}));
        received.insert(received.end(), answer.begin() + 7, answer.begin() + 7 + read.count);
    }
    ASSERT_EQ(received.size(), sim::kDravlonBlockLength);
    EXPECT_EQ(received, rig.machine.Module(sim::kSingleHeadNode).Read8(16, 238));
    const Bytes sample = sim::SampleDravlonBlock();
    for (const std::size_t row : {0u, 1u, 176u, 191u, 237u})
        EXPECT_EQ(received[row], sample[row]) << row;
}

// The sensor's bytes over answers: the collective status alternates, each distance step runs at
// its speed and turns at 0 and 31, and sensor 1's error bit comes with every eighth answer.
TEST(SimSafetySensorMotionTest, MovesOnWithEveryAnswerAndStandsStillWhenFrozen) {
    SimMachineRig rig(Family::SafetySensor);
    rig.machine.State().safetyStatus = {1, 0x9E, 0x1F, 0x01, 0xC0};
    sim::InstallSafetySensorMotion(rig.machine);

    // Answer n (from 1) shows the bytes after n - 1 moves.
    const char* const expected[] = {
        "29 01 9E 1F 01 C0",  // sensor 1 carries bit 7, which stays
        "29 02 9F 1D 00 C3",  // sensor 2 turned at 31, sensor 3 reached 0, sensor 4 went up 3
        "29 01 9E 1B 01 C6",  // sensor 1 turned at 31, sensor 3 at 0
        "29 02 9D 19 02 C9", "29 01 9C 17 03 CC", "29 02 9B 15 04 CF", "29 01 9A 13 05 D2",
        "29 02 D9 11 06 D5",  // the seventh move sets bit 6 of sensor 1
        "29 01 98 0F 07 D8",
    };
    for (const char* answer : expected) EXPECT_EQ(rig.Exchange(Frame("29")), Frame(answer));

    rig.machine.State().safetyMotion->frozen = true;
    const Bytes still = rig.Exchange(Frame("29"));
    EXPECT_EQ(rig.Exchange(Frame("29")), still);
    EXPECT_EQ(rig.Exchange(Frame("29")), still);
    // Nothing but its status request moves it.
    EXPECT_TRUE(rig.Exchange(Frame("01")).empty());
}

// A long run keeps every step within 0..31 and both sensors' answers coming in turn.
TEST(SimSafetySensorMotionTest, StaysWithinItsRangeOverALongRun) {
    std::array<std::uint8_t, 5> status{1, 0x07, 0x0B, 0x1F, 0x00};
    sim::SafetySensorMotion motion;
    int errors = 0;
    int ones = 0;
    for (int i = 0; i < 800; ++i) {
        sim::MoveSafetySensor(status, motion);
        errors += (status[1] & sim::kSensorErrorBit) != 0;
        ones += status[0] == 1;
        for (int s = 1; s <= 4; ++s) EXPECT_EQ(status[s] & 0xA0, 0) << i;
    }
    EXPECT_EQ(errors, 100);
    EXPECT_EQ(ones, 400);
    EXPECT_EQ(status[2] & sim::kSensorErrorBit, 0);
}

// machine-sim's sensor moves unless it is told to stand still; the option is the sensor's alone.
TEST(SimSafetySensorMotionTest, MachineSimOptions) {
    for (const bool still : {false, true}) {
        std::vector<std::string> args{"--com", "1", "--family", "safetysensor"};
        if (still) args.push_back("--still-sensor");
        const auto parsed = sim::ParseSimOptions(args);
        ASSERT_TRUE(parsed.options) << parsed.error;
        SimMachineRig rig(Family::SafetySensor);
        sim::ApplyBehaviourOptions(*parsed.options, rig.machine);
        const Bytes first = rig.Exchange(Frame("29"));
        EXPECT_EQ(first, Frame("29 01 07 0B 1F 00"));
        EXPECT_EQ(rig.Exchange(Frame("29")) == first, still);
    }
    const auto wrong =
        sim::ParseSimOptions({"--com", "1", "--family", "dravlon", "--still-sensor"});
    EXPECT_FALSE(wrong.options);
    EXPECT_EQ(wrong.error, "--still-sensor is for the safetysensor family only");
}

struct RestartCase {
    const char* name;
    std::vector<std::string> args;  // of machine-sim
    int machineType;
    std::uint8_t node;
    bool busyOnce;
};
void PrintTo(const RestartCase& c, std::ostream* out) { *out << c.name; }

class SimRestartBusyTest : public ::testing::TestWithParam<RestartCase> {};

// Into the download mode and out again: with --busy-after-download the status read after leaving
// it is answered busy once (status 2, the answer's length kept) and the next one reports normal
// operation; entering a download mode gives no busy answer, nor does a controller without it.
TEST_P(SimRestartBusyTest, StatusReadAfterTheLastModeChange) {
    const RestartCase& c = GetParam();
    const auto parsed = sim::ParseSimOptions(c.args);
    ASSERT_TRUE(parsed.options) << parsed.error;
    SimMachineRig rig(parsed.options->family, c.machineType);
    sim::ApplyBehaviourOptions(*parsed.options, rig.machine);
    const Bytes done = Frame(Bytes{4, sim::kStatusDone, c.node, 0, 0, 0, 0, 0});

    EXPECT_EQ(rig.Exchange(Frame(Bytes{3, c.node, 0, 2})), Frame("03 01"));
    EXPECT_EQ(rig.Exchange(Frame("04")), Frame(Bytes{4, 1, c.node, 0, 0, 0, 0x04, 0}));
    EXPECT_EQ(rig.Exchange(Frame(Bytes{3, c.node, 0, 0})), Frame("03 01"));
    if (c.busyOnce) {
        EXPECT_EQ(rig.Exchange(Frame("04")), Frame("04 02 00 00 00 00 00 00"));
    }
    EXPECT_EQ(rig.Exchange(Frame("04")), done);
    EXPECT_EQ(rig.Exchange(Frame("04")), done);
}

INSTANTIATE_TEST_SUITE_P(
    Controllers, SimRestartBusyTest,
    ::testing::Values(
        RestartCase{
            "Compact", {"--com", "1", "--family", "compact", "--busy-after-download"}, 20, 1, true},
        RestartCase{"Hybrid",
                    {"--com", "1", "--family", "hybrid", "--busy-after-download"},
                    11,
                    0x80,
                    true},
        RestartCase{
            "Hybrid without the option", {"--com", "1", "--family", "hybrid"}, 11, 0x80, false}),
    testsupport::FallName());

TEST(SimRestartBusyOptionTest, IsForCompactAndHybridOnly) {
    const auto wrong =
        sim::ParseSimOptions({"--com", "1", "--family", "dravlon", "--busy-after-download"});
    EXPECT_FALSE(wrong.options);
    EXPECT_EQ(wrong.error, "--busy-after-download is for the compact and hybrid families only");
}

}  // namespace
}  // namespace simtest
