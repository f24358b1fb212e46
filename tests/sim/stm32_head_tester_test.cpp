// What an STM32 head machine of head kinds 2 and 3 shows the head-module tester and how it takes
// the tester's output commands, its all-off and the end of test mode, at byte level.
#include "sim/stm32_head_tester.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "sim/stm32_head_blocks.h"
#include "sim/value_motion.h"
#include "tests/sim/machine_fixture.h"
#include "tests/support/case_names.h"

namespace simtest {
namespace {

using sim::Family;

// A rig greeted as over the second library's route, where the head acknowledges the hello.
struct HeadTesterRig : SimMachineRig {
    explicit HeadTesterRig(int machineType) : SimMachineRig(Family::Stm32Head, machineType) {
        machine.State().identity.greetingStatus = 1;
    }

    // A 16-bit read of the head: the data bytes of its answer (empty when none came).
    Bytes Read16(std::uint8_t node, std::uint16_t address, std::uint8_t count) {
        const Bytes request{5, node, static_cast<std::uint8_t>(address),
                            static_cast<std::uint8_t>(address >> 8), count};
        if (Exchange(Frame(request)) != Frame(Bytes{5, 1})) return {};
        const Bytes answer = Exchange(Frame("06"));
        // AA, length, 06, status, node, address (2), count, data, 0, checksum.
        if (answer.size() != std::size_t{count} + 10u) return {};
        return Bytes(answer.begin() + 8, answer.begin() + 8 + count);
    }
    Bytes Read8(std::uint8_t node, std::uint8_t address, std::uint8_t count) {
        if (Exchange(Frame(Bytes{7, node, address, count})) != Frame(Bytes{7, 1})) return {};
        const Bytes answer = Exchange(Frame("08"));
        if (answer.size() != std::size_t{count} + 9u) return {};
        return Bytes(answer.begin() + 7, answer.begin() + 7 + count);
    }
    // A 16-bit write; the status of its first and of its commit step (0 for no answer).
    std::pair<std::uint8_t, std::uint8_t> Write16(std::uint8_t node, std::uint16_t address,
                                                  const Bytes& data) {
        Bytes request{11, node, static_cast<std::uint8_t>(address),
                      static_cast<std::uint8_t>(address >> 8),
                      static_cast<std::uint8_t>(data.size())};
        request.insert(request.end(), data.begin(), data.end());
        const Bytes first = Exchange(Frame(request));
        if (first.size() != 5u) return {0, 0};
        if (first[3] != 1) return {first[3], 0};
        const Bytes commit = Exchange(Frame("0C"));
        return {1, commit.size() == 5u ? commit[3] : std::uint8_t{0}};
    }
    std::pair<std::uint8_t, std::uint8_t> Command(std::uint8_t node, std::uint8_t code) {
        return Write16(node, sim::kOutputCommandAddress, {0, code});
    }
    std::uint8_t ModeBits() {
        const Bytes answer = Exchange(Hex(kPoll));
        return answer.size() == 9u ? answer[4] : 0xFF;
    }
    std::vector<std::string> Log() const { return machine.State().outputs.log; }
};

// The equipment block at 1040 and its presence bits at 5 for the second library's route.
struct PresenceCase {
    const char* name;
    int machineType;
    Bytes presence;  // bytes 0..2
};
void PrintTo(const PresenceCase& c, std::ostream* out) { *out << c.name; }

class SimHeadPresenceTest : public ::testing::TestWithParam<PresenceCase> {};

TEST_P(SimHeadPresenceTest, SetsTheBitsOfEveryOutputAndLiftWhoseModuleTheTypeHas) {
    const PresenceCase& c = GetParam();
    HeadTesterRig rig(c.machineType);
    Bytes equipment = c.presence;
    equipment.resize(40, 0);  // every output off, every lift stopped
    EXPECT_EQ(rig.Read16(1, 1040, 40), equipment);
    // The presence bits are the head's memory at 5..7; 8.. are the parameter block's.
    const Bytes parameters = sim::SampleStm32HeadBlock();
    EXPECT_EQ(rig.Read16(1, 5, 6),
              Concat(c.presence, Bytes(parameters.begin() + 8, parameters.begin() + 11)));
}

INSTANTIATE_TEST_SUITE_P(
    Types, SimHeadPresenceTest,
    ::testing::Values(
        // Combustion: modules 3, 4, 5 carry everything.
        PresenceCase{"Combustion100", 100, {0xFF, 0x7F, 0x03}},
        // Battery without module 6: no output 4 (byte 0 bit 6), no lifts 4 and 5 (byte 1 bit 1).
        PresenceCase{"Battery102", 102, {0xBF, 0x7D, 0x03}},
        PresenceCase{"Battery103WithCharger", 103, {0xBF, 0x7D, 0x03}},
        PresenceCase{"Battery107WithModule6", 107, {0xFF, 0x7F, 0x03}}),
    testsupport::FallName());

TEST(SimHeadBlocksTest, AnswersEachBlockFromItsFirstByteAndLeavesTheMemoryUnderThem) {
    HeadTesterRig rig(102);
    const Bytes analog = rig.Read16(1, 1000, 26);
    const Bytes digital = rig.Read16(1, 1020, 20);
    ASSERT_EQ(analog.size(), 26u);
    ASSERT_EQ(digital.size(), 20u);
    EXPECT_EQ(analog[20], 42);
    // Not bytes 20.. of the analog block: its own block. Inputs 7 and 8 at 2 and 1 let no lift
    // look stopped.
    EXPECT_EQ(digital[0], 7);
    EXPECT_EQ(digital[7], 2);
    EXPECT_EQ(digital[8], 1);
    // The blocks lie over nothing: the parameter block's bytes around them read as memory.
    const Bytes parameters = sim::SampleStm32HeadBlock();
    EXPECT_EQ(rig.Read16(1, 0, 5), Bytes(parameters.begin(), parameters.begin() + 5));
}

TEST(SimHeadBlocksTest, ModulesAnswerTwoByteReadsAtTheirValueAddresses) {
    HeadTesterRig rig(100);
    EXPECT_EQ(rig.Read8(3, 108, 2), Bytes({0x92, 0x09}));  // 2450
    // Neighbouring addresses are values of their own.
    EXPECT_EQ(rig.Read8(5, 102, 2), Bytes({3, 0}));
    EXPECT_EQ(rig.Read8(5, 103, 2), Bytes({4, 0}));
}

// Output commands: each (module, code) in order, then the equipment block's state bytes and the
// log lines they made.
struct CommandCase {
    const char* name;
    int machineType;
    std::vector<std::pair<std::uint8_t, std::uint8_t>> commands;
    std::map<std::size_t, std::uint8_t> states;  // equipment bytes that are not 0
    std::vector<std::string> changes;            // the log without the command lines
};
void PrintTo(const CommandCase& c, std::ostream* out) { *out << c.name; }

class SimHeadCommandTest : public ::testing::TestWithParam<CommandCase> {};

TEST_P(SimHeadCommandTest, SwitchesWhatTheCodeOfTheHeadKindSwitches) {
    const CommandCase& c = GetParam();
    HeadTesterRig rig(c.machineType);
    std::vector<std::string> commandLines;
    for (const auto& [node, code] : c.commands) {
        EXPECT_EQ(rig.Command(node, code), std::make_pair(std::uint8_t{1}, std::uint8_t{1}));
        commandLines.push_back("tester: module " + std::to_string(node) + " code " +
                               std::to_string(code));
    }
    Bytes expected = rig.Read16(1, 5, 3);
    expected.resize(40, 0);
    for (const auto& [byte, value] : c.states) expected[byte] = value;
    EXPECT_EQ(rig.Read16(1, 1040, 40), expected);
    std::vector<std::string> commands;
    std::vector<std::string> changes;
    for (const std::string& line : rig.Log())
        (line.find(" code ") != std::string::npos ? commands : changes).push_back(line);
    EXPECT_EQ(commands, commandLines);
    EXPECT_EQ(changes, c.changes);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SimHeadCommandTest,
    ::testing::Values(
        CommandCase{"CombustionOutputs",
                    100,
                    {{4, 1}, {4, 19}, {4, 13}, {4, 15}, {3, 9}, {4, 23}, {4, 26}},
                    {{5, 1}, {10, 1}, {15, 1}},
                    {"tester: output 2 on", "tester: output 7 on", "tester: output 0 on",
                     "tester: output 11 on", "tester: output 11 off"}},
        CommandCase{
            "CombustionLift4StopsByEitherCode",
            100,
            {{4, 9}, {4, 10}, {4, 11}, {4, 12}, {5, 17}},
            {{24, 1}},
            {"tester: lift 4 moves up", "tester: lift 4 stopped", "tester: lift 4 moves down",
             "tester: lift 4 stopped", "tester: lift 5 moves up"}},
        CommandCase{"BatteryOutputsOnTheirModules",
                    107,
                    {{4, 33}, {5, 17}, {6, 48}, {5, 21}, {4, 21}},
                    {{10, 1}, {11, 1}, {12, 1}, {13, 1}, {14, 1}},
                    {"tester: output 2 on", "tester: output 3 on", "tester: output 4 on",
                     "tester: output 5 on", "tester: output 6 on"}},
        // 7 and 8 set the way, 31 goes; 16 at module 6 is output 4 off and lift 5 stop.
        CommandCase{"BatteryLifts",
                    107,
                    {{4, 8}, {4, 31}, {6, 48}, {6, 26}, {6, 16}, {5, 1}},
                    {{20, 1}, {23, 2}},
                    {"tester: lift 4 moves down", "tester: output 4 on", "tester: lift 5 moves up",
                     "tester: output 4 off", "tester: lift 5 stopped", "tester: lift 1 moves up"}},
        CommandCase{
            "BatteryLift4KeepsItsWay",
            110,
            {{4, 7}, {4, 31}, {4, 32}, {4, 31}},
            {{23, 1}},
            {"tester: lift 4 moves up", "tester: lift 4 stopped", "tester: lift 4 moves up"}},
        // A code of the other head kind switches nothing.
        CommandCase{"CombustionCodeOnBatteryHead",
                    102,
                    {{4, 1}, {5, 17}},
                    {{11, 1}},
                    {"tester: output 3 on"}}),
    testsupport::FallName());

TEST(SimHeadCommandTest, RefusesACommandForAModuleTheTypeDoesNotHave) {
    HeadTesterRig rig(102);
    EXPECT_EQ(rig.Command(6, 48), std::make_pair(std::uint8_t{1}, std::uint8_t{3}));
    EXPECT_TRUE(rig.Log().empty());
}

TEST(SimHeadAllOffTest, SwitchesEverythingOffAndKeepsTestModeUntil230) {
    HeadTesterRig rig(100);
    EXPECT_EQ(rig.Exchange(Frame("EB")), Frame("EB 01"));
    rig.Command(4, 19);
    rig.Command(5, 9);
    EXPECT_EQ(rig.Write16(1, sim::kHeadAllOffAddress, {0, 0}),
              std::make_pair(std::uint8_t{1}, std::uint8_t{1}));
    const Bytes equipment = rig.Read16(1, 1040, 40);
    ASSERT_EQ(equipment.size(), 40u);
    EXPECT_EQ(Bytes(equipment.begin() + 5, equipment.begin() + 27), Bytes(22, 0));
    EXPECT_EQ(rig.ModeBits(), 0x20);
    EXPECT_EQ(rig.Exchange(Frame("E6")), Frame("E6 01"));
    EXPECT_EQ(rig.ModeBits(), 0x01);
    EXPECT_EQ(rig.Log(),
              (std::vector<std::string>{"tester: test mode on", "tester: module 4 code 19",
                                        "tester: output 7 on", "tester: module 5 code 9",
                                        "tester: lift 0 moves up", "tester: all outputs off (1100)",
                                        "tester: output 7 off", "tester: lift 0 stopped",
                                        "tester: test mode ends, outputs stay as they are"}));
}

TEST(SimHeadAllOffTest, LeavingTestModeLeavesTheOutputsAsTheyAre) {
    HeadTesterRig rig(107);
    rig.Exchange(Frame("EB"));
    rig.Command(6, 48);
    // Two zero bytes at the model testers' address are no all-off on this head.
    EXPECT_EQ(rig.Write16(1, 2100, {0, 0}), std::make_pair(std::uint8_t{1}, std::uint8_t{1}));
    EXPECT_EQ(rig.Exchange(Frame("E6")), Frame("E6 01"));
    EXPECT_EQ(rig.ModeBits(), 0x01);
    EXPECT_EQ(rig.Read16(1, 1040, 40).at(12), 1);
    EXPECT_TRUE(rig.machine.State().outputs.DriveOn(4));
}

TEST(SimHeadFaultTest, RefusesTheArmedNumberOfOutputCommands) {
    HeadTesterRig rig(100);
    sim::RefuseOutputCommands(rig.machine, 1);
    EXPECT_EQ(rig.Command(4, 19).first, 3);
    EXPECT_FALSE(rig.machine.State().outputs.DriveOn(7));
    // Other writes are not output commands and go through.
    EXPECT_EQ(rig.Write16(1, sim::kHeadAllOffAddress, {0, 0}).second, 1);
    EXPECT_EQ(rig.Command(4, 19), std::make_pair(std::uint8_t{1}, std::uint8_t{1}));
    EXPECT_TRUE(rig.machine.State().outputs.DriveOn(7));
    EXPECT_EQ(rig.Log().front(), "tester: module 4 code 19 refused");
}

TEST(SimHeadFaultTest, FallsSilentAtTheAllOffForTheArmedTime) {
    for (const std::int64_t silenceMs : {0, 1000}) {
        SCOPED_TRACE(silenceMs);
        HeadTesterRig rig(100);
        rig.Exchange(Frame("EB"));
        rig.Command(4, 19);
        sim::SilenceAtAllOff(rig.machine, silenceMs);
        EXPECT_EQ(rig.Write16(1, sim::kHeadAllOffAddress, {0, 0}),
                  std::make_pair(std::uint8_t{0}, std::uint8_t{0}));
        EXPECT_TRUE(rig.Exchange(Frame("E6")).empty());
        EXPECT_TRUE(rig.machine.State().outputs.DriveOn(7));
        rig.Run(1000);
        // After a silence for good nothing answers; after a time the machine is back, its
        // outputs and its test mode as they were.
        EXPECT_EQ(rig.ModeBits(), silenceMs == 0 ? 0xFF : 0x20);
        EXPECT_TRUE(rig.machine.State().outputs.DriveOn(7));
    }
}

TEST(SimHeadMotionTest, ValuesWanderAboutTheirSamplesAndInputsChange) {
    HeadTesterRig rig(100);
    const Bytes drive = rig.Read8(3, 108, 2);
    const Bytes digital = rig.Read16(1, 1020, 20);
    sim::StartValueMotion(rig.machine, Family::Stm32Head);
    std::set<int> seen;
    for (int i = 0; i < 20; ++i) {
        rig.Run(sim::kValueMotionStepMs);
        const Bytes now = rig.Read8(3, 108, 2);
        ASSERT_EQ(now.size(), 2u);
        const int value = now[0] | now[1] << 8;
        EXPECT_NEAR(value, 2450, 2450 / 20);
        seen.insert(value);
    }
    EXPECT_GT(seen.size(), 3u);
    EXPECT_NE(rig.Read16(1, 1020, 20), digital);
    EXPECT_EQ(drive, Bytes({0x92, 0x09}));
}

}  // namespace
}  // namespace simtest
