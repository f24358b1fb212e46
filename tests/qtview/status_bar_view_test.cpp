// The status bar's panels as the Qt view shows them: they stay shown while a menu is open, lie
// apart inside the bar, show each text whole or shortened inside its own panel, paint it where
// their alignment puts it, and are painted only where what they show changed.
#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPaintEvent>
#include <QRegion>
#include <QScreen>
#include <QStatusBar>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "paint_recorder.h"
#include "painted_text.h"
#include "qt_fixture.h"
#include "qt_program.h"
#include "qtview/control_views.h"
#include "qtview/form_window.h"
#include "shell/frm_meldung.h"
#include "shell/frm_service.h"
#include "tester/frm_testing.h"
#include "widget_rig.h"

namespace {

class PanelForm final : public ui::Form {
public:
    explicit PanelForm(ui::App& app) : ui::Form(app, "frmPanels") {}
    ui::Menu mnuFile{*this, "mnuFile"};
    ui::Menu mnuFileOpen{*this, "mnuFileOpen", &mnuFile};
    ui::StatusBar sbrStatus{*this, "sbrStatus"};

protected:
    void Design() override {
        Move(0, 0, 9000, 3000);
        mnuFile.SetCaption("&Datei");
        mnuFileOpen.SetCaption("&Öffnen");
        for (const char* key : {"Status", "Mode", "StatB0"}) {
            ui::StatusPanel& panel = sbrStatus.AddPanel(key);
            panel.SetWidth(1500);  // 100 px
            panel.SetMinWidth(1500);
        }
        sbrStatus.AddPanel("Message").SetAutoSize(1);
        sbrStatus.SetHeight(330);
    }
};

// The bar's panels in order, as the view shows them.
std::vector<QLabel*> ShownPanels(QStatusBar& bar) {
    std::vector<QLabel*> panels;
    for (QLabel* label : bar.findChildren<QLabel*>())
        if (label->isVisibleTo(&bar)) panels.push_back(label);
    std::sort(panels.begin(), panels.end(), [](QLabel* a, QLabel* b) { return a->x() < b->x(); });
    return panels;
}

class StatusBarViewTest : public QtViewTest {
protected:
    void SetUp() override {
        form = ui::MakeForm<PanelForm>(app);
        form->Show();
        form->sbrStatus.Panel("Status").SetText("TV470");
        form->sbrStatus.Panel("Mode").SetText("Normalbetrieb");
        form->sbrStatus.Panel("StatB0").SetText("SB0:00");
        form->sbrStatus.Panel("Message").SetText("Module: 03");
        Turn();
        bar = qobject_cast<QStatusBar*>(view->WidgetOf(form->sbrStatus));
        ASSERT_NE(bar, nullptr);
    }
    std::unique_ptr<PanelForm> form;
    QStatusBar* bar = nullptr;
};

using persontest::PaintRecorder;

// A poll rewrites a panel or two after every answer (the command, the blinking name): that
// panel alone is painted again, not the bar beneath it nor any other panel; and a sync that
// finds the bar's model as it was paints nothing. (That the panel paints all of its pixels
// itself, as the bar beneath it would, the on-screen test below judges.)
TEST_F(StatusBarViewTest, OnlyAPanelWhoseTextChangedIsPaintedAgain) {
    auto paintsDone = [] {
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    };
    paintsDone();
    const std::vector<QLabel*> panels = ShownPanels(*bar);
    ASSERT_EQ(panels.size(), 4U);
    const QRect changed = panels[2]->geometry();
    PaintRecorder paints;
    paints.Watch(bar);
    for (QLabel* panel : panels) paints.Watch(panel);

    Turn();
    paintsDone();
    EXPECT_FALSE(paints.Any()) << "nothing changed";

    form->sbrStatus.Panel("StatB0").SetText("SB0:01");
    Turn();
    paintsDone();
    EXPECT_EQ(panels[2]->text(), "SB0:01");
    EXPECT_EQ(panels[2]->geometry(), changed);
    EXPECT_FALSE(paints.Of(panels[2]).isEmpty());
    const QRect beneath = paints.Of(bar).boundingRect();
    EXPECT_TRUE(beneath.isEmpty()) << "the bar painted at " << beneath.x() << "," << beneath.y()
                                   << " " << beneath.width() << "x" << beneath.height();
    for (std::size_t i : {0U, 1U, 3U})
        EXPECT_TRUE(paints.Of(panels[i]).isEmpty()) << panels[i]->text().toStdString();
}

// A poll's new texts fit the panels as they stand: the bar lays nothing out for them, and each
// panel stays where it is. A panel that needs another width (a new width, or a text its
// contents-sized panel must grow for) is laid out, and its neighbours move with it.
TEST_F(StatusBarViewTest, ANewTextThatFitsItsPanelLaysNothingOut) {
    auto settled = [&] {
        Turn();
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    };
    settled();
    const std::vector<QLabel*> panels = ShownPanels(*bar);
    ASSERT_EQ(panels.size(), 4U);
    std::vector<QRect> before;
    for (QLabel* panel : panels) before.push_back(panel->geometry());
    PaintRecorder layouts;
    layouts.Watch(bar);

    const std::string longMessage(150, 'M');
    const struct {
        const char* key;
        std::string text;
    } polls[] = {
        {"Status", ""},      {"StatB0", "SB0:01"}, {"Message", "Kommando: 150   Messwert: 12"},
        {"Status", "TV470"}, {"StatB0", "SB0:FF"}, {"Message", "Kommando: 151   Messwert: 3"},
        {"Mode", "Service"}, {"Status", ""},       {"Message", longMessage},
    };
    for (const auto& poll : polls) {
        form->sbrStatus.Panel(poll.key).SetText(poll.text);
        settled();
        const int slot = form->sbrStatus.Panel(poll.key).Index() - 1;
        const QLabel& panel = *panels[static_cast<std::size_t>(slot)];
        if (std::string(poll.key) != "Message") {
            EXPECT_EQ(panel.text().toStdString(), poll.text) << poll.key;
        }
    }
    EXPECT_EQ(layouts.LayoutsOf(bar), 0);
    for (std::size_t i = 0; i < panels.size(); ++i)
        EXPECT_EQ(panels[i]->geometry(), before[i]) << "panel " << i;
    EXPECT_TRUE(panels[3]->text().endsWith(QChar(0x2026))) << "the long message shortened";

    form->sbrStatus.Panel("Mode").SetWidth(2250);  // 150 px
    settled();
    EXPECT_GE(layouts.LayoutsOf(bar), 1);
    EXPECT_EQ(panels[1]->width(), 150);
    EXPECT_EQ(panels[2]->x() - before[2].x(), 50) << "the panel after it moved along";

    const int laidOut = layouts.LayoutsOf(bar);
    ui::StatusPanel& sized = form->sbrStatus.Panel("StatB0");
    sized.SetAutoSize(2);
    settled();
    const int shortWidth = panels[2]->width();
    sized.SetText("SB0:00 SB1:00 SB2:00 SB3:00");
    settled();
    EXPECT_GT(layouts.LayoutsOf(bar), laidOut);
    EXPECT_GT(panels[2]->width(), shortWidth);
    EXPECT_EQ(panels[2]->text().toStdString(), "SB0:00 SB1:00 SB2:00 SB3:00");
    const int gap = before[3].x() - before[2].right() - 1;
    EXPECT_EQ(panels[3]->x(), panels[2]->geometry().right() + 1 + gap)
        << "the message panel follows the grown panel";
}

// Every sync asks each panel for the height its text needs; a panel answers from what it
// measured while its text, font and frame stay: a poll's new texts in one panel measure that
// panel alone, once a text, and a sync that finds the bar as it was measures nothing.
TEST_F(StatusBarViewTest, ANewTextMeasuresItsOwnPanelAlone) {
    auto settled = [&] {
        Turn();
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    };
    // The first sync after the window came up measures the panels its showing restyled.
    form->sbrStatus.Panel("StatB0").SetText("SB0:01");
    settled();
    const std::uint64_t before = qtview::StatusPanelHeightsMeasured(*bar);
    for (int i = 0; i < 5; ++i) settled();
    EXPECT_EQ(qtview::StatusPanelHeightsMeasured(*bar), before) << "nothing changed";

    constexpr int kTexts = 12;
    for (int i = 0; i < kTexts; ++i) {
        form->sbrStatus.Panel("StatB0").SetText("SB0:" + std::to_string(10 + i));
        settled();
        settled();
    }
    const std::uint64_t measured = qtview::StatusPanelHeightsMeasured(*bar) - before;
    EXPECT_GE(measured, 1u);
    EXPECT_LE(measured, static_cast<std::uint64_t>(kTexts)) << "the other panels measured too";

    // A text in another script may need another height: it is measured, and the bar follows.
    form->sbrStatus.Panel("Mode").SetText("κανονική");
    settled();
    EXPECT_GT(qtview::StatusPanelHeightsMeasured(*bar) - before, measured);
    EXPECT_EQ(ShownPanels(*bar)[1]->text().toStdString(), "κανονική");
}

// A poll shows a few dozen texts in turn: one that comes again is on the screen as it was the
// first time, pixel for pixel, and as the bar paints it whole (a grab of the window paints every
// panel anew).
TEST_F(StatusBarViewTest, ATextShownAgainIsOnTheScreenAsTheFirstTime) {
    QWidget* window = view->WindowOf(*form);
    ASSERT_NE(window, nullptr);
    auto settled = [&] {
        Turn();
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    };
    const QRect inWindow(bar->mapTo(window, QPoint(0, 0)), bar->size());
    auto onScreen = [&] {
        return QGuiApplication::primaryScreen()
            ->grabWindow(window->winId(), inWindow.x(), inWindow.y(), inWindow.width(),
                         inWindow.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    };
    auto grabbed = [&] {
        return view->Grab(*form).copy(inWindow).convertToFormat(QImage::Format_RGB32);
    };
    auto show = [&](const char* status, const char* message) {
        form->sbrStatus.Panel("Status").SetText(status);
        form->sbrStatus.Panel("Message").SetText(message);
        settled();
    };
    show("TV470", "Kommando: 150   Messwert: 12");
    const QImage first = onScreen();
    ASSERT_FALSE(first.isNull()) << "the platform shows no window contents";
    EXPECT_EQ(first, grabbed());
    for (int round = 0; round < 3; ++round) {
        show("", "Kommando: 151   Messwert: 3");
        EXPECT_NE(onScreen(), first);
        show("TV470", "Kommando: 150   Messwert: 12");
        EXPECT_EQ(onScreen(), first) << "round " << round;
    }
    EXPECT_EQ(onScreen(), grabbed());
}

TEST_F(StatusBarViewTest, PanelsStayShownWhileAMenuItemIsHovered) {
    auto* menuBar = view->WindowOf(*form)->findChild<QMenuBar*>();
    ASSERT_NE(menuBar, nullptr);
    QMenu* menu = menuBar->actions().front()->menu();
    ASSERT_NE(menu, nullptr);
    menu->popup(menuBar->mapToGlobal(QPoint(0, menuBar->height())));
    menu->setActiveAction(menu->actions().front());  // as the pointer on the item
    Turn();
    QStringList shown;
    for (QLabel* label : ShownPanels(*bar)) shown << label->text();
    EXPECT_EQ(shown.join("|").toStdString(), "TV470|Normalbetrieb|SB0:00|Module: 03");
    EXPECT_TRUE(bar->currentMessage().isEmpty());
    menu->hide();
}

TEST_F(StatusBarViewTest, ATextTooLongForItsPanelStaysInsideItShortened) {
    const std::string longText = "κανονική λειτουργία-CAN κανονική";
    form->sbrStatus.Panel("Mode").SetText(longText);
    form->sbrStatus.Panel("Message").SetText(std::string(200, 'M'));
    Turn();
    const std::vector<QLabel*> panels = ShownPanels(*bar);
    ASSERT_EQ(panels.size(), 4U);
    for (std::size_t i = 0; i < panels.size(); ++i) {
        QLabel& panel = *panels[i];
        EXPECT_TRUE(bar->rect().contains(panel.geometry())) << "panel " << i;
        if (i + 1 < panels.size()) {
            EXPECT_LT(panel.geometry().right(), panels[i + 1]->x()) << "panel " << i;
        }
        const int room = panel.contentsRect().width() - panel.indent();
        EXPECT_LE(QFontMetrics(panel.font()).horizontalAdvance(panel.text()), room)
            << "panel " << i << " \"" << panel.text().toStdString() << "\"";
    }
    EXPECT_TRUE(panels[1]->text().endsWith(QChar(0x2026))) << panels[1]->text().toStdString();
    EXPECT_TRUE(panels[1]->text().startsWith(QString::fromUtf8("κανονική")));
    // Short again: shown whole.
    form->sbrStatus.Panel("Mode").SetText("Normalbetrieb");
    Turn();
    EXPECT_EQ(panels[1]->text(), "Normalbetrieb");
}

// A panel shows its texts in turn again and again; each shows as it would the first time, also
// after the panel became narrower or its font larger than when it was last shown.
TEST_F(StatusBarViewTest, ATextShownAgainFitsThePanelAsItIsNow) {
    const std::string longText = "Modul 3 antwortet nicht: Verbindung wird erneut aufgebaut";
    const std::vector<QLabel*> panels = ShownPanels(*bar);
    ASSERT_EQ(panels.size(), 4U);
    QLabel& message = *panels[3];
    auto show = [&](const std::string& text) {
        form->sbrStatus.Panel("Message").SetText(text);
        Turn();
        QCoreApplication::processEvents();  // the bar lays its panels out anew
        Turn();
        return message.text();
    };
    auto fits = [&] {
        return QFontMetrics(message.font()).horizontalAdvance(message.text()) <=
               message.contentsRect().width() - message.indent();
    };
    struct Step {
        const char* change;
        std::function<void()> apply;
    };
    const Step steps[] = {
        {"as before", [] {}},
        {"narrower window", [&] { form->Move(0, 0, 6600, 3000); }},
        {"larger font", [&] { form->sbrStatus.SetFontSize(14); }},
    };
    for (const Step& step : steps) {
        step.apply();
        const QString whole = show(longText);
        EXPECT_TRUE(fits()) << step.change << ": \"" << whole.toStdString() << "\"";
        EXPECT_EQ(show("Module: 03"), "Module: 03") << step.change;
        EXPECT_EQ(show(longText), whole) << step.change;
    }
    EXPECT_TRUE(message.text().endsWith(QChar(0x2026))) << message.text().toStdString();
}

// Each panel paints its text where a person reads it: dark pixels as wide as the text painted
// whole, at the panel's left, in its middle or at its right as the panel is aligned. (A panel
// that paints nothing keeps its text and geometry: only its pixels tell.)
TEST_F(StatusBarViewTest, EachPanelPaintsItsTextWhereItsAlignmentPutsIt) {
    struct Fall {
        const char* key;
        ui::Align alignment;
        const char* text;
    };
    const Fall faelle[] = {
        {"Status", ui::Align::Left, "TV470"},
        {"Mode", ui::Align::Center, "Normal"},
        {"StatB0", ui::Align::Right, "SB0:00"},
    };
    for (const Fall& fall : faelle) {
        form->sbrStatus.Panel(fall.key).SetAlignment(fall.alignment);
        form->sbrStatus.Panel(fall.key).SetText(fall.text);
    }
    Turn();
    const QImage picture = bar->grab().toImage();
    const std::vector<QLabel*> panels = ShownPanels(*bar);
    ASSERT_EQ(panels.size(), 4U);
    for (std::size_t i = 0; i < std::size(faelle); ++i) {
        const Fall& fall = faelle[i];
        const QLabel& panel = *panels[i];
        ASSERT_EQ(panel.text().toStdString(), fall.text);
        const QRect inside = panel.contentsRect().translated(panel.pos());
        const persontest::InkSpan ink = persontest::DarkColumns(picture, inside);
        const int whole = persontest::InkWidth(panel.text(), panel.font());
        ASSERT_FALSE(ink.Empty()) << fall.key << ": nothing painted";
        EXPECT_NEAR(ink.Width(), whole, persontest::kInkPlay) << fall.key;
        constexpr int kBearing = 2;  // the letters' own blank before and after their ink
        switch (fall.alignment) {
            case ui::Align::Left:
                EXPECT_NEAR(ink.left, inside.left() + panel.indent(), kBearing) << fall.key;
                break;
            case ui::Align::Center:
                EXPECT_NEAR(ink.Middle2(), inside.left() + inside.right(), 2 * kBearing)
                    << fall.key;
                break;
            case ui::Align::Right:
                EXPECT_NEAR(ink.right, inside.right() - panel.indent(), kBearing) << fall.key;
                break;
        }
    }
}

// A window narrower than the panels' widths: they are cut short, never laid over each other.
TEST_F(StatusBarViewTest, PanelsNeverOverlapInANarrowWindow) {
    form->Move(0, 0, 4500, 3000);  // 300 px for three panels of 100 px and the message
    Turn();
    const std::vector<QLabel*> panels = ShownPanels(*bar);
    ASSERT_EQ(panels.size(), 4U);
    for (std::size_t i = 0; i + 1 < panels.size(); ++i) {
        EXPECT_LT(panels[i]->geometry().right(), panels[i + 1]->x())
            << "panels " << i << " and " << i + 1;
    }
    EXPECT_LE(panels.back()->geometry().right(), bar->width());
}

// The main window's panels, at its width on the smallest screen, show the texts the engine
// writes into them whole, in every language: the link states, the modes with the route, the
// status bytes, the command, the repeat count. Only the message panel, which takes what is
// left, may shorten its module list.
TEST(MainWindowStatusBarTest, ItsPanelsShowTheirUsualTextsWholeInEveryLanguage) {
    struct PanelTexts {
        const char* key;
        std::vector<int> indices;  // group 1 of the language file
        const char* after;
    };
    const PanelTexts panels[] = {
        {"Status", {6, 7, 8, 9}, ""}, {"Mode", {11, 12, 13, 14}, ""}, {"Mode", {10}, "-QTRV"},
        {"StatB0", {15}, "FF"},       {"StatB3", {18}, "FF"},         {"AnzKommWied", {20}, " 99"},
    };
    QFile file(ZORVIK_SOURCE_DIR "/data-src/language/formular.tsv");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    std::map<int, QStringList> texts;  // index: the text in every language
    for (const QString& line : QString::fromUtf8(file.readAll()).split('\n')) {
        const QStringList cells = line.split('\t');
        if (cells.size() > 4 && cells[0] == "1" && cells[1] == "M")
            texts[cells[2].toInt()] = cells.mid(4);
    }
    QtProgramm programm;
    shell::Anwendung& anwendung = programm.Starten();
    // The start-up's boxes (the safety notice) answered as a person would.
    std::function<void()> answer = [&] {
        anwendung.Fenster<shell::frmMeldung>().CloseByUser();
        programm.loop.When(
            [&] {
                return anwendung.Erstellt<shell::frmMeldung>() &&
                       anwendung.Fenster<shell::frmMeldung>().Visible();
            },
            answer);
    };
    programm.loop.When(
        [&] {
            return anwendung.Erstellt<shell::frmMeldung>() &&
                   anwendung.Fenster<shell::frmMeldung>().Visible();
        },
        answer);
    shell::frmService& haupt = anwendung.Fenster<shell::frmService>();
    haupt.Show();
    auto turn = [&] {
        programm.loop.Post([] {});
        programm.loop.DoEvents();
        programm.view->Sync();  // the program's turns sync at most once a frame
    };
    turn();
    auto* bar = qobject_cast<QStatusBar*>(programm.view->WidgetOf(haupt.sbrStatus));
    ASSERT_NE(bar, nullptr);
    // The engine's cycle, which writes the panels too, rests while the test writes them.
    haupt.Timer3.SetEnabled(false);
    auto labelOf = [&](const std::string& key) {
        const int slot = haupt.sbrStatus.Panel(key).Index() - 1;
        return ShownPanels(*bar).at(static_cast<std::size_t>(slot));
    };
    haupt.sbrStatus.Panel("StatB4").SetText("Cmd: 255");
    turn();
    EXPECT_EQ(labelOf("StatB4")->text().toStdString(), "Cmd: 255");
    for (const PanelTexts& panel : panels) {
        for (int index : panel.indices) {
            ASSERT_FALSE(texts[index].isEmpty()) << index;
            for (const QString& text : texts[index]) {
                const QString usual = text + panel.after;
                haupt.sbrStatus.Panel(panel.key).SetText(usual.toStdString());
                turn();
                EXPECT_EQ(labelOf(panel.key)->text().toStdString(), usual.toStdString())
                    << panel.key << ": \"" << usual.toStdString() << "\" shortened in "
                    << labelOf(panel.key)->width() << " px";
            }
        }
    }
    // What is left for the message panel: more than a squeezed stub.
    EXPECT_GE(labelOf("Message")->width(), 140);
    // A picture with the last language's texts and a module list, to look at.
    haupt.sbrStatus.Panel("Message").SetText("Module: 05  Konfig: 11/3  21/5  31/2  41/1  51/7");
    turn();
    const QString ordner = QCoreApplication::applicationDirPath() + "/window_layout/status_bar";
    QDir().mkpath(ordner);
    programm.view->Grab(haupt).save(ordner + "/frmService.png");
}

// While the standard tester polls two ticked values, the answers rewrite the main window's
// panels (the command, the tester's values, the blinking name) many times a second: over two
// seconds of program time the panels are painted again, the bar beneath them never, nor the
// main window or its client area.
TEST(PollingStatusBarTest, APollRepaintsThePanelsAloneNotTheBarBeneathThem) {
    constexpr std::int64_t kZeitraumMs = 2000;
    widgetrig::WidgetRig rig(sim::Family::Standard);
    ASSERT_TRUE(rig.Connect(0));
    auto& tester = rig.Window<tester::frmtesting>();
    shell::frmService& haupt = rig.Main();
    auto* bar = qobject_cast<QStatusBar*>(rig.View().WidgetOf(haupt.sbrStatus));
    ASSERT_NE(bar, nullptr);
    QWidget* fenster = rig.View().WindowOf(haupt);
    ASSERT_NE(fenster, nullptr);
    PaintRecorder paints;
    std::vector<QLabel*> panels;
    std::int64_t start = -1;
    std::size_t anfragenVorher = 0, anfragen = 0;
    int gemalt = 0;                 // panels painted while the tester polled
    std::vector<QRegion> darunter;  // what the bar, the client area and the window painted
    // Two of the machine's values ticked, as a person picks what to watch.
    ui::FlexGrid& grid = tester.Messwerttabelle[0];
    std::vector<int> zeilen;
    auto zweiZeilen = [&] {
        const QWidget* w = rig.View().WidgetOf(grid);
        for (int zeile = 2; w != nullptr && zeile < grid.Rows() && zeilen.size() < 2; ++zeile)
            if (!qtview::GridCellShown(*w, zeile, 0).rect.isEmpty()) zeilen.push_back(zeile);
        return zeilen.size() == 2;
    };
    auto angezeigt = [&](int zeile) { return !grid.TextMatrix(zeile, 2).empty(); };
    rig.Plan({{[&] { return rig.Clickable(grid) && zweiZeilen(); },
               [&] { rig.ClickCell(grid, zeilen[0], 0); }},
              {[&] { return angezeigt(zeilen[0]); }, [&] { rig.ClickCell(grid, zeilen[1], 0); }},
              {[&] { return angezeigt(zeilen[1]); },
               [&] {
                   paints.Watch(bar);
                   paints.Watch(fenster);
                   paints.Watch(bar->parentWidget());
                   panels = ShownPanels(*bar);
                   for (QLabel* panel : panels) paints.Watch(panel);
                   anfragenVorher = rig.Received().size();
                   start = rig.Loop().clock().NowMs();
               }},
              {[&] { return start >= 0 && rig.Loop().clock().NowMs() >= start + kZeitraumMs; },
               [&] {
                   anfragen = rig.Received().size() - anfragenVorher;
                   for (QLabel* panel : panels) gemalt += paints.Of(panel).isEmpty() ? 0 : 1;
                   darunter = {paints.Of(bar), paints.Of(bar->parentWidget()), paints.Of(fenster)};
                   rig.CloseWindow(tester);
               }}});
    rig.ChooseMenu(haupt.mnuTestermode);
    ASSERT_TRUE(rig.Until([&] { return rig.PlanDone() && !tester.Visible(); }))
        << "steps done: " << rig.StepsDone();
    EXPECT_GT(anfragen, 20u);
    EXPECT_GE(gemalt, 2) << "the command and the tester's values";
    ASSERT_EQ(darunter.size(), 3u);
    EXPECT_TRUE(darunter[0].isEmpty()) << "the bar";
    EXPECT_TRUE(darunter[1].isEmpty()) << "the client area";
    EXPECT_TRUE(darunter[2].isEmpty()) << "the main window";
}

}  // namespace
