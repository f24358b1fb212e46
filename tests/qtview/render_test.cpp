// What the view draws: grabbed windows checked pixel by pixel.
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QStatusBar>
#include <cstdint>
#include <functional>
#include <string>

#include "paint_recorder.h"
#include "qt_fixture.h"
#include "qtview/control_views.h"
#include "qtview/form_window.h"
#include "qtview/picture_painter.h"

namespace {

constexpr QRgb kRed = qRgb(255, 0, 0);
constexpr QRgb kGreen = qRgb(0, 128, 0);
constexpr QRgb kBlue = qRgb(0, 0, 255);

class PictureForm final : public ui::Form {
public:
    explicit PictureForm(ui::App& app) : ui::Form(app, "frmPicture") {}
    ui::Label Label1{*this, "Label1"};
    ui::PictureBox Picture1{*this, "Picture1"};

protected:
    void Design() override {
        SetBorderStyle(ui::FormBorder::FixedSingle);
        Move(0, 0, 4500, 3000);
        Label1.Move(150, 150, 1500, 450);  // 10, 10, 100 × 30 px
        Label1.SetCaption("Status");
        Label1.SetBackColor(ui::Rgb(255, 0, 0));
        Picture1.Move(150, 900, 900, 900);  // 10, 60, 60 × 60 px
        Picture1.SetBorderStyle(ui::Border::None);
        Picture1.SetBackColor(ui::Rgb(0, 128, 0));
    }
};

// A 20 × 20 sprite whose middle square (5..14) is opaque: the mask is black there and white
// around it, the picture blue there and white around it.
void MakeSprite(const QString& maskFile, const QString& pictureFile) {
    QImage mask(20, 20, QImage::Format_RGB32);
    QImage picture(20, 20, QImage::Format_RGB32);
    mask.fill(Qt::white);
    picture.fill(Qt::white);
    for (int y = 5; y < 15; ++y) {
        for (int x = 5; x < 15; ++x) {
            mask.setPixel(x, y, qRgb(0, 0, 0));
            picture.setPixel(x, y, kBlue);
        }
    }
    ASSERT_TRUE(mask.save(maskFile, "BMP"));
    ASSERT_TRUE(picture.save(pictureFile, "JPEG", 100));
}

bool Near(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) <= 8 && std::abs(qGreen(a) - qGreen(b)) <= 8 &&
           std::abs(qBlue(a) - qBlue(b)) <= 8;
}

TEST_F(QtViewTest, GrabShowsLabelColourAndPicturePaintedOverItsMask) {
    const QString maskFile = home.filePath("sprite_mask.bmp");
    const QString pictureFile = home.filePath("sprite.jpg");
    MakeSprite(maskFile, pictureFile);
    auto form = ui::MakeForm<PictureForm>(app);
    form->Show();
    // The sprite at 10, 10 px inside the picture box: the mask merged in, then the picture ANDed.
    form->Picture1.PaintPicture(maskFile.toStdString(), 150, 150, -1, -1, ui::RasterOp::MergePaint);
    form->Picture1.PaintPicture(pictureFile.toStdString(), 150, 150, -1, -1, ui::RasterOp::SrcAnd);
    Turn();

    const QImage shot = view->Grab(*form);
    ASSERT_FALSE(shot.isNull());
    // The label's back colour, away from its text.
    EXPECT_EQ(Hex(shot.pixel(105, 35)), Hex(kRed));
    // Picture box at 10, 60; sprite at 20, 70; its opaque square at 25..34, 75..84.
    EXPECT_EQ(Hex(shot.pixel(12, 62)), Hex(kGreen)) << "picture box back colour";
    EXPECT_TRUE(Near(shot.pixel(21, 71), kGreen))
        << "transparent sprite pixel shows " << Hex(shot.pixel(21, 71));
    EXPECT_TRUE(Near(shot.pixel(30, 80), kBlue))
        << "opaque sprite pixel shows " << Hex(shot.pixel(30, 80));
}

