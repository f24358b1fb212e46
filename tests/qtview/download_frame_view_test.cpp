// The download windows as the Qt view shows them at 1280 x 1024. The status panels of every
// download window, in German and in a language with long words: what a run writes there (the
// state, the block counter, the progress bar with its percentage and closing word, the library's
// call report after an abort) is read whole, each panel inside its bar and apart from the others;
// a picture of each window with its panels filled is kept beside the test program
// (download_panels/<language>/). The output window: every line is painted in its own colour from
// its first letter to its last, umlauts before it or not.
#include <QCoreApplication>
#include <QDir>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <algorithm>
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
#include "painted_text.h"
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

// The program in `sprache`, offline, on a screen of 1280 x 1024, with the download windows
// registered; a box that comes up on the way is answered with its first button.
class Downloadprogramm {
public:
    explicit Downloadprogramm(int sprache) : anwendung_(programm_.Starten()) {
        programm_.app.SetScreenSize(1280 * ui::kTwipsPerPixel, 1024 * ui::kTwipsPerPixel);
        firmware::FirmwareFensterRegistrieren(anwendung_);
        BoxSchliessen();
        anwendung_.Start();
        shell::frmService& haupt = anwendung_.Fenster<shell::frmService>();
        if (sprache != 0) haupt.ImageFlagge[sprache].ClickByUser();
        EXPECT_EQ(anwendung_.P().sprache.SpracheGeladen, sprache);
        haupt.mnuofflinemode_Click();
    }

    // The download window of this name, shown modeless; nullptr when there is none.
    firmware::Downloadrahmen* Zeigen(const char* name) {
        if (!anwendung_.Verzeichnis().Zeigen(name, ui::ShowMode::Modeless)) return nullptr;
        for (ui::Form* form : programm_.app.Forms())
            if (form->Name() == name) return dynamic_cast<firmware::Downloadrahmen*>(form);
        return nullptr;
    }
    QStatusBar* Leiste(firmware::Downloadrahmen& f) {
        return qobject_cast<QStatusBar*>(programm_.view->WidgetOf(f.StatusBar1));
    }
    qtview::QtView& View() { return *programm_.view; }

private:
    void BoxSchliessen() {
        programm_.loop.When(
            [this] {
                return anwendung_.Erstellt<shell::frmMeldung>() &&
                       anwendung_.Fenster<shell::frmMeldung>().Visible();
            },
            [this] {
                anwendung_.Fenster<shell::frmMeldung>().CloseByUser();
                BoxSchliessen();
            });
    }

    QtProgramm programm_;
    shell::Anwendung& anwendung_;
};

class DownloadPanelFitTest : public ::testing::TestWithParam<int> {};

