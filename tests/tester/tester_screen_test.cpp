// The STM32 compact screen and the grid clicks of the tester core, without a machine.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/support/case_names.h"
#include "tests/tester/tester_rig.h"

namespace testertest {
namespace {

class TesterScreenTest : public TesterTest {
protected:
    void Aufbauen() {
        A().Start();
        P().maschine.Steuerungsfamilie = 6;
        P().maschine.Maschinentyp = 40;
        T().Init_Testermode_T12_16();
    }
};

TEST_F(TesterScreenTest, SeventeenValuesAndFourInputsWithoutBlankRows) {
    A().Start();
    // A mark and a tick left by an earlier screen.
    Slots().MesswertUnbenutzt[5] = kWahr;
    Slots().MesswertAktiv[51] = kWahr;
    // The machine is set before the language is loaded because family and type decide which branch
    // of the tester texts applies. The row names checked below come from that load.
    P().maschine.Steuerungsfamilie = 6;
    P().maschine.Maschinentyp = 40;
    A().SpracheLaden();
    T().Init_Testermode_T12_16();
    const ui::FlexGrid& a = T().Messwerttabelle[0];
    const ui::FlexGrid& d = T().Messwerttabelle[1];
    // Two leading rows plus 17 values make 19; in the digital table two plus four inputs make 6.
    EXPECT_EQ(a.Rows(), 19);
    EXPECT_EQ(d.Rows(), 6);
    for (int r = 2; r < a.Rows(); ++r) EXPECT_FALSE(a.TextMatrix(r, 1).empty()) << r;
    for (int r = 2; r < d.Rows(); ++r) EXPECT_FALSE(d.TextMatrix(r, 1).empty()) << r;
    EXPECT_EQ(a.TextMatrix(0, 5), P().texte.TabellenKopf[5]);
    EXPECT_FALSE(a.TextMatrix(0, 5).empty());
    EXPECT_EQ(T().FrameMesswerte[1].Height(), d.Top() + d.Height() + 100);
    EXPECT_EQ(a.RowHeight(1), 0);
    // Covers analog slots from 0 and digital slots from 50, so it includes the mark planted in
    // slot 5 and the tick in slot 51. Either one surviving would hide a row or show a value nobody
    // ticked.
    for (int s = 0; s <= 75; ++s) {
        EXPECT_EQ(Slots().MesswertUnbenutzt[static_cast<std::size_t>(s)], kFalsch) << s;
        EXPECT_EQ(Slots().MesswertAktiv[static_cast<std::size_t>(s)], kFalsch) << s;
    }
    EXPECT_EQ(Slots().MesswertTeiler[13], 1000);
    // The value heading stands 2 % of the window width left of the analog frame's centre.
    const ui::Frame& f0 = T().FrameMesswerte[0];
    const ui::Frame& kopf = T().FrameMesswerteheading;
    // Both centres are left edge plus half the width; the tolerance of 2 absorbs rounding of the
    // positions.
    EXPECT_NEAR((kopf.Left() + kopf.Width() / 2.0) - (f0.Left() + f0.Width() / 2.0),
                -0.02 * T().Width(), 2);
    EXPECT_FALSE(T().Abbruch.Visible());
    // This model has four drives, 0 to 3, so the frame at index 4 must stay hidden.
    EXPECT_FALSE(T().FrameAntrieb[4].Visible());
    EXPECT_TRUE(T().FrameAntrieb[3].Visible());
}

struct Mausfall {
    std::string name;
    // The row counts the two leading grid rows, so row 2 is the table's first slot.
    int tabelle, zeile, spalte;
    // What follows: slot ticked, minimum, maximum kept, mean kept, cell 3 kept.
    bool angekreuzt;
    bool minimumBleibt, maximumBleibt, mittelBleibt;
    friend void PrintTo(const Mausfall& f, std::ostream* os) { *os << f.name; }
};

class TesterGridClickTest : public ::testing::TestWithParam<Mausfall>, public TesterRig {};

TEST_P(TesterGridClickTest, ByRowKindAndColumn) {
    const Mausfall f = GetParam();
    Offline();
    // The body runs inside the tester's loop. It uses EXPECT throughout because a failing ASSERT
    // would leave the lambda before CloseByUser, and the loop would go on running.
    Oeffnen([this, &f] {
        tester::Slottabelle& s = Slots();
        // Slot 1 ticked with statistics; slots 3 and 52 are rows the model does not use.
        T().Messwerttabelle[0].ClickCell(3, 0);
        // Known values that differ from one another, so a reset of the wrong statistic shows up;
        // the buffer entry agrees with the mean of 6.
        s.MesswertMinimum[1] = 4;
        s.MesswertMaximum[1] = 9;
        s.MesswertMittel[1] = 6;
        s.MesswertPuffer[1][0] = 6;
        s.MesswertUnbenutzt[3] = kWahr;
        s.MesswertUnbenutzt[52] = kWahr;
        T().Messwerttabelle[f.tabelle].ClickCell(f.zeile, f.spalte);
        // Analog row 3 is slot 3 - 2 = 1; digital row 2 is slot 2 + 48 = 50, and digital row 4 is
        // slot 52.
        const int slot = f.tabelle == 0 ? f.zeile - 2 : f.zeile + 48;
        EXPECT_EQ(s.MesswertAktiv[static_cast<std::size_t>(slot)], f.angekreuzt ? kWahr : kFalsch);
        EXPECT_EQ(T().Messwerttabelle[f.tabelle].TextMatrix(f.zeile, 0), f.angekreuzt ? "X" : "");
        // Only slot 1 was given statistics, so the three "kept" flags mean something only for
        // analog row 3; in the other cases they are not looked at.
        if (slot == 1) {
            EXPECT_EQ(s.MesswertMinimum[1] == 4, f.minimumBleibt);
            EXPECT_EQ(s.MesswertMaximum[1] == 9, f.maximumBleibt);
            EXPECT_EQ(s.MesswertMittel[1] == 6, f.mittelBleibt);
        }
        T().CloseByUser();
    });
}

// Row 3 starts out ticked by the test body, so a click on its marker unticks it, which also drops
// the mean but leaves minimum and maximum. Analog row 5 and digital row 4 are the slots marked
// unused, 3 and 52, where a click must not set a tick.
INSTANTIATE_TEST_SUITE_P(
    Clicks, TesterGridClickTest,
    ::testing::Values(
        Mausfall{"analog marker ticks", 0, 2, 0, true, true, true, true},
        Mausfall{"analog marker unticks", 0, 3, 0, false, true, true, false},
        Mausfall{"analog name column does nothing", 0, 3, 1, true, true, true, true},
        Mausfall{"analog current column does nothing", 0, 3, 2, true, true, true, true},
        Mausfall{"analog minimum column resets the minimum", 0, 3, 3, true, false, true, true},
        Mausfall{"analog maximum column resets the maximum", 0, 3, 4, true, true, false, true},
        Mausfall{"analog mean column resets the mean", 0, 3, 5, true, true, true, false},
        Mausfall{"analog unused row does nothing", 0, 5, 0, false, true, true, true},
        Mausfall{"digital marker ticks", 1, 2, 0, true, true, true, true},
        Mausfall{"digital state column does nothing", 1, 3, 2, false, true, true, true},
        Mausfall{"digital unused row does nothing", 1, 4, 0, false, true, true, true}),
    testsupport::FallName());

}  // namespace
}  // namespace testertest
