// The download windows as the Qt view shows them at 1280 x 1024. The status panels of every
// download window, in German and in a language with long words: what a run writes there (the
// state, the block counter, the progress bar with its percentage and closing word, the library's
// call report after an abort) is read whole, each panel inside its bar and apart from the others;
// a picture of each window with its panels filled is kept beside the test program
// (download_panels/<language>/). The output window: every line is painted in its own colour from
// its first letter to its last, umlauts before it or not.
#include <QCoreApplication>
#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "comm/engine_status_bar.h"
#include "firmware/firmware_windows.h"
#include "firmware/frame/download_frame.h"
#include "firmware/standard/frm_software_update.h"
#include "layout_content_checks.h"
#include "qt_program.h"
#include "qtview/convert.h"
#include "shell/frm_meldung.h"
#include "shell/frm_service.h"
#include "tests/firmware/download_window_names.h"
#include "tests/support/case_names.h"

namespace {

using testsupport::kDownloadfensterNamen;

// What a run leaves in the panels at one moment.
struct Panelstand {
    const char* name;
    std::function<void(firmware::Downloadrahmen&)> schreiben;
};

std::string Gruppe7(firmware::Downloadrahmen& f, int index) { return f.T(index, 7); }

const Panelstand kPanelstaende[] = {
    // The last block of the STM32 head's long image on its way.
    {"progress", [](firmware::Downloadrahmen& f) { f.FortschrittAnzeigen(7871, 7872); }},
    // An abort after refusals, with the library's call number and result.
    {"library abort",
     [](firmware::Downloadrahmen& f) {
         std::string zaehler = Gruppe7(f, 37) + " ";
         comm::ZahlAnhaengen(zaehler, 50);
         std::string bericht = "AufrufNr/canretval:";
         comm::ZahlAnhaengen(bericht, 4);
         bericht += "/";
         comm::ZahlAnhaengen(bericht, 65535);
         f.PanelSetzen("Spalte1", Gruppe7(f, 9));
         f.PanelSetzen("Spalte2", zaehler);
         f.PanelSetzen("Spalte3", bericht);
     }},
};

// What of the bar's panels is not read whole; empty when all is.
std::string PanelFehler(QStatusBar& bar, const ui::StatusBar& modell) {
    std::ostringstream out;
    for (const ui::StatusPanel* panel : modell.Panels()) {
        if (panel->Text().empty()) continue;
        const QString voll = qtview::PlainCaption(panel->Text(), false);
        bool gesehen = false;
        for (QLabel* label : bar.findChildren<QLabel*>()) {
            if (!label->isVisibleTo(&bar) || label->text().isEmpty()) continue;
            if (!voll.startsWith(label->text().chopped(label->text().endsWith(QChar(0x2026)))))
                continue;
            gesehen = true;
            const int braucht = QFontMetrics(label->font()).horizontalAdvance(voll);
            const int hat = label->contentsRect().width() - label->indent();
            if (label->text() != voll || braucht > hat) {
                out << panel->Key() << " shows \"" << label->text().toStdString() << "\" of \""
                    << panel->Text() << "\" (" << braucht << " px needed, " << hat << " px)\n";
            }
            break;
        }
        if (!gesehen) out << panel->Key() << " \"" << panel->Text() << "\" is not shown\n";
    }
    return out.str() + layoutcheck::StatusPanelFault(bar);
}

class DownloadPanelFitTest : public ::testing::TestWithParam<int> {};

TEST_P(DownloadPanelFitTest, EveryPanelOfARunIsReadWhole) {
    const int sprache = GetParam();
    QtProgramm programm;
    shell::Anwendung& anwendung = programm.Starten();
    programm.app.SetScreenSize(1280 * ui::kTwipsPerPixel, 1024 * ui::kTwipsPerPixel);
    firmware::FirmwareFensterRegistrieren(anwendung);
    // A box that comes up on the way is answered with its first button.
    std::function<void()> boxSchliessen = [&] {
        programm.loop.When(
            [&] {
                return anwendung.Erstellt<shell::frmMeldung>() &&
                       anwendung.Fenster<shell::frmMeldung>().Visible();
            },
            [&] {
                anwendung.Fenster<shell::frmMeldung>().CloseByUser();
                boxSchliessen();
            });
    };
    boxSchliessen();
    anwendung.Start();
    shell::frmService& haupt = anwendung.Fenster<shell::frmService>();
    if (sprache != 0) haupt.ImageFlagge[sprache].ClickByUser();
    ASSERT_EQ(anwendung.P().sprache.SpracheGeladen, sprache);
    haupt.mnuofflinemode_Click();
    qtview::QtView& view = *programm.view;
    const QString ordner = QCoreApplication::applicationDirPath() +
                           QString("/download_panels/language%1").arg(sprache);
    QDir(ordner).removeRecursively();
    QDir().mkpath(ordner);

    int geprueft = 0;
    for (const char* name : kDownloadfensterNamen) {
        ASSERT_TRUE(anwendung.Verzeichnis().Zeigen(name, ui::ShowMode::Modeless)) << name;
        firmware::Downloadrahmen* f = nullptr;
        for (ui::Form* form : programm.app.Forms())
            if (form->Name() == name) f = dynamic_cast<firmware::Downloadrahmen*>(form);
        ASSERT_NE(f, nullptr) << name;
        for (const Panelstand& stand : kPanelstaende) {
            stand.schreiben(*f);
            view.Sync();
            auto* bar = qobject_cast<QStatusBar*>(view.WidgetOf(f->StatusBar1));
            ASSERT_NE(bar, nullptr) << name;
            // The bar lays its panels out anew for the new texts, as the next turn of Qt's loop
            // would.
            bar->layout()->activate();
            QCoreApplication::processEvents();
            view.Grab(*f).save(ordner + "/" + name + "_" + QString(stand.name).replace(' ', '_') +
                               ".png");
            EXPECT_EQ(PanelFehler(*bar, f->StatusBar1), "")
                << name << ", " << stand.name << ", in a bar of " << bar->width() << " px";
            ++geprueft;
        }
        f->Hide();
    }
    EXPECT_EQ(geprueft,
              static_cast<int>(std::size(kDownloadfensterNamen) * std::size(kPanelstaende)));
}

// German, and Greek, whose texts of the panels are the longest.
INSTANTIATE_TEST_SUITE_P(Languages, DownloadPanelFitTest, ::testing::Values(0, 16),
                         [](const auto& info) { return "language" + std::to_string(info.param); });

// The lines as the output window's widget paints them: per paragraph its text and its one
// colour (0x1000000 when its letters differ).
std::vector<std::pair<std::string, ui::Color>> GemalteZeilen(QTextEdit& edit) {
    std::vector<std::pair<std::string, ui::Color>> zeilen;
    for (QTextBlock b = edit.document()->begin(); b.isValid(); b = b.next()) {
        std::optional<QColor> farbe;
        bool gemischt = false;
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QColor c = it.fragment().charFormat().foreground().color();
            if (farbe && *farbe != c) gemischt = true;
            farbe = c;
        }
        const ui::Color modell =
            gemischt || !farbe
                ? 0x1000000
                : static_cast<ui::Color>(farbe->red() | farbe->green() << 8 | farbe->blue() << 16);
        zeilen.emplace_back(b.text().toStdString(), modell);
    }
    return zeilen;
}

