// The variants of the single controllers that the parameter editors are tried against, seen in
// the telegrams: the head's software byte, a head that never enters its service mode, a Dravlon
// controller that asks for no route, and a fault that strikes after some blocks were written.
#include "sim/single_controller_hooks.h"

#include <gtest/gtest.h>

#include "sim/modes.h"
#include "tests/sim/machine_fixture.h"
#include "tests/support/case_names.h"

namespace simtest {
namespace {

using sim::Family;

constexpr std::size_t kIdentVersionAt = 8;  // AA, A, FB, 01, 00, node, type, code, version
constexpr std::size_t kStatusModesAt = 4;   // AA, A, 01, StatB0, StatB1
constexpr std::size_t kModuleStatusLowAt = 7;

struct SoftwareCase {
    const char* name;
    Family family;
    std::optional<std::uint8_t> software;  // as installed when empty
    std::uint8_t reported;
};

void PrintTo(const SoftwareCase& c, std::ostream* out) { *out << c.name; }

class SimHeadSoftwareTest : public ::testing::TestWithParam<SoftwareCase> {};

TEST_P(SimHeadSoftwareTest, IsReportedInTheIdentification) {
    const SoftwareCase& c = GetParam();
    SimMachineRig rig(c.family);
    if (c.software) sim::SetHeadSoftware(rig.machine, *c.software);
    EXPECT_EQ(rig.Exchange(Frame("FA")), Frame("FA 01"));
    const Bytes answer = rig.Exchange(Frame("FB"));
    ASSERT_EQ(answer.size(), 26u);
    EXPECT_EQ(answer[kIdentVersionAt], c.reported);
    // The compact controller repeats it for the caption (answer position 24).
    if (c.family == Family::Compact) {
        EXPECT_EQ(answer[24], c.reported);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SimHeadSoftwareTest,
    ::testing::Values(SoftwareCase{"hybrid as installed 25", Family::Hybrid, {}, 25},
                      SoftwareCase{"hybrid 18 without service mode", Family::Hybrid, 18, 18},
                      SoftwareCase{"hybrid 19 with service mode", Family::Hybrid, 19, 19},
                      SoftwareCase{"compact as installed 56", Family::Compact, {}, 56},
                      SoftwareCase{"compact 32 prompts the technician", Family::Compact, 32, 32}),
    testsupport::FallName{});

struct ServiceCase {
    const char* name;
    Family family;
    bool ignoring;
};

void PrintTo(const ServiceCase& c, std::ostream* out) { *out << c.name; }

class SimServiceRequestTest : public ::testing::TestWithParam<ServiceCase> {};

// The command word 2, 0 at address 2 is acknowledged either way; only a head that takes it
// reports the service mode, in the status answer and in its module status.
TEST_P(SimServiceRequestTest, TheHeadReportsTheModeOnlyWhenItTakesIt) {
    const ServiceCase& c = GetParam();
    SimMachineRig rig(c.family);
    if (c.ignoring) sim::IgnoreServiceModeRequests(rig.machine);
    EXPECT_EQ(rig.Exchange(Frame("0D 01 02 02 02 00")), Frame("0D 01"));
    EXPECT_EQ(rig.Exchange(Frame("0E")), Frame("0E 01"));

    const Bytes status = rig.Exchange(Frame("01"));
    ASSERT_EQ(status.size(), 9u);
    EXPECT_EQ((status[kStatusModesAt] & sim::mode::kService) != 0, !c.ignoring);
    EXPECT_EQ(rig.Exchange(Frame("03 01 00 00")), Frame("03 01"));
    const Bytes module = rig.Exchange(Frame("04"));
    ASSERT_EQ(module.size(), 11u);
    EXPECT_EQ((module[kModuleStatusLowAt] & 0x10) != 0, !c.ignoring);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SimServiceRequestTest,
    ::testing::Values(ServiceCase{"STM32 compact", Family::Stm32Compact, false},
                      ServiceCase{"STM32 compact never in service mode", Family::Stm32Compact,
                                  true},
                      ServiceCase{"Dravlon never in service mode", Family::Dravlon, true}),
    testsupport::FallName{});

// A compact write as the editor makes it: the command word, block 1, then block 4. The commit of
// the block after the first is lost (heard, not carried out, not answered); the next one is served
// unless the fault stays.
TEST(SimFaultAfterBlocksTest, StrikesTheBlockAfterTheCountedOnes) {
    for (const int times : {1, sim::kPersistent}) {
        SCOPED_TRACE(times);
        SimMachineRig rig(Family::Compact, 20);
        sim::ArmFaultAfterBlockWrites(
            rig.machine, 1, {.kind = sim::FaultKind::Silent, .times = times, .command = 14});
        EXPECT_EQ(rig.Exchange(Frame("0D 01 02 02 02 00")), Frame("0D 01"));
        EXPECT_EQ(rig.Exchange(Frame("0E")), Frame("0E 01"));
        EXPECT_EQ(rig.Exchange(Frame("0D 01 10 01 63")), Frame("0D 01"));
        EXPECT_EQ(rig.Exchange(Frame("0E")), Frame("0E 01"));
        EXPECT_EQ(rig.machine.Module(1).Read8(16, 1), Bytes{0x63});

        EXPECT_EQ(rig.Exchange(Frame("0D 01 4A 01 77")), Frame("0D 01"));
        EXPECT_EQ(rig.Exchange(Frame("0E")), Bytes{});
        EXPECT_NE(rig.machine.Module(1).Read8(74, 1), Bytes{0x77});
        EXPECT_EQ(rig.Exchange(Frame("0E")), times == 1 ? Frame("0E 01") : Bytes{});
        EXPECT_EQ(rig.machine.Module(1).Read8(74, 1) == Bytes{0x77}, times == 1);
    }
}

TEST(SimFaultAfterBlocksTest, NoBlocksArmsTheFaultAtOnce) {
    SimMachineRig rig(Family::Hybrid, 11);
    sim::ArmFaultAfterBlockWrites(rig.machine, 0,
                                  {.kind = sim::FaultKind::AnswerBusy, .command = 28});
    EXPECT_EQ(rig.Exchange(Frame("1B 80 10 02 01 02")), Frame("1B 01"));
    EXPECT_EQ(rig.Exchange(Frame("1C")), Frame("1C 02"));
    EXPECT_EQ(rig.Exchange(Frame("1C")), Frame("1C 01"));
    EXPECT_EQ(rig.machine.Module(128).Read8(16, 2), (Bytes{1, 2}));
}

TEST(SimNoRouteTest, ADravlonControllerThatAsksForNoRouteGreetsWith1) {
    for (const bool noRoute : {false, true}) {
        SimMachineRig rig(Family::Dravlon, 31);
        if (noRoute) sim::AskForNoRoute(rig.machine);
        EXPECT_EQ(rig.Exchange(Frame("E6")),
                  Frame(Bytes{0xE6, noRoute ? std::uint8_t{1} : std::uint8_t{51}}));
    }
}

}  // namespace
}  // namespace simtest
