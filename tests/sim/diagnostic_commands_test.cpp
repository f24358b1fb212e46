// The tester's output commands and measured values, the bus-monitor blocks, the safety-sensor
// status and the status nibbles of an STM32 head, byte for byte.
#include <gtest/gtest.h>

#include "tests/sim/machine_fixture.h"

namespace simtest {
namespace {

using sim::Family;
using sim::FaultKind;

TEST_F(SimMachineTest, CarriesOutAnOutputCommandWithItsSecondStep) {
    ASSERT_EQ(Exchange(Frame("EB")), Frame("EB 01"));  // test mode
    EXPECT_EQ(Exchange(Frame("64 65")), Frame("64 01"));
    EXPECT_TRUE(machine.State().tester.outputCommands.empty());
    machine.InjectFault({.kind = FaultKind::AnswerRefused, .command = 101});
    EXPECT_EQ(Exchange(Frame("65")), Frame("65 03"));
    EXPECT_TRUE(machine.State().tester.outputCommands.empty());
    EXPECT_EQ(Exchange(Frame("65")), Frame("65 01"));
    EXPECT_EQ(Exchange(Frame("64 66")), Frame("64 01"));
    EXPECT_EQ(Exchange(Frame("65")), Frame("65 01"));
    EXPECT_EQ(machine.State().tester.outputCommands, Hex("65 66"));
}

TEST_F(SimMachineTest, RefusesAnOutputCommandItWasNotGiven) {
    EXPECT_EQ(Exchange(Frame("65")), Frame("65 03"));
    EXPECT_TRUE(Exchange(Frame("64")).empty());  // no command byte
}

TEST_F(SimMachineTest, AnswersTheMeasuredValueOfEachValueCode) {
    machine.State().tester.values = {{150, 0x1234}, {154, 0x00C8}, {170, 0x2A15}};
    struct Case {
        const char* request;
        const char* answer;  // echo, status, value code, low byte, high byte
    };
    for (const Case& c : {Case{"96 96", "97 01 96 34 12"}, Case{"96 9A", "97 01 9A C8 00"},
                          Case{"96 AA", "97 01 AA 15 2A"}, Case{"96 BB", "97 01 BB 00 00"}}) {
        EXPECT_EQ(Exchange(Frame(c.request)), Frame("96 01"));
        EXPECT_EQ(Exchange(Frame("97")), Frame(c.answer)) << c.request;
    }
    // Busy keeps the whole length of the answer (A = 5).
    machine.InjectFault({.kind = FaultKind::AnswerBusy, .command = 151});
    EXPECT_EQ(Exchange(Frame("97")), Frame("97 02 00 00 00"));
}

TEST_F(SimMachineTest, RefusesAMeasuredValueItWasNotAskedFor) {
    EXPECT_EQ(Exchange(Frame("97")), Frame("97 03 00 00 00"));
}

// The answer to a bus-monitor block: echo, one byte nobody reads, a 16-bit word low byte first
// and 240 ring bytes.
Bytes BusMonitorAnswer(std::uint8_t command, std::uint16_t word, const Bytes& ring, int block) {
    Bytes payload{command, 0, static_cast<std::uint8_t>(word),
                  static_cast<std::uint8_t>(word >> 8)};
    payload.insert(payload.end(), ring.begin() + block * 240, ring.begin() + (block + 1) * 240);
    return Frame(payload);
}

TEST_F(SimMachineTest, HandsOutItsBusMonitorRingInThreeBlocks) {
    sim::BusMonitorRing& ring = machine.State().busMonitor;
    Bytes traffic(730);
    for (std::size_t i = 0; i < traffic.size(); ++i) traffic[i] = static_cast<std::uint8_t>(i * 3);
    ring.Record(traffic);  // wraps: the last ten bytes overwrite the first, the index is 10
    Bytes snapshot(traffic.begin(), traffic.begin() + 720);
    std::copy(traffic.begin() + 720, traffic.end(), snapshot.begin());
    ASSERT_EQ(Bytes(ring.Ring().begin(), ring.Ring().end()), snapshot);
    ASSERT_EQ(ring.Pointer(), 10);

    EXPECT_EQ(Exchange(Frame("15")), BusMonitorAnswer(21, 10, snapshot, 0));
    // Traffic after the snapshot stays out of its other blocks.
    ring.Record(Hex("81 02 02 08 00 72"));
    EXPECT_EQ(Exchange(Frame("16")), BusMonitorAnswer(22, 10, snapshot, 1));
    EXPECT_EQ(Exchange(Frame("17")), BusMonitorAnswer(23, 730, snapshot, 2));
    EXPECT_EQ(Exchange(Frame("17")), BusMonitorAnswer(23, 730, snapshot, 2));
    EXPECT_EQ(Exchange(Frame("18")), BusMonitorAnswer(24, 730, snapshot, 2));

    // The next snapshot counts only what was written since the one before.
    const Bytes next(ring.Ring().begin(), ring.Ring().end());
    EXPECT_EQ(Exchange(Frame("15")), BusMonitorAnswer(21, 16, next, 0));
    EXPECT_EQ(Exchange(Frame("17")), BusMonitorAnswer(23, 6, next, 2));
    // A block that carries no status byte cannot be answered busy: the fault waits.
    machine.InjectFault({.kind = FaultKind::AnswerBusy});
    EXPECT_EQ(Exchange(Frame("16")), BusMonitorAnswer(22, 16, next, 1));
    EXPECT_EQ(machine.ArmedFaults(), 1u);
}

TEST(SimBusMonitorTest, ReportsAtMost65535BytesWrittenAndIsAnsweredBySingleControllers) {
    SimMachineRig rig(Family::Dravlon, 35);
    sim::BusMonitorRing& ring = rig.machine.State().busMonitor;
    ring.Record(Bytes(70000, 0x11));
    const Bytes answer = rig.Exchange(Frame("15"));
    ASSERT_EQ(answer.size(), 247u);  // A = 244
    EXPECT_EQ(rig.Exchange(Frame("17"))[4], 0xFF);
    EXPECT_EQ(rig.Exchange(Frame("17"))[5], 0xFF);
}

TEST(SimSafetySensorTest, AnswersItsFiveStatusBytesAndNothingElse) {
    SimMachineRig sensor(Family::SafetySensor);
    sensor.machine.State().safetyStatus = {2, 0x5F, 0x00, 0xC7, 0x40};
    EXPECT_EQ(sensor.Exchange(Hex("AA 01 29 2B")), Frame("29 02 5F 00 C7 40"));
    EXPECT_TRUE(sensor.Exchange(Frame("01")).empty());
    EXPECT_TRUE(sensor.Exchange(Frame("E6")).empty());

    SimMachineRig machine(Family::Standard);
    EXPECT_TRUE(machine.Exchange(Frame("29")).empty());
}

TEST(SimStm32HeadStatusTest, ReportsItsModuleStatesOneNibbleAtATime) {
    SimMachineRig rig(Family::Stm32Head, 102);
    sim::Stm32HeadStatus& status = *rig.machine.State().headStatus;
    status.communication = {0x21, 0x43, 0x65};
    status.configured = {0x87, 0xA9, 0xCB};
    status.errorActive = {0xED, 0x0F};
    status.errorNumber[4] = 0x27;
    status.errorNumber[15] = 0x9C;

    const std::uint8_t nibbles[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0xA, 0xB, 0xC, 0xD, 0xE, 0xF, 0};
    for (int i = 0; i < 16; ++i) {
        const Bytes answer = rig.Exchange(Frame("01"));
        ASSERT_EQ(answer.size(), 9u);
        EXPECT_EQ(answer[4], 0x01);
        EXPECT_EQ(answer[5], i << 4 | nibbles[i]) << i;
        const std::uint8_t number = status.errorNumber[i];
        EXPECT_EQ(answer[6], i << 4 | (number & 0x0F)) << i;
        EXPECT_EQ(answer[7], i << 4 | number >> 4) << i;
        if (i == 4) {
            EXPECT_EQ(answer[6], 0x47);
            EXPECT_EQ(answer[7], 0x42);
        }
    }
    // Round again from the first nibble.
    EXPECT_EQ(rig.Exchange(Frame("01"))[5], 0x01);
}

}  // namespace
}  // namespace simtest
