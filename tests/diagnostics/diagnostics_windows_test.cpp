// The key-tag editor and the number window by the names the menus use, and the number window's
// captions from the language file in the running program.
#include "diagnostics/diagnostics_windows.h"

#include <algorithm>

#include "diagnostics/frm_vonta_seriennr_eingabe.h"
#include "shell/menu_dispatch.h"
#include "tests/shell/shell_fixture.h"

namespace {

using state::kWahr;

class DiagnosticsWindowsTest : public ShellTest {};

// OffeneZiele lists the menu targets that have no window yet, so a registered window shows by its
// name leaving the list.
TEST_F(DiagnosticsWindowsTest, TheMenusReachTheKeyTagEditorAndTheNumberWindow) {
    const auto vorher = shell::Menueverteiler::OffeneZiele(A().Verzeichnis());
    // Both names must be listed first. Otherwise their absence after the registration would prove
    // nothing, for instance if a name were misspelt.
    for (const char* name : {"M_Kopf_Rfid_Gen", "Vonta_SerienNrEingabe"})
        ASSERT_TRUE(std::ranges::find(vorher, name) != vorher.end()) << name;
    diagnostics::DiagnoseFensterRegistrieren(A());
    const auto offen = shell::Menueverteiler::OffeneZiele(A().Verzeichnis());
    for (const char* name : {"M_Kopf_Rfid_Gen", "Vonta_SerienNrEingabe"})
        EXPECT_TRUE(std::ranges::find(offen, name) == offen.end()) << name;
}

// The windows are registered before the program starts, and the captions are compared only after
// Show, so the texts checked are those the running program displays.
TEST_F(DiagnosticsWindowsTest, TheNumberWindowTakesItsCaptionsFromGroupSeventeen) {
    diagnostics::DiagnoseFensterRegistrieren(A());
    Starten();
    P().verbindung.OfflineTestmode = kWahr;
    P().verbindung.Online = 1;
    auto& w = A().Fenster<diagnostics::Vonta_SerienNrEingabe>();
    w.Show();
    EXPECT_EQ(w.Caption(), "Seriennummer eingeben");
    EXPECT_EQ(w.LabelHeadline.Caption(), "Material- und Seriennummer der Maschine");
    EXPECT_EQ(w.Uebernehmen.Caption(), "Übernehmen");
    EXPECT_EQ(w.HelpContextID(), 80);
}

}  // namespace
