// The two screens of the standard tester by machine type and modules, built in the offline test
// mode: which rows are named, which stay as blank padding, which frames and lift controls show.
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "tests/support/case_names.h"
#include "tests/tester/standard_tester_rig.h"

namespace testertest {
namespace {

using state::kFalsch;
using state::kWahr;

// Both ends are included and dazu is taken by value, so nested calls add ranges up: Bereich(13,
// 23, {0, 3, 10}) gives 0, 3, 10 and 13 to 23, and Bereich(63, 63, x) adds just slot 63 to x. With
// von above bis the loop does not run and dazu comes back unchanged.
std::set<int> Bereich(int von, int bis, std::set<int> dazu = {}) {
    for (int i = von; i <= bis; ++i) dazu.insert(i);
    return dazu;
}

// One machine together with the screen expected from it. The sets hold slot numbers, not grid
// rows: 0 to 49 belong to the analog grid, 50 to 74 to the digital one. A slot listed neither as
// named nor as blank must have a row of height zero, so leaving one out is itself an expectation.
struct Ausstattung {
    std::string name;
    int typ;
    bool modul3, modul5, modul6, asynchron;
    std::set<int> analogBenannt, analogLeer;
    std::set<int> digitalBenannt, digitalLeer;
    std::set<int> rahmenVersteckt;  // among FrameAntrieb 0..19
    bool dritterHub;                // the controls of lift panel 2
    friend void PrintTo(const Ausstattung& a, std::ostream* os) { *os << a.name; }
};

class StandardScreenTest : public ::testing::TestWithParam<Ausstattung>, public StandardRig {
public:
    StandardScreenTest() : StandardRig(1) {}

