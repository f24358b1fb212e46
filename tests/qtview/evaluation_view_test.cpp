// The evaluation window's diagram view as the Qt view paints it: each drawn channel's colour on
// its line, the layout at 1280 x 1024 (picture in window_layout/evaluation/), and a printed page:
// the whole window, caption included, as a one-page PDF in C:\Quorvell\ without a printer.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QScrollBar>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "diagnostics/diagnostics_windows.h"
#include "diagnostics/frm_messwertauswertung.h"
#include "qt_program.h"
#include "qtview/control_views.h"
#include "qtview/convert.h"
#include "qtview/form_window.h"
#include "shell/frm_meldung.h"

namespace {

class EvaluationViewTest : public ::testing::Test {
protected:
    EvaluationViewTest() {
        const std::filesystem::path ordner = programm.home.path() / "drive_c" / "Quorvell";
        std::filesystem::create_directories(ordner);
        std::ofstream datei(ordner / "MwDatei.txt", std::ios::binary);
        // Three channels in turn: a rising ramp, a falling one and a square wave.
        for (int n = 0; n < 300; ++n) {
            datei << "150,3," << n << ",00:00:00\r\n";
            datei << "151,3," << 300 - n << ",00:00:00\r\n";
            datei << "152,3," << (n / 25 % 2) * 100 << ",00:00:00\r\n";
        }
    }

    QtProgramm programm;
};

// How many pixels of `farbe` lie inside `bereich` of `bild`.
int FarbPixel(const QImage& bild, const QRect& bereich, QRgb farbe) {
    int n = 0;
    for (int y = bereich.top(); y <= bereich.bottom(); ++y)
        for (int x = bereich.left(); x <= bereich.right(); ++x)
            if ((bild.pixel(x, y) & 0xFFFFFF) == (farbe & 0xFFFFFF)) ++n;
    return n;
}

TEST_F(EvaluationViewTest, TheDiagramShowsEachChannelInItsColourAndPrintsAsOnePage) {
    shell::Anwendung& a = programm.Starten();
    programm.app.SetScreenSize(1280 * ui::kTwipsPerPixel, 1024 * ui::kTwipsPerPixel);
    diagnostics::DiagnoseFensterRegistrieren(a);
    programm.app.SetRequestAnswerer([](ui::Request& r) {
        if (r.Kind() == ui::RequestKind::OpenFile) r.AcceptFile("C:\\Quorvell\\MwDatei.txt");
    });
    auto& w = a.Fenster<diagnostics::frmMesswertauswertung>();
    w.Show();
    programm.loop.Post([] {});
    programm.loop.DoEvents();
    ASSERT_TRUE(w.MwTabelle[2].Visible());
    const QString ordner = QCoreApplication::applicationDirPath() + "/window_layout/evaluation";
    QDir().mkpath(ordner);
    qtview::QtView& view = *programm.view;
    view.Sync();
    view.Grab(w).save(ordner + "/frmMesswertauswertung_tables.png");
    // Each statistics table shows its six rows whole, with no scroll bar over the last one.
    for (int k = 0; k < 3; ++k) {
        const ui::FlexGrid& statistik = w.AuswerteTabelle[k];
        QWidget* tabelle = view.WidgetOf(statistik);
        ASSERT_NE(tabelle, nullptr);
        for (int r = 0; r < statistik.Rows(); ++r) {
            EXPECT_EQ(qtview::GridCellShown(*tabelle, r, 1).rect.height(),
                      qtview::Px(statistik.RowHeight(r)))
                << "table " << k << ", row " << r;
        }
        for (const QScrollBar* bar : tabelle->findChildren<QScrollBar*>())
            EXPECT_FALSE(bar->isVisible()) << "table " << k;
    }
    for (int k = 0; k < 3; ++k) w.AuswahlDiagramm[k].ClickByUser();
    w.CommandDiag.ClickByUser();
    view.Sync();
    const QImage bild = view.Grab(w);
    bild.save(ordner + "/frmMesswertauswertung_diagram.png");

    QWidget* diagramm = view.WidgetOf(w.Diagramm);
    ASSERT_NE(diagramm, nullptr);
    const QRect bereich(diagramm->mapTo(view.WindowOf(w)->Client(), QPoint(0, 0)),
                        diagramm->size());
    for (const auto& farbe : diagnostics::kKanalfarben) {
        const QRgb rgb = qRgb(ui::RedOf(farbe.positiv), ui::GreenOf(farbe.positiv),
                              ui::BlueOf(farbe.positiv));
        EXPECT_GT(FarbPixel(bild, bereich, rgb), 200) << Hex(rgb);
    }
    // Nothing of the view lies outside the window.
    const QRect fenster(QPoint(0, 0), view.WindowOf(w)->Client()->size());
    for (QWidget* kind : view.WindowOf(w)->Client()->findChildren<QWidget*>()) {
        if (!kind->isVisible() || kind->parentWidget() != view.WindowOf(w)->Client()) continue;
        EXPECT_TRUE(fenster.contains(kind->geometry())) << kind->objectName().toStdString();
    }

    view.Printer().SetPrinterAllowed(false);
    // The advice before the print is closed, the report after it answered as a person does.
    std::vector<std::string> boxen;
    auto boxOffen = [&a] {
        return a.Erstellt<shell::frmMeldung>() && a.Fenster<shell::frmMeldung>().Visible();
    };
    std::function<void()> antworten = [&] {
        shell::frmMeldung& box = a.Fenster<shell::frmMeldung>();
        boxen.push_back(box.Labelmeldung.Caption());
        if (box.Button[0].Visible()) {
            box.Button[0].ClickByUser();
        } else {
            box.CloseByUser();
        }
        if (boxen.size() < 2) programm.loop.When(boxOffen, antworten);
    };
    programm.loop.When(boxOffen, antworten);
    w.CommandDrucken.ClickByUser();
    ASSERT_EQ(boxen.size(), 2u);
    // Where the page went, as the program names files.
    EXPECT_EQ(boxen[1], a.P().texte.Texte[60][1] + "\nC:\\Quorvell\\Druck_1.pdf");
    ASSERT_EQ(view.PrintFiles().size(), 1u);
    const std::filesystem::path pdf = view.PrintFiles()[0];
    EXPECT_EQ(pdf.parent_path().filename(), "Quorvell");
    QFile f(QString::fromStdString(pdf.string()));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray inhalt = f.readAll();
    EXPECT_TRUE(inhalt.startsWith("%PDF"));
    EXPECT_EQ(inhalt.count("/Type /Page\n") + inhalt.count("/Type /Page "), 1);
}

}  // namespace
