// The serial port settings dialog as the Qt view shows it (offscreen): the port list, the
// buttons and the pictures painted over their masks. A picture of it is kept beside the test
// program (settings_dialog.png).
#include <QCoreApplication>
#include <QImage>
#include <QPushButton>
#include <QWidget>
#include <filesystem>

#include "qt_fixture.h"
#include "shell/frm_einstellung.h"
#include "tests/shell/shell_fixture.h"

namespace {

namespace fs = std::filesystem;

TEST(SettingsDialogViewTest, ShowsThePortListTheButtonsAndTheServiceModule) {
    TestApplication();
    TempFolder home;
    fs::copy(fs::path(ZORVIK_SOURCE_DIR) / "data" / "drive_c", home.path() / "drive_c",
             fs::copy_options::recursive);
    platform::RealClock clock;
    ui::Loop loop{clock};
    ui::App app{loop};
    app.SetScreenSize(15360, 11520);
    Bibliotheksprotokoll log;
    ProtokollDlnex dlnex{log};
    ProtokollQtrv qtrv{log};
    {
        qtview::QtView view(app, platform::HostEnv(home.path()));
        shell::Anwendung anwendung(app, platform::HostEnv(home.path()), dlnex, qtrv,
                                   shell::Hashkosten::Minimal());
        anwendung.SpracheLaden();
        shell::frmEinstellung& d = anwendung.Fenster<shell::frmEinstellung>();
        d.Show();
        view.Sync();
        const QImage bild = view.Grab(d);
        ASSERT_FALSE(bild.isNull());
        EXPECT_TRUE(bild.save(QCoreApplication::applicationDirPath() + "/settings_dialog.png"));

        for (const ui::Control* c :
             {static_cast<const ui::Control*>(&d.comPort), static_cast<const ui::Control*>(&d.ok),
              static_cast<const ui::Control*>(&d.autosearch),
              static_cast<const ui::Control*>(&d.Abbruch)}) {
            const QWidget* w = view.WidgetOf(*c);
            EXPECT_TRUE(w != nullptr && w->isVisible()) << c->Name();
        }
        // The search button's caption breaks at its blank, as the classic button breaks it.
        const auto* suche = qobject_cast<const QPushButton*>(view.WidgetOf(d.autosearch));
        ASSERT_NE(suche, nullptr);
        EXPECT_TRUE(suche->text().contains('\n')) << suche->text().toStdString();
        // The module's dark housing in the middle of its picture, over the window's grey.
        const int x = static_cast<int>(d.DisplayModule.Left() / 15) + 100;
        const int y = static_cast<int>(d.DisplayModule.Top() / 15) + 75;
        EXPECT_LT(QColor(bild.pixel(x, y)).lightness(), 80);
        d.Hide();
    }
}

}  // namespace
