/*
 * Runs the compact tester's window against a simulated machine and checks what goes over the line
 * from start to stop. Apart from the offline case, a test links up with Verbinden, then gives
 * Oeffnen a callback that ticks slots or drives and books later steps on the loop; the checks
 * follow once the window is closed. The order of the mode words ties the first tests together: off
 * codes at the start, on codes after them, and at a stop the off codes again plus a normal mode
 * word. Later tests cover the recording file, the polling speed and spoiled answers.
 */
#include "tester/frm_stm32_kompakt_testermode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "sim/fault.h"
#include "tests/support/case_names.h"
#include "tests/tester/tester_rig.h"
#include "ui/loop.h"

namespace testertest {
namespace {

using Wort = std::pair<int, int>;
// The mode words a stop must send, in this order. An off code is 11 + 2 * drive, so drives 0 to 3
// give 11, 13, 15 and 17; the matching on code is one lower, 10 for drive 0 and 12 for drive 1.
// The pair {0, 0} comes last, since the drives must be off before the mode goes back to normal.
const std::vector<Wort> kAllesAus{{64, 11}, {64, 13}, {64, 15}, {64, 17}, {0, 0}};

TEST_F(TesterTest, TheStartSwitchesEveryDriveOffBeforeTheFirstRead) {
    Verbinden();
    Objekt(281, {7, 9});
    Oeffnen([this] {
        T().Messwerttabelle[0].ClickCell(16, 0);  // slot 14
        loop.When([this] { return !T().Messwerttabelle[0].TextMatrix(16, 2).empty(); },
                  [this] { T().CloseByUser(); });
    });
    const std::vector<Wort> w = Moduswoerter();
    ASSERT_GE(w.size(), 4u);
    EXPECT_EQ(std::vector<Wort>(w.begin(), w.begin() + 4),
              (std::vector<Wort>{{64, 11}, {64, 13}, {64, 15}, {64, 17}}));
    // A byte value: the high byte does not count, and the slot shows whole numbers.
    EXPECT_EQ(T().Messwerttabelle[0].TextMatrix(16, 2), " 7");
    EXPECT_EQ(T().Messwerttabelle[0].TextMatrix(16, 3), " 7");
    EXPECT_EQ(Lesungen().front(), 281);
}

TEST_F(TesterTest, AClickRightAfterTheStartQueuesBehindTheOffCodes) {
    Verbinden();
    Oeffnen([this] {
        // Clicked at once, while the start's off codes may still be waiting to go out. The on code
        // 10 must land in fifth place: sent earlier, the off code 11 behind it would switch drive
        // 0 off again.
        T().OptionEin[0].ClickByUser();
        loop.When([this] { return Moduswoerter().size() >= 5; }, [this] { T().CloseByUser(); });
    });
    const std::vector<Wort> w = Moduswoerter();
    ASSERT_GE(w.size(), 5u);
    EXPECT_EQ(std::vector<Wort>(w.begin(), w.begin() + 5),
              (std::vector<Wort>{{64, 11}, {64, 13}, {64, 15}, {64, 17}, {64, 10}}));
    // Drive 0 ticks its current.
    EXPECT_EQ(Slots().MesswertAktiv[0], kWahr);
}

// --- the stop of a run ------------------------------------------------------------------------

struct Stoppweg {
    std::string name;
    // Has to bring the run to its end by itself, since the test makes no other close. It is called
    // inside the loop, after drive 1's on code has gone out.
    std::function<void(TesterRig&)> tat;
    friend void PrintTo(const Stoppweg& w, std::ostream* os) { *os << w.name; }
};

class TesterStopTest : public ::testing::TestWithParam<Stoppweg>, public TesterRig {};

TEST_P(TesterStopTest, EveryDriveGoesOffAndTheModeWordIsNormalBeforeTheLinkEnds) {
    Verbinden();
    Oeffnen([this] {
        T().OptionEin[1].ClickByUser();
        loop.When(
            [this] {
                // Stopping before drive 1's on code is in the log would leave no running drive for
                // the stop to switch off.
                const auto w = Moduswoerter();
                return std::find(w.begin(), w.end(), Wort{64, 12}) != w.end();
            },
            [this] { GetParam().tat(*this); });
    });
    const std::vector<Wort> w = Moduswoerter();
    ASSERT_GE(w.size(), kAllesAus.size());
    // Compares the tail, because the start sends the same four off codes: a full log reads 11, 13,
    // 15, 17, 12, 11, 13, 15, 17, 0. The size check above keeps end() - 5 inside the vector.
    EXPECT_EQ(std::vector<Wort>(w.end() - 5, w.end()), kAllesAus);
    EXPECT_EQ(P().tester.TesterKommando, 0);
    // The machine's own view: drive 1 ran, and nothing runs any more.
    EXPECT_FALSE(M().State().outputs.AnyDriveOn());
    EXPECT_FALSE(M().State().outputs.testMode);
    EXPECT_FALSE(M().State().outputs.log.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, TesterStopTest,
    ::testing::Values(
        Stoppweg{"close box", [](TesterRig& r) { r.T().CloseByUser(); }},
        Stoppweg{"main window close", [](TesterRig& r) { r.Haupt().CloseByUser(); }},
        // As the message box's error path unloads every window, the link still up.
        Stoppweg{"every window unloaded",
                 [](TesterRig& r) {
                     r.P().meldung.AlleFormsEntladen = kWahr;
                     r.T().Unload();
                 }},
        Stoppweg{"file exit", [](TesterRig& r) { r.Haupt().mnuFileExit.ClickByUser(); }},
        Stoppweg{"disconnect click",
                 [](TesterRig& r) { r.Haupt().DisplayComputer[0].ClickByUser(); }},
        // The family bar and the offline switch wait for the line the run holds: they change
        // nothing, and the close then stops the run.
        Stoppweg{"family scroll bar held off, then close box",
                 [](TesterRig& r) {
                     const int vorher = r.Haupt().VScroll.Value();
                     r.Haupt().VScroll.SetValue(0);
                     EXPECT_EQ(r.Haupt().VScroll.Value(), vorher);
                     EXPECT_TRUE(r.T().Visible());
                     r.T().CloseByUser();
                 }},
        Stoppweg{"offline switch held off, then close box",
                 [](TesterRig& r) {
                     r.Haupt().mnuofflinemode.ClickByUser();
                     EXPECT_EQ(r.P().verbindung.OfflineTestmode, kFalsch);
                     EXPECT_TRUE(r.T().Visible());
                     r.T().CloseByUser();
                 }}),
    testsupport::FallName());

// The close's stop goes out at the run's fast tick, not one write per idle tick.
TEST_F(TesterTest, TheClosesOffCodesAndLeaveGoOutAtTheRunsTick) {
    Verbinden();
    std::int64_t zu = 0;
    Oeffnen([this, &zu] {
        T().OptionEin[1].ClickByUser();
        loop.When(
            [this] {
                const auto w = Moduswoerter();
                return std::find(w.begin(), w.end(), Wort{64, 12}) != w.end();
            },
            [this, &zu] {
                zu = Now();
                T().CloseByUser();
            });
    });
    ASSERT_GT(zu, 0);
    const std::vector<std::int64_t> t = ModuswortZeitenAb(zu);
    ASSERT_EQ(t.size(), kAllesAus.size());
    // Five words at one per idle tick of 500 would need four ticks between the first and the last,
    // 2000 in all. Staying under 500 shows the faster tick; the interval checked next is back at
    // the idle value.
    EXPECT_LT(t.back() - zu, 500);
    EXPECT_EQ(Haupt().Timer2.Interval(), 500);
}

// Recording switched off while no answer comes: the file is closed (and synced) at once, not
// kept open until a line would be due.
TEST_F(TesterTest, RecordingSwitchedOffClosesTheFileWithoutAnAnswer) {
    Verbinden();
    Aufzeichnung().MesswertAufzeichnungAktiv = kWahr;
    Aufzeichnung().MesswertDateiname = "MwDatei";
    // Both flags start at the opposite of the expected result, so a callback that does not run
    // makes the test fail.
    bool offenVorher = false;
    bool offenDanach = true;
    Oeffnen([this, &offenVorher, &offenDanach] {
        offenVorher = T().Datei().Offen();
        // As the recording window's switch does.
        Aufzeichnung().MesswertDateiOffen = kFalsch;
        Aufzeichnung().MesswertAufzeichnungAktiv = kFalsch;
        const std::int64_t bis = Now() + 2000;
        loop.When([this, bis] { return Now() >= bis; },
                  [this, &offenDanach] {
                      // Read before the close, so that the window's own shutdown cannot be what
                      // closed the file.
                      offenDanach = T().Datei().Offen();
                      T().CloseByUser();
                  });
    });
    EXPECT_TRUE(offenVorher);
    EXPECT_FALSE(offenDanach);
}

TEST_F(TesterTest, ASilentMachineDelaysTheStopByAFewSecondsOnly) {
    Verbinden();
    std::int64_t start = 0;
    Oeffnen([this, &start] {
        M().GoSilent();
        start = Now();
        MeldungenQuittieren();
        T().CloseByUser();
    });
    EXPECT_LE(Now() - start, 9000);
    EXPECT_FALSE(T().Visible());
}

TEST_F(TesterTest, OfflineNothingIsPosted) {
    A().Start();
    Haupt().VScroll.SetValue(kStm32Position);
    P().maschine.Maschinentyp = 40;
    Haupt().mnuofflinemode.ClickByUser();
    P().maschine.Maschinentyp = 40;
    M().ClearLogs();
    Oeffnen([this] {
        T().OptionEin[0].ClickByUser();
        T().Messwerttabelle[0].ClickCell(2, 0);
        loop.At(Now() + 3000, [this] { T().CloseByUser(); });
    });
    EXPECT_TRUE(M().Requests().empty());
    EXPECT_EQ(P().tester.TesterKommando, 0);
    EXPECT_EQ(P().modus.ModusNormal, kWahr);
}

TEST_F(TesterTest, ReactivationsRestartTheRunInsideTheRunningLoop) {
    Verbinden();
    Oeffnen([this] {
        // Each pass takes the focus away and gives it back. If a reactivation entered a polling
        // loop of its own, the depth would grow with the passes instead of staying at 1.
        for (int i = 0; i < 200; ++i) {
            Haupt().SetFocus();
            T().SetFocus();
        }
        loop.At(Now() + 1000, [this] { T().CloseByUser(); });
    });
    EXPECT_EQ(T().HoechsteSchleifentiefe(), 1);
}

TEST_F(TesterTest, SlotsFarApartCycleAsFastAsNeighbours) {
    // Ticks slot 0 and a second slot, whose row is slot + 2, and returns how many reads fit into
    // 5000 on the clock. Slot 1 sits in row 3, slot 16 in row 18.
    const auto lesungen = [](TesterRig& r, int zweiterSlot) {
        r.Verbinden();
        r.Oeffnen([&r, zweiterSlot] {
            r.T().Messwerttabelle[0].ClickCell(2, 0);
            r.T().Messwerttabelle[0].ClickCell(zweiterSlot + 2, 0);
            r.loop.At(r.Now() + 5000, [&r] { r.T().CloseByUser(); });
        });
        return r.Lesungen().size();
    };
    TesterRig nah;
    TesterRig fern;
    const std::size_t a = lesungen(nah, 1);
    const std::size_t b = lesungen(fern, 16);
    EXPECT_GT(a, 20u);
    // A cycle that spent time on unticked slots would lower b, as 15 of them lie between slots 0
    // and 16. With a above 20, the 10 percent leaves room for at least two reads of difference.
    EXPECT_NEAR(static_cast<double>(b), static_cast<double>(a), a * 0.1);
}

}  // namespace
}  // namespace testertest

namespace testertest {
namespace {

TEST_F(TesterTest, AnInputStateWithoutTextLeavesTheCell) {
    Verbinden();
    Objekt(300, {1, 0});
    // Taken from the loaded texts. It must not be empty: the wait below compares the cell with it,
    // and a blank cell would match before an answer came.
    const std::string aktiv = [this] {
        A().SpracheLaden();
        return P().texte.ZustandText[13];
    }();
    ASSERT_FALSE(aktiv.empty());
    Oeffnen([this, aktiv] {
        T().Messwerttabelle[1].ClickCell(2, 0);
        loop.When([this, aktiv] { return T().Messwerttabelle[1].TextMatrix(2, 2) == aktiv; },
                  [this] {
                      Objekt(300, {2, 0});
                      const std::size_t n = Lesungen().size();
                      loop.When([this, n] { return Lesungen().size() > n + 3; },
                                [this] { T().CloseByUser(); });
                  });
    });
    EXPECT_EQ(T().Messwerttabelle[1].TextMatrix(2, 2), aktiv);
    // The new state 2 is stored although the cell keeps the text of state 1: the slot follows the
    // machine, while the cell changes when there is a text to show.
    EXPECT_EQ(Slots().EingangZustand[0], 2);
}

TEST_F(TesterTest, ARecordingWritesOneLinePerAnswerIntoTheModelsFile) {
    Verbinden();
    Objekt(281, {7, 9});
    // Low byte first: 0x27 * 256 + 0x10 = 10000, the number the line for object 256 must carry.
    Objekt(256, {0x10, 0x27});
    Aufzeichnung().MesswertAufzeichnungAktiv = kWahr;
    Aufzeichnung().MesswertDateiname = "MwDatei";
    Oeffnen([this] {
        T().Messwerttabelle[0].ClickCell(2, 0);
        T().Messwerttabelle[0].ClickCell(16, 0);
        loop.When([this] { return Lesungen().size() >= 6; }, [this] { T().CloseByUser(); });
    });
    const std::string pfad = Aufzeichnung().MesswertDateiname;
    // rfind with position 0 tests the beginning alone: the run has extended the name set above,
    // and what follows the last underscore is left open.
    ASSERT_EQ(pfad.rfind("C:\\Quorvell\\MwDatei_TV12_16N_", 0), 0u) << pfad;
    std::ifstream datei(A().HostPfad(pfad), std::ios::binary);
    std::stringstream s;
    s << datei.rdbuf();
    const std::string inhalt = s.str();
    // The word keeps its high byte; the byte type writes its low byte alone.
    EXPECT_NE(inhalt.find(" 256, 3, 10000,"), std::string::npos) << inhalt;
    EXPECT_NE(inhalt.find(" 281, 0, 7,"), std::string::npos) << inhalt;
    EXPECT_EQ(Aufzeichnung().MesswertDateiOffen, kFalsch);
}

// --- an answer spoiled on the line during a run --------------------------------------------

constexpr std::uint8_t kLesen16Ergebnis = 30;  // the 16-bit read's result as it goes on the line

// art picks how an answer is spoiled and mal how often in a row. In the cases below haelt follows
// from mal alone: true for 1, false for 2.
struct Stoerfall {
    std::string name;
    sim::FaultKind art;
    int mal;     // answers in a row it spoils
    bool haelt;  // the run and the link go on
    friend void PrintTo(const Stoerfall& f, std::ostream* os) { *os << f.name; }
};

class TesterLineFaultTest : public ::testing::TestWithParam<Stoerfall>, public TesterRig {};

// A garbled answer and one that carries another request's address are alike to the run: one is
// asked for again at once and the run goes on; two in a row end the link. (Another request's
// answer ended the run at once.)
TEST_P(TesterLineFaultTest, OneSpoiledAnswerIsAskedForAgainAndTwoInARowEndTheLink) {
    const Stoerfall& f = GetParam();
    MeldungenQuittieren();
    Verbinden();
    Objekt(281, {7, 9});
    std::size_t ab = 0;
    Oeffnen([&] {
        T().Messwerttabelle[0].ClickCell(16, 0);  // slot 14: object 281
        loop.When([&] { return Lesungen().size() >= 3; },
                  [&] {
                      ab = M().Requests().size();
                      M().InjectFault({.kind = f.art, .times = f.mal, .command = kLesen16Ergebnis});
                      const std::size_t gelesen = Lesungen().size();
                      // Ends either way: with the link lost no fifth read would come, so the run's
                      // own end counts too. gelesen is captured by value because the predicate
                      // outlives this callback.
                      loop.When(
                          [&, gelesen] { return !Laeuft() || Lesungen().size() >= gelesen + 5; },
                          [&] {
                              if (Laeuft()) T().CloseByUser();
                          });
                  });
    });
    ASSERT_GT(ab, 0u);
    // The results asked for from the fault on: the spoiled one is asked for again right after.
    std::vector<int> befehle;
    for (std::size_t i = ab; i < M().Requests().size(); ++i)
        befehle.push_back(M().Requests()[i].command);
    const auto erstes = std::find(befehle.begin(), befehle.end(), kLesen16Ergebnis);
    ASSERT_NE(erstes, befehle.end());
    // erstes must be a real element before it is advanced, and its successor must exist before it
    // is read. Anything but a second 30 there means the retry was not immediate.
    ASSERT_NE(erstes + 1, befehle.end());
    EXPECT_EQ(*(erstes + 1), kLesen16Ergebnis) << "asked for again";
    if (f.haelt) {
        EXPECT_EQ(P().verbindung.Online, 1);
        EXPECT_EQ(P().postfach.KommAbbruch, 0);
        EXPECT_GE(std::count(befehle.begin(), befehle.end(), kLesen16Ergebnis), 5);
        EXPECT_EQ(T().Messwerttabelle[0].TextMatrix(16, 2), " 7");
    } else {
        EXPECT_EQ(P().verbindung.Online, 0);
        EXPECT_EQ(P().postfach.KommAbbruch, 1);
        EXPECT_FALSE(T().Loaded());
        // The first try and one repeat, both spoiled; a third would mean the link was given up too
        // late.
        EXPECT_EQ(std::count(befehle.begin(), befehle.end(), kLesen16Ergebnis), 2);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, TesterLineFaultTest,
    ::testing::Values(Stoerfall{"a garbled answer", sim::FaultKind::CorruptChecksum, 1, true},
                      Stoerfall{"another request's answer", sim::FaultKind::StrayAddress, 1, true},
                      Stoerfall{"two garbled answers", sim::FaultKind::CorruptChecksum, 2, false},
                      Stoerfall{"two answers of other requests", sim::FaultKind::StrayAddress, 2,
                                false}),
    testsupport::FallName());

}  // namespace
}  // namespace testertest
