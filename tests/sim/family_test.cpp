// What a fresh machine of each family holds and does at the addresses of its service counters,
// EEPROM defaults and tag copy, telegram in and telegram out, and how a machine that ignores the
// status poll is still found by the download end.
#include <gtest/gtest.h>

#include <utility>

#include "tests/sim/machine_fixture.h"
#include "tests/support/case_names.h"

namespace simtest {
namespace {

using sim::Family;
using sim::FaultKind;

// A request (command and data) and the answer payload it gets, "" for no answer.
using Exchanges = std::vector<std::pair<const char*, const char*>>;

struct CounterCase {
    const char* name;
    Family family;
    Exchanges exchanges;
};

void PrintTo(const CounterCase& c, std::ostream* out) { *out << c.name; }

class SimServiceCounterTest : public SimMachineTest,
                              public ::testing::WithParamInterface<CounterCase> {
protected:
    SimServiceCounterTest() : SimMachineTest({}, GetParam().family) {}
};

// Each case reads what a fresh machine holds (never all zeros), resets it and reads it back.
TEST_P(SimServiceCounterTest, HoldsACounterThatTheWritesReset) {
    for (const auto& [request, answer] : GetParam().exchanges) {
        const Bytes expected = *answer ? Frame(answer) : Bytes{};
        EXPECT_EQ(Exchange(Frame(request)), expected) << request;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SimServiceCounterTest,
    ::testing::Values(
        // Module 0, 16-bit 561..566; reset to zeros (no supervisor).
        CounterCase{"StandardServiceCounterToZeros",
                    Family::Standard,
                    {{"05 00 31 02 06", "05 01"},
                     {"06", "06 01 00 31 02 06 F4 01 C8 00 2C 01 00"},
                     {"0B 00 31 02 06 00 00 00 00 00 00", "0B 01"},
                     {"0C", "0C 01"},
                     {"05 00 31 02 06", "05 01"},
                     {"06", "06 01 00 31 02 06 00 00 00 00 00 00 00"}}},
        // The supervisor's service interval (1000 h) three times.
        CounterCase{"StandardServiceCounterToTheInterval",
                    Family::Standard,
                    {{"0B 00 31 02 06 E8 03 E8 03 E8 03", "0B 01"},
                     {"0C", "0C 01"},
                     {"05 00 31 02 06", "05 01"},
                     {"06", "06 01 00 31 02 06 E8 03 E8 03 E8 03 00"}}},
        // Module 0, 16-bit 512..514: 56 min, 1234 h; module 2, 8-bit 45..47: 12 min, 1224 h.
        CounterCase{"StandardOperatingHoursOfHeadAndCleaningModule",
                    Family::Standard,
                    {{"05 00 00 02 03", "05 01"},
                     {"06", "06 01 00 00 02 03 38 D2 04 00"},
                     {"07 02 2D 03", "07 01"},
                     {"08", "08 01 02 2D 03 0C C8 04 00"}}},
        // Module 0, 16-bit 600..603: hours since the service and the interval.
        CounterCase{"HybridModuleServiceCounter",
                    Family::HybridModule,
                    {{"05 00 58 02 04", "05 01"},
                     {"06", "06 01 00 58 02 04 2C 01 F4 01 00"},
                     {"0B 00 58 02 04 00 00 E8 03", "0B 01"},
                     {"0C", "0C 01"},
                     {"05 00 58 02 04", "05 01"},
                     {"06", "06 01 00 58 02 04 00 00 E8 03 00"}}},
        // Module 1, 16-bit 600..602.
        CounterCase{"Stm32HeadServiceCounter",
                    Family::Stm32Head,
                    {{"05 01 58 02 03", "05 01"},
                     {"06", "06 01 01 58 02 03 2C 01 07 00"},
                     {"0B 01 58 02 03 00 00 00", "0B 01"},
                     {"0C", "0C 01"},
                     {"05 01 58 02 03", "05 01"},
                     {"06", "06 01 01 58 02 03 00 00 00 00"}}},
        // Head node 1, 8-bit: the interval of the serial list at 126, of the CAN list at 139
        // (different, so the copy shows which was read), the counter at 122..125.
        CounterCase{"DravlonServiceCounterFromTheSerialList",
                    Family::Dravlon,
                    {{"07 01 7E 02", "07 01"},
                     {"08", "08 01 01 7E 02 F4 01 00"},
                     {"07 01 7A 04", "07 01"},
                     {"08", "08 01 01 7A 04 2C 01 F4 01 00"},
                     {"0D 01 7A 04 00 00 F4 01", "0D 01"},
                     {"0E", "0E 01"},
                     {"07 01 7A 04", "07 01"},
                     {"08", "08 01 01 7A 04 00 00 F4 01 00"}}},
        CounterCase{"DravlonServiceCounterFromTheCanList",
                    Family::Dravlon,
                    {{"07 01 8B 02", "07 01"},
                     {"08", "08 01 01 8B 02 E8 03 00"},
                     {"0D 01 7A 04 00 00 E8 03", "0D 01"},
                     {"0E", "0E 01"},
                     {"07 01 7A 04", "07 01"},
                     {"08", "08 01 01 7A 04 00 00 E8 03 00"}}}),
    testsupport::FallName());

struct CommandWriteCase {
    const char* name;
    Family family;
    std::vector<const char*> requests;  // command and data, each acknowledged
    int eepromLoads;
    int tagCopies;
    std::uint8_t statB1;  // the modes the status poll reports afterwards
    std::optional<int> machineType = std::nullopt;
};

void PrintTo(const CommandWriteCase& c, std::ostream* out) { *out << c.name; }

class SimCommandWriteTest : public SimMachineTest,
                            public ::testing::WithParamInterface<CommandWriteCase> {
protected:
    SimCommandWriteTest() : SimMachineTest({}, GetParam().family, GetParam().machineType) {}
};

TEST_P(SimCommandWriteTest, CountsTheCommandsAndKeepsTheModeTheyDoNotSwitch) {
    const CommandWriteCase& c = GetParam();
    for (const char* request : c.requests) {
        const std::uint8_t command = Hex(request)[0];
        EXPECT_EQ(Exchange(Frame(request)), Frame(Bytes{command, 1})) << request;
    }
    EXPECT_EQ(machine.State().eepromDefaultsLoads, c.eepromLoads);
    EXPECT_EQ(machine.State().rfidTagCopies, c.tagCopies);
    const Bytes poll = Exchange(Hex(kPoll));
    ASSERT_EQ(poll.size(), 9u);
    EXPECT_EQ(poll[4], c.statB1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SimCommandWriteTest,
    ::testing::Values(
        // The Dravlon head's command word at 8-bit address 2.
        CommandWriteCase{
            "DravlonEepromDefaults", Family::Dravlon, {"0D 01 02 02 40 65", "0E"}, 1, 0, 0x01},
        CommandWriteCase{"DravlonEepromDefaultsInServiceMode",
                         Family::Dravlon,
                         {"0D 01 02 02 02 00", "0E", "0D 01 02 02 40 65", "0E"},
                         1,
                         0,
                         0x10},
        CommandWriteCase{"DravlonServiceModeOnIsNoLoad",
                         Family::Dravlon,
                         {"0D 01 02 02 02 00", "0E"},
                         0,
                         0,
                         0x10},
        CommandWriteCase{
            "DravlonServiceModeOffAfterALoad",
            Family::Dravlon,
            {"0D 01 02 02 02 00", "0E", "0D 01 02 02 40 65", "0E", "0D 01 02 02 00 00", "0E"},
            1,
            0,
            0x01},
        // Type 35: the charger module at node 2 beside the head.
        CommandWriteCase{"DravlonLoadOnlyFromTheHead",
                         Family::Dravlon,
                         {"0D 02 02 02 40 65", "0E"},
                         0,
                         0,
                         0x01,
                         35},
        CommandWriteCase{"DravlonLoadOnlyAtTheCommandWord",
                         Family::Dravlon,
                         {"0D 01 03 02 40 65", "0E"},
                         0,
                         0,
                         0x01},
        CommandWriteCase{"DravlonFirstRequestStepAloneLoadsNothing",
                         Family::Dravlon,
                         {"0D 01 02 02 40 65"},
                         0,
                         0,
                         0x01},
        // The STM32 head: two zero bytes at 16-bit 700 (EEPROM defaults) and 405 (tag copy).
        CommandWriteCase{"Stm32HeadEepromDefaults",
                         Family::Stm32Head,
                         {"0B 01 BC 02 02 00 00", "0C"},
                         1,
                         0,
                         0x01},
        CommandWriteCase{
            "Stm32HeadTagCopy", Family::Stm32Head, {"0B 01 95 01 02 00 00", "0C"}, 0, 1, 0x01},
        CommandWriteCase{"Stm32HeadTagCopyInServiceMode",
                         Family::Stm32Head,
                         {"E7", "0B 01 95 01 02 00 00", "0C", "0B 01 95 01 02 00 00", "0C"},
                         0,
                         2,
                         0x10},
        CommandWriteCase{"Stm32HeadOtherBytesAreNoCommand",
                         Family::Stm32Head,
                         {"0B 01 BC 02 02 01 00", "0C", "0B 01 95 01 02 00 01", "0C"},
                         0,
                         0,
                         0x01},
        CommandWriteCase{"Stm32HeadOtherModuleIsNoCommand",
                         Family::Stm32Head,
                         {"0B 02 BC 02 02 00 00", "0C"},
                         0,
                         0,
                         0x01}),
    testsupport::FallName());

// The Dravlon head's module status still reports the service mode after a load: the word
// of its mode stands at address 2 again.
TEST(SimDravlonCommandWordTest, AfterALoadTheWordOfTheModeStandsAgain) {
    struct Case {
        const char* modeWord;
        const char* wordAfterLoad;  // the read answer of 8-bit address 2, 2 bytes
        const char* moduleStatus;   // the answer to 4 after the mode request 3
    };
    for (const Case& c : {Case{"00 00", "08 01 01 02 02 00 00 00", "04 01 01 00 00 00 00 00"},
                          Case{"02 00", "08 01 01 02 02 02 00 00", "04 01 01 00 00 10 00 00"}}) {
        SCOPED_TRACE(c.modeWord);
        SimMachineRig rig(Family::Dravlon);
        EXPECT_EQ(rig.Exchange(Frame(Concat(Hex("0D 01 02 02"), Hex(c.modeWord)))), Frame("0D 01"));
        EXPECT_EQ(rig.Exchange(Frame("0E")), Frame("0E 01"));
        EXPECT_EQ(rig.Exchange(Frame("0D 01 02 02 40 65")), Frame("0D 01"));
        EXPECT_EQ(rig.Exchange(Frame("0E")), Frame("0E 01"));
        EXPECT_EQ(rig.Exchange(Frame("07 01 02 02")), Frame("07 01"));
        EXPECT_EQ(rig.Exchange(Frame("08")), Frame(c.wordAfterLoad));
        EXPECT_EQ(rig.Exchange(Frame("03 01 00 00")), Frame("03 01"));
        EXPECT_EQ(rig.Exchange(Frame("04")), Frame(c.moduleStatus));
        EXPECT_EQ(rig.machine.State().eepromDefaultsLoads, 1);
    }
}

// The two probes of the port search: the status poll of the standard set, then the download end
// of the single controllers. A machine silent to the first (a persistent fault) is found by the
// second, again and again.
TEST(SimPortSearchProbeTest, AnswersTheProbesItsCommandSetHasUnlessSilencedForGood) {
    struct Case {
        Family family;
        bool silentToPoll;
        bool answersPoll;
        bool answersDownloadEnd;
    };
    for (const Case& c :
         {Case{Family::Standard, false, true, false}, Case{Family::Stm32Head, false, true, false},
          Case{Family::Dravlon, false, true, true}, Case{Family::Compact, false, true, true},
          Case{Family::Dravlon, true, false, true}, Case{Family::Stm32Compact, true, false, true},
          Case{Family::Standard, true, false, false}}) {
        SCOPED_TRACE(std::string(sim::FamilyName(c.family)) +
                     (c.silentToPoll ? ", silent to 1" : ""));
        SimMachineRig rig(c.family);
        if (c.silentToPoll) {
            rig.machine.InjectFault(
                {.kind = FaultKind::Silent, .times = sim::kPersistent, .command = 1});
        }
        for (int round = 0; round < 3; ++round) {
            const Bytes poll = rig.Exchange(Hex(kPoll));
            EXPECT_EQ(poll.size(), c.answersPoll ? 9u : 0u);
            EXPECT_EQ(rig.Exchange(Frame("FE")), c.answersDownloadEnd ? Frame("FE 01") : Bytes{});
        }
        EXPECT_EQ(rig.machine.Requests().size(), 6u);  // heard all the same
    }
}

}  // namespace
}  // namespace simtest
