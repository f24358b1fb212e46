// The editors' start windows: the preselection by the machine there, ok only with both choices,
// the Dravlon entry handing over to the Dravlon start window, and the menu reaching them.
#include <gtest/gtest.h>

#include <algorithm>

#include "shell/menu_dispatch.h"
#include "tests/displaytext/text_editor_rig.h"

namespace editor_start_windows_test {

using texteditortest::TexteditorRig;

// Drives the two start windows with state written by hand or reported by a simulated machine, and
// reads back list positions, button states and stored choices. The fixture gives each of its tests
// a fresh rig, whose P() holds the program state that the windows take up on Show and change when
// an entry is picked. The two table-driven tests close one window with Abbruch before showing the
// other, so both are judged against the same Maschinentyp. An index of -1 means that nothing is
// selected.
class EditorStartWindowsTest : public ::testing::Test, public TexteditorRig {};

TEST_F(EditorStartWindowsTest, TheMachineThereSelectsItsTable) {
    struct Fall {
        int typ;
        bool offline;  // the offline test mode simulates the machine
        int eintrag;   // standard start window
        int modell;    // Dravlon start window
    };
    // The type groups have gaps: 115 still selects position 4 while 116 selects nothing, and 170
    // and 171 share position 7. Dravlon positions are the type minus 30, so 34 gives 4. The rows
    // with offline false carry a type and still expect -1, because without a connection the stored
    // type alone selects nothing.
    const Fall faelle[] = {
        {1, false, -1, -1},  {0, true, 0, -1},    {3, true, 3, -1},    {100, true, 4, -1},
        {115, true, 4, -1},  {150, true, 5, -1},  {151, true, 5, -1},  {160, true, 6, -1},
        {170, true, 7, -1},  {171, true, 7, -1},  {116, true, -1, -1}, {50, true, -1, -1},
        {30, true, -1, 0},   {34, true, -1, 4},   {35, true, -1, 5},   {34, false, -1, -1},
    };
    for (const Fall& f : faelle) {
        P().verbindung.OfflineTestmode = f.offline ? state::kWahr : state::kFalsch;
        P().maschine.Maschinentyp = static_cast<std::int16_t>(f.typ);
        Start().Show();
        EXPECT_EQ(Start().ListeMaschinentyp.ListIndex(), f.eintrag) << f.typ;
        EXPECT_EQ(P().auswahl.MaschinenTypAuswahl, f.eintrag) << f.typ;
        EXPECT_EQ(Start().ListeMaschinentyp.ListCount(), 9);
        EXPECT_EQ(Start().ListeSprache.ListCount(), 18);
        Start().Abbruch.ClickByUser();
        DravlonStart().Show();
        EXPECT_EQ(DravlonStart().ListeMaschinentyp.ListIndex(), f.modell) << f.typ;
        EXPECT_EQ(P().maschine.Maschinentyp, f.typ);
        DravlonStart().Abbruch.ClickByUser();
    }
}

TEST_F(EditorStartWindowsTest, OkWaitsForBothChoicesAndTheLastEntryOpensTheDravlonWindow) {
    Start().Show();
    EXPECT_FALSE(Start().ok.Enabled());
    Start().ListeSprache.SelectItemByUser(2);
    EXPECT_FALSE(Start().ok.Enabled());
    EXPECT_EQ(Start().ListeSprache.List(2), T(22, 2) + "   (*.franz)");
    EXPECT_TRUE(Start().ImageFlagge.Visible());
    Start().ListeMaschinentyp.SelectItemByUser(5);
    EXPECT_TRUE(Start().ok.Enabled());
    // The model folder is stored on selection, before any click on ok.
    EXPECT_EQ(P().auswahl.ModellOrdner, "Modul_STM32\\T350K\\display\\");
    // Picking the last entry acts at once: no ok click is needed, although the button is enabled
    // by now.
    Start().ListeMaschinentyp.SelectItemByUser(8);
    EXPECT_FALSE(Start().Visible());
    ASSERT_TRUE(DravlonStart().Visible());
    EXPECT_FALSE(DravlonStart().FrameSprachgruppe.Visible());

    DravlonStart().ListeMaschinentyp.SelectItemByUser(4);
    // The choices open in steps: the model reveals the language groups, the group reveals the
    // list, and the language enables ok.
    EXPECT_TRUE(DravlonStart().FrameSprachgruppe.Visible());
    EXPECT_FALSE(DravlonStart().ListeSprache.Visible());
    DravlonStart().Sprachgruppe_B.ClickByUser();
    ASSERT_EQ(DravlonStart().ListeSprache.ListCount(), 15);
    EXPECT_EQ(DravlonStart().ListeSprache.List(13), T(38, 2) + "   (*.slo)");
    EXPECT_FALSE(DravlonStart().ok.Enabled());
    DravlonStart().ListeSprache.SelectItemByUser(13);
    EXPECT_TRUE(DravlonStart().ok.Enabled());
    // A group B language lands in SprachAuswahl2 and SprachAuswahl1 stays at -1, so the pair tells
    // which group was chosen.
    EXPECT_EQ(P().displaytext.SprachAuswahl2, 13);
    EXPECT_EQ(P().displaytext.SprachAuswahl1, -1);
    EXPECT_EQ(P().auswahl.ModellOrdner, "dravlon\\t21f\\");
}

TEST_F(EditorStartWindowsTest, TheMenuReachesTheStartWindow) {
    const auto offen = shell::Menueverteiler::OffeneZiele(A().Verzeichnis());
    EXPECT_TRUE(std::ranges::find(offen, "frmEditTexte") == offen.end());
    P().shell.SupervisorAktiv = state::kWahr;
    P().maschine.Steuerungsfamilie = 0;
    Haupt().HauptfensterAufbauen();
    Haupt().mnudisplayedit.ClickByUser();
    EXPECT_TRUE(Start().Visible());
}

// A machine connected over the line (a standard one over the CAN route, a Dravlon one on COM1)
// selects its model, and the connected type stays as it is.
TEST(EditorStartWindowsConnectedTest, AConnectedMachinePreselectsItsModel) {
    struct Fall {
        sim::Family familie;
        int typ;
        int eintrag;  // standard start window
        int modell;   // Dravlon start window
    };
    for (const Fall f : {Fall{sim::Family::Standard, 1, 1, -1},
                         Fall{sim::Family::Dravlon, 34, -1, 4}}) {
        SCOPED_TRACE(f.typ);
        TexteditorRig rig(f.familie, f.typ);
        if (f.familie == sim::Family::Dravlon) rig.DravlonVerbinden();
        else rig.Verbinden();
        // Nothing in this test writes Maschinentyp: it must come from the connection, so a failed
        // connect ends the test here instead of showing up as a wrong selection.
        ASSERT_EQ(rig.P().maschine.Maschinentyp, f.typ);
        rig.Start().Show();
        EXPECT_EQ(rig.Start().ListeMaschinentyp.ListIndex(), f.eintrag);
        rig.Start().Abbruch.ClickByUser();
        rig.DravlonStart().Show();
        EXPECT_EQ(rig.DravlonStart().ListeMaschinentyp.ListIndex(), f.modell);
        EXPECT_EQ(rig.P().maschine.Maschinentyp, f.typ);
    }
}

}  // namespace editor_start_windows_test
