// The widget rig's own waits: a turn of the rig that enters a wait of the program (here the
// head update, shown modal) which the test meant to end and does not, fails the test at once in
// program time, saying which wait or plan step did not end and what was open, and ends the
// program's wait, so that no test can fail only at the guard on the real clock.
#include <gtest/gtest-spi.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/case_names.h"
#include "widget_rig.h"

namespace {

using widgetrig::WidgetRig;

struct Haengefall {
    const char* name;
    // Opens the window and leaves it open, in one of the rig's waits.
    std::function<void(WidgetRig&)> oeffnen;
    const char* gesagt;
};
void PrintTo(const Haengefall& f, std::ostream* os) { *os << f.name; }

class RigWaitTest : public ::testing::TestWithParam<Haengefall> {};

TEST_P(RigWaitTest, AWaitOfTheProgramThatDoesNotEndFailsTheTestWithItsReason) {
    WidgetRig rig(sim::Family::Standard);
    ASSERT_TRUE(rig.Connect(0));
    const std::int64_t ab = rig.Loop().clock().NowMs();
    EXPECT_NONFATAL_FAILURE(GetParam().oeffnen(rig), GetParam().gesagt);
    // Two waits' worth at the most: the limit of the one that did not end and the program's
    // time to end its own wait after it.
    EXPECT_LE(rig.Loop().clock().NowMs() - ab, 2 * WidgetRig::kWaitMs + 5000);
    EXPECT_EQ(rig.OpenWindows(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Waits, RigWaitTest,
    ::testing::Values(
        Haengefall{"a plan step that never comes",
                   [](WidgetRig& rig) {
                       rig.Plan({{[] { return false; }, [] {}}});
                       rig.ChooseMenu(rig.Main().mnuLoadSoftware);
                   },
                   "step 1 of the plan did not come within 20 s of program time"},
        Haengefall{"a window opened by its menu that nobody closes",
                   [](WidgetRig& rig) { rig.ChooseMenu(rig.Main().mnuLoadSoftware); },
                   // Whichever of the rig's waits meets the modal window first says so.
                   "sat in a wait of the program that did not end"},
        Haengefall{"a window that opens while the test waits for a condition",
                   [](WidgetRig& rig) {
                       rig.When([] { return true; },
                                [&rig] { rig.Main().mnuLoadSoftware.ClickByUser(); });
                       EXPECT_FALSE(rig.Until([] { return false; }, 1000));
                   },
                   "a wait for a condition sat in a wait of the program that did not end"}),
    testsupport::FallName());

}  // namespace