// The bitwise raster operations give what Qt's raster compositions give, on every pair of
// bits: the picture's own combining must not drift from them.
TEST_F(QtViewTest, BitwiseRasterOperationsCombineAsQtsRasterCompositions) {
    using ui::RasterOp;
    const struct {
        RasterOp rop;
        QPainter::CompositionMode qt;
    } kOperations[] = {
        {RasterOp::SrcPaint, QPainter::RasterOp_SourceOrDestination},
        {RasterOp::SrcAnd, QPainter::RasterOp_SourceAndDestination},
        {RasterOp::SrcInvert, QPainter::RasterOp_SourceXorDestination},
        {RasterOp::SrcErase, QPainter::RasterOp_SourceAndNotDestination},
        {RasterOp::NotSrcCopy, QPainter::RasterOp_NotSource},
        {RasterOp::NotSrcErase, QPainter::RasterOp_NotSourceAndNotDestination},
        {RasterOp::MergePaint, QPainter::RasterOp_NotSourceOrDestination},
        {RasterOp::DstInvert, QPainter::RasterOp_NotDestination},
    };
    // Two rows, source and destination bits crossed in every channel; 2 px wider than the part,
    // so that nothing outside the target changes.
    const QRgb source[] = {qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(0x0F, 0xF0, 0x5A),
                           qRgb(0xC3, 0x3C, 0xFF)};
    const QRgb destination[] = {qRgb(255, 255, 255), qRgb(0x33, 0xCC, 0x00),
                                qRgb(0x0F, 0x0F, 0xF0), qRgb(0, 0, 0)};
    QImage part(4, 2, QImage::Format_RGB32);
    QImage start(6, 2, QImage::Format_RGB32);
    start.fill(qRgb(9, 99, 199));
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) {
            part.setPixel(x, y, source[(x + y) % 4]);
            start.setPixel(x + 1, y, destination[x]);
        }
    }
    for (const auto& op : kOperations) {
        QImage ours = start.copy();
        qtview::PaintWithRasterOp(ours, QRect(1, 0, 4, 2), part, part.rect(), op.rop);
        QImage qts = start.copy();
        {
            QPainter painter(&qts);
            painter.setCompositionMode(op.qt);
            painter.drawImage(QPoint(1, 0), part);
        }
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 6; ++x) {
                EXPECT_EQ(ours.pixel(x, y), qts.pixel(x, y))
                    << "operation " << static_cast<int>(op.rop) << " at " << x << ", " << y;
            }
        }
    }
}

// A picture cycle paints the same picture over its mask at every step while the machine stays
// the same: the box shows the same pixels and is not painted anew. A picture file changed on
// disk since, or another operation, is painted.
TEST_F(QtViewTest, APictureBoxPaintedAgainWithTheSamePicturesIsNotPaintedAnew) {
    const QString maskFile = home.filePath("sprite_mask.bmp");
    const QString pictureFile = home.filePath("sprite.bmp");
    MakeSprite(maskFile, home.filePath("sprite.jpg"));
    QImage blue(20, 20, QImage::Format_RGB32);
    blue.fill(Qt::white);
    for (int y = 5; y < 15; ++y)
        for (int x = 5; x < 15; ++x) blue.setPixel(x, y, kBlue);
    ASSERT_TRUE(blue.save(pictureFile, "BMP"));
    auto form = ui::MakeForm<PictureForm>(app);
    form->Show();
    auto overMask = [&] {
        form->Picture1.Cls();
        form->Picture1.PaintPicture(maskFile.toStdString(), 150, 150, -1, -1,
                                    ui::RasterOp::MergePaint);
        form->Picture1.PaintPicture(pictureFile.toStdString(), 150, 150, -1, -1,
                                    ui::RasterOp::SrcAnd);
    };
    auto settled = [&] {
        Turn();
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    };
    overMask();
    settled();
    QWidget* box = view->WidgetOf(form->Picture1);
    ASSERT_NE(box, nullptr);
    const QImage first = view->Grab(*form);
    persontest::PaintRecorder paints;
    paints.Watch(box);

    for (int step = 0; step < 3; ++step) {
        overMask();
        settled();
    }
    EXPECT_TRUE(paints.Of(box).isEmpty()) << "the same picture painted anew";
    EXPECT_EQ(view->Grab(*form), first);

    // The picture file rewritten with a red square, its time a little later.
    QImage red = blue;
    for (int y = 5; y < 15; ++y)
        for (int x = 5; x < 15; ++x) red.setPixel(x, y, kRed);
    ASSERT_TRUE(red.save(pictureFile, "BMP"));
    {
        QFile file(pictureFile);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(5),
                                     QFileDevice::FileModificationTime));
    }
    overMask();
    settled();
    EXPECT_FALSE(paints.Of(box).isEmpty());
    EXPECT_TRUE(Near(view->Grab(*form).pixel(30, 80), kRed)) << "the picture as it is on disk";

    // Another place for the sprite: painted there.
    form->Picture1.Cls();
    form->Picture1.PaintPicture(maskFile.toStdString(), 450, 450, -1, -1, ui::RasterOp::MergePaint);
    form->Picture1.PaintPicture(pictureFile.toStdString(), 450, 450, -1, -1, ui::RasterOp::SrcAnd);
    settled();
    const QImage moved = view->Grab(*form);
    EXPECT_TRUE(Near(moved.pixel(30, 80), kGreen)) << "the old place shows the back colour";
    EXPECT_TRUE(Near(moved.pixel(50, 100), kRed)) << "the sprite at its new place";
}

