// Live values reach the screen at a pace: a grid whose values a poll rewrites every few
// milliseconds is painted about 20 times a second, the first change after a quiet spell at once
// and the last one within 100 ms, and nothing waits once the changes stop. Judged by what the
// grid's picture shows, on the virtual clock, with the view synced in every turn of the loop as
// the real program's wait does; and by how often a polling tester's own grid is painted.
#include <QApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QWidget>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "qt_fixture.h"
#include "qtview/control_views.h"
#include "qtview/qt_view.h"
#include "qtview/repaint_pacer.h"
#include "tester/frm_testing.h"
#include "ui/app.h"
#include "ui/form_factory.h"
#include "ui/loop.h"
#include "widget_rig.h"

namespace {

constexpr QRgb kRot = qRgb(255, 0, 0);

class LiveGridForm final : public ui::Form {
public:
    explicit LiveGridForm(ui::App& app) : ui::Form(app, "frmLiveGrid") {}
    ui::FlexGrid Grid1{*this, "Grid1"};

protected:
    void Design() override {
        SetBorderStyle(ui::FormBorder::None);
        Move(0, 0, 3600, 1200);
        Grid1.Move(0, 0, 3600, 1200);
        Grid1.SetBorderStyle(ui::Border::None);
        Grid1.SetScrollBars(0);
        Grid1.SetRows(2);
        Grid1.SetCols(2);
        for (int c = 0; c < 2; ++c) Grid1.SetColWidth(c, 1800);  // 120 px
        for (int r = 0; r < 2; ++r) Grid1.SetRowHeight(r, 600);  // 40 px
        Grid1.SetBackColor(ui::Rgb(255, 255, 255));
        Grid1.SetGridLines(0);
        Grid1.SetHighLight(0);
        Grid1.SetFocusRect(0);
    }
};

// A text on the grid's picture and when it got there.
struct Bild {
    std::int64_t ms;
    QString text;
};

class GridPacingTest : public ::testing::Test {
protected:
    GridPacingTest() {
        TestApplication();
        view = std::make_unique<qtview::QtView>(app, platform::HostEnv(home.path().toStdString()));
        screen_ = loop.BeforeIdle([this] {
            view->Sync();
            QApplication::processEvents();
            view->Sync();
            Notieren();
        });
    }
    ~GridPacingTest() override {
        loop.Cancel(screen_);
        form.reset();
        view.reset();
    }

    // Every text that cell (1, 1) of the grid's picture showed, in order.
    void Notieren() {
        const QWidget* w = form ? view->WidgetOf(form->Grid1) : nullptr;
        if (w == nullptr) return;
        const QString text = qtview::GridCellShown(*w, 1, 1).text;
        if (bilder.empty() || bilder.back().text != text) bilder.push_back({clock.NowMs(), text});
    }

