// What a T350K, T24KL or T470K head shows its model tester and how it takes the tester's output
// commands and its all-off, at byte level on the virtual clock.
#include "sim/stm32_model_tester.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "sim/value_motion.h"
#include "tests/sim/machine_fixture.h"
#include "tests/support/case_names.h"

namespace simtest {
namespace {

using sim::Family;

// A rig greeted as over the second library's route, where the head acknowledges the hello.
struct ModelTesterRig : SimMachineRig {
    explicit ModelTesterRig(int machineType) : SimMachineRig(Family::Stm32Head, machineType) {
        machine.State().identity.greetingStatus = 1;
    }

    // A 16-bit read of the head: the data bytes of its answer (empty when none came).
    Bytes Read16(std::uint16_t address, std::uint8_t count) {
        const Bytes request{5, 1, static_cast<std::uint8_t>(address),
                            static_cast<std::uint8_t>(address >> 8), count};
        if (Exchange(Frame(request)) != Frame(Bytes{5, 1})) return {};
        const Bytes answer = Exchange(Frame("06"));
        if (answer.size() != std::size_t{count} + 10u) return {};
        return Bytes(answer.begin() + 8, answer.begin() + 8 + count);
    }
    Bytes Read8(std::uint8_t node, std::uint8_t address) {
        if (Exchange(Frame(Bytes{7, node, address, 2})) != Frame(Bytes{7, 1})) return {};
        const Bytes answer = Exchange(Frame("08"));
        if (answer.size() != 11u) return {};
        return Bytes(answer.begin() + 7, answer.begin() + 9);
    }
    // A 16-bit write of two bytes, both steps acknowledged.
    bool Write16(std::uint8_t node, std::uint16_t address, std::uint8_t first,
                 std::uint8_t second) {
        const Bytes request{11,    node, static_cast<std::uint8_t>(address),
                            static_cast<std::uint8_t>(address >> 8), 2, first, second};
        const Bytes answer = Exchange(Frame(request));
        return answer.size() == 5u && answer[3] == 1 && Exchange(Frame("0C")) == Frame("0C 01");
    }
    // The tester's entry: a module gets 0, code at address 2; the head two zeros at the code.
    bool Command(std::uint8_t node, int code) {
        if (node == 1) return Write16(1, static_cast<std::uint16_t>(code), 0, 0);
        return Write16(node, 2, 0, static_cast<std::uint8_t>(code));
    }
    std::uint8_t ModeBits() {
        const Bytes answer = Exchange(Hex(kPoll));
        return answer.size() == 9u ? answer[4] : 0xFF;
    }
    const std::vector<std::string>& Log() const { return machine.State().outputs.log; }
};

// The bus configuration answer's slots: (variant × 32 + address, version) pairs.
Bytes ModelSlotPairs(SimMachineRig& rig) {
    rig.Exchange(Frame("0F"));
    const Bytes answer = rig.Exchange(Frame("10"));
    return answer.size() < 25 ? Bytes{} : Bytes(answer.begin() + 5, answer.begin() + 25);
}

struct ModelTypeCase {
    const char* name;
    int machineType;
    std::uint8_t headKind;
    const char* slots;       // the configuration answer's pairs
    Bytes equipment;         // bytes 0 and 1 of the equipment block
    std::size_t digital;     // length of the input block
};
void PrintTo(const ModelTypeCase& c, std::ostream* out) { *out << c.name; }

class SimModelTest : public ::testing::TestWithParam<ModelTypeCase> {};

TEST_P(SimModelTest, ListsTheModulesOfItsTypeAndReportsItsEquipmentInFull) {
    const ModelTypeCase& c = GetParam();
    ModelTesterRig rig(c.machineType);
    EXPECT_EQ(rig.machine.State().identity.configuration.headKind, c.headKind);
    EXPECT_EQ(ModelSlotPairs(rig), Hex(c.slots));
    const Bytes equipment = rig.Read16(sim::kModelEquipmentBlock, 40);
    EXPECT_EQ(equipment, Concat(c.equipment, Bytes(38, 0)));
    const Bytes analog = rig.Read16(sim::kModelAnalogBlock, 26);
    ASSERT_EQ(analog.size(), 26u);
    EXPECT_EQ(analog[14] | analog[15] << 8, 24500);
    const Bytes digital = rig.Read16(sim::kModelDigitalBlock, static_cast<std::uint8_t>(c.digital));
    ASSERT_EQ(digital.size(), c.digital);
    EXPECT_EQ(digital[0], 7);
    // A longer read at the input block is no read of the object.
    EXPECT_NE(rig.Read16(sim::kModelDigitalBlock, static_cast<std::uint8_t>(c.digital + 1)),
              Concat(digital, {0}));
}

INSTANTIATE_TEST_SUITE_P(
    Types, SimModelTest,
    ::testing::Values(
        ModelTypeCase{"T350K150", 150, 1, "01 21 03 14 05 53 07 12 08 12 0C 10 00 00 00 00 00 00 00 00",
                  {0x20, 0x07}, 8},
        // The dual drive: variant 3 at node 3.
        ModelTypeCase{"T350K151", 151, 1, "01 21 63 14 05 53 07 12 08 12 0C 10 00 00 00 00 00 00 00 00",
                  {0x20, 0x07}, 8},
        ModelTypeCase{"T24KL160", 160, 2, "01 21 02 23 03 14 04 15 05 12 07 10 00 00 00 00 00 00 00 00",
                  {0x00, 0x02}, 8},
        // VKW, dosing and the node-10 function; node 3 of variant 2.
        ModelTypeCase{"T470K170", 170, 1, "01 21 43 14 05 53 07 12 08 12 0A 10 06 53 00 00 00 00 00 00",
                  {0x00, 0x51}, 11},
        ModelTypeCase{"T470K171", 171, 1, "01 21 43 14 05 53 07 12 08 12 0A 10 06 53 00 00 00 00 00 00",
                  {0x00, 0x51}, 11}),
    testsupport::FallName());

// Module values as they go on the wire.
struct ModelValueCase {
    int machineType;
    std::uint8_t node;
    std::uint8_t address;
    Bytes bytes;
};

TEST(SimModelValuesTest, ModulesAnswerAtTheAddressesOfTheirModel) {
    for (const ModelValueCase& c : {
             ModelValueCase{150, 3, 108, {0x92, 0x09}},  // 2450, the dual drive's address
             ModelValueCase{150, 3, 54, {0x6A, 0x09}},   // 2410, the others'
             ModelValueCase{151, 3, 118, {37, 0}},
             ModelValueCase{150, 7, 51, {40, 0}},
             ModelValueCase{150, 8, 50, {44, 0}},
             ModelValueCase{160, 3, 108, {0xDC, 0x05}},
             ModelValueCase{160, 5, 126, {118, 0}},
             ModelValueCase{170, 5, 56, {0x01, 0x90}},  // the level: 400, high byte first
             ModelValueCase{170, 5, 66, {10, 0}},
             ModelValueCase{170, 3, 197, {2, 0}},
             ModelValueCase{170, 10, 55, {7, 0}},
         }) {
        ModelTesterRig rig(c.machineType);
        EXPECT_EQ(rig.Read8(c.node, c.address), c.bytes)
            << c.machineType << " node " << int{c.node} << " at " << int{c.address};
    }
}

// Output commands in order; then the log lines that are not the commands' own, and the equipment
// bytes 2..39 that are not 0.
struct ModelCommandCase {
    const char* name;
    int machineType;
    std::vector<std::pair<std::uint8_t, int>> commands;
    std::vector<std::string> changes;
    std::map<std::size_t, std::uint8_t> states;
};
void PrintTo(const ModelCommandCase& c, std::ostream* out) { *out << c.name; }

class SimModelCommandTest : public ::testing::TestWithParam<ModelCommandCase> {};

TEST_P(SimModelCommandTest, SwitchesWhatTheCodeOfTheModelSwitches) {
    const ModelCommandCase& c = GetParam();
    ModelTesterRig rig(c.machineType);
    std::vector<std::string> commandLines;
    for (const auto& [node, code] : c.commands) {
        EXPECT_TRUE(rig.Command(node, code)) << int{node} << " " << code;
        commandLines.push_back("tester: module " + std::to_string(node) + " code " +
                               std::to_string(code));
    }
    std::vector<std::string> commands;
    std::vector<std::string> changes;
    for (const std::string& line : rig.Log())
        (line.find(" code ") != std::string::npos ? commands : changes).push_back(line);
    EXPECT_EQ(commands, commandLines);
    EXPECT_EQ(changes, c.changes);
    const Bytes equipment = rig.Read16(sim::kModelEquipmentBlock, 40);
    ASSERT_EQ(equipment.size(), 40u);
    Bytes expected(equipment.begin(), equipment.begin() + 2);
    expected.resize(40, 0);
    for (const auto& [byte, value] : c.states) expected[byte] = value;
    EXPECT_EQ(equipment, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Models, SimModelCommandTest,
    ::testing::Values(
        // Frame 5 goes to both lift modules; 16 at node 7 also stops lifts 0 and 1.
        ModelCommandCase{"T350KTwoModuleOutputAndSharedStop",
                    150,
                    {{7, 48}, {8, 48}, {7, 20}, {7, 17}, {7, 16}, {8, 16}},
                    {"tester: output 5 on", "tester: lift 0 moves up", "tester: lift 1 moves up",
                     "tester: output 5 off", "tester: lift 0 stopped", "tester: lift 1 stopped"},
                    {}},
        // Code 0 is the off code of the node-12 output; the head's own outputs by address.
        ModelCommandCase{"T350KCodeZeroAndHeadOutputs",
                    151,
                    {{12, 4}, {12, 0}, {1, 2101}, {1, 2102}, {1, 2103}, {1, 2104}, {5, 18}},
                    {"tester: output 8 on", "tester: output 8 off", "tester: output 4 on",
                     "tester: output 4 off", "tester: output 9 on", "tester: output 10 on",
                     "tester: output 7 on"},
                    {}},
        // Each lift stops by the code of its way; a code 0 at node 5 switches nothing.
        ModelCommandCase{"T24KLLiftsStopByTheirWay",
                    160,
                    {{5, 1}, {5, 2}, {5, 11}, {5, 12}, {5, 0}, {7, 4}, {7, 0}, {4, 33}, {4, 31}},
                    {"tester: lift 0 moves up", "tester: lift 0 stopped",
                     "tester: lift 1 moves down", "tester: lift 1 stopped", "tester: output 6 on",
                     "tester: output 6 off", "tester: output 0 on"},
                    {}},
        // With VKW the beacon is on node 6 and reported in byte 12; lift 2 in byte 16.
        ModelCommandCase{"T470KStatesInTheEquipmentBlock",
                    170,
                    {{5, 11}, {5, 5}, {5, 7}, {5, 9}, {1, 2101}, {6, 1}, {10, 68}, {8, 24}},
                    {"tester: output 0 on", "tester: output 1 on", "tester: output 2 on",
                     "tester: output 3 on", "tester: output 4 on", "tester: output 6 on",
                     "tester: output 15 on", "tester: lift 2 moves down"},
                    {{14, 1}, {15, 1}, {8, 1}, {9, 1}, {10, 1}, {12, 1}, {19, 1}, {16, 2}}},
        ModelCommandCase{"T470KSparVkwBeaconOnNode8",
                    171,
                    {{8, 48}, {6, 3}, {6, 5}, {6, 7}, {8, 20}, {8, 16}},
                    {"tester: output 6 on", "tester: output 5 on", "tester: output 7 on",
                     "tester: output 8 on", "tester: lift 2 moves up", "tester: output 6 off",
                     "tester: lift 2 stopped"},
                    {}}),
    testsupport::FallName());

TEST(SimModelEquipmentTest, ReportsTheBeaconInByte11WithoutVkwOrSparVkw) {
    ModelTesterRig rig(170);
    sim::SetModelEquipmentByte(rig.machine, 1, 0x10);
    rig.Command(8, 48);
    const Bytes equipment = rig.Read16(sim::kModelEquipmentBlock, 40);
    ASSERT_EQ(equipment.size(), 40u);
    EXPECT_EQ(equipment[1], 0x10);
    EXPECT_EQ(equipment[11], 1);
    EXPECT_EQ(equipment[12], 0);
}

TEST(SimModelAllOffTest, SwitchesEverythingOffAndKeepsTestMode) {
    for (const int machineType : {150, 160, 170}) {
        SCOPED_TRACE(machineType);
        ModelTesterRig rig(machineType);
        EXPECT_EQ(rig.Exchange(Frame("EB")), Frame("EB 01"));
        rig.Command(1, 2101);
        rig.Command(machineType == 160 ? 5 : 7, machineType == 160 ? 3 : 24);
        EXPECT_TRUE(rig.Write16(1, sim::kModelAllOffAddress, 0, 0));
        EXPECT_EQ(rig.ModeBits(), 0x20);
        EXPECT_FALSE(rig.machine.State().outputs.AnyDriveOn());
        EXPECT_FALSE(rig.machine.State().outputs.AnyLiftMoving());
        const std::vector<std::string> tail(rig.Log().end() - 3, rig.Log().end());
        EXPECT_EQ(tail, (std::vector<std::string>{"tester: all outputs off (2100)",
                                                  "tester: output 4 off",
                                                  "tester: lift 0 stopped"}));
        const Bytes equipment = rig.Read16(sim::kModelEquipmentBlock, 40);
        ASSERT_EQ(equipment.size(), 40u);
        EXPECT_EQ(Bytes(equipment.begin() + 2, equipment.end()), Bytes(38, 0));
    }
}

TEST(SimModelAllOffTest, OtherBytesAtTheHeadAddressesSwitchNothing) {
    ModelTesterRig rig(150);
    rig.Command(1, 2103);
    EXPECT_TRUE(rig.Write16(1, sim::kModelAllOffAddress, 0, 1));
    EXPECT_TRUE(rig.Write16(1, 2104, 1, 0));
    EXPECT_TRUE(rig.Write16(1, 2105, 0, 0));
    EXPECT_EQ(rig.Log(),
              (std::vector<std::string>{"tester: module 1 code 2103", "tester: output 9 on"}));
}

TEST(SimModelMotionTest, LevelSweepsItsTableAndTheLiftModuleShowsItsClippedValues) {
    ModelTesterRig rig(170);
    sim::StartValueMotion(rig.machine, Family::Stm32Head);
    std::set<int> levels;
    std::set<int> liftValues;
    const Bytes inputs = rig.Read16(sim::kModelDigitalBlock, 11);
    bool inputsChanged = false;
    for (int i = 0; i < 60; ++i) {
        rig.Run(sim::kValueMotionStepMs);
        const Bytes level = rig.Read8(5, 56);
        const Bytes lift = rig.Read8(7, 51);
        ASSERT_EQ(level.size(), 2u);
        ASSERT_EQ(lift.size(), 2u);
        levels.insert(level[0] << 8 | level[1]);
        liftValues.insert(lift[0] | lift[1] << 8);
        inputsChanged = inputsChanged || rig.Read16(sim::kModelDigitalBlock, 11) != inputs;
    }
    // Below the first step of the level table and at its top.
    EXPECT_LT(*levels.begin(), 194);
    EXPECT_GE(*levels.rbegin(), 706);
    EXPECT_GT(levels.size(), 40u);
    int clipped = 0;
    for (const int value : liftValues) clipped += value >= 250 && value <= 255 ? 1 : 0;
    EXPECT_GE(clipped, 2);
    EXPECT_LT(*liftValues.begin(), 250);
    EXPECT_TRUE(inputsChanged);
}

}  // namespace
}  // namespace simtest
