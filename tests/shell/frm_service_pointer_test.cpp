// What a person can click on the main window's flags and toolbox shows the window's own pointer.
#include "tests/shell/shell_fixture.h"

namespace {

class MainWindowPointerTest : public ShellTest {};

TEST_F(MainWindowPointerTest, FlagsAndToolIconsShowTheCustomPointer) {
    Starten();
    for (int i = 0; i < Haupt().ImageFlagge.Count(); ++i) {
        EXPECT_EQ(Haupt().ImageFlagge[i].Pointer(), ui::MousePointer::Custom) << "flag " << i;
    }
    for (int i = 0; i < Haupt().Imagetool.Count(); ++i) {
        EXPECT_EQ(Haupt().Imagetool[i].Pointer(), ui::MousePointer::Custom) << "tool " << i;
    }
    // The rest of the window keeps the ordinary pointer.
    EXPECT_EQ(Haupt().Steuerung.Pointer(), ui::MousePointer::Default);
}

}  // namespace