TEST(DownloadOutputViewTest, EveryLineIsPaintedWholeInItsColour) {
    QtProgramm programm;
    shell::Anwendung& anwendung = programm.Starten();
    programm.app.SetScreenSize(1280 * ui::kTwipsPerPixel, 1024 * ui::kTwipsPerPixel);
    firmware::FirmwareFensterRegistrieren(anwendung);
    auto& f = anwendung.Fenster<firmware::frmSoftwareUpdate>();
    f.Show();
    f.Outputwindow.SetVisible(true);
    // An aborted run, then a finished one: umlauts in the red lines and before the blue ones.
    const std::vector<std::pair<std::string, ui::Color>> zeilen = {
        {f.T(27, 7), firmware::kBlau}, {f.T(29, 7), firmware::kBlau}, {f.T(9, 7), firmware::kBlau},
        {f.T(52, 7), firmware::kRot},  {f.T(10, 7), firmware::kBlau}, {f.T(28, 7), firmware::kRot},
        {f.T(27, 7), firmware::kBlau},
    };
    for (const auto& [text, farbe] : zeilen) {
        f.AusgabeZeile(text, farbe);
        programm.view->Sync();
    }
    auto* edit = qobject_cast<QTextEdit*>(programm.view->WidgetOf(f.Outputwindow));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(GemalteZeilen(*edit), zeilen);
    programm.view->Grab(f).save(QCoreApplication::applicationDirPath() +
                                "/download_panels/output_lines.png");
}

}  // namespace
