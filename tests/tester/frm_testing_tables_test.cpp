// The code tables of both screens against the simulated machine: every shown output switched
// from the screen does on the machine what its frame says.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/case_names.h"
#include "tests/tester/standard_tester_rig.h"

namespace testertest {
namespace {

using Fenster = tester::frmtesting;

// One click and the check made on the simulated machine's outputs once the code has been handled.
// The text in was names the step in the failure list.
struct Schritt {
    std::string was;
    std::function<void(Fenster&)> klick;
    std::function<bool(sim::TesterOutputs&)> danach;
};

// Steps are ordered so that a dead click is noticed: on comes before off, and up before stop
// before down. Nine frames and three lifts give 9 * 2 + 3 * 5 + 3 = 36 steps, 17 frames without
// lifts give 37.
std::vector<Schritt> Schritte(const std::vector<int>& rahmen, int hubmotoren) {
    std::vector<Schritt> s;
    for (int i : rahmen) {
        s.push_back({"frame " + std::to_string(i) + " on",
                     [i](Fenster& t) { t.OptionEin[i].ClickByUser(); },
                     [i](sim::TesterOutputs& o) { return o.DriveOn(i); }});
        s.push_back({"frame " + std::to_string(i) + " off",
                     [i](Fenster& t) { t.OptionAus[i].ClickByUser(); },
                     [i](sim::TesterOutputs& o) { return !o.DriveOn(i); }});
    }
    using M = sim::LiftMotion;
    for (int l = 0; l < hubmotoren; ++l) {
        // The returned check is stored in a step that outlives this loop, so l and m are copied
        // into it.
        const auto bewegt = [l](M m) {
            return [l, m](sim::TesterOutputs& o) { return o.LiftOf(l).motion == m; };
        };
        const std::string h = "lift " + std::to_string(l);
        s.push_back({h + " up", [l](Fenster& t) { t.Option1ES[l].ClickByUser(); }, bewegt(M::Up)});
        s.push_back(
            {h + " stop", [l](Fenster& t) { t.Option2ES[l].ClickByUser(); }, bewegt(M::Stopped)});
        s.push_back(
            {h + " down", [l](Fenster& t) { t.Option3ES[l].ClickByUser(); }, bewegt(M::Down)});
        // The lift is still going down from the step before, so a block mode click without effect
        // fails here.
        s.push_back({h + " up in block mode", [l](Fenster& t) { t.Option1Block[l].ClickByUser(); },
                     bewegt(M::Up)});
        s.push_back({h + " down in block mode",
                     [l](Fenster& t) { t.Option3Block[l].ClickByUser(); }, bewegt(M::Down)});
    }
    // The count must be exactly 1, so a calibration set off by an earlier step fails here too.
    s.push_back({"calibration", [](Fenster& t) { t.OneOptionButton[1].ClickByUser(); },
                 [](sim::TesterOutputs& o) { return o.calibrations == 1; }});
    // Each frame's own pair ended with off, so all off needs a drive switched on again to have
    // something to do.
    s.push_back({"frame 0 on before all off", [](Fenster& t) { t.OptionEin[0].ClickByUser(); },
                 [](sim::TesterOutputs& o) { return o.DriveOn(0); }});
    s.push_back({"all off", [](Fenster& t) { t.OneOptionButton[0].ClickByUser(); },
                 [](sim::TesterOutputs& o) { return !o.AnyDriveOn() && !o.AnyLiftMoving(); }});
    return s;
}

struct Maschine {
    std::string name;
    int typ;
    std::vector<int> rahmen;  // the frames its screen shows
    int hubmotoren;
    friend void PrintTo(const Maschine& m, std::ostream* os) { *os << m.name; }
};

class StandardCodeTableTest : public ::testing::TestWithParam<Maschine> {};

TEST_P(StandardCodeTableTest, EveryOutputOfTheScreenSwitchesItsOwnOutputOnTheMachine) {
    const Maschine& m = GetParam();
    StandardRig r(m.typ);
    r.Verbinden();
    const std::vector<Schritt> schritte = Schritte(m.rahmen, m.hubmotoren);
    // Failed steps are collected by name, so one wrong output does not hide the ones after it.
    std::vector<std::string> falsch;
    std::size_t gemacht = 0;
    // Starts one step and is called again from the loop's callback when that step is done. It
    // captures itself by reference and so must stay alive until the loop has finished.
    std::function<void()> weiter = [&] {
        if (gemacht == schritte.size()) {
            r.T().CloseByUser();
            return;
        }
        const Schritt& s = schritte[gemacht];
        // Counted before the click and copied into the condition, which runs after this call has
        // returned.
        const std::size_t vorher = r.Gesendet(kTestfunktion).size();
        s.klick(r.T());
        r.loop.When(
            [&, vorher] {
                // The outputs are checked only once a new code has been recorded, the mailbox is
                // free and nothing is queued.
                return r.Gesendet(kTestfunktion).size() > vorher && r.P().postfach.Kommando == 0 &&
                       r.T().Warteschlange().Leer();
            },
            [&] {
                if (!s.danach(r.M().State().outputs)) falsch.push_back(s.was);
                ++gemacht;
                weiter();
            });
    };
    r.Oeffnen([&] { r.loop.When([&] { return r.P().postfach.Kommando == 0; }, weiter); });
    EXPECT_EQ(gemacht, schritte.size());
    EXPECT_TRUE(falsch.empty()) << ::testing::PrintToString(falsch);
    // Every shown frame on the screen has a role on this machine.
    for (int i : m.rahmen) EXPECT_TRUE(r.T().FrameAntrieb[i].Visible()) << "frame " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Machines, StandardCodeTableTest,
    ::testing::Values(
        Maschine{"type 0 with module 5", 0, {0, 1, 2, 3, 4, 7, 11, 12, 13}, 3},
        Maschine{"type 2", 2, {0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}, 0}),
    testsupport::FallName());

}  // namespace
}  // namespace testertest
