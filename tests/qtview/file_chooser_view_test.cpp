// The file and folder chooser as the Qt view shows it (offscreen), opened in save mode over a
// model folder that holds two value files; a picture of it is kept beside the test program
// (file_chooser.png). A save onto a full disk, clicked and typed as a person does, shows its
// message box (file_chooser_full_disk.png) and leaves the old file as it was.
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <memory>

#include "parameter/value_files.h"
#include "person_input.h"
#include "platform/host_files.h"
#include "qt_program.h"
#include "qtview/form_window.h"
#include "shell/frm_file_save_open.h"
#include "shell/frm_meldung.h"
#include "tests/support/full_medium.h"

namespace {

namespace fs = std::filesystem;

// Opens the save chooser on a prepared model folder and judges it through its Qt widgets.
// FileSaveOpen returns when the chooser is finished with, so whatever is to happen meanwhile is
// registered on the loop beforehand: a When waits for a condition, and an At is the deadline that
// closes a window left standing. The first test takes a picture and cancels; the second walks a
// chain of clicks and typing through a failed save. Both then check the returned string and what
// the callbacks left in local variables.
TEST(FileChooserViewTest, ShowsTheTreeTheFilesAndTheButtons) {
    QtProgramm programm;
    TempFolder& home = programm.home;
    const fs::path modell =
        home.path() /
        "drive_c/Quorvell/Zorvik_Service/maschinendaten/Modul_PIC18/tv260_470/modulparameter";
    fs::remove(modell / ".keep");
    // The folder is filled before the program starts, so the chooser finds both files when it
    // opens. Each is 32 bytes long, the same number that FileSaveOpen is given below.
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
        // Registered before FileSaveOpen, because the lines after that call run only when the
        // chooser has closed.
        loop.When([&] { return w.Visible(); },
                  [&] {
                      // Sync carries the model's state into the widgets first; without it the
                      // picture could show an older state.
                      view.Sync();
                      bild = view.Grab(w);
                      const QWidget* liste = view.WidgetOf(w.filelist);
                      filelistSichtbar =
                          liste != nullptr && liste->isVisible() && liste->isEnabled();
                      // Ends the chooser so that FileSaveOpen can return; the picture and the flag
                      // are already taken.
                      w.Abbruch.ClickByUser();
                  });
        // Deadline of 20 seconds: if the step above never ran, this cancel still lets FileSaveOpen
        // return. The result is "no" then too, and the null picture makes the test fail.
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
        // Sizes in the model are in units of 15 to the pixel. A screen 11520 units high gives
        // 11520 * 0.7 / 15 = 537 pixels, less 60 for the frame, so the picture must be higher than
        // 477.
        EXPECT_GT(bild.height(), app.ScreenHeight() * 0.7 / 15 - 60);
        EXPECT_NE(bild.pixel(bild.width() / 4, bild.height() / 2), bild.pixel(5, 5))
            << "the tree is drawn over the window's background";
    }
}

