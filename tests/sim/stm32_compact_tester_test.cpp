// The STM32 compact controller's tester, telegram in and telegram out: its values at 16-bit
// 256..303 of the head, its four drives behind the mode word, and the slow motion machine-sim
// shows.
#include "sim/stm32_compact_tester.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/value_motion.h"
#include "tests/sim/machine_fixture.h"
#include "tests/support/case_names.h"

namespace simtest {
namespace {

using sim::Family;

class SimStm32CompactTesterTest : public SimMachineTest {
protected:
    SimStm32CompactTesterTest() : SimMachineTest({}, Family::Stm32Compact) {}

    // Writes the mode word [high, code] with 13 and 14, as the tool does.
    void WriteModeWord(std::uint8_t high, std::uint8_t code) {
        ASSERT_EQ(Exchange(Frame(Bytes{13, 1, 2, 2, high, code})), Frame("0D 01"));
        ASSERT_EQ(Exchange(Frame("0E")), Frame("0E 01"));
    }
    // Reads two bytes at a 16-bit address with 29 and 30; the two data bytes.
    Bytes ReadPair(std::uint16_t address) {
        const Bytes first = Exchange(Frame(Bytes{29, 1, static_cast<std::uint8_t>(address),
                                                 static_cast<std::uint8_t>(address >> 8), 2}));
        EXPECT_EQ(first, Frame("1D 01"));
        const Bytes answer = Exchange(Frame("1E"));
        // AA, length, echo, status, node, address low, high, count, two bytes, one more, checksum.
        if (answer.size() != 12) return {};
        return Bytes(answer.begin() + 8, answer.begin() + 10);
    }
    std::vector<bool> Drives() {
        std::vector<bool> on;
        for (int d = 0; d < sim::kStm32CompactDrives; ++d)
            on.push_back(machine.State().outputs.DriveOn(d));
        return on;
    }
};

TEST_F(SimStm32CompactTesterTest, AReadOfTwoBytesAnswersTheByteAtTheAddressAndTheNext) {
    machine.Module(1).Write16(281, {7, 9, 0});
    machine.Module(1).Write16(300, {1, 0, 2, 0});
    EXPECT_EQ(ReadPair(281), Hex("07 09"));
    EXPECT_EQ(ReadPair(282), Hex("09 00"));
    EXPECT_EQ(ReadPair(302), Hex("02 00"));
    // The answer echoes the node and the two address bytes.
    Exchange(Frame("1D 01 00 01 02"));
    EXPECT_EQ(Exchange(Frame("1E")),
              Frame(Concat(Hex("1E 01 01 00 01 02"),
                           Concat(machine.Module(1).Read16(256, 2), Hex("00")))));
}

TEST_F(SimStm32CompactTesterTest, AFreshMachineHoldsValuesAndInputs) {
    const Bytes values = machine.Module(1).Read16(sim::kStm32CompactValues, 48);
    EXPECT_EQ(values, sim::SampleStm32CompactValues());
    // Beside the currents of the stopped drives, every value and some input reads non-zero.
    EXPECT_EQ(ReadPair(256), Hex("00 00"));
    EXPECT_NE(ReadPair(275), Hex("00 00"));
    EXPECT_EQ(ReadPair(300)[0], 1);
}

struct ModeWordCase {
    const char* name;
    std::vector<std::pair<int, int>> words;  // mode words written in order
    std::vector<bool> drives;                // drives 0..3 on afterwards
    bool testMode;
    std::vector<std::string> log;
};

void PrintTo(const ModeWordCase& c, std::ostream* out) { *out << c.name; }

class SimStm32CompactModeWordTest : public SimStm32CompactTesterTest,
                                    public ::testing::WithParamInterface<ModeWordCase> {};

TEST_P(SimStm32CompactModeWordTest, SwitchesTheDrivesAndLogsWritesAndChanges) {
    const ModeWordCase& c = GetParam();
    for (const auto& [high, code] : c.words)
        WriteModeWord(static_cast<std::uint8_t>(high), static_cast<std::uint8_t>(code));
    EXPECT_EQ(Drives(), c.drives);
    EXPECT_EQ(machine.State().outputs.testMode, c.testMode);
    EXPECT_EQ(machine.State().outputs.log, c.log);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SimStm32CompactModeWordTest,
    ::testing::Values(
        ModeWordCase{"EveryDriveOn",
                     {{64, 10}, {64, 12}, {64, 14}, {64, 16}},
                     {true, true, true, true},
                     true,
                     {"tester: mode word 64, 10", "tester: drive 0 on", "tester: mode word 64, 12",
                      "tester: drive 1 on", "tester: mode word 64, 14", "tester: drive 2 on",
                      "tester: mode word 64, 16", "tester: drive 3 on"}},
        ModeWordCase{"OffCodesOfStoppedDrivesChangeNothing",
                     {{64, 11}, {64, 13}, {64, 15}, {64, 17}},
                     {false, false, false, false},
                     true,
                     {"tester: mode word 64, 11", "tester: mode word 64, 13",
                      "tester: mode word 64, 15", "tester: mode word 64, 17"}},
        ModeWordCase{"OnThenOff",
                     {{64, 12}, {64, 16}, {64, 13}},
                     {false, false, false, true},
                     true,
                     {"tester: mode word 64, 12", "tester: drive 1 on", "tester: mode word 64, 16",
                      "tester: drive 3 on", "tester: mode word 64, 13", "tester: drive 1 off"}},
        // The leave of tester mode switches nothing off: the tool must have done that.
        ModeWordCase{"LeaveKeepsTheDrivesRunning",
                     {{64, 10}, {0, 0}},
                     {true, false, false, false},
                     false,
                     {"tester: mode word 64, 10", "tester: drive 0 on",
                      "tester: mode word 0, 0: tester mode ends"}},
        ModeWordCase{"UnknownCode",
                     {{64, 18}},
                     {false, false, false, false},
                     true,
                     {"tester: mode word 64, 18", "tester: code 18 unknown, nothing done"}},
        // [64, 101] loads the EEPROM defaults; the service word is no tester command.
        ModeWordCase{"CommandsThatAreNoTesterCodes",
                     {{64, 101}, {2, 0}},
                     {false, false, false, false},
                     false,
                     {}}),
    testsupport::FallName());

TEST_F(SimStm32CompactTesterTest, AWriteOfTheModeWordWithinALongerWriteCounts) {
    ASSERT_EQ(Exchange(Frame("0D 01 01 03 00 40 0E")), Frame("0D 01"));
    ASSERT_EQ(Exchange(Frame("0E")), Frame("0E 01"));
    EXPECT_TRUE(machine.State().outputs.DriveOn(2));
    // A write at another node or address is no tester command.
    WriteModeWord(64, 15);
    ASSERT_EQ(Exchange(Frame("0D 02 02 02 40 10")), Frame("0D 01"));
    Exchange(Frame("0E"));
    ASSERT_EQ(Exchange(Frame("0D 01 03 02 40 10")), Frame("0D 01"));
    Exchange(Frame("0E"));
    EXPECT_FALSE(machine.State().outputs.AnyDriveOn());
}

TEST_F(SimStm32CompactTesterTest, TheMotionLetsTheCurrentsOfRunningDrivesRise) {
    sim::StartValueMotion(machine, Family::Stm32Compact);
    auto word = [&](std::uint16_t address) {
        const Bytes b = ReadPair(address);
        return b.size() == 2 ? b[0] | b[1] << 8 : -1;
    };
    Run(5000);
    EXPECT_EQ(word(256), 0);
    EXPECT_EQ(word(259), 0);
    WriteModeWord(64, 10);
    Run(3000);
    const int risen = word(256);
    EXPECT_GT(risen, 0);
    EXPECT_EQ(word(259), 0);
    Run(3000);
    EXPECT_GT(word(256), risen);
    // Other values move about their samples but stay near them.
    const Bytes samples = sim::SampleStm32CompactValues();
    const int battery = samples[275 - 256] | samples[276 - 256] << 8;
    EXPECT_NEAR(word(275), battery, battery / 20);
    WriteModeWord(64, 11);
    Run(10000);
    EXPECT_EQ(word(256), 0);
}

}  // namespace
}  // namespace simtest
