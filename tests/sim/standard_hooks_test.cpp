// The changes tests make to a standard machine to try the parameter editor against, telegram in
// and telegram out: a wrong checksum byte, lost commit steps, busy answers, modules beyond the
// type's, and the service mode around a transfer.
#include "sim/standard_hooks.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <utility>

#include "tests/sim/machine_fixture.h"
#include "tests/support/case_names.h"

namespace simtest {
namespace {

using Exchanges = std::vector<std::pair<const char*, const char*>>;  // "" for no answer

// The 33 bytes of a module's block, read with 7 and 8.
Bytes ReadModuleBlock(SimMachineRig& rig, std::uint8_t address) {
    rig.Exchange(Frame(Bytes{7, address, 0, 33}));
    const Bytes answer = rig.Exchange(Frame("08"));
    if (answer.size() != 42u) return {};
    return Bytes(answer.begin() + 7, answer.begin() + 40);
}

class SimWrongChecksumTest : public SimMachineTest,
                             public ::testing::WithParamInterface<std::uint8_t> {};

TEST_P(SimWrongChecksumTest, HoldsAWrongChecksumUntilAWriteRenewsIt) {
    const std::uint8_t address = GetParam();
    sim::AddStandardModule(machine, address);
    sim::SpoilBlockChecksum(machine, address);
    const Bytes spoilt = ReadModuleBlock(*this, address);
    ASSERT_EQ(spoilt.size(), 33u);
    EXPECT_NE(spoilt[32], ChecksumOfBlock(spoilt));

    // The same byte 0 written again: the module renews the checksum.
    EXPECT_EQ(Exchange(Frame(Bytes{13, address, 0, 1, spoilt[0]})), Frame("0D 01"));
    EXPECT_EQ(Exchange(Frame("0E")), Frame("0E 01"));
    const Bytes renewed = ReadModuleBlock(*this, address);
    ASSERT_EQ(renewed.size(), 33u);
    EXPECT_EQ(Bytes(renewed.begin(), renewed.begin() + 32),
              Bytes(spoilt.begin(), spoilt.begin() + 32));
    EXPECT_EQ(renewed[32], ChecksumOfBlock(renewed));
}

INSTANTIATE_TEST_SUITE_P(Modules, SimWrongChecksumTest, ::testing::Values(1, 2, 3, 6, 7, 8, 9));

struct HookCase {
    const char* name;
    std::function<void(sim::Machine&)> hook;
    Exchanges exchanges;
};

void PrintTo(const HookCase& c, std::ostream* out) { *out << c.name; }

class SimHookTest : public SimMachineTest, public ::testing::WithParamInterface<HookCase> {};

TEST_P(SimHookTest, AnswersAsTheHookSays) {
    GetParam().hook(machine);
    for (const auto& [request, answer] : GetParam().exchanges) {
        const Bytes expected = *answer ? Frame(answer) : Bytes{};
        EXPECT_EQ(Exchange(Frame(request)), expected) << request;
    }
}

// Bytes 0..2 of the charger (1, 36, 20) and the first operating value (1), before and after.
INSTANTIATE_TEST_SUITE_P(
    Cases, SimHookTest,
    ::testing::Values(
        HookCase{"LostCommitStepsOfAnEightBitWrite",
                 [](sim::Machine& m) {
                     sim::AddStandardModule(m, 7);
                     sim::LoseCommitSteps(m, 2);
                 },
                 {{"0D 07 00 01 02", "0D 01"},
                  {"0E", ""},
                  {"0E", ""},
                  {"07 07 00 01", "07 01"},
                  {"08", "08 01 07 00 01 01 00"},
                  {"0E", "0E 01"},
                  {"07 07 00 01", "07 01"},
                  {"08", "08 01 07 00 01 02 00"}}},
        HookCase{"LostCommitStepOfASixteenBitWrite",
                 [](sim::Machine& m) { sim::LoseCommitSteps(m, 1); },
                 {{"0B 14 CD 03 01 00", "0B 01"},
                  {"0C", ""},
                  {"05 14 CD 03 01", "05 01"},
                  {"06", "06 01 14 CD 03 01 01 00"},
                  {"0C", "0C 01"},
                  {"05 14 CD 03 01", "05 01"},
                  {"06", "06 01 14 CD 03 01 00 00"}}},
        // Each request answered busy twice, then served; the next request starts afresh.
        HookCase{"BusyReadResults",
                 [](sim::Machine& m) {
                     sim::AddStandardModule(m, 7);
                     m.SetBusyBeforeServing(8, 2);
                 },
                 {{"07 07 00 03", "07 01"},
                  {"08", "08 02 00 00 00 00 00 00 00"},
                  {"08", "08 02 00 00 00 00 00 00 00"},
                  {"08", "08 01 07 00 03 01 24 14 00"},
                  {"08", "08 02 00 00 00 00 00 00 00"}}},
        HookCase{"BusyServiceModeAndWriteRequests",
                 [](sim::Machine& m) {
                     m.SetBusyBeforeServing(231, 1);
                     m.SetBusyBeforeServing(13, 1);
                 },
                 {{"E7", "E7 02"},
                  {"01", "01 00 01 76 00 00"},
                  {"E7", "E7 01"},
                  {"01", "01 00 10 76 00 00"},
                  {"0D 02 00 01 00", "0D 02"},
                  {"0E", "0E 03"},
                  {"0D 02 00 01 00", "0D 01"},
                  {"0E", "0E 01"}}},
        // The telegrams of a read and a write in service mode: 231 before the first transfer,
        // 230 when the selection closes; the status poll reports the mode.
        HookCase{"ServiceModeAroundAReadAndAWrite",
                 [](sim::Machine&) {},
                 {{"01", "01 00 01 76 00 00"},
                  {"E7", "E7 01"},
                  {"01", "01 00 10 76 00 00"},
                  {"05 14 CD 03 01", "05 01"},
                  {"06", "06 01 14 CD 03 01 01 00"},
                  {"0B 14 CD 03 01 02", "0B 01"},
                  {"0C", "0C 01"},
                  {"01", "01 00 10 76 00 00"},
                  {"E6", "E6 01"},
                  {"01", "01 00 01 76 00 00"}}}),
    testsupport::FallName());

struct ExtraModulesCase {
    int machineType;
    const char* configuration;  // answer 16 after clean module 2, charger and second drive
    const char* status;         // the status answer: ready bits in status byte 2
};

void PrintTo(const ExtraModulesCase& c, std::ostream* out) { *out << "Type" << c.machineType; }

class SimExtraModulesTest : public SimMachineTest,
                            public ::testing::WithParamInterface<ExtraModulesCase> {
protected:
    SimExtraModulesTest() : SimMachineTest({}, sim::Family::Standard, GetParam().machineType) {}
};

// The second drive reports the variant of the drive at address 1 (standard, none, asynchronous);
// the status answer reports the new modules ready (the charger and the second drive share a bit).
TEST_P(SimExtraModulesTest, PutsThemIntoTheBusConfigurationWithTheirBlocks) {
    for (std::uint8_t address : {3, 7, 9, 7}) sim::AddStandardModule(machine, address);
    EXPECT_EQ(Exchange(Frame("0F")), Frame("0F 01"));
    EXPECT_EQ(Exchange(Frame("10")), Frame(GetParam().configuration));
    EXPECT_EQ(Exchange(Frame("01")), Frame(GetParam().status));
    for (std::uint8_t address : {3, 7, 9}) {
        const Bytes block = ReadModuleBlock(*this, address);
        ASSERT_EQ(block.size(), 33u);
        EXPECT_NE(Bytes(block.begin(), block.begin() + 32), Bytes(32, 0));
        EXPECT_EQ(block[32], ChecksumOfBlock(block));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Types, SimExtraModulesTest,
    // Count, ten descriptor (variant, address) and version pairs, machine type, family, two
    // bytes nobody reads; the head stands at 15 (on type 3 with the variant of the drive).
    ::testing::Values(ExtraModulesCase{0,
                                       "10 01 0A 0F 35 06 10 11 21 02 53 08 23 04 14 05 14 "
                                       "03 53 07 12 19 21 00 00 00 00",
                                       "01 00 01 FE 00 00"},
                      ExtraModulesCase{2,
                                       "10 01 08 0F 35 06 10 01 21 02 53 08 23 03 53 07 12 "
                                       "09 21 00 00 00 00 02 00 00 00",
                                       "01 00 01 CE 00 00"},
                      ExtraModulesCase{3,
                                       "10 01 0A 2F 35 06 10 21 21 02 53 08 23 04 14 05 14 "
                                       "03 53 07 12 29 21 03 00 00 00",
                                       "01 00 01 FE 00 00"}),
    testsupport::FallName());

TEST(SimStandardHooksTest, RefusesWhatAStandardMachineCannotHold) {
    simtest::SimMachineRig rig;
    EXPECT_THROW(sim::AddStandardModule(rig.machine, 0), std::invalid_argument);
    EXPECT_THROW(sim::AddStandardModule(rig.machine, 10), std::invalid_argument);
    EXPECT_THROW(sim::SpoilBlockChecksum(rig.machine, 3), std::invalid_argument);  // not there
    EXPECT_THROW(sim::SpoilBlockChecksum(rig.machine, 0), std::invalid_argument);  // the head
}

}  // namespace
}  // namespace simtest