TEST_P(DownloadPanelFitTest, EveryPanelOfARunIsReadWhole) {
    const int sprache = GetParam();
    Downloadprogramm programm(sprache);
    qtview::QtView& view = programm.View();
    const QString ordner = QCoreApplication::applicationDirPath() +
                           QString("/download_panels/language%1").arg(sprache);
    QDir(ordner).removeRecursively();
    QDir().mkpath(ordner);

    int geprueft = 0;
    for (const char* name : kDownloadfensterNamen) {
        firmware::Downloadrahmen* f = programm.Zeigen(name);
        ASSERT_NE(f, nullptr) << name;
        for (const Panelstand& stand : kPanelstaende) {
            stand.schreiben(*f);
            // What the sync shows is what is painted next: no turn of Qt's loop in between.
            view.Sync();
            QStatusBar* bar = programm.Leiste(*f);
            ASSERT_NE(bar, nullptr) << name;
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

// The stages of a run as its panels count them: the boot loader's blocks, the image's blocks,
// the first block's wait (a bar without a counter). At each stage's end the panels carry their
// longest texts: the full bar with " 100 %" and the closing word, the counter at its total.
struct Stufe {
    const char* name;
    int bloecke;   // 0: the bar alone, the counter empty
};
constexpr Stufe kStufen[] = {{"boot loader", 64}, {"image", 7872}, {"first block wait", 0}};

// The percentages a stage is looked at in: its start, and every other one from two thirds on,
// where a run's texts grow longest.
std::vector<int> Prozente() {
    std::vector<int> prozente{0, 33};
    for (int p = 60; p <= 100; p += 2) prozente.push_back(p);
    return prozente;
}

void StufeSchreiben(firmware::Downloadrahmen& f, const Stufe& stufe, int prozent) {
    if (stufe.bloecke == 0) {
        f.PanelSetzen("Spalte1", f.T(25, 7) + " " + f.T(6, 7));
        f.PanelSetzen("Spalte2", "");
        f.BalkenZeigen(prozent, f.T(8, 7));
        return;
    }
    f.FortschrittAnzeigen(stufe.bloecke * prozent / 100, stufe.bloecke);
}

// What the bar painted of its panels that is not the whole text of each, inside its own panel;
// empty when every panel shows its text whole. Judged in the bar's pixels: the ink of a panel's
// text is as wide as the text painted whole in the panel's font, within the panel's frame.
std::string GemalteFehler(QStatusBar& bar, const ui::StatusBar& modell) {
    const QImage bild = bar.grab().toImage();
    std::vector<QLabel*> labels;
    for (QLabel* label : bar.findChildren<QLabel*>())
        if (label->isVisibleTo(&bar)) labels.push_back(label);
    std::sort(labels.begin(), labels.end(), [](QLabel* a, QLabel* b) { return a->x() < b->x(); });
    const std::vector<ui::StatusPanel*> panels = modell.Panels();
    if (labels.size() != panels.size())
        return std::to_string(labels.size()) + " panels shown of " + std::to_string(panels.size());
    std::ostringstream out;
    for (std::size_t i = 0; i < panels.size(); ++i) {
        const QLabel& label = *labels[i];
        const QString voll = qtview::PlainCaption(panels[i]->Text(), false);
        const QRect innen = label.contentsRect().translated(label.pos());
        const persontest::InkSpan tinte = persontest::DarkColumns(bild, innen);
        const int braucht = voll.isEmpty() ? 0 : persontest::InkWidth(voll, label.font());
        if (label.text() != voll || tinte.Width() + persontest::kInkPlay < braucht) {
            out << panels[i]->Key() << " \"" << panels[i]->Text() << "\" shows \""
                << label.text().toStdString() << "\": ink " << tinte.Width() << " px wide of "
                << braucht << " in " << QFontInfo(label.font()).pixelSize() << " px type, a panel "
                << innen.width() << " px wide\n";
        }
    }
    return out.str() + layoutcheck::StatusPanelFault(bar);
}

// A run's panels at each stage's 100 % show their whole texts in the sync that set them, before
// Qt's loop takes another turn: in the font the bar has room for, each panel as wide as its
// text. The run's closing text afterwards, a short one, is shown in the bar's own font again.
class DownloadPanelPaintTest : public ::testing::TestWithParam<int> {};

TEST_P(DownloadPanelPaintTest, EachStagesTextsArePaintedWholeInTheSyncThatSetsThem) {
    Downloadprogramm programm(GetParam());
    qtview::QtView& view = programm.View();
    int gesehen = 0;
    for (const char* name : kDownloadfensterNamen) {
        firmware::Downloadrahmen* f = programm.Zeigen(name);
        ASSERT_NE(f, nullptr) << name;
        view.Sync();
        QStatusBar* bar = programm.Leiste(*f);
        ASSERT_NE(bar, nullptr) << name;
        const int eigeneSchrift = QFontInfo(bar->font()).pixelSize();
        for (const Stufe& stufe : kStufen) {
            for (int prozent : Prozente()) {
                StufeSchreiben(*f, stufe, prozent);
                view.Sync();
                EXPECT_EQ(GemalteFehler(*bar, f->StatusBar1), "")
                    << name << ", " << stufe.name << " at " << prozent << " %, in a bar of "
                    << bar->width() << " px";
                gesehen += prozent == 100 ? 1 : 0;
                // Qt's turn before the run's next text, as in the program's loop.
                QCoreApplication::processEvents();
            }
        }
        f->PanelSetzen("Spalte1", f->T(10, 7));
        f->PanelSetzen("Spalte2", "");
        f->PanelSetzen("Spalte3", "");
        view.Sync();
        EXPECT_EQ(GemalteFehler(*bar, f->StatusBar1), "") << name << ", done";
        for (QLabel* label : bar->findChildren<QLabel*>())
            EXPECT_EQ(QFontInfo(label->font()).pixelSize(), eigeneSchrift)
                << name << ": \"" << label->text().toStdString() << "\" after the run";
        f->Hide();
    }
    EXPECT_EQ(gesehen, static_cast<int>(std::size(kDownloadfensterNamen) * std::size(kStufen)));
}

// German, Greek and Russian.
INSTANTIATE_TEST_SUITE_P(Languages, DownloadPanelPaintTest, ::testing::Values(0, 16, 17),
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