    QTemporaryDir home;
    platform::VirtualClock clock;
    ui::Loop loop{clock};
    ui::App app{loop};
    std::unique_ptr<qtview::QtView> view;
    std::unique_ptr<LiveGridForm> form;
    std::vector<Bild> bilder;

private:
    platform::CallbackId screen_ = 0;
};

// A poll's burst: cell (1, 1) takes the values 0 .. 99 every 10 ms, the last one also turns the
// cell red. A live grid paints a few of them; any other grid paints every one.
TEST_F(GridPacingTest, ABurstOfLiveValuesIsPaintedAboutTwentyTimesASecondAndEndsOnItsLastValue) {
    constexpr int kWerte = 100;
    constexpr std::int64_t kTaktMs = 10;
    struct Fall {
        bool live;
        std::size_t wenigstens, hoechstens;  // pictures of the burst's second
        std::int64_t abstand;                // the least time between two of them
    };
    for (const Fall fall : {Fall{true, 15, 21, 50}, Fall{false, kWerte, kWerte, kTaktMs}}) {
        SCOPED_TRACE(fall.live ? "live grid" : "other grid");
        form = ui::MakeForm<LiveGridForm>(app);
        ui::FlexGrid& grid = form->Grid1;
        grid.SetLiveValues(fall.live);
        form->Show();
        loop.WaitFor(500);  // the first picture, then a quiet spell
        bilder.clear();

        const std::int64_t start = clock.NowMs();
        for (int i = 0; i < kWerte; ++i) {
            loop.At(start + kTaktMs * i, [&grid, i] {
                grid.SetTextMatrix(1, 1, std::to_string(i));
                if (i == kWerte - 1) {
                    grid.SetRow(1);
                    grid.SetCol(1);
                    grid.SetCellBackColor(ui::Rgb(255, 0, 0));
                }
            });
        }
        const std::int64_t letzteAenderung = start + kTaktMs * (kWerte - 1);
        loop.WaitFor(letzteAenderung - start + 1000);

        ASSERT_FALSE(bilder.empty());
        EXPECT_EQ(bilder.front().ms, start) << "the first change after a quiet spell at once";
        EXPECT_GE(bilder.size(), fall.wenigstens);
        EXPECT_LE(bilder.size(), fall.hoechstens);
        for (std::size_t i = 1; i < bilder.size(); ++i)
            EXPECT_GE(bilder[i].ms - bilder[i - 1].ms, fall.abstand)
                << bilder[i - 1].text.toStdString() << " then " << bilder[i].text.toStdString();
        EXPECT_EQ(bilder.back().text.toStdString(), std::to_string(kWerte - 1));
        EXPECT_LT(bilder.back().ms - letzteAenderung, 100) << "the last value shown late";
        EXPECT_FALSE(view->RepaintsWaiting());

        // The picture on the screen: the cell red, with its text on it.
        QWidget* w = view->WidgetOf(grid);
        ASSERT_NE(w, nullptr);
        const QImage shot = w->grab().toImage();
        const QRect zelle = qtview::GridCellShown(*w, 1, 1).rect;
        EXPECT_EQ(Hex(shot.pixel(zelle.left() + 2, zelle.top() + 2)), Hex(kRot));
        int text = 0;
        for (int y = zelle.top(); y <= zelle.bottom(); ++y)
            for (int x = zelle.left(); x <= zelle.right(); ++x)
                text += shot.pixel(x, y) != kRot ? 1 : 0;
        EXPECT_GT(text, 0) << "no text painted on the red cell";
        form.reset();
    }
}

// A poll that changes texts alone leaves the rows and columns where they lie: they are not
// worked out again for the check nor for the picture; a new column width is.
TEST_F(GridPacingTest, TextsAloneArePaintedWithoutPlacingTheGridAgain) {
    form = ui::MakeForm<LiveGridForm>(app);
    ui::FlexGrid& grid = form->Grid1;
    grid.SetLiveValues(true);
    form->Show();
    loop.WaitFor(500);
    QWidget* w = view->WidgetOf(grid);
    ASSERT_NE(w, nullptr);
    const std::uint64_t platziert = qtview::GridFramesPlaced(*w);
    const std::uint64_t gemalt = qtview::GridRenders(*w);
    ASSERT_GT(platziert, 0u);

    const std::int64_t start = clock.NowMs();
    for (int i = 0; i < 20; ++i)
        loop.At(start + 10 * i, [&grid, i] { grid.SetTextMatrix(1, 1, std::to_string(i)); });
    loop.WaitFor(1000);
    EXPECT_GT(qtview::GridRenders(*w), gemalt + 1);
    EXPECT_EQ(qtview::GridFramesPlaced(*w), platziert);
    EXPECT_EQ(qtview::GridCellShown(*w, 1, 1).text.toStdString(), "19");
    EXPECT_EQ(qtview::GridCellShown(*w, 1, 1).rect.width(), 120);

    grid.SetColWidth(1, 1500);  // 100 px
    loop.WaitFor(200);
    EXPECT_GT(qtview::GridFramesPlaced(*w), platziert);
    EXPECT_EQ(qtview::GridCellShown(*w, 1, 1).rect.width(), 100);
}

}  // namespace