// The save is meant to fail midway, so the order matters: the old file lies there first, the disk
// becomes full just before the save click, and it is released once the error box has been read.
TEST(FileChooserViewTest, ASaveOntoAFullDiskIsToldInItsBoxAndKeepsTheOldFile) {
    QtProgramm programm;
    const fs::path modell =
        programm.home.path() /
        "drive_c/Quorvell/Zorvik_Service/maschinendaten/Modul_PIC18/tv260_470/modulparameter";
    // Three known bytes under the name typed later; the last checks read them back to prove that
    // the failed save did not touch them.
    programm.home.Put(fs::relative(modell / "Kunde_A.cl1", programm.home.path()), "alt");

    shell::Anwendung& anwendung = programm.Starten();
    qtview::QtView& view = *programm.view;
    ui::Loop& loop = programm.loop;
    state::Programm& p = anwendung.P();
    // No selection window is opened here, so the selection state is set by hand before the chooser
    // opens.
    p.maschine.Steuerungsfamilie = 0;
    p.auswahl.ModulTyp = 2;
    shell::File_SaveOpen& w = anwendung.Fenster<shell::File_SaveOpen>();
    auto box = [&]() -> shell::frmMeldung& { return anwendung.Fenster<shell::frmMeldung>(); };
    // Erstellt is asked first, so box() is not reached while polling before the message box
    // exists.
    auto zeigt = [&](const std::string& text) {
        return anwendung.Erstellt<shell::frmMeldung>() && box().Visible() &&
               box().Labelmeldung.Caption() == text;
    };
    // The ASSERT leaves this lambda alone, not the test. After a missing widget the chain goes on
    // waiting for an effect that does not come, until the deadline ends it.
    auto klick = [&](const ui::Control& c) {
        view.Sync();
        QWidget* widget = view.WidgetOf(c);
        ASSERT_NE(widget, nullptr);
        persontest::Click(widget);
    };
    // zeigt compares the whole caption, so the ending counts as well as the text from the table.
    const std::string gemeldet = p.texte.Texte[20][10] + "61)";
    // The disk counts as full for as long as this object lives. It is declared out here because
    // one step creates it, and a later step or the deadline releases it.
    std::unique_ptr<testsupport::VollerDatentraeger> voll;
    QString boxtext;
    QImage bild;
    bool wiederDa = false;

    // A person's steps, each once the one before has shown its effect.
    std::vector<std::pair<std::function<bool()>, std::function<void()>>> schritte{
        {[&] { return w.Visible(); },
         [&] {
             // Typing goes to the widget with the focus, so the field is clicked first. The name
             // is that of the file already in the folder.
             klick(w.DateiNeu);
             persontest::Type("Kunde_A");
         }},
        {[&] { return w.CmdSaveOpen.Enabled() && w.DateiNeu.Text() == "Kunde_A"; },
         [&] {
             voll = std::make_unique<testsupport::VollerDatentraeger>();
             klick(w.CmdSaveOpen);
         }},
        {[&] { return zeigt(p.texte.Texte[15][10]); }, [&] { klick(box().Button[1]); }},
        {[&] { return zeigt(gemeldet); },
         [&] {
             // The text is read from the QLabel and not from the model, so a label that shows less
             // than its caption would be noticed.
             view.Sync();
             if (auto* label = qobject_cast<QLabel*>(view.WidgetOf(box().Labelmeldung)))
                 boxtext = label->text();
             bild = view.Grab(box());
             voll.reset();
             // A box without buttons, as the chooser's folder errors: closed by its title bar.
             view.WindowOf(box())->close();
         }},
        {[&] { return w.Visible() && !box().Visible(); },
         [&] {
             // Reached only when the box is gone and the chooser is visible again.
             wiederDa = true;
             klick(w.Abbruch);
         }},
    };
    std::size_t naechster = 0;
    // Waits for one step at a time. The index moves on before the step's action runs, then the
    // next condition is registered; after the fifth step it equals the size and the chain stops.
    std::function<void()> planen = [&] {
        if (naechster == schritte.size()) return;
        loop.When(schritte[naechster].first, [&] {
            schritte[naechster++].second();
            planen();
        });
    };
    planen();
    // Releases the disk first, then closes the box before the chooser, so that FileSaveOpen
    // returns even when a step hangs.
    loop.At(programm.clock.NowMs() + 30000, [&] {
        voll.reset();
        if (box().Visible()) box().CloseByUser();
        if (w.Visible()) w.Abbruch.ClickByUser();
    });
    const std::string ergebnis =
        w.FileSaveOpen("Save", "cl1", 32, "C:\\Quorvell\\Zorvik_Service\\",
                       "maschinendaten\\Modul_PIC18\\tv260_470\\modulparameter\\",
                       parameter::WertdateischreiberVon(anwendung));

    // The deadline's cancel gives "no" as well; this count is what tells a finished chain from one
    // that was cut short.
    EXPECT_EQ(naechster, schritte.size()) << "steps done";
    EXPECT_EQ(ergebnis, "no");
    EXPECT_EQ(boxtext.toStdString(), gemeldet) << "the box's label shows the whole text";
    EXPECT_TRUE(wiederDa) << "the chooser comes back after the box";
    const platform::Bytes alt = platform::ReadFileBytes(modell / "Kunde_A.cl1").value;
    EXPECT_EQ(std::string(alt.begin(), alt.end()), "alt");
    ASSERT_FALSE(bild.isNull());
    EXPECT_TRUE(bild.save(QCoreApplication::applicationDirPath() + "/file_chooser_full_disk.png"));
}

}  // namespace
