// The real program against machine-sim (standard family) on a pseudo-terminal linked as COM1:
// open the add-on window by its menu, change the beacon, activate; reopening reads the flipped
// head byte back. Real time, every wait bounded.
#include <gtest/gtest.h>

#include <chrono>

#include "addons/addons_windows.h"
#include "addons/frm_addons.h"
#include "tests/shell/real_program.h"
#include "ui/loop.h"

namespace {

TEST(AddonsEndToEndTest, TheBeaconChangeReachesTheStandardHead) {
    endtoend::EchtesProgramm programm({"--com", "1", "--family", "standard"});
    ASSERT_TRUE(programm.bereit);
    addons::AddonsFensterRegistrieren(programm.anwendung);
    programm.Starten();
    shell::frmService& f = programm.anwendung.Fenster<shell::frmService>();
    f.VScroll.SetValue(0);
    f.DisplayComputer[0].ClickByUser();
    ASSERT_EQ(programm.anwendung.P().verbindung.Online, 1);

    addons::frmAddons& w = programm.anwendung.Fenster<addons::frmAddons>();
    f.mnuAddons.ClickByUser();
    ASSERT_TRUE(w.Visible());
    const int vorher = w.ComboAddon[1].ListIndex();
    ASSERT_GE(vorher, 0);
    const int nachher = 1 - vorher;
    for (int i = 0; i < 4; ++i)
        if (w.ComboAddon[i].ListIndex() < 0) w.ComboAddon[i].SelectItemByUser(0);
    w.ComboAddon[1].SelectItemByUser(nachher);
    const auto start = std::chrono::steady_clock::now();
    w.CommandAktivieren.ClickByUser();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    const std::string fertig = programm.anwendung.P().texte.Texte[3][15];
    EXPECT_EQ(w.LabelStatus.Caption(), fertig);

    w.CommandAbbruch.ClickByUser();
    programm.schleife.WaitUntil([&] { return programm.anwendung.P().postfach.Kommando == 0; });
    f.mnuAddons.ClickByUser();
    ASSERT_TRUE(w.Visible());
    EXPECT_EQ(w.ComboAddon[1].ListIndex(), nachher) << "the head byte was read back flipped";
    w.CommandAbbruch.ClickByUser();
    programm.sim.Stop();
}

}  // namespace