namespace {

// A real tester's grid, as a person uses it: the standard tester polls two ticked values that
// the machine changes between any two answers. Over two seconds of program time, with the view
// synced in every turn of the loop as the rig does, the poll changes the grid more often than it
// is painted: at most 20 times a second (once more for the first change), never two paints
// closer than the pace. Without the pace it paints after every change, twice in a cycle.
TEST(TesterGridPacingTest, APollingTestersGridIsPaintedAboutTwentyTimesASecond) {
    constexpr std::int64_t kZeitraumMs = 2000;
    widgetrig::WidgetRig rig(sim::Family::Standard);
    ASSERT_TRUE(rig.Connect(0));
    auto& tester = rig.Window<tester::frmtesting>();
    ui::FlexGrid& grid = tester.Messwerttabelle[0];
    auto renders = [&] {
        const QWidget* w = rig.View().WidgetOf(grid);
        return w != nullptr ? qtview::GridRenders(*w) : 0;
    };
    // The first two values the machine's type has (the others' rows are hidden).
    std::vector<int> zeilen;
    auto zweiZeilen = [&] {
        const QWidget* w = rig.View().WidgetOf(grid);
        for (int zeile = 2; w != nullptr && zeile < grid.Rows() && zeilen.size() < 2; ++zeile)
            if (!qtview::GridCellShown(*w, zeile, 0).rect.isEmpty()) zeilen.push_back(zeile);
        return zeilen.size() == 2;
    };
    auto angezeigt = [&](int zeile) { return !grid.TextMatrix(zeile, 2).empty(); };
    std::int64_t start = -1;
    std::vector<std::int64_t> bilder;  // when the grid was painted, once per paint
    std::size_t anfragenVorher = 0, antworten = 0;
    platform::CallbackId jedeRunde = 0;
    rig.Plan({{[&] { return rig.Clickable(grid) && zweiZeilen(); },
               [&] { rig.ClickCell(grid, zeilen[0], 0); }},
              {[&] { return angezeigt(zeilen[0]); }, [&] { rig.ClickCell(grid, zeilen[1], 0); }},
              {[&] { return angezeigt(zeilen[1]); },
               [&] {
                   std::set<std::uint8_t> codes;  // the codes the poll asks
                   for (const sim::Request& r : rig.Received()) codes.insert(r.command);
                   start = rig.Loop().clock().NowMs();
                   anfragenVorher = rig.Received().size();
                   // After the rig's sync in every turn: the paints so far, then new values.
                   jedeRunde =
                       rig.Loop().BeforeIdle([&, codes, n = 0, gezaehlt = renders()]() mutable {
                           const std::int64_t jetzt = rig.Loop().clock().NowMs();
                           for (; gezaehlt < renders(); ++gezaehlt) bilder.push_back(jetzt);
                           ++n;
                           for (const std::uint8_t code : codes)
                               rig.Machine().State().tester.values[code] =
                                   static_cast<std::uint16_t>(20000 + (n + code) * 317 % 9000);
                       });
               }},
              {[&] { return start >= 0 && rig.Loop().clock().NowMs() >= start + kZeitraumMs; },
               [&] {
                   rig.Loop().Cancel(jedeRunde);
                   antworten = rig.Received().size() - anfragenVorher;
                   rig.CloseWindow(tester);
               }}});
    rig.ChooseMenu(rig.Main().mnuTestermode);
    ASSERT_TRUE(rig.Until([&] { return rig.PlanDone() && !tester.Visible(); }))
        << "steps done: " << rig.StepsDone();
    const std::int64_t takt = qtview::RepaintPacer::kIntervalMs;
    const std::size_t hoechstens = kZeitraumMs / takt + 1;
    // Only a poll that answers faster than the pace shows it.
    EXPECT_GT(antworten, 2 * hoechstens);
    EXPECT_GE(bilder.size(), hoechstens / 2) << antworten << " answers";
    EXPECT_LE(bilder.size(), hoechstens) << antworten << " answers";
    std::int64_t kleinsterAbstand = kZeitraumMs;
    for (std::size_t i = 1; i < bilder.size(); ++i)
        kleinsterAbstand = std::min(kleinsterAbstand, bilder[i] - bilder[i - 1]);
    EXPECT_GE(kleinsterAbstand, takt);
}

}  // namespace
