// The add-on windows by the names the menus use: every add-on target of the menus and the tool
// icon is registered, the STM32 ones included.
#include "addons/addons_windows.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "shell/menu_dispatch.h"
#include "tests/shell/shell_fixture.h"

namespace {

class AddonsWindowsTest : public ShellTest {};

TEST_F(AddonsWindowsTest, EveryAddonTargetOfTheMenusIsRegistered) {
    const std::vector<std::string> ziele = shell::Menueverteiler::Ziele();
    const auto vorher = shell::Menueverteiler::OffeneZiele(A().Verzeichnis());
    addons::AddonsFensterRegistrieren(A());
    const auto offen = shell::Menueverteiler::OffeneZiele(A().Verzeichnis());
    for (const char* name :
         {"frmAddons", "hybridAddons", "kompaktAddons", "dravlonAddons", "M_KopfSTM32_Addons",
          "M_KopfSTM32_Addons_T350K", "M_KopfSTM32_Addons_T24KL", "M_KopfSTM32_Addons_T470K",
          "STM32_Kompakt_Addons"}) {
        EXPECT_TRUE(std::ranges::find(ziele, name) != ziele.end()) << name << " is a menu target";
        EXPECT_TRUE(std::ranges::find(vorher, name) != vorher.end()) << name;
        EXPECT_TRUE(std::ranges::find(offen, name) == offen.end()) << name;
    }
    EXPECT_EQ(offen.size(), vorher.size() - 9);
}

}  // namespace