TEST_F(QtViewTest, PictureBoxDrawingIsReplayedInItsUserScale) {
    auto form = ui::MakeForm<PictureForm>(app);
    form->Show();
    ui::PictureBox& box = form->Picture1;  // at 10, 60 px, 60 × 60 px
    box.SetAutoRedraw(true);
    box.Scale(0, 0, 500, 500);  // 25 units are 3 px
    box.Line(0, 250, 500, 250, ui::Rgb(255, 0, 0));
    box.DottedLine(250, 0, 250, 500, 100, ui::Rgb(0, 0, 0));
    box.PSet(100, 400, ui::Rgb(0, 0, 255));
    Turn();

    const QImage shot = view->Grab(*form);
    ASSERT_FALSE(shot.isNull());
    const struct {
        int x, y;
        QRgb want;
        const char* what;
    } cases[] = {
        {15, 90, kRed, "the line at y = 250"},      {60, 90, kRed, "its far end"},
        {40, 72, qRgb(0, 0, 0), "a dot at y = 100"}, {40, 108, qRgb(0, 0, 0), "a dot at 400"},
        {40, 66, kGreen, "between two dots"},         {22, 108, kBlue, "the set point"},
        {22, 72, kGreen, "away from the drawing"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Hex(shot.pixel(c.x, c.y)), Hex(c.want)) << c.what;
}

class GridForm final : public ui::Form {
public:
    explicit GridForm(ui::App& app) : ui::Form(app, "frmGrid") {}
    ui::FlexGrid Grid1{*this, "Grid1"};

protected:
    void Design() override {
        SetBorderStyle(ui::FormBorder::None);
        Move(0, 0, 6000, 3000);
        Grid1.Move(0, 0, 6000, 3000);
        Grid1.SetBorderStyle(ui::Border::None);
        Grid1.SetScrollBars(0);
        Grid1.SetRows(6);
        Grid1.SetCols(4);
        for (int c = 0; c < 4; ++c) Grid1.SetColWidth(c, 900);   // 60 px
        for (int r = 0; r < 6; ++r) Grid1.SetRowHeight(r, 300);  // 20 px
        Grid1.SetBackColorFixed(ui::Rgb(0, 0, 255));
        Grid1.SetBackColor(ui::Rgb(255, 255, 255));
        Grid1.SetGridLines(0);
        Grid1.SetGridLinesFixed(0);
        Grid1.SetHighLight(0);
    }
};

TEST_F(QtViewTest, GridShowsFixedCellsCellColoursHiddenColumnsAndTopRow) {
    auto form = ui::MakeForm<GridForm>(app);
    ui::FlexGrid& grid = form->Grid1;
    form->Show();
    grid.SetColWidth(1, 0);  // hidden: column 2 follows column 0 directly
    grid.SetRow(4);
    grid.SetCol(2);
    grid.SetCellBackColor(ui::Rgb(255, 0, 0));
    grid.SetRow(1);
    grid.SetCol(3);
    grid.SetTopRow(3);  // rows 1 and 2 scrolled away: row 4 is the third row shown
    Turn();

    const QImage shot = view->Grab(*form);
    EXPECT_EQ(Hex(shot.pixel(30, 10)), Hex(kBlue)) << "fixed row";
    EXPECT_EQ(Hex(shot.pixel(30, 50)), Hex(kBlue)) << "fixed column";
    EXPECT_EQ(Hex(shot.pixel(90, 50)), Hex(kRed)) << "cell (4, 2) at x 60..119, y 40..59";
    EXPECT_EQ(Hex(shot.pixel(150, 50)), Hex(qRgb(255, 255, 255))) << "cell (4, 3)";
    EXPECT_EQ(Hex(shot.pixel(90, 30)), Hex(qRgb(255, 255, 255))) << "cell (3, 2)";

    // Destroying a window whose grid has the keyboard focus: taking the window down moves the
    // focus, and the grid reports it to its view, which must still be there.
    QWidget* window = view->WindowOf(*form);
    QApplication::setActiveWindow(window);
    grid.SetFocus();
    Turn();
    ASSERT_EQ(QApplication::focusWidget(), view->WidgetOf(grid));
    form.reset();
    Turn();
}

// Any pixel in a rectangle of the picture that is not the given colour.
bool AnyPixelBut(const QImage& shot, QRect area, QRgb colour) {
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (shot.pixel(x, y) != colour) return true;
    return false;
}

TEST_F(QtViewTest, AGridPaintsOnlyTheCellsWhoseLookChanged) {
    struct Case {
        const char* what;
        std::function<void(ui::FlexGrid&)> change;
        std::uint64_t cellsPainted;
        std::uint64_t cellsRead;  // only cells changed since the last picture are read again
        std::function<bool(const QImage&)> shown;  // what the grab of the window shows after
    };
    constexpr QRgb kWhite = qRgb(255, 255, 255);
    const Case cases[] = {
        {"the same texts again",
         [](ui::FlexGrid& g) {
             for (int r = 0; r < g.Rows(); ++r)
                 for (int c = 0; c < g.Cols(); ++c) g.SetTextMatrix(r, c, g.TextMatrix(r, c));
             g.Refresh();
         },
         0, 0, [](const QImage& shot) { return shot.pixel(90, 50) == kWhite; }},
        {"one cell's colour",
         [](ui::FlexGrid& g) {
             g.SetRow(2);
             g.SetCol(1);
             g.SetCellBackColor(ui::Rgb(255, 0, 0));
         },
         1, 1, [](const QImage& shot) { return shot.pixel(90, 50) == kRed; }},
        {"one cell's text", [](ui::FlexGrid& g) { g.SetTextMatrix(3, 2, "Bürste"); }, 1, 1,
         [](const QImage& shot) { return AnyPixelBut(shot, QRect(122, 62, 56, 16), kWhite); }},
        {"a cell's text set again", [](ui::FlexGrid& g) { g.SetTextMatrix(3, 2, "Bürste"); }, 0, 0,
         [](const QImage& shot) { return AnyPixelBut(shot, QRect(122, 62, 56, 16), kWhite); }},
        {"its column's alignment, the text unchanged",
         [](ui::FlexGrid& g) { g.SetColAlignment(2, ui::grid_align::kRightCenter); }, 1, 24,
         [](const QImage& shot) {
             return !AnyPixelBut(shot, QRect(122, 62, 10, 16), kWhite) &&
                    AnyPixelBut(shot, QRect(166, 62, 12, 16), kWhite);
         }},
        // A poll's marker row: the current cell moves with every answer.
        {"the current cell moved, its value rewritten",
         [](ui::FlexGrid& g) {
             g.SetRow(4);
             g.SetCol(3);
             g.SetTextMatrix(3, 2, "Bürste");
         },
         0, 0, [](const QImage& shot) { return AnyPixelBut(shot, QRect(122, 62, 56, 16), kWhite); }},
        {"the grid's colour: every cell but the fixed ones and the red one",
         [](ui::FlexGrid& g) { g.SetBackColor(ui::Rgb(255, 255, 0)); }, 14, 24,
         [](const QImage& shot) { return shot.pixel(150, 90) == qRgb(255, 255, 0); }},
    };
    auto form = ui::MakeForm<GridForm>(app);
    ui::FlexGrid& grid = form->Grid1;
    for (int r = 1; r < grid.Rows(); ++r) grid.SetTextMatrix(r, 0, std::to_string(r));
    grid.SetFocusRect(0);  // moving the current cell changes no cell's look
    form->Show();
    Turn();
    Turn();
    const QWidget* widget = view->WidgetOf(grid);
    ASSERT_NE(widget, nullptr);
    ASSERT_GE(qtview::GridCellsPainted(*widget), 24U) << "the first picture paints every cell";
    for (const Case& c : cases) {
        const std::uint64_t before = qtview::GridCellsPainted(*widget);
        const std::uint64_t readBefore = qtview::GridCellsRead(*widget);
        c.change(grid);
        Turn();
        EXPECT_EQ(qtview::GridCellsPainted(*widget) - before, c.cellsPainted) << c.what;
        EXPECT_EQ(qtview::GridCellsRead(*widget) - readBefore, c.cellsRead) << c.what;
        EXPECT_TRUE(c.shown(view->Grab(*form))) << c.what;
    }
}

// A cell painted again leaves nothing of its old look on its neighbours: after each change the
// grid shows what a whole new picture of it shows. The heavy focus rectangle of an editor grid
// follows the cursor and goes when the focus leaves.
TEST_F(QtViewTest, AGridCellDrawnAgainLeavesNoTraceOnItsNeighbours) {
    struct Step {
        const char* what;
        std::function<void(ui::FlexGrid&, QWidget&)> act;
    };
    const Step steps[] = {
        {"cursor one cell right", [](ui::FlexGrid& g, QWidget&) { g.SetCol(3); }},
        {"cursor one row down", [](ui::FlexGrid& g, QWidget&) { g.SetRow(3); }},
        {"focus gone", [](ui::FlexGrid&, QWidget& w) { w.clearFocus(); }},
        // A look painted before, at another place: a poll's row marker.
        {"marker set", [](ui::FlexGrid& g, QWidget&) { g.SetTextMatrix(3, 1, "X"); }},
        {"marker one row down",
         [](ui::FlexGrid& g, QWidget&) {
             g.SetTextMatrix(3, 1, "");
             g.SetTextMatrix(4, 1, "X");
         }},
        {"marker back",
         [](ui::FlexGrid& g, QWidget&) {
             g.SetTextMatrix(4, 1, "");
             g.SetTextMatrix(3, 1, "X");
         }},
        {"a highlighted selection",
         [](ui::FlexGrid& g, QWidget&) {
             g.SetHighLight(1);
             g.SetRowSel(5);
             g.SetColSel(1);
         }},
        {"the selection one row shorter", [](ui::FlexGrid& g, QWidget&) { g.SetRowSel(4); }},
        {"the cursor moved, the selection with it", [](ui::FlexGrid& g, QWidget&) { g.SetRow(1); }},
        {"a column's alignment",
         [](ui::FlexGrid& g, QWidget&) { g.SetColAlignment(1, ui::grid_align::kRightCenter); }},
        {"the grid's colours",
         [](ui::FlexGrid& g, QWidget&) {
             g.SetBackColor(ui::Rgb(255, 255, 0));
             g.SetBackColorSel(ui::Rgb(0, 128, 0));
         }},
    };
    auto form = ui::MakeForm<GridForm>(app);
    ui::FlexGrid& grid = form->Grid1;
    grid.SetGridLines(1);
    grid.SetGridColor(ui::Rgb(192, 192, 192));
    grid.SetFocusRect(2);
    form->Show();
    QApplication::setActiveWindow(view->WindowOf(*form));
    grid.SetRow(2);
    grid.SetCol(2);
    grid.SetFocus();
    Turn();
    Turn();
    QWidget* widget = view->WidgetOf(grid);
    ASSERT_NE(widget, nullptr);
    ASSERT_EQ(QApplication::focusWidget(), widget);
    for (const Step& step : steps) {
        step.act(grid, *widget);
        Turn();
        Turn();
        const QImage drawnAgain = view->Grab(*form);
        // Scrolled away and back: the whole picture is painted anew.
        grid.SetTopRow(2);
        Turn();
        grid.SetTopRow(1);
        Turn();
        const QImage whole = view->Grab(*form);
        ASSERT_EQ(drawnAgain.size(), whole.size());
        int differ = 0;
        QPoint first;
        for (int y = 0; y < whole.height(); ++y)
            for (int x = 0; x < whole.width(); ++x)
                if (drawnAgain.pixel(x, y) != whole.pixel(x, y) && differ++ == 0) first = {x, y};
        EXPECT_EQ(differ, 0) << step.what << ": first at (" << first.x() << ", " << first.y()
                             << "), " << Hex(drawnAgain.pixel(first)) << " where a new picture has "
                             << Hex(whole.pixel(first));
    }
}

class StatusForm final : public ui::Form {
public:
    explicit StatusForm(ui::App& app) : ui::Form(app, "frmStatus") {}
    ui::StatusBar sbrStatus{*this, "sbrStatus"};

protected:
    void Design() override {
        Move(0, 0, 9000, 3000);
        sbrStatus.Move(0, 2000, 8000, 345);
        sbrStatus.AddPanel("Status").SetToolTipText("Kommunikationszustand");
        sbrStatus.AddPanel("Message").SetAutoSize(1);
    }
};

TEST_F(QtViewTest, StatusBarShowsPanelsByKeyAndFollowsTheirTexts) {
    auto form = ui::MakeForm<StatusForm>(app);
    form->Show();
    form->sbrStatus.Panel("Status").SetText("Online");
    form->sbrStatus.Panel("Message").SetText("Module: 3");
    Turn();
    auto* bar = qobject_cast<QStatusBar*>(view->WidgetOf(form->sbrStatus));
    ASSERT_NE(bar, nullptr);
    QList<QLabel*> labels = bar->findChildren<QLabel*>();
    QStringList shown;
    for (QLabel* label : labels)
        if (label->isVisibleTo(bar)) shown << label->text() + "|" + label->toolTip();
    EXPECT_TRUE(shown.contains("Online|Kommunikationszustand")) << shown.join(", ").toStdString();
    EXPECT_TRUE(shown.contains("Module: 3|")) << shown.join(", ").toStdString();

    form->sbrStatus.Panel("Status").SetText("Offline");
    Turn();
    shown.clear();
    for (QLabel* label : bar->findChildren<QLabel*>())
        if (label->isVisibleTo(bar)) shown << label->text();
    EXPECT_TRUE(shown.contains("Offline"));
    EXPECT_FALSE(shown.contains("Online"));
}

class DockedStatusForm final : public ui::Form {
public:
    explicit DockedStatusForm(ui::App& app) : ui::Form(app, "frmDocked") {}
    ui::StatusBar StatusBar1{*this, "StatusBar1"};

protected:
    void Design() override {
        Move(0, 0, 9000, 4000);
        StatusBar1.AddPanel("Spalte1");
    }
};

TEST_F(QtViewTest, AStatusBarOnTheWindowLiesAlongTheBottomOverTheWholeWidth) {
    // Left where it was made (top left, 4800 twips wide), as the download windows leave theirs.
    auto form = ui::MakeForm<DockedStatusForm>(app);
    form->Show();
    Turn();
    const QWidget* client = view->WindowOf(*form)->Client();
    const QWidget* bar = view->WidgetOf(form->StatusBar1);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->geometry(), QRect(0, client->height() - 21, client->width(), 21));
    // And again after the window changed its size.
    form->Move(0, 0, 7500, 3000);
    Turn();
    EXPECT_EQ(bar->geometry(), QRect(0, client->height() - 21, client->width(), 21));
}

}  // namespace
