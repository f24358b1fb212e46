// Printing a form without a printer: each picture becomes a one-page PDF in C:\Quorvell\, by a
// running number, and an earlier print is never overwritten.
#include <QFile>
#include <QImage>
#include <filesystem>
#include <fstream>

#include "qt_fixture.h"
#include "qtview/form_printer.h"
#include "qtview/form_window.h"
#include "tests/support/full_medium.h"

namespace {

// Prints a small form with one red label and checks the PrintResult against the files on the disk.
// The first three tests switch the printer off and prepare the target folder before printing: with
// an earlier print in it, blocked by a file of its name, or on a disk that fills up. The last one
// skips app.Print and compares the two kinds of picture directly. The form has to be completed,
// shown and given a Turn before it is printed or pictured.
class PrintedForm final : public ui::Form {
public:
    explicit PrintedForm(ui::App& app) : ui::Form(app, "frmGedruckt") {}
    ui::Label Label1{*this, "Label1"};

protected:
    void Design() override {
        SetCaption("Gedruckt");
        Move(0, 0, 4500, 3000);
        // At 15 units to the pixel the label covers 100 by 30 pixels from (10, 10), so the pixel
        // (15, 15) read in the last test lies inside it.
        Label1.Move(150, 150, 1500, 450);
        Label1.SetCaption("Seite");
        Label1.SetBackColor(ui::Rgb(255, 0, 0));
    }
};

class FormPrinterTest : public QtViewTest {};

TEST_F(FormPrinterTest, WithoutAPrinterEachPrintIsANewPdfInTheMakersFolder) {
    view->Printer().SetPrinterAllowed(false);
    PrintedForm form(app);
    form.CompleteConstruction();
    form.Show();
    Turn();
    const std::filesystem::path ordner =
        std::filesystem::path(home.path().toStdString()) / "drive_c" / "Quorvell";
    std::filesystem::create_directories(ordner);
    {
        // Takes number 1 before the first print, so the two prints must get 2 and 3. The block
        // closes the stream, which puts the text on the disk before printing starts.
        std::ofstream frueher(ordner / "Druck_1.pdf");
        frueher << "earlier";
    }
    const ui::PrintResult erster = app.Print(form, ui::PrintArea::ClientArea);
    // Another print area, yet the same running number goes on.
    const ui::PrintResult zweiter = app.Print(form, ui::PrintArea::WholeWindow);
    // The program hears where each page went, named as it names files.
    EXPECT_EQ(erster.target, ui::PrintTarget::File);
    // The result names the file by its C: path, while PrintFiles below holds the host's path of
    // the same file.
    EXPECT_EQ(erster.file, "C:\\Quorvell\\Druck_2.pdf");
    EXPECT_EQ(zweiter.file, "C:\\Quorvell\\Druck_3.pdf");
    ASSERT_EQ(view->PrintFiles().size(), 2u);
    EXPECT_EQ(view->PrintFiles()[0], ordner / "Druck_2.pdf");
    EXPECT_EQ(view->PrintFiles()[1], ordner / "Druck_3.pdf");
    for (const auto& pdf : view->PrintFiles()) {
        QFile f(QString::fromStdString(pdf.string()));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.read(5).startsWith("%PDF"));
    }
    std::ifstream frueher(ordner / "Druck_1.pdf");
    std::string inhalt;
    frueher >> inhalt;
    EXPECT_EQ(inhalt, "earlier");
}

TEST_F(FormPrinterTest, WithNeitherPrinterNorAWritableFolderThePrintSaysItFailed) {
    view->Printer().SetPrinterAllowed(false);
    const std::filesystem::path laufwerk =
        std::filesystem::path(home.path().toStdString()) / "drive_c";
    std::filesystem::create_directories(laufwerk);
    // A file already bears the folder's name, so the folder cannot be created and no PDF can be
    // opened in it. The temporary stream closes at the end of the statement.
    std::ofstream(laufwerk / "Quorvell") << "a file where the folder should be";
    PrintedForm form(app);
    form.CompleteConstruction();
    form.Show();
    Turn();
    const ui::PrintResult seite = app.Print(form, ui::PrintArea::ClientArea);
    EXPECT_EQ(seite.target, ui::PrintTarget::Failed);
    EXPECT_EQ(seite.file, "");
    EXPECT_TRUE(view->PrintFiles().empty());
}

TEST_F(FormPrinterTest, ADiskThatFillsUpUnderThePdfSaysItFailedAndLeavesNoFile) {
    view->Printer().SetPrinterAllowed(false);
    const std::filesystem::path ordner =
        std::filesystem::path(home.path().toStdString()) / "drive_c" / "Quorvell";
    std::filesystem::create_directories(ordner);
    PrintedForm form(app);
    form.CompleteConstruction();
    form.Show();
    Turn();
    ui::PrintResult seite;
    {
        // The full disk lasts for this block; the result is declared outside so that it can be
        // checked after the release.
        const testsupport::VollerDatentraeger voll(100);
        seite = app.Print(form, ui::PrintArea::ClientArea);
    }
    EXPECT_EQ(seite.target, ui::PrintTarget::Failed);
    EXPECT_EQ(seite.file, "");
    // The folder was new and empty, so anything found here would be the remains of the broken
    // print.
    EXPECT_TRUE(std::filesystem::is_empty(ordner));
}

TEST_F(FormPrinterTest, TheWholeWindowKindPutsTheCaptionAboveTheClientArea) {
    PrintedForm form(app);
    form.CompleteConstruction();
    form.Show();
    Turn();
    QWidget& client = *view->WindowOf(form)->Client();
    const QImage innen = qtview::FormPrinter::Picture(client, "Gedruckt", ui::PrintArea::ClientArea);
    const QImage ganz = qtview::FormPrinter::Picture(client, "Gedruckt", ui::PrintArea::WholeWindow);
    EXPECT_EQ(ganz.width(), innen.width());
    ASSERT_GT(ganz.height(), innen.height());
    // The height of the caption bar. With a bar of 20 pixels, the client's pixel (15, 15) is found
    // at (15, 35) in the whole-window picture.
    const int kopf = ganz.height() - innen.height();
    // The label's red sits lower by the caption bar in the whole-window picture.
    EXPECT_GT(qRed(innen.pixel(15, 15)), 200);
    EXPECT_LT(qGreen(innen.pixel(15, 15)), 50);
    EXPECT_EQ(ganz.pixel(15, 15 + kopf), innen.pixel(15, 15));
    // The corner of the whole-window picture belongs to the caption bar, which is painted dark
    // blue.
    EXPECT_EQ(ganz.pixel(1, 1), qRgb(0, 0, 128));
}

}  // namespace
