// The counter windows in the running program: the menus' targets are registered, and in the
// offline test mode the archive shows its summary in the message box and the restore window
// opens with its captions from the language file.
#include <algorithm>

#include "shell/menu_dispatch.h"
#include "status/frm_bs_zaehler.h"
#include "status/frm_dravlon_bs_zaehler.h"
#include "status/status_windows.h"
#include "tests/shell/shell_fixture.h"

namespace {

using state::kWahr;

// Works the counter windows through the real menu clicks, with the program in its offline test
// mode. The fixture registers the status windows and then starts the program, so the menu targets
// are in place before a test clicks. A test then compares captions, boxes and settings with the
// program state that P() gives, which the windows share. Language texts are looked up by index
// rather than written out where the wording does not matter.
class CounterProgramTest : public ShellTest {
protected:
    void SetUp() override {
        status::StatusFensterRegistrieren(A());
        Starten();
    }
};

TEST_F(CounterProgramTest, EveryCounterTargetOfTheMenusIsRegistered) {
    // OffeneZiele gives the targets still open, so a name passes when it is not found there. Other
    // open targets do not fail this test.
    const auto offen = shell::Menueverteiler::OffeneZiele(A().Verzeichnis());
    for (const char* name : {"frmBsZaehler", "M_KopfSTM32_BsZaehler", "DravlonBsZaehler",
                             "frmBsZaehler.BsZaehlerRead", "M_KopfSTM32_BsZaehler.BsZaehlerRead"})
        EXPECT_TRUE(std::ranges::find(offen, name) == offen.end()) << name;
}

TEST_F(CounterProgramTest, OfflineTheArchiveShowsZeroAndTheRestoreWindowItsTexts) {
    shell::frmService& f = Haupt();
    f.mnuofflinemode.ClickByUser();
    ASSERT_EQ(P().verbindung.OfflineTestmode, kWahr);
    const std::string summe = "    " + P().texte.Texte[2][13] + "   0h 0m    \r\r    " +
                              P().texte.Texte[4][13] + "   0h 0m    \r\r    " +
                              P().texte.Texte[5][13] + "    ";
    // Set by the handler alone. The handler has to be in place before the menu click, and the flag
    // shows that the box really came up with exactly this text, blanks and line ends included.
    bool gezeigt = false;
    Wenn(summe, [&] {
        gezeigt = true;
        Box().CloseByUser();
    });
    f.mnuBSread.ClickByUser();
    EXPECT_TRUE(gezeigt);
    EXPECT_FALSE(Box().Visible());
    EXPECT_EQ(Einstellung("BS-KopfCpu"), "");

    EinstellungSetzen("BS-KopfCpu", " 1234h 5m");
    f.mnuBSwrite.ClickByUser();
    auto& w = A().Fenster<status::frmBsZaehler>();
    ASSERT_TRUE(w.Visible());
    EXPECT_EQ(w.Caption(), "Betriebsstundenzähler");
    EXPECT_EQ(w.LabelBS[0].Caption(), "Manuelle Vorgabe");
    EXPECT_EQ(w.TextBoxStunden[1].Text(), "1234");
    // The state keeps the archive text whole, while the window shows its hours, 1234, split off in
    // row 1.
    EXPECT_EQ(P().status.BsKopfCpuArchiv, " 1234h 5m");
    w.OptionBS[1].ClickByUser();
    w.Restaurieren.ClickByUser();
    EXPECT_EQ(w.LabelStatus.Caption(), P().texte.Texte[10][13]);
    w.Abbruch.ClickByUser();
    EXPECT_FALSE(w.Visible());
}

TEST_F(CounterProgramTest, OfflineOnAnStm32CompactMachineTheRowsCarryItsNames) {
    shell::frmService& f = Haupt();
    f.VScroll.SetValue(4);
    f.mnuofflinemode.ClickByUser();
    ASSERT_EQ(P().maschine.Steuerungsfamilie, 6);
    // The type is set before the window opens, because the rows and their names follow from it:
    // type 40 gives four rows.
    P().maschine.Maschinentyp = 40;
    f.mnuStm32KompaktBsZaehler.ClickByUser();
    auto& w = A().Fenster<status::DravlonBsZaehler>();
    ASSERT_TRUE(w.Visible());
    EXPECT_EQ(w.ZaehlerAnzahl, 4);
    EXPECT_EQ(w.LabelBS[0].Caption(), "Betriebsstunden gesamt");
    EXPECT_EQ(w.LabelBS[2].Caption(), "Turbine");
    EXPECT_EQ(w.LabelBS[3].Caption(), "Wasserpumpe");
    EXPECT_TRUE(w.FrameBS[3].Visible());
    w.Abbruch.ClickByUser();
}

}  // namespace