    // The modules are entered after Offline and before Zeigen, so they are in place when the
    // window opens. The callback closes it at once, and the test then reads rows and frames from
    // the closed window.
    void Aufbauen(const Ausstattung& a) {
        Offline(a.typ);
        state::Modultabelle& m = P().module;
        m.ModulVorhanden[3] = a.modul3 ? kWahr : kFalsch;
        m.ModulVorhanden[5] = a.modul5 ? kWahr : kFalsch;
        m.ModulVorhanden[6] = a.modul6 ? kWahr : kFalsch;
        m.ModulVarianteNachAdresse[1] = a.asynchron ? 2 : 0;
        Zeigen([this] { T().CloseByUser(); });
    }
    // Named and blank-but-shown rows of a grid, as slots.
    void Zeilen(int tabelle, std::set<int>& benannt, std::set<int>& leer) {
        const ui::FlexGrid& g = T().Messwerttabelle[tabelle];
        const int erster = tabelle == 0 ? 0 : 50;
        const int letzter = tabelle == 0 ? 49 : 74;
        for (int s = erster; s <= letzter; ++s) {
            // Slots 0 and 50 both sit in row 2, as 0 + 2 and 50 - 48. The last ones, 49 and 74,
            // sit in rows 51 and 26, so rows 0 and 1 are never looked at.
            const int zeile = tabelle == 0 ? s + 2 : s - 48;
            // A hidden row keeps its index and only loses its height. It goes into neither set,
            // which keeps it apart from padding, where the row has a height but column 1 is empty.
            if (g.RowHeight(zeile) == 0) continue;
            (g.TextMatrix(zeile, 1).empty() ? leer : benannt).insert(s);
        }
    }
};

TEST_P(StandardScreenTest, ShowsTheRowsFramesAndLiftsOfTheMachine) {
    const Ausstattung& a = GetParam();
    Aufbauen(a);
    std::set<int> benannt, leer;
    Zeilen(0, benannt, leer);
    EXPECT_EQ(benannt, a.analogBenannt);
    EXPECT_EQ(leer, a.analogLeer);
    // Zeilen only inserts, so without emptying both sets the analog slots would turn up in the
    // digital comparison.
    benannt.clear();
    leer.clear();
    Zeilen(1, benannt, leer);
    EXPECT_EQ(benannt, a.digitalBenannt);
    EXPECT_EQ(leer, a.digitalLeer);
    std::set<int> versteckt;
    for (int i = 0; i < tester::frmtesting::kAntriebsrahmen; ++i)
        if (!T().FrameAntrieb[i].Visible()) versteckt.insert(i);
    EXPECT_EQ(versteckt, a.rahmenVersteckt);
    // On type 2 no lift panel may show at all, so dritterHub is not read for that case.
    if (a.typ == 2) {
        for (int l = 0; l < tester::frmtesting::kHubmotoren; ++l)
            EXPECT_FALSE(T().FrameHubmotor[l].Visible());
    } else {
        // The third panel stays as a bordered frame; its controls need the module.
        EXPECT_TRUE(T().FrameHubmotor[2].Visible());
        EXPECT_EQ(T().Option2ES[2].Visible(), a.dritterHub);
        EXPECT_EQ(T().ThreeOption[4].Visible(), a.dritterHub);
    }
    // Only named rows can be ticked.
    const tester::Slottabelle& s = Slots();
    for (int slot = 0; slot < 75; ++slot) {
        // Padding counts as unused just like a hidden row. On type 1, slot 34 is shown blank and
        // must be flagged unused, while slot 13 is named and must not be.
        const bool genutzt = a.analogBenannt.count(slot) || a.digitalBenannt.count(slot);
        EXPECT_EQ(s.MesswertUnbenutzt[std::size_t(slot)] == kWahr, !genutzt) << "slot " << slot;
    }
}

// Digital slots named in both type 1 cases. The gaps 52, 55, 58 and 60 are expected as hidden
// rows, not as padding.
const std::set<int> kDigitalTyp1{50, 51, 53, 54, 56, 57, 59, 61, 62};

// In each case the named and blank digital rows add up to 14: 10 + 4 for type 1 with modules 3, 5
// and 6, 9 + 5 for type 1 without 3 and 5, 14 + 0 for types 2 and 3. Where slot 63 loses its name,
// slot 68 comes in as one more blank. The two type 1 cases also differ in frames 6 to 9, which are
// hidden only in the one without modules 3 and 5.
INSTANTIATE_TEST_SUITE_P(
    Machines, StandardScreenTest,
    ::testing::Values(Ausstattung{"type 1 with modules 3 5 6",
                                  1,
                                  true,
                                  true,
                                  true,
                                  false,
                                  Bereich(25, 30, Bereich(13, 23, {0, 3, 10})),
                                  {34, 35},
                                  Bereich(63, 63, kDigitalTyp1),
                                  Bereich(64, 67),
                                  Bereich(14, 19, {5, 10}),
                                  true},
                      Ausstattung{
                          "type 3 asynchronous drive with module 5",
                          3,
                          false,
                          true,
                          false,
                          true,
                          Bereich(0, 9, Bereich(11, 19, {21, 23, 24, 25, 26, 29, 30, 31, 32, 33})),
                          {34, 35},
                          Bereich(50, 63),
                          {},
                          Bereich(14, 19, {5, 6, 8, 9, 10}),
                          true},
                      Ausstattung{"type 1 without modules 3 and 5",
                                  1,
                                  false,
                                  false,
                                  true,
                                  false,
                                  {0, 3, 10, 13, 14, 15, 16, 17, 18, 23, 25, 26, 27, 30},
                                  {34, 35},
                                  kDigitalTyp1,
                                  Bereich(64, 68),
                                  Bereich(14, 19, {5, 6, 7, 8, 9, 10}),
                                  false},
                      Ausstattung{"type 2",
                                  2,
                                  false,
                                  false,
                                  false,
                                  false,
                                  Bereich(0, 10),
                                  Bereich(11, 15),
                                  Bereich(50, 63),
                                  {},
                                  {5, 18, 19},
                                  false}),
    testsupport::FallName());

class StandardScreenLayoutTest : public ::testing::Test, public StandardRig {
public:
    StandardScreenLayoutTest() : StandardRig(1) {}
};

TEST_F(StandardScreenLayoutTest, AFrameWithoutItsModuleKeepsItsPlace) {
    // Unlike Aufbauen, this test enters no module before the window opens.
    Offline(1);
    Zeigen([this] { T().CloseByUser(); });
    // Frames 9 and 10 are hidden here but hold their places: 11 stands 600 below 9.
    EXPECT_EQ(T().FrameAntrieb[11].Top(), T().FrameAntrieb[9].Top() + 600);
    // Distances between two controls are compared, not fixed positions, so moving the whole column
    // does not break the test.
    EXPECT_EQ(T().FrameAntrieb[6].Top(), T().FrameAntrieb[4].Top() + 500);
    EXPECT_EQ(T().OneOption[1].Top(), T().FrameAntrieb[13].Top() + 300);
    // Lift panels: 0 level with the digital grid's frame, 2 ending with it, 1 between.
    const ui::Frame& d = T().FrameMesswerte[1];
    EXPECT_EQ(T().FrameHubmotor[0].Top(), d.Top());
    EXPECT_EQ(T().FrameHubmotor[2].Top() + T().FrameHubmotor[2].Height(), d.Top() + d.Height());
}

TEST_F(StandardScreenLayoutTest, Type2NamesItsGridsWhateverTheLanguage) {
    Offline(2);
    Zeigen([this] { T().CloseByUser(); });
    EXPECT_EQ(T().LabelMesswerte[0].Caption(), "Analogwerte");
    EXPECT_EQ(T().LabelMesswerte[1].Caption(), "Digitalwerte");
    EXPECT_TRUE(T().HauptrahmenAntriebe[1].Visible());
    // The expected value is cut to ui::Twips by the cast and compared exactly, so a window that
    // rounds differently fails by one unit.
    EXPECT_EQ(T().FrameAntrieb[9].Top(), static_cast<ui::Twips>(0.6 * T().Height()));
}

TEST_F(StandardScreenLayoutTest, TwoOpeningsBuildTheSameScreen) {
    // The snapshot puts row heights, row texts, frame positions, visibility and captions into
    // strings. An offset added again at the second opening, or a row left hidden, then shows up as
    // a differing entry.
    const auto bild = [this] {
        std::vector<std::string> b;
        for (int t = 0; t < 2; ++t) {
            const ui::FlexGrid& g = T().Messwerttabelle[t];
            for (int z = 0; z < g.Rows(); ++z)
                b.push_back(std::to_string(g.RowHeight(z)) + "|" + g.TextMatrix(z, 1));
        }
        for (int i = 0; i < tester::frmtesting::kAntriebsrahmen; ++i)
            b.push_back(std::to_string(T().FrameAntrieb[i].Top()) +
                        (T().FrameAntrieb[i].Visible() ? "+" : "-") +
                        T().AntriebOnOff[i].Caption());
        return b;
    };
    Offline(0);
    P().module.ModulVorhanden[5] = kWahr;
    Zeigen([this] { T().CloseByUser(); });
    const std::vector<std::string> erstes = bild();
    // Nothing is reset between the openings, so the second one starts from what the first left
    // behind.
    Zeigen([this] { T().CloseByUser(); });
    EXPECT_EQ(bild(), erstes);
    // Two equal snapshots could also both lack their captions; this rules that out for frame 0.
    EXPECT_FALSE(T().AntriebOnOff[0].Caption().empty());
}

TEST_F(StandardScreenLayoutTest, TheNextMachineSeesWhatTheLastScreenHid) {
    Offline(2);
    Zeigen([this] { T().CloseByUser(); });
    // Offline is not called again. Only the type and one module change, so the second opening has
    // to undo what type 2 did: lift panels hidden, second main drive frame shown.
    P().maschine.Maschinentyp = 1;
    P().module.ModulVorhanden[3] = kWahr;
    Zeigen([this] { T().CloseByUser(); });
    EXPECT_TRUE(T().FrameHubmotor[0].Visible());
    EXPECT_TRUE(T().FrameAntrieb[6].Visible());
    EXPECT_FALSE(T().HauptrahmenAntriebe[1].Visible());
    // Slot 20 (module 3) was filler on type 2: its row is named and can be ticked now.
    EXPECT_FALSE(Zelle(0, 22, 1).empty());
    EXPECT_EQ(Slots().MesswertUnbenutzt[20], kFalsch);
}

TEST_F(StandardScreenLayoutTest, AClickOnTheMarkerOfAnUnusedRowChangesNothing) {
    Offline(1);
    // Both flags start opposite to the expected result, so the test fails if the callback never
    // runs.
    bool aktiv34 = true;
    bool aktiv0 = false;
    Zeigen([&] {
        T().Messwerttabelle[0].ClickCell(36, 0);  // slot 34: blank, never polled
        // This click is the control. It proves that clicking column 0 does tick a row, so the
        // missing tick on slot 34 comes from the row and not from the way of clicking.
        T().Messwerttabelle[0].ClickCell(2, 0);   // slot 0
        aktiv34 = Slots().MesswertAktiv[34] == kWahr;
        aktiv0 = Slots().MesswertAktiv[0] == kWahr;
        T().CloseByUser();
    });
    EXPECT_FALSE(aktiv34);
    EXPECT_TRUE(aktiv0);
    EXPECT_TRUE(Zelle(0, 36, 0).empty());
}

}  // namespace
}  // namespace testertest
