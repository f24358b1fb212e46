// The views by the names the menus use: every bus-configuration target of the menus is
// registered, and in the offline test mode the menu opens the view of the family on the
// simulated tables; closing it brings the main window's frames back.
#include "status/status_windows.h"

#include <algorithm>

#include "shell/menu_dispatch.h"
#include "status/frm_modul_konfig.h"
#include "tests/shell/shell_fixture.h"

namespace {

using state::kWahr;

class StatusWindowsTest : public ShellTest {};

TEST_F(StatusWindowsTest, EveryBusConfigurationTargetOfTheMenusIsRegistered) {
    status::StatusFensterRegistrieren(A());
    const auto offen = shell::Menueverteiler::OffeneZiele(A().Verzeichnis());
    for (const char* name : {"frmModulKonfig", "M_Hybridmodul_Modulkonfig", "hybridKonfiguration",
                             "kompaktKonfiguration", "dravlonKonfiguration",
                             "STM32_Kompakt_Modulkonfig", "M_KopfSTM32_Modulkonfig"})
        EXPECT_TRUE(std::ranges::find(offen, name) == offen.end()) << name;
}

TEST_F(StatusWindowsTest, InTheOfflineTestModeTheMenuShowsTheSimulatedModules) {
    status::StatusFensterRegistrieren(A());
    Starten();
    shell::frmService& f = Haupt();
    f.mnuofflinemode.ClickByUser();
    ASSERT_EQ(P().verbindung.OfflineTestmode, kWahr);
    auto& v = A().Fenster<status::frmModulKonfig>();
    int module = 0;
    while (module < 10 && P().module.ModulAdresse[static_cast<std::size_t>(module)] != 0) ++module;
    ASSERT_GE(module, 2);
    bool rahmenVerborgen = false;
    loop.When([&] { return v.TimerZyklus.Enabled(); },
              [&] {
                  rahmenVerborgen = !f.Frame_on_offline.Visible() && !f.FrameToolbox.Visible();
                  v.Abbruch.ClickByUser();
              });
    f.mnuBuskonfiguration.ClickByUser();  // returns when the view closes
    EXPECT_TRUE(rahmenVerborgen);
    for (int k = 0; k < 10; ++k) EXPECT_EQ(v.Frame_Modul[k].Visible(), k < module) << k;
    EXPECT_EQ(v.Frame_Modul[0].Caption(), P().texte.Texte[1][2]);
    // Title and button from the language file's group 4.
    EXPECT_EQ(v.Caption(), "Bus-Konfiguration");
    EXPECT_EQ(v.Abbruch.Caption(), "Schließen");
    EXPECT_TRUE(f.Frame_on_offline.Visible());
    EXPECT_TRUE(f.FrameToolbox.Visible());
    EXPECT_FALSE(v.Visible());
}

}  // namespace
