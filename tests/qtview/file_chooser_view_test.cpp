// The file and folder chooser as the Qt view shows it (offscreen), opened in save mode over a
// model folder that holds two value files; a picture of it is kept beside the test program
// (file_chooser.png).
#include <QCoreApplication>
#include <QImage>
#include <QWidget>
#include <filesystem>

#include "qt_program.h"
#include "shell/frm_file_save_open.h"

namespace {

namespace fs = std::filesystem;

TEST(FileChooserViewTest, ShowsTheTreeTheFilesAndTheButtons) {
    QtProgramm programm;
    TempFolder& home = programm.home;
    const fs::path modell =
        home.path() /
        "drive_c/Quorvell/Zorvik_Service/maschinendaten/Modul_PIC18/tv260_470/modulparameter";
    fs::remove(modell / ".keep");
    home.Put(fs::relative(modell / "standard.cl1", home.path()), std::string(32, '\0'));
    home.Put(fs::relative(modell / "Kunde_A.cl1", home.path()), std::string(32, '\1'));
    fs::create_directories(modell / "Archiv");

    shell::Anwendung& anwendung = programm.Starten();
    qtview::QtView& view = *programm.view;
    ui::Loop& loop = programm.loop;
    ui::App& app = programm.app;
    platform::RealClock& clock = programm.clock;
    {
        shell::File_SaveOpen& w = anwendung.Fenster<shell::File_SaveOpen>();

        QImage bild;
        bool filelistSichtbar = false;
        loop.When([&] { return w.Visible(); },
                  [&] {
                      view.Sync();
                      bild = view.Grab(w);
                      const QWidget* liste = view.WidgetOf(w.filelist);
                      filelistSichtbar =
                          liste != nullptr && liste->isVisible() && liste->isEnabled();
                      w.Abbruch.ClickByUser();
                  });
        loop.At(clock.NowMs() + 20000, [&] {
            if (w.Visible()) w.Abbruch.ClickByUser();
        });
        const std::string ergebnis =
            w.FileSaveOpen("Save", "cl1", 32, "C:\\Quorvell\\Zorvik_Service\\",
                           "maschinendaten\\Modul_PIC18\\tv260_470\\modulparameter\\");
        EXPECT_EQ(ergebnis, "no");

        ASSERT_FALSE(bild.isNull());
        EXPECT_TRUE(filelistSichtbar);
        EXPECT_TRUE(bild.save(QCoreApplication::applicationDirPath() + "/file_chooser.png"));
        // The client area: 80 % by 70 % of the screen, less the window's frame.
        EXPECT_GT(bild.width(), app.ScreenWidth() * 0.8 / 15 - 20);
        EXPECT_GT(bild.height(), app.ScreenHeight() * 0.7 / 15 - 60);
        EXPECT_NE(bild.pixel(bild.width() / 4, bild.height() / 2), bild.pixel(5, 5))
            << "the tree is drawn over the window's background";
    }
}

}  // namespace
