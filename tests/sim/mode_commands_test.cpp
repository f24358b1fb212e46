// Mode requests and the mode bits of status byte 1 in the status answers that follow them.
#include <gtest/gtest.h>

#include "tests/sim/machine_fixture.h"
#include "tests/support/case_names.h"

namespace simtest {
namespace {

using sim::Family;
using sim::FaultKind;

// One parameter row: the requests run in order, and statB1 is what the status poll must then show.
// An empty request list checks the mode a fresh machine starts in.
struct ModeCase {
    const char* name;
    Family family;
    // A two-step write takes two entries, the naming step and its commit, because each entry is
    // sent as a frame of its own and needs its own acknowledgement.
    std::vector<const char*> requests;  // command and data of each request, all acknowledged
    std::uint8_t statB1;                // reported afterwards
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ModeCase. Without it a failing case would be printed as raw bytes instead of its name.
void PrintTo(const ModeCase& c, std::ostream* out) { *out << c.name; }

class SimModeTest : public SimMachineTest, public ::testing::WithParamInterface<ModeCase> {
protected:
    // The family has to reach the base class before the machine exists, so it is read from the
    // parameter in the initialiser list. The greeting status is preset because the test compares
    // each answer with status 1, the one to E6 included; a head that greets with another value
    // would fail the hello cases.
    SimModeTest() : SimMachineTest({}, GetParam().family) {
        // As greeted over the second library's route, where the STM32 head acknowledges.
        machine.State().identity.greetingStatus = 1;
    }
};

TEST_P(SimModeTest, ReportsTheModeInTheFollowingStatusAnswers) {
    const ModeCase& c = GetParam();
    for (const char* request : c.requests) {
        // The answer repeats the command byte and adds status 1: "64 94" is command 64 with one
        // data byte, so the payload expected back is 64 01.
        const std::uint8_t command = Hex(request)[0];
        EXPECT_EQ(Exchange(Frame(request)), Frame(Bytes{command, 1})) << request;
    }
    // Polled twice, since a mode has to last until a request changes it and must not be used up by
    // the first poll.
    for (int i = 0; i < 2; ++i) {
        const Bytes answer = Exchange(Hex(kPoll));
        // Stops the test on a short answer, before it is indexed. In the nine bytes AA 06 01 B0 B1
        // B2 B3 B4 and checksum, status byte 1 is at index 4.
        ASSERT_EQ(answer.size(), 9u);
        EXPECT_EQ(answer[4], c.statB1);
    }
}

// Status values combine bits. Service mode alone gives 10 hex; after E7 the selector 94 with its
// 65 gives 12, so bit 02 joins 10, and selector 95 gives 90, which is 80 with 10. Addresses and
// words go low byte first: 4C 04 is 044C, or 1100, and 34 08 is 0834, or 2100. In "0D 01 02 02 02
// 00" the bytes after the command are module 1, address 2, count 2 and the word 2; the same write
// with word 0 ends service mode. A new case needs a unique name, as the name becomes part of the
// test's name.
INSTANTIATE_TEST_SUITE_P(
    Cases, SimModeTest,
    ::testing::Values(
        ModeCase{"Normal", Family::Standard, {}, 0x01},
        ModeCase{"Service", Family::Standard, {"E7"}, 0x10},
        ModeCase{"DisplayText", Family::Standard, {"E8"}, 0x08},
        ModeCase{"Test", Family::Standard, {"EB"}, 0x20},
        ModeCase{"BootLoader", Family::Standard, {"E9"}, 0x04},
        ModeCase{"HelloLeavesServiceMode", Family::Standard, {"E7", "E6"}, 0x01},
        ModeCase{"HelloLeavesTestMode", Family::Stm32Head, {"EB", "E6"}, 0x01},
        ModeCase{"HelloLeavesNotTheBootLoader", Family::Standard, {"E9", "E6"}, 0x04},
        ModeCase{"RestartLeavesTheBootLoader", Family::Standard, {"E9", "E4"}, 0x01},
        ModeCase{"OneModeReplacesAnother", Family::HybridModule, {"E7", "E8"}, 0x08},
        ModeCase{"ServiceModuleModesLeaveTheHeadAlone", Family::Standard, {"EA", "EC"}, 0x01},
        ModeCase{"EepromDefaultsLeaveTheModeAlone", Family::Standard, {"E7", "09", "0A"}, 0x10},
        // Selectors of the modules behind an STM32 head, sent with the tester's 100/101.
        ModeCase{"CleaningModuleReady", Family::Stm32Head, {"E7", "64 94", "65"}, 0x12},
        ModeCase{"MfmModuleReady", Family::Stm32Head, {"E7", "64 92", "65"}, 0x12},
        ModeCase{"ChargerReady", Family::Stm32Head, {"E7", "64 93", "65"}, 0x98},
        ModeCase{"DriveModuleReady", Family::Stm32Head, {"E7", "64 95", "65"}, 0x90},
        ModeCase{
            "HelloEndsAModuleUpdateMode", Family::Stm32Head, {"E7", "64 95", "65", "E6"}, 0x01},
        // Two zero bytes at the head's all-off address (1100) or the model testers' (2100)
        // switch outputs, not modes: only the hello ends test mode.
        ModeCase{"Stm32HeadAllOffKeepsTestMode",
                 Family::Stm32Head,
                 {"EB", "0B 01 4C 04 02 00 00", "0C"},
                 0x20},
        ModeCase{"Stm32HeadModelTesterAllOffKeepsTestMode",
                 Family::Stm32Head,
                 {"EB", "0B 01 34 08 02 00 00", "0C"},
                 0x20},
        ModeCase{"Stm32HeadHelloAfterAllOffLeavesTestMode",
                 Family::Stm32Head,
                 {"EB", "0B 01 4C 04 02 00 00", "0C", "E6"},
                 0x01},
        // A single controller switches its service mode with its command word at address 2.
        ModeCase{"CompactServiceByCommandWord", Family::Compact, {"0D 01 02 02 02 00", "0E"}, 0x10},
        ModeCase{"CompactServiceEnds",
                 Family::Compact,
                 {"0D 01 02 02 02 00", "0E", "0D 01 02 02 00 00", "0E"},
                 0x01},
        ModeCase{"HybridServiceByCommandWord", Family::Hybrid, {"1B 80 02 02 02 00", "1C"}, 0x10},
        ModeCase{"WriteElsewhereIsNoModeChange", Family::Compact, {"0D 01 03 01 02", "0E"}, 0x01},
        ModeCase{"SingleControllerBootLoader", Family::Stm32Compact, {"E9"}, 0x04},
        ModeCase{"DownloadEndRestarts", Family::Dravlon, {"E9", "FE"}, 0x01}),
    testsupport::FallName());

TEST_F(SimMachineTest, ReportsTheOneStepBootLoaderWithTheBootMode) {
    machine.State().oneStepBootLoader = true;
    EXPECT_EQ(Exchange(Frame("E9")), Frame("E9 01"));
    // 84 hex is the boot mode bit 04 together with 80, which the plain E9 case above does not
    // show.
    EXPECT_EQ(Exchange(Hex(kPoll)), Frame("01 00 84 76 00 00"));
}

TEST_F(SimMachineTest, ChangesNoModeForARequestItDidNotCarryOut) {
    for (FaultKind kind :
         {FaultKind::AnswerBusy, FaultKind::AnswerRefused, FaultKind::AnswerNotAllowed}) {
        // 231 is E7. Tying the fault to that command leaves the poll in between unaffected, so the
        // poll can show that the mode is still normal.
        machine.InjectFault({.kind = kind, .command = 231});
        // Five bytes are a complete short answer: start, length, command, status and checksum. The
        // status differs with the fault kind, so only the length is compared.
        EXPECT_EQ(Exchange(Frame("E7")).size(), 5u);
        EXPECT_EQ(Exchange(Hex(kPoll)), Frame("01 00 01 76 00 00"));
    }
    machine.InjectFault({.kind = FaultKind::Silent, .command = 231});
    EXPECT_TRUE(Exchange(Frame("E7")).empty());
    EXPECT_EQ(Exchange(Hex(kPoll)), Frame("01 00 01 76 00 00"));

    // A lost answer is a different matter: the machine did switch.
    machine.InjectFault({.kind = FaultKind::DropAnswer, .command = 231});
    EXPECT_TRUE(Exchange(Frame("E7")).empty());
    EXPECT_EQ(Exchange(Hex(kPoll)), Frame("01 00 10 76 00 00"));
}

TEST_F(SimMachineTest, KeepsTheOtherStatusBytesAcrossModeChanges) {
    // Byte 1 is left out because E8 itself sets it to 08. The other four get values unlike their
    // defaults, so a mode change that reset them would show.
    machine.SetStatB(0, 0x40);
    machine.SetStatB(2, 0x1F);
    machine.SetStatB(3, 0x02);
    machine.SetStatB(4, 0x80);
    Exchange(Frame("E8"));
    EXPECT_EQ(Exchange(Hex(kPoll)), Frame("01 40 08 1F 02 80"));
}

TEST_F(SimMachineTest, CountsLoadsOfTheEepromDefaultsAndServiceModuleModes) {
    EXPECT_EQ(Exchange(Frame("09")), Frame("09 01"));
    // The fault covers two answers to command 10 (0A), so the third attempt is the first one
    // acknowledged. The counter must then read 1: refused attempts are not loads.
    machine.InjectFault({.kind = FaultKind::AnswerBusy, .times = 2, .command = 10});
    EXPECT_EQ(Exchange(Frame("0A")), Frame("0A 02"));
    EXPECT_EQ(Exchange(Frame("0A")), Frame("0A 02"));
    EXPECT_EQ(Exchange(Frame("0A")), Frame("0A 01"));
    EXPECT_EQ(machine.State().eepromDefaultsLoads, 1);

    // The boot loader mode comes first, so that finding Application after EA proves that EA
    // changed something.
    EXPECT_EQ(Exchange(Frame("EC")), Frame("EC 01"));
    EXPECT_EQ(machine.State().serviceModuleMode, sim::ServiceModuleMode::BootLoader);
    EXPECT_EQ(Exchange(Frame("EA")), Frame("EA 01"));
    EXPECT_EQ(machine.State().serviceModuleMode, sim::ServiceModuleMode::Application);
}

// The loading time of the EEPROM defaults: each acknowledged 9 keeps 10 busy for as many answers
// as the state says; a 9 that was not carried out arms nothing.
TEST(SimEepromLoadingTest, AnswersTenBusyWhileTheDefaultsLoad) {
    for (int busyAnswers : {0, 1, 4}) {
        SCOPED_TRACE(busyAnswers);
        // A fresh rig for each value, so the load counter starts again from zero and can be
        // compared with the loop index.
        SimMachineRig rig;
        rig.machine.State().eepromLoadingBusyAnswers = busyAnswers;
        // The second round shows that a new 9 arms the busy answers again. With a value of 4, each
        // round is one 09, four 0A answered 2, and a fifth answered 1.
        for (int load = 1; load <= 2; ++load) {
            EXPECT_EQ(rig.Exchange(Frame("09")), Frame("09 01"));
            for (int i = 0; i < busyAnswers; ++i)
                EXPECT_EQ(rig.Exchange(Frame("0A")), Frame("0A 02"));
            EXPECT_EQ(rig.Exchange(Frame("0A")), Frame("0A 01"));
            EXPECT_EQ(rig.machine.State().eepromDefaultsLoads, load);
        }
        rig.machine.InjectFault({.kind = FaultKind::AnswerBusy, .command = 9});
        EXPECT_EQ(rig.Exchange(Frame("09")), Frame("09 02"));
        // With nothing armed, 0A is acknowledged at once, yet the counter stays at 2: an 0A
        // without a carried-out 9 is no load.
        EXPECT_EQ(rig.Exchange(Frame("0A")), Frame("0A 01"));
        EXPECT_EQ(rig.machine.State().eepromDefaultsLoads, 2);
    }
}

struct NodeStatusCase {
    const char* name;
    Family family;
    int machineType;
    // Can be a two-step memory write or an earlier mode request to the same node, as in
    // BackToNormal, which sets mode 02 and then clears it.
    std::vector<const char*> before;  // acknowledged requests before the mode request
    const char* modeRequest;          // 3 with node, mode high byte, mode
    const char* statusAnswer;         // the answer to 4
};

void PrintTo(const NodeStatusCase& c, std::ostream* out) { *out << c.name; }

class SimNodeStatusTest : public SimMachineTest,
                          public ::testing::WithParamInterface<NodeStatusCase> {
protected:
    SimNodeStatusTest() : SimMachineTest({}, GetParam().family, GetParam().machineType) {}
};

TEST_P(SimNodeStatusTest, ReportsServiceModeAndDownloadModesOfTheNode) {
    const NodeStatusCase& c = GetParam();
    for (const char* request : c.before) {
        EXPECT_EQ(Exchange(Frame(request)), Frame(Bytes{Hex(request)[0], 1})) << request;
    }
    // Acknowledged even for a node that is not on the bus; the absence shows only in the answer to
    // 4, as status 3 followed by zeros at full length.
    EXPECT_EQ(Exchange(Frame(c.modeRequest)), Frame("03 01"));
    EXPECT_EQ(Exchange(Frame("04")), Frame(c.statusAnswer));
}

// In the answer to 4 the third byte is the node, the sixth carries service mode as 10, and the
// seventh the download mode. That byte is not the requested mode repeated: request 02 gives 04, 04
// gives 08, and 08 gives 04 again.
INSTANTIATE_TEST_SUITE_P(
    Cases, SimNodeStatusTest,
    ::testing::Values(
        NodeStatusCase{"Normal", Family::Dravlon, 30, {}, "03 01 00 00", "04 01 01 00 00 00 00 00"},
        NodeStatusCase{"ServiceMode",
                       Family::Dravlon,
                       30,
                       {"0D 01 02 02 02 00", "0E"},
                       "03 01 00 00",
                       "04 01 01 00 00 10 00 00"},
        NodeStatusCase{"ChargerInServiceMode",
                       Family::Dravlon,
                       35,
                       {"0D 02 02 02 02 00", "0E"},
                       "03 02 00 00",
                       "04 01 02 00 00 10 00 00"},
        NodeStatusCase{
            "FirmwareDownload", Family::Compact, 21, {}, "03 01 00 02", "04 01 01 00 00 00 04 00"},
        NodeStatusCase{
            "DisplayTexts", Family::Dravlon, 34, {}, "03 01 00 04", "04 01 01 00 00 00 08 00"},
        NodeStatusCase{
            "GraphicsOrPanel", Family::Dravlon, 35, {}, "03 01 00 08", "04 01 01 00 00 00 04 00"},
        NodeStatusCase{"BackToNormal",
                       Family::Hybrid,
                       10,
                       {"03 80 00 02"},
                       "03 80 00 00",
                       "04 01 80 00 00 00 00 00"},
        NodeStatusCase{
            "NodeNotOnTheBus", Family::Compact, 20, {}, "03 05 00 02", "04 03 00 00 00 00 00 00"}),
    testsupport::FallName());

TEST(SimNodeReadinessTest, ReportsANodeNotReadyAndForgetsTheModesWhenADownloadEnds) {
    SimMachineRig rig(Family::Stm32Compact);
    // Set directly in the node's state, not by a request, which is why it outlives the end of the
    // download below.
    rig.machine.State().nodes[1].notReady = true;
    rig.Exchange(Frame("03 01 00 02"));
    // 05 is the download bit 04 together with 01 for the node that is not ready. After FE only 01
    // remains.
    EXPECT_EQ(rig.Exchange(Frame("04")), Frame("04 01 01 00 00 00 05 00"));

    EXPECT_EQ(rig.Exchange(Frame("FE")), Frame("FE 01"));
    EXPECT_EQ(rig.machine.State().downloadEnds, 1);
    EXPECT_EQ(rig.Exchange(Frame("04")), Frame("04 01 01 00 00 00 01 00"));
}

}  // namespace
}  // namespace simtest
