// The error archives by the names the menus use, and the standard archive opened from the menu
// in the offline test mode: the simulated codes with the language file's captions.
#include "status/archive_window_registration.h"

#include <algorithm>

#include "shell/menu_dispatch.h"
#include "status/frm_error_archiv.h"
#include "status/status_windows.h"
#include "tests/shell/shell_fixture.h"

namespace {

using state::kWahr;

class ArchiveWindowRegistrationTest : public ShellTest {};

// Only registration runs here, without Starten(): a target counts as registered once its name is
// gone from the dispatcher's list of open targets. The names must be spelled exactly as the menus
// use them, because the search compares whole strings.
TEST_F(ArchiveWindowRegistrationTest, EveryArchiveTargetOfTheMenusIsRegistered) {
    status::StatusFensterRegistrieren(A());
    const auto offen = shell::Menueverteiler::OffeneZiele(A().Verzeichnis());
    for (const char* name :
         {"frmErrorArchiv", "hybridErrorArchiv", "dravlonErrorArchiv", "STM32_KompaktErrorArchiv",
          "M_Hybridmodul_ErrorArchiv", "M_KopfSTM32_ErrorArchiv"})
        EXPECT_TRUE(std::ranges::find(offen, name) == offen.end()) << name;
}

TEST_F(ArchiveWindowRegistrationTest, OfflineTheMenuShowsTheSimulatedCodes) {
    status::StatusFensterRegistrieren(A());
    Starten();
    shell::frmService& f = Haupt();
    f.mnuofflinemode.ClickByUser();
    // Asserted, since the checks that follow rely on simulated codes and not on a connection.
    ASSERT_EQ(P().verbindung.OfflineTestmode, kWahr);
    f.mnuFehlerarchiv.ClickByUser();
    auto& archiv = A().Fenster<status::frmErrorArchiv>();
    ASSERT_TRUE(archiv.Visible());
    EXPECT_EQ(archiv.Caption(), "Fehlerarchiv");
    EXPECT_EQ(archiv.RefreshButton.Caption(), "Aktualisieren");
    EXPECT_EQ(archiv.ErrorTabelle[0].TextMatrix(0, 1), "Bezeichnung");
    // The simulated codes count up from 1, one per row, so row 6 holds code 6 and the refresh
    // further down goes on with 7 in row 1.
    EXPECT_EQ(archiv.ErrorTabelle[0].TextMatrix(1, 2), " 1");
    EXPECT_EQ(archiv.ErrorTabelle[0].TextMatrix(6, 2), " 6");
    EXPECT_EQ(archiv.ErrorTabelle[0].TextMatrix(1, 4), P().texte.Fehlertexte[1][0]);
    // Keeps the comparison above from passing on two empty texts.
    EXPECT_FALSE(archiv.ErrorTabelle[0].TextMatrix(1, 4).empty());
    EXPECT_EQ(archiv.Statuszeile.Caption(), P().texte.Texte[2][12]);
    archiv.RefreshButton.ClickByUser();
    EXPECT_EQ(archiv.ErrorTabelle[0].TextMatrix(1, 2), " 7");
    archiv.CloseByUser();
    EXPECT_FALSE(archiv.Visible());
}

}  // namespace
