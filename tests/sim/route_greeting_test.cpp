// A machine that wants a library route, reached over one port for every route (machine-sim):
// the hello right after its route status comes over the route and is acknowledged; after a quiet
// line the next hello starts a new connection and gets the route status again.
#include <gtest/gtest.h>

#include "tests/sim/machine_fixture.h"
#include "tests/support/case_names.h"

namespace simtest {
namespace {

using sim::Family;

constexpr const char* kHello = "AA 01 E6 6D";

struct RouteCase {
    Family family;
    std::uint8_t routeStatus;
};

void PrintTo(const RouteCase& c, std::ostream* out) {
    *out << sim::FamilyName(c.family) << " route status " << int(c.routeStatus);
}

class SimRouteGreetingTest : public SimMachineTest, public ::testing::WithParamInterface<RouteCase> {
protected:
    SimRouteGreetingTest() : SimMachineTest({}, GetParam().family) {
        machine.State().identity.route.quietMs = 3000;
    }
    Bytes Answer(std::uint8_t status) { return Frame(Bytes{0xE6, status}); }
};

TEST_P(SimRouteGreetingTest, SecondHelloComesOverTheRouteUntilTheLineWasQuiet) {
    EXPECT_EQ(Exchange(Hex(kHello)), Answer(GetParam().routeStatus));
    Run(500);
    EXPECT_EQ(Exchange(Hex(kHello)), Answer(1));
    Run(2000);
    EXPECT_EQ(Exchange(Hex(kHello)), Answer(1));  // still the same connection
    Run(3500);
    EXPECT_EQ(Exchange(Hex(kHello)), Answer(GetParam().routeStatus));
}

TEST_P(SimRouteGreetingTest, WithoutAQuietTimeOnlyTheMarkTells) {
    machine.State().identity.route.quietMs = 0;
    EXPECT_EQ(Exchange(Hex(kHello)), Answer(GetParam().routeStatus));
    EXPECT_EQ(Exchange(Hex(kHello)), Answer(GetParam().routeStatus));
    machine.State().identity.route.reached = true;
    EXPECT_EQ(Exchange(Hex(kHello)), Answer(1));
}

INSTANTIATE_TEST_SUITE_P(Routes, SimRouteGreetingTest,
                         ::testing::Values(RouteCase{Family::Stm32Head, 50},
                                           RouteCase{Family::Dravlon, 51},
                                           RouteCase{Family::Stm32Compact, 51}),
    testsupport::FallName());

}  // namespace
}  // namespace simtest
