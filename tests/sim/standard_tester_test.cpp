// The standard controller's test functions, telegram in and telegram out: the output codes of
// each machine type in test mode, their refusal outside it, the lifts that reach their end
// switches on the virtual clock, and the slow motion machine-sim shows.
#include "sim/standard_tester.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "sim/modes.h"
#include "sim/value_motion.h"
#include "tests/sim/lift_motions.h"
#include "tests/sim/machine_fixture.h"
#include "tests/support/case_names.h"

namespace simtest {
namespace {

using sim::Family;
using sim::LiftMotion;

class StandardTesterRig : public SimMachineRig {
public:
    explicit StandardTesterRig(int machineType) : SimMachineRig(Family::Standard, machineType) {}

    // 100 with the code, then 101; the status of 101.
    int Output(int code) {
        EXPECT_EQ(Exchange(Frame(Bytes{100, static_cast<std::uint8_t>(code)})), Frame("64 01"));
        const Bytes answer = Exchange(Frame("65"));
        return answer.size() == 5 ? answer[3] : -1;
    }
    void EnterTestMode() { ASSERT_EQ(Exchange(Frame("EB")), Frame("EB 01")); }
    // 150 with the code, then 151; the value (low byte + 256 high byte).
    int Value(int code) {
        EXPECT_EQ(Exchange(Frame(Bytes{150, static_cast<std::uint8_t>(code)})), Frame("96 01"));
        const Bytes answer = Exchange(Frame("97"));
        if (answer.size() != 8 || answer[4] != code) return -1;
        return answer[5] | answer[6] << 8;
    }
    std::set<int> DrivesOn() const {
        std::set<int> on;
        for (const auto& [frame, running] : machine.State().outputs.drives)
            if (running) on.insert(frame);
        return on;
    }
    LiftMotion Motion(int lift) { return machine.State().outputs.LiftOf(lift).motion; }
};

struct OutputCase {
    const char* name;
    int machineType;
    std::vector<int> codes;  // given in test mode, each carried out (status 1)
    std::set<int> drivesOn;
    std::vector<LiftMotion> lifts;  // lifts 0..2 afterwards (none on type 2)
    int calibrations;
};

void PrintTo(const OutputCase& c, std::ostream* out) { *out << c.name; }

class SimStandardOutputTest : public ::testing::TestWithParam<OutputCase> {};

TEST_P(SimStandardOutputTest, CarriesOutTheCodesOfItsType) {
    const OutputCase& c = GetParam();
    StandardTesterRig rig(c.machineType);
    rig.EnterTestMode();
    for (int code : c.codes) EXPECT_EQ(rig.Output(code), 1) << code;
    EXPECT_EQ(rig.DrivesOn(), c.drivesOn);
    for (std::size_t l = 0; l < c.lifts.size(); ++l)
        EXPECT_EQ(rig.Motion(static_cast<int>(l)), c.lifts[l]) << "lift " << l;
    EXPECT_EQ(rig.machine.State().outputs.calibrations, c.calibrations);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SimStandardOutputTest,
    ::testing::Values(
        OutputCase{"Type0EveryDriveOn",
                   0,
                   {101, 103, 105, 111, 109, 107, 113, 115, 117, 119, 121, 123, 125, 127},
                   {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13},
                   {S, S, S},
                   0},
        OutputCase{"Type0OnThenOff", 0, {101, 103, 102, 124, 123}, {1, 11}, {S, S, S}, 0},
        OutputCase{"Type1LiftsByModeAndDirection", 1, {131, 137, 143}, {}, {U, D, U}, 0},
        OutputCase{"Type3BlockModeDownAndStop", 3, {134, 136, 135}, {}, {D, S, S}, 0},
        OutputCase{
            "Type0AllOffStopsDrivesAndLifts", 0, {101, 113, 132, 141, 100}, {}, {S, S, S}, 0},
        OutputCase{"Type0Calibration", 0, {129, 129}, {}, {S, S, S}, 2},
        // Type 2: frames 6..8 switch with 129..134, the calibration is 135, there are no lifts.
        OutputCase{"Type2Frames", 2, {129, 131, 133, 107, 127, 130}, {3, 7, 8, 17}, {}, 0},
        OutputCase{"Type2CalibrationAndAllOff", 2, {135, 101, 100}, {}, {}, 1}),
    testsupport::FallName());

TEST(SimStandardTesterTest, RefusesItsCodesOutsideTestModeAndLeavesTheOutputsAtItsEnd) {
    StandardTesterRig rig(0);
    EXPECT_EQ(rig.Output(101), 3);
    EXPECT_EQ(rig.Output(100), 3);
    EXPECT_TRUE(rig.DrivesOn().empty());
    // A module selector and a code no test function has are taken as before.
    EXPECT_EQ(rig.Output(146), 1);
    EXPECT_EQ(rig.Output(52), 1);
    EXPECT_EQ(rig.machine.State().tester.outputCommands, (Bytes{146, 52}));

    rig.EnterTestMode();
    EXPECT_EQ(rig.Output(103), 1);
    EXPECT_EQ(rig.Output(131), 1);
    rig.Exchange(Frame("E6"));  // the hello ends test mode
    EXPECT_EQ(sim::mode::Bits(rig.machine) & sim::mode::kTest, 0);
    EXPECT_EQ(rig.DrivesOn(), (std::set<int>{1}));
    EXPECT_EQ(rig.Motion(0), U);
    EXPECT_EQ(rig.Output(104), 3);
    EXPECT_EQ(rig.machine.State().outputs.log,
              (std::vector<std::string>{
                  "tester: code 101 refused outside test mode",
                  "tester: code 100 refused outside test mode", "tester: test mode on",
                  "tester: code 103", "tester: drive 1 on", "tester: code 131",
                  "tester: lift 0 moves up", "tester: test mode ends, outputs stay as they are",
                  "tester: code 104 refused outside test mode"}));
}

TEST(SimStandardTesterTest, ALiftReachesItsEndSwitchAndReportsItInBitWord170) {
    StandardTesterRig rig(0);
    rig.machine.State().tester.values[sim::kBitWord170] = 0x0115;
    rig.EnterTestMode();
    rig.Output(131);  // lift 0 up
    rig.Output(137);  // lift 1 down
    EXPECT_EQ(rig.Value(170), 0x0115);
    rig.Run(sim::kLiftTravelMs);
    // Lift 0 at its upper end (bits 12..13: 1), lift 1 at its lower end (bits 10..11: 2).
    EXPECT_EQ(rig.Value(170), 0x0115 | 1 << 12 | 2 << 10);
    // The motor runs on until it is stopped; the end switch stays closed.
    EXPECT_EQ(rig.Motion(0), U);
    rig.Output(130);
    EXPECT_EQ(rig.Motion(0), S);
    EXPECT_EQ(rig.Value(170), 0x0115 | 1 << 12 | 2 << 10);
    // Moving away opens the switch at once; a stop before the end leaves it open.
    rig.Output(132);
    EXPECT_EQ(rig.Value(170), 0x0115 | 2 << 10);
    rig.Run(sim::kLiftTravelMs / 2);
    rig.Output(130);
    rig.Run(2 * sim::kLiftTravelMs);
    EXPECT_EQ(rig.Value(170), 0x0115 | 2 << 10);
    // Lift 2 reports in bits 14..15.
    rig.Output(144);
    rig.Run(sim::kLiftTravelMs);
    EXPECT_EQ(rig.Value(170) >> 14, 2);
}

TEST(SimStandardTesterTest, TheMotionLetsTheCurrentsOfRunningOutputsRise) {
    StandardTesterRig rig(0);
    sim::StartValueMotion(rig.machine, Family::Standard);
    rig.EnterTestMode();
    rig.Run(3000);
    EXPECT_EQ(rig.Value(152), 0);
    rig.Output(101);
    rig.Output(136);  // lift 1 up
    rig.Run(3000);
    for (int code : {152, 168, 169, 155}) EXPECT_GT(rig.Value(code), 0) << code;
    for (int code : {153, 154, 156}) EXPECT_EQ(rig.Value(code), 0) << code;
    // The battery moves about its sample.
    const int battery = sim::SampleStandardValues(0).at(150);
    EXPECT_NEAR(rig.Value(150), battery, battery / 20);
    rig.Output(100);
    rig.Run(10000);
    EXPECT_EQ(rig.Value(152), 0);
    EXPECT_EQ(rig.Value(155), 0);
}

}  // namespace
}  // namespace simtest
