// The serial port settings dialog as the Qt view shows it (offscreen): the port list, the
// buttons and the pictures painted over their masks. A picture of it is kept beside the test
// program (settings_dialog.png).
#include <QCoreApplication>
#include <QImage>
#include <QPushButton>
#include <QWidget>

#include "qt_program.h"
#include "shell/frm_einstellung.h"

namespace {

TEST(SettingsDialogViewTest, ShowsThePortListTheButtonsAndTheServiceModule) {
    QtProgramm programm;
    shell::Anwendung& anwendung = programm.Starten();
    qtview::QtView& view = *programm.view;
    {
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
