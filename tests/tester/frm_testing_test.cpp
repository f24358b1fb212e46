/*
 * Clicks controls of the tester window against a simulated machine and checks which codes arrive,
 * which slots are ticked and what still runs after the close. A test connects, then hands Oeffnen
 * a callback that acts on the open window; later steps hang on loop conditions, and the last one
 * closes the window. The expectations after that read what the machine recorded. Codes go from the
 * click through the window's queue into a single mailbox, which is idle when Kommando is 0. A
 * close adds a 100 of its own unless normal operation is set or the machine is silent.
 */
#include "tester/frm_testing.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "tests/support/case_names.h"
#include "tests/tester/standard_tester_rig.h"

namespace testertest {
namespace {

using state::kWahr;
using Fenster = tester::frmtesting;

// --- one click each: the code the machine gets, the slots ticked, the rows marked ---------------

struct Einzelklick {
    std::string name;
    int typ;
    std::function<void(Fenster&)> klick;
    int code;
    std::set<int> angekreuzt;     // slots polled after the click
    // These are rows, not slots: an analog slot s is row s + 2, a digital one row s - 48. The type
    // 1 brush ticks slots 13, 14 and 15 but marks only row 17, which is slot 15.
    std::set<int> analogMarken;   // rows of the analog grid marked at once
    std::set<int> digitalMarken;  // rows of the digital grid marked at once
    friend void PrintTo(const Einzelklick& k, std::ostream* os) { *os << k.name; }
};

class StandardClickTest : public ::testing::TestWithParam<Einzelklick> {};

TEST_P(StandardClickTest, SendsItsCodeTicksItsSlotsAndMarksOnlyTheLastRow) {
    const Einzelklick& k = GetParam();
    StandardRig r(k.typ);
    r.Verbinden();
    std::set<int> angekreuzt;
    std::set<int> analog;
    std::set<int> digital;
    r.Oeffnen([&] {
        // Waits for an idle mailbox so that the click does not fall behind a request already under
        // way.
        r.loop.When([&] { return r.P().postfach.Kommando == 0; },
                    [&] {
                        k.klick(r.T());
                        // Ticks and marks are read in the same callback as the click, before the
                        // loop turns again. They must therefore come from the click itself and not
                        // from a later answer.
                        for (int s = 0; s < tester::kSlots; ++s)
                            if (r.Slots().MesswertAktiv[std::size_t(s)] == kWahr)
                                angekreuzt.insert(s);
                        // Rows 2 to 51 cover analog slots 0 to 49, and rows 2 to 26 in the next
                        // loop cover digital slots 50 to 74.
                        for (int z = 2; z < 52; ++z)
                            if (r.Zelle(0, z, 0) == "X") analog.insert(z);
                        for (int z = 2; z < 27; ++z)
                            if (r.Zelle(1, z, 0) == "X") digital.insert(z);
                        // The close has to wait for the code to arrive, since its own 100 could
                        // otherwise take the place of a code still queued.
                        r.loop.When([&] { return r.Hat(kTestfunktion, k.code); },
                                    [&] { r.T().CloseByUser(); });
                    });
    });
    // The click's code, then the stop's all-off.
    EXPECT_EQ(r.Gesendet(kTestfunktion), (std::vector<int>{k.code, 100}));
    EXPECT_EQ(angekreuzt, k.angekreuzt);
    EXPECT_EQ(analog, k.analogMarken);
    EXPECT_EQ(digital, k.digitalMarken);
}

// For on clicks of a drive frame. The digital marks stay empty, so a mark in that grid fails the
// case.
Einzelklick EinKlick(std::string name, int typ, int i, int code, std::set<int> slots,
                     std::set<int> zeilen) {
    return {std::move(name),
            typ,
            [i](Fenster& t) { t.OptionEin[i].ClickByUser(); },
            code,
            std::move(slots),
            std::move(zeilen),
            {}};
}
// For the other controls, with the analog marks left empty. A lift click ticks an analog slot as
// well but marks only the digital row: slots 17 and 61 give row 13, from 61 - 48.
Einzelklick Taste(std::string name, int typ, std::function<void(Fenster&)> klick, int code,
                  std::set<int> slots = {}, std::set<int> digital = {}) {
    return {std::move(name), typ, std::move(klick), code, std::move(slots), {}, std::move(digital)};
}

// Codes depend on the machine type: calibration is 129 on type 1 but 135 on type 2, where 129
// switches frame 6 on. Block mode has codes of its own, 133 against 131 for lift 0 up, yet ticks
// the same slots as the run to the end switch.
INSTANTIATE_TEST_SUITE_P(
    Screens, StandardClickTest,
    ::testing::Values(
        EinKlick("type 1 brush on ticks three currents", 1, 0, 101, {13, 14, 15}, {17}),
        EinKlick("type 1 suction turbine on", 1, 1, 103, {16}, {18}),
        EinKlick("type 1 water pump on ticks nothing", 1, 2, 105, {}, {}),
        EinKlick("type 1 dosing pump cycle start", 1, 4, 109, {}, {}),
        EinKlick("type 1 fan on", 1, 11, 123, {30}, {32}),
        EinKlick("type 1 brake open", 1, 12, 125, {}, {}),
        EinKlick("type 0 side broom on", 0, 7, 115, {21}, {23}),
        Taste(
            "type 1 brush off", 1, [](Fenster& t) { t.OptionAus[0].ClickByUser(); }, 102),
        Taste(
            "type 1 calibration", 1, [](Fenster& t) { t.OneOptionButton[1].ClickByUser(); }, 129),
        Taste("type 1 lift 0 up to the end switch", 1,
              [](Fenster& t) { t.Option1ES[0].ClickByUser(); }, 131, {17, 61}, {13}),
        Taste("type 1 lift 1 down to the end switch", 1,
              [](Fenster& t) { t.Option3ES[1].ClickByUser(); }, 137, {18, 62}, {14}),
        Taste("type 1 lift 0 up in block mode", 1,
              [](Fenster& t) { t.Option1Block[0].ClickByUser(); }, 133, {17, 61}, {13}),
        Taste("type 1 lift 1 down in block mode", 1,
              [](Fenster& t) { t.Option3Block[1].ClickByUser(); }, 139, {18, 62}, {14}),
        Taste("type 0 lift 2 up", 0, [](Fenster& t) { t.Option1ES[2].ClickByUser(); }, 141,
              {19, 63}, {15}),
        Taste(
            "type 1 lift 0 stop", 1, [](Fenster& t) { t.Option2ES[0].ClickByUser(); }, 130),
        EinKlick("type 2 drive 0 on", 2, 0, 101, {2}, {4}),
        EinKlick("type 2 drive 3 on", 2, 3, 107, {5}, {7}),
        EinKlick("type 2 frame 6 on", 2, 6, 129, {10}, {12}),
        EinKlick("type 2 frame 7 open", 2, 7, 131, {}, {}),
        Taste(
            "type 2 last frame stop", 2, [](Fenster& t) { t.OptionAus[17].ClickByUser(); }, 128),
        Taste(
            "type 2 calibration", 2, [](Fenster& t) { t.OneOptionButton[1].ClickByUser(); }, 135)),
    testsupport::FallName());

// --- all off, the queue, a stale code -----------------------------------------------------------

class StandardTesterTest : public ::testing::Test, public StandardRig {
public:
    StandardTesterTest() : StandardRig(1) {}
};

// The tester menu's 235 is the run's start: the window sends no code of its own, and the
// machine hears the all-off and the leave only at the close.
TEST_F(StandardTesterTest, ARunOpensWithNoCodeOfItsOwn) {
    Verbinden();
    // Starts at 1 so that the expected 0 can only come from the callback.
    std::size_t imLauf = 1;
    Oeffnen([&] {
        // The window stays open for a while, so a code sent with some delay after the opening
        // would be counted too.
        loop.At(Now() + 3000, [&] {
            imLauf = Gesendet(kTestfunktion).size();
            T().CloseByUser();
        });
    });
    EXPECT_EQ(imLauf, 0u);
    std::vector<int> befehle;
    for (const auto& q : M().Requests()) {
        // Other commands, such as value requests, are left out so that only the order of these
        // three is compared.
        if (q.command == kTestmodus || q.command == kTestfunktion || q.command == kHallo)
            befehle.push_back(q.command);
    }
    EXPECT_EQ(befehle, (std::vector<int>{kTestmodus, kTestfunktion, kHallo}));
}

TEST_F(StandardTesterTest, AllOffShowsEverythingOffWithoutAnyClickHandlerAndSendsOnly100) {
    Verbinden();
    bool allesAus = true;
    std::size_t eintraege = 0;
    Oeffnen([&] {
        // All four clicks fall into one callback, so the loop cannot turn between them. The last
        // one replaces the codes of the first three, which leaves a single queue entry, and none
        // of the three reaches the machine.
        T().OptionEin[0].ClickByUser();
        T().Option1ES[0].ClickByUser();
        T().OptionEin[3].ClickByUser();
        T().OneOptionButton[0].ClickByUser();
        // Runs over every frame index, including frames that the type 1 screen hides.
        for (int i = 0; i < Fenster::kAntriebsrahmen; ++i)
            allesAus = allesAus && T().OptionAus[i].Value() && !T().OptionEin[i].Value();
        for (int l = 0; l < Fenster::kHubmotoren; ++l)
            allesAus = allesAus && T().Option2ES[l].Value() && !T().Option1ES[l].Value();
        eintraege = T().Warteschlange().Groesse();
        // The close waits until the button's 100 is through. The list below then holds two of
        // them, one from the button and one from the close.
        loop.When([this] { return Hat(kTestfunktion, 100) && P().postfach.Kommando == 0; },
                  [this] { T().CloseByUser(); });
    });
    EXPECT_TRUE(allesAus);
    EXPECT_EQ(eintraege, 1u);
    EXPECT_EQ(Gesendet(kTestfunktion), (std::vector<int>{100, 100}));
}

TEST_F(StandardTesterTest, ClicksQueueByOutputBehindTheRequestInFlight) {
    Verbinden();
    Oeffnen([this] {
        T().Messwerttabelle[0].ClickCell(2, 0);  // slot 0 keeps value requests going
        // Two drives while a value request is out: both go, in order.
        loop.When([this] { return P().postfach.Kommando == kMesswert; },
                  [this] {
                      T().OptionEin[1].ClickByUser();
                      T().OptionEin[2].ClickByUser();
                  });
        // On, then off, of one drive before it went out: only the off code.
        loop.When([this] { return Hat(kTestfunktion, 105) && P().postfach.Kommando == kMesswert; },
                  [this] {
                      T().OptionEin[3].ClickByUser();
                      // Both codes belong to the same output, so the later one replaces the
                      // earlier. The off code of frame 3 is 112, and its on code never appears in
                      // the list below.
                      T().OptionAus[3].ClickByUser();
                  });
        // A click while a 100 is on its way goes out after it.
        loop.When(
            [this] {
                // True only while 112 itself occupies the mailbox. The 123 clicked at that moment
                // has to queue behind it and must not overwrite it.
                return P().postfach.Kommando == kTestfunktion && P().tester.TesterKommando == 112;
            },
            [this] {
                T().OptionEin[11].ClickByUser();
                loop.When([this] { return Hat(kTestfunktion, 123); },
                          [this] { T().CloseByUser(); });
            });
    });
    EXPECT_EQ(Gesendet(kTestfunktion), (std::vector<int>{103, 105, 112, 123, 100}));
    EXPECT_FALSE(M().State().outputs.AnyDriveOn());
}

TEST_F(StandardTesterTest, ACodeLeftFromAnEarlierRunNeverReachesTheMachine) {
    Verbinden();
    // Planted before the window opens; 105 would switch frame 2 on if it were sent.
    P().tester.TesterKommando = 105;
    Oeffnen([this] {
        T().Messwerttabelle[0].ClickCell(2, 0);
        // Several value requests use the mailbox first, which gives the planted code repeated
        // chances to slip out before the close.
        loop.When([this] { return Anzahl(kMesswert, 150) >= 3; }, [this] { T().CloseByUser(); });
    });
    EXPECT_EQ(Gesendet(kTestfunktion), (std::vector<int>{100}));
    EXPECT_EQ(P().tester.TesterKommando, 0);
}

// --- the stop of a run --------------------------------------------------------------------------

struct Standardstoppweg {
    // One way to end a run. The action gets the whole rig because two of the ways go through the
    // main window and not the tester window.
    std::string name;
    std::function<void(StandardRig&)> tat;
    friend void PrintTo(const Standardstoppweg& w, std::ostream* os) { *os << w.name; }
};

class StandardStopTest : public ::testing::TestWithParam<Standardstoppweg>, public StandardRig {
public:
    StandardStopTest() : StandardRig(0) {}
};

TEST_P(StandardStopTest, EveryOutputIsOffAndTheMachineInNormalOperationBeforeTheLinkEnds) {
    Verbinden();
    Oeffnen([this] {
        T().OptionEin[1].ClickByUser();
        T().Option3Block[1].ClickByUser();
        // The code 139 belongs to the second click, so the drive's code has gone out before it.
        // Stopping earlier could find nothing running, and outputs that are off at the end would
        // then prove nothing.
        loop.When([this] { return Hat(kTestfunktion, 139) && P().postfach.Kommando == 0; },
                  [this] { GetParam().tat(*this); });
    });
    // The last two things the machine heard: everything off, then the hello that leaves.
    std::vector<int> befehle;
    for (const auto& q : M().Requests())
        if (q.command == kTestfunktion || q.command == kHallo) befehle.push_back(q.command);
    // This is an ASSERT because end() - 2 below needs at least two entries.
    ASSERT_GE(befehle.size(), 2u);
    EXPECT_EQ(std::vector<int>(befehle.end() - 2, befehle.end()),
              (std::vector<int>{kTestfunktion, kHallo}));
    EXPECT_EQ(Gesendet(kTestfunktion).back(), 100);
    EXPECT_FALSE(M().State().outputs.AnyDriveOn())
        << ::testing::PrintToString(M().State().outputs.log);
    EXPECT_FALSE(M().State().outputs.AnyLiftMoving());
    // Taken from the simulated machine, so it shows that the hello really ended the test mode
    // there.
    EXPECT_FALSE(M().State().outputs.testMode);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, StandardStopTest,
    ::testing::Values(
        Standardstoppweg{"close box", [](StandardRig& r) { r.T().CloseByUser(); }},
        Standardstoppweg{"main window close", [](StandardRig& r) { r.Haupt().CloseByUser(); }},
        Standardstoppweg{"disconnect click",
                         [](StandardRig& r) { r.Haupt().DisplayComputer[0].ClickByUser(); }}),
    testsupport::FallName());

TEST_F(StandardTesterTest, InNormalOperationTheCloseSendsNothing) {
    Verbinden();
    Oeffnen([&] {
        loop.When([this] { return P().postfach.Kommando == 0; },
                  [&] {
                      // Only the program's own state is changed; the simulated machine is not
                      // told. With this flag set the close leaves out both the 100 and the hello.
                      P().modus.ModusNormal = kWahr;
                      T().CloseByUser();
                  });
    });
    // Lets the loop run on after the close, so that anything sent late is recorded before the
    // lists are checked for being empty.
    loop.WaitFor(2000);
    EXPECT_TRUE(Gesendet(kTestfunktion).empty());
    EXPECT_TRUE(Gesendet(kHallo).empty());
    EXPECT_FALSE(T().Visible());
}

TEST_F(StandardTesterTest, ASilentMachineHoldsTheCloseUntilTheLinkIsDroppedAndNothingIsSent) {
    Verbinden();
    std::int64_t start = 0;
    Oeffnen([&] {
        T().Messwerttabelle[0].ClickCell(2, 0);
        // The silence has to begin while a value request is out. Its answer then never comes, and
        // the mailbox does not become free for the closing 100.
        loop.When([this] { return P().postfach.Kommando == kMesswert; },
                  [&] {
                      M().GoSilent();
                      start = Now();
                      MeldungenQuittieren();
                      T().CloseByUser();
                  });
    });
    // No few-seconds bound of its own: the close ends with the engine's drop of the link.
    EXPECT_NE(P().verbindung.Online, 1);
    // A close that did not wait would end at almost the loop time at which it began. Only a lower
    // limit is checked, so a longer wait still passes.
    EXPECT_GT(Now() - start, 2000);
    EXPECT_FALSE(T().Visible());
    EXPECT_TRUE(Gesendet(kTestfunktion).empty());
    EXPECT_TRUE(Gesendet(kHallo).empty());
}

}  // namespace
}  // namespace testertest
