// Live values reach the screen at a pace: a grid whose values a poll rewrites every few
// milliseconds is painted about 20 times a second, the first change after a quiet spell at once
// and the last one within 100 ms, and nothing waits once the changes stop. Judged by what the
// grid's picture shows, on the virtual clock, with the view synced in every turn of the loop as
// the real program's wait does.
#include <QApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "qt_fixture.h"
#include "qtview/control_views.h"
#include "qtview/qt_view.h"
#include "ui/app.h"
#include "ui/form_factory.h"
#include "ui/loop.h"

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

}  // namespace
