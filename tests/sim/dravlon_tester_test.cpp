// The Dravlon controller's tester, telegram in and telegram out: one object table behind both
// routes, the output codes of each type through the mode word, and the lifts of types 34 and 35
// that reach their ends on the virtual clock.
#include "sim/dravlon_tester.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "sim/single_controller_hooks.h"
#include "sim/value_motion.h"
#include "tests/sim/lift_motions.h"
#include "tests/sim/machine_fixture.h"
#include "tests/support/case_names.h"

namespace simtest {
namespace {

using sim::Family;
using sim::LiftMotion;

class DravlonTesterRig : public SimMachineRig {
public:
    explicit DravlonTesterRig(int machineType) : SimMachineRig(Family::Dravlon, machineType) {}

    void WriteModeWord(int high, int code) {
        ASSERT_EQ(Exchange(Frame(Bytes{13, 1, 2, 2, static_cast<std::uint8_t>(high),
                                       static_cast<std::uint8_t>(code)})),
                  Frame("0D 01"));
        ASSERT_EQ(Exchange(Frame("0E")), Frame("0E 01"));
    }
    // Two bytes with 7/8 at an 8-bit address.
    Bytes Read8(std::uint8_t address) {
        EXPECT_EQ(Exchange(Frame(Bytes{7, 1, address, 2})), Frame("07 01"));
        const Bytes answer = Exchange(Frame("08"));
        return answer.size() == 11 ? Bytes(answer.begin() + 7, answer.begin() + 9) : Bytes{};
    }
    // Two bytes with 29/30 at a 16-bit address.
    Bytes Read16(std::uint16_t address) {
        EXPECT_EQ(Exchange(Frame(Bytes{29, 1, static_cast<std::uint8_t>(address),
                                       static_cast<std::uint8_t>(address >> 8), 2})),
                  Frame("1D 01"));
        const Bytes answer = Exchange(Frame("1E"));
        return answer.size() == 12 ? Bytes(answer.begin() + 8, answer.begin() + 10) : Bytes{};
    }
    std::set<int> DrivesOn() const {
        std::set<int> on;
        for (const auto& [frame, running] : machine.State().outputs.drives)
            if (running) on.insert(frame);
        return on;
    }
};

TEST(SimDravlonObjectsTest, OneTableAnswersTheCanAndTheSerialRoute) {
    DravlonTesterRig rig(31);
    rig.machine.Module(1).Write16(257, {0xF9, 0});     // battery, object offset 1: 24.9 V
    rig.machine.Module(1).Write16(272, {0x06, 0x09});  // lifts' object 16
    // The CAN route (hello 51): objects at 256 + offset, the battery in whole volts; 8-bit 139
    // keeps the CAN list's interval.
    EXPECT_EQ(rig.Read16(257), Hex("18 00"));
    EXPECT_EQ(rig.Read16(272), Hex("06 09"));
    EXPECT_EQ(rig.Read8(139), Hex("E8 03"));
    // The serial route: the same objects at 128 + offset, the battery in tenths of a volt.
    sim::AskForNoRoute(rig.machine);
    EXPECT_EQ(rig.Read8(129), Hex("F9 00"));
    EXPECT_EQ(rig.Read8(144), Hex("06 09"));
    EXPECT_EQ(rig.Read16(257), Hex("18 00"));
    // Beside the objects the 8-bit memory is as it was: the serial list's interval at 126.
    EXPECT_EQ(rig.Read8(126), Hex("F4 01"));
    // The 16-bit addresses below 256 stay the parameter memory on both routes.
    EXPECT_EQ(rig.Read16(139), Hex("E8 03"));
}

TEST(SimDravlonObjectsTest, AFreshMachineHoldsItsSampleObjects) {
    for (int type : {30, 31, 32, 34, 35}) {
        DravlonTesterRig rig(type);
        EXPECT_EQ(rig.machine.Module(1).Read16(256, sim::kDravlonObjectBytes),
                  sim::SampleDravlonObjects(type))
            << type;
        EXPECT_EQ(rig.Read16(257), Hex("18 00")) << type;  // 24 V of 24.5 V
        EXPECT_EQ(rig.Read16(269)[0], 1) << type;          // operating state
    }
}

struct DravlonCodeCase {
    const char* name;
    int machineType;
    std::vector<int> codes;
    std::set<int> drivesOn;
    std::vector<LiftMotion> lifts;
    std::vector<std::string> unknown;  // log lines of codes the type does not have
};

void PrintTo(const DravlonCodeCase& c, std::ostream* out) { *out << c.name; }

class SimDravlonCodeTest : public ::testing::TestWithParam<DravlonCodeCase> {};

TEST_P(SimDravlonCodeTest, SwitchesTheOutputsOfItsType) {
    const DravlonCodeCase& c = GetParam();
    DravlonTesterRig rig(c.machineType);
    for (int code : c.codes) rig.WriteModeWord(64, code);
    EXPECT_EQ(rig.DrivesOn(), c.drivesOn);
    for (std::size_t l = 0; l < c.lifts.size(); ++l)
        EXPECT_EQ(rig.machine.State().outputs.LiftOf(static_cast<int>(l)).motion, c.lifts[l]);
    std::vector<std::string> unknown;
    for (const std::string& line : rig.machine.State().outputs.log)
        if (line.find("unknown") != std::string::npos) unknown.push_back(line);
    EXPECT_EQ(unknown, c.unknown);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SimDravlonCodeTest,
    ::testing::Values(
        DravlonCodeCase{"Type32EveryFrame",
                        32,
                        {1, 3, 5, 7, 9, 20, 22, 24, 26},
                        {0, 1, 2, 3, 4, 6, 7, 8, 9},
                        {},
                        {}},
        DravlonCodeCase{"Type32OffCodes", 32, {1, 3, 5, 2, 6, 21}, {1}, {}, {}},
        // Types 30 and 31 switch frame 3 with 5 and 6; 7 and 8 are no code of theirs.
        DravlonCodeCase{
            "Type30Frame3", 30, {5, 7}, {3}, {}, {"tester: code 7 unknown, nothing done"}},
        DravlonCodeCase{"Type31Frame3Off", 31, {5, 1, 6}, {0}, {}, {}},
        DravlonCodeCase{"Type34Lifts", 34, {11, 15}, {}, {U, D}, {}},
        DravlonCodeCase{"Type35LiftStops", 35, {12, 14, 13}, {}, {S, U}, {}},
        // All off stops the drives, not the lifts.
        DravlonCodeCase{"Type34AllOffLeavesTheLifts", 34, {1, 9, 11, 100}, {}, {U, S}, {}},
        DravlonCodeCase{
            "Type32HasNoLifts", 32, {11}, {}, {}, {"tester: code 11 unknown, nothing done"}}),
    testsupport::FallName());

TEST(SimDravlonTesterTest, LogsTheModeWordAndLeavesTheOutputsAtTheEndOfTesterMode) {
    DravlonTesterRig rig(34);
    rig.WriteModeWord(64, 100);
    rig.WriteModeWord(64, 3);
    rig.WriteModeWord(64, 14);
    rig.WriteModeWord(0, 0);
    EXPECT_FALSE(rig.machine.State().outputs.testMode);
    EXPECT_EQ(rig.DrivesOn(), (std::set<int>{1}));
    EXPECT_EQ(rig.machine.State().outputs.log,
              (std::vector<std::string>{"tester: mode word 64, 100", "tester: mode word 64, 3",
                                        "tester: drive 1 on", "tester: mode word 64, 14",
                                        "tester: lift 1 moves up",
                                        "tester: mode word 0, 0: tester mode ends"}));
}

TEST(SimDravlonTesterTest, ALiftReportsItsEndInObject16) {
    DravlonTesterRig rig(34);
    auto lifts = [&] { return rig.Read16(256 + sim::kDravlonLiftObject)[0]; };
    rig.WriteModeWord(64, 11);  // lift 0 up
    rig.WriteModeWord(64, 15);  // lift 1 down
    EXPECT_EQ(lifts(), 0);
    rig.Run(sim::kDravlonLiftTravelMs);
    // Lift 0 (bits 2..3) at its upper end, lift 1 (bits 0..1) at its lower end.
    EXPECT_EQ(lifts(), 1 << 2 | 2);
    rig.WriteModeWord(64, 13);
    rig.WriteModeWord(64, 16);
    EXPECT_EQ(rig.machine.State().outputs.LiftOf(0).motion, S);
    EXPECT_EQ(lifts(), 1 << 2 | 2);
    // Lowering lift 0 leaves its upper end at once and a stop on the way keeps it between.
    rig.WriteModeWord(64, 12);
    EXPECT_EQ(lifts(), 2);
    rig.WriteModeWord(64, 13);
    rig.Run(2 * sim::kDravlonLiftTravelMs);
    EXPECT_EQ(lifts(), 2);
    // The serial route sees the same state at 8-bit 144.
    sim::AskForNoRoute(rig.machine);
    EXPECT_EQ(rig.Read8(128 + sim::kDravlonLiftObject)[0], 2);
}

TEST(SimDravlonTesterTest, TheMotionLetsTheCurrentsOfRunningDrivesRise) {
    DravlonTesterRig rig(32);
    sim::StartValueMotion(rig.machine, Family::Dravlon);
    rig.WriteModeWord(64, 3);  // suction turbine
    rig.Run(3000);
    EXPECT_GT(rig.Read16(261)[0], 0);
    EXPECT_EQ(rig.Read16(260)[0], 0);
    EXPECT_NEAR(rig.Read16(257)[0] | rig.Read16(257)[1] << 8, 24, 2);  // whole volts
    rig.WriteModeWord(64, 100);
    rig.Run(10000);
    EXPECT_EQ(rig.Read16(261)[0], 0);
}

}  // namespace
}  // namespace simtest
