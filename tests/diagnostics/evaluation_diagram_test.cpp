/*
 * Draws single channels into the two picture boxes of a test form and compares the recorded
 * drawing operations with exact coordinates and colours. SeiteMit builds a channel from plain
 * numbers, Zeichnen draws it in the first of three channel slots, and Kanalteil then cuts off the
 * grid, so it is of use only after a drawing. The expectations rest on one geometry: a channel's
 * minimum lies at y = 490, its maximum at y = 10, and x grows by 1 per record, or by 10 at zoom
 * 10.
 */
#include "diagnostics/evaluation_diagram.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "tests/ui/form_fixture.h"

namespace diagnosticstest {
namespace {

using diagnostics::Diagrammausschnitt;
using diagnostics::Kanal;
using diagnostics::kKanalfarben;

class DiagramForm final : public ui::Form {
public:
    explicit DiagramForm(ui::App& app) : ui::Form(app, "frmDiagrammTest") {}
    ui::PictureBox Diagramm{*this, "Diagramm"};
    ui::PictureBox Y_Skala{*this, "Y_Skala"};
};

// A page whose value cells hold `werte`, with its statistics over their magnitudes.
Kanal SeiteMit(const std::vector<long long>& werte, const std::string& name = "Akku") {
    Kanal k;
    k.KanalBelegt = true;
    k.KanalName = name;
    k.KanalZeilen = static_cast<std::int64_t>(werte.size());
    // Both bounds start at the first magnitude, not at 0, which would pin the minimum of nonzero
    // values to 0: {10, -5, 10} starts at 10 and 10 and ends at 5 and 10.
    k.KanalMinimum = k.KanalMaximum = werte.empty() ? 0 : std::llabs(werte[0]);
    // The page has its full length whatever the number of values, so KanalZeilen alone tells where
    // the records end. `werte` must not be longer than the page.
    k.Seite.resize(diagnostics::kSeitenzeilen);
    for (std::size_t i = 0; i < werte.size(); ++i) {
        const long long betrag = std::llabs(werte[i]);
        k.KanalMinimum = std::min<std::int64_t>(k.KanalMinimum, betrag);
        k.KanalMaximum = std::max<std::int64_t>(k.KanalMaximum, betrag);
        // The value cell keeps the sign that the statistics drop; the colour of a line depends on
        // it.
        k.Seite[i] = {std::to_string(i), "00:00:00", std::to_string(werte[i])};
    }
    return k;
}

class EvaluationDiagramTest : public FormTest {
protected:
    std::unique_ptr<DiagramForm> form = ui::MakeForm<DiagramForm>(app);
    // The drawing operations of the channels, after the 60 grid lines.
    std::vector<ui::DrawOp> Kanalteil() const {
        // Fewer than 60 operations would put begin() + 60 past the end.
        const auto& ops = form->Diagramm.DrawOps();
        return {ops.begin() + 60, ops.end()};
    }
    std::string Zeichnen(const Kanal* k0, const Diagrammausschnitt& a = {}) {
        return diagnostics::DiagrammZeichnen(form->Diagramm, form->Y_Skala, {k0, nullptr, nullptr},
                                             a);
    }
};

TEST_F(EvaluationDiagramTest, NoChannelDrawsScaleAndGridOnly) {
    EXPECT_EQ(Zeichnen(nullptr), "Messwertaufzeichnung:  ");
    const auto& grid = form->Diagramm.DrawOps();
    ASSERT_EQ(grid.size(), 60u);  // 9 vertical, 51 horizontal, one operation each
    EXPECT_EQ(grid[1], (ui::DrawOp{ui::DrawKind::DottedLine, 100, 10, 100, 490, 2, 0}));
    EXPECT_EQ(grid[0].dotSpacing, 4);
    EXPECT_EQ(grid[9 + 5], (ui::DrawOp{ui::DrawKind::DottedLine, 2, 58, 500, 58, 2, 0}));
    EXPECT_EQ(grid[59].y1, 490);
    const auto& skala = form->Y_Skala.DrawOps();
    ASSERT_EQ(skala.size(), 12u);
    // The middle of the height: (10 + 490) / 2 = 250.
    EXPECT_EQ(skala[3 + 4], (ui::DrawOp{ui::DrawKind::Line, 20, 250, 90, 250, 0,
                                        ui::Rgb(255, 0, 0)}));
    // Drawing again replaces the drawing.
    Zeichnen(nullptr);
    EXPECT_EQ(form->Diagramm.DrawOps().size(), 60u);
}

TEST_F(EvaluationDiagramTest, PointsAreScaledToTheChannelsRangeAndStopAtItsLastRow) {
    struct Fall {
        std::vector<long long> werte;
        double yErster, yLetzterWert;
    };
    std::vector<long long> rampe(120);
    for (int i = 0; i < 120; ++i) rampe[static_cast<std::size_t>(i)] = i;
    const Fall faelle[] = {
        {std::vector<long long>(120, 7), 490, 490},  // all equal: flat at the minimum
        {rampe, 490, 10},                            // 0 at 490, 119 at the top
    };
    for (const Fall& f : faelle) {
        const Kanal k = SeiteMit(f.werte);
        EXPECT_EQ(Zeichnen(&k), "Messwertaufzeichnung:  Akku     ");
        const auto ops = Kanalteil();
        // A dot and a line to each further record, and nothing past the last one.
        ASSERT_EQ(ops.size(), 120u);
        EXPECT_EQ(ops[0], (ui::DrawOp{ui::DrawKind::Dot, 0, f.yErster, 0, f.yErster, 0,
                                      kKanalfarben[0].positiv}));
        // 119 lines follow the dot, so operation i ends at record i and, without zoom, at x = i.
        EXPECT_EQ(ops[119].x2, 119);
        EXPECT_EQ(ops[119].y2, f.yLetzterWert);
    }
}

TEST_F(EvaluationDiagramTest, ALineIntoANegativeRecordTakesTheNegativeColour) {
    const Kanal k = SeiteMit({10, -5, 10});  // magnitudes 5 to 10
    Zeichnen(&k);
    const auto ops = Kanalteil();
    EXPECT_EQ(ops[0].y1, 10);
    // Magnitude 5 is the channel's minimum, hence y = 490. The record a line ends at decides its
    // colour, so the way back up is positive again.
    EXPECT_EQ(ops[1], (ui::DrawOp{ui::DrawKind::Line, 0, 10, 1, 490, 0, kKanalfarben[0].negativ}));
    EXPECT_EQ(ops[2], (ui::DrawOp{ui::DrawKind::Line, 1, 490, 2, 10, 0, kKanalfarben[0].positiv}));
    EXPECT_EQ(ops.size(), 3u);  // nothing past the third record
}

TEST_F(EvaluationDiagramTest, WithZoomTheLastWindowEndsAtTheLastRecordToo) {
    const Kanal k = SeiteMit(std::vector<long long>(120, 3));
    Zeichnen(&k, {10, 100});  // rows 100 to 119 exist of the window's 50
    const auto ops = Kanalteil();
    ASSERT_EQ(ops.size(), 20u);
    // Record 119 is the last one in the window: (119 - 100) × 10 = 190.
    EXPECT_EQ(ops.back().x2, 190);
    Zeichnen(&k, {10, 150});  // a window past the last record draws nothing of the channel
    EXPECT_TRUE(Kanalteil().empty());
}

TEST_F(EvaluationDiagramTest, WithZoomFiftyRowsFromTheOffsetSpanTheWidth) {
    std::vector<long long> werte(500);
    for (int i = 0; i < 500; ++i) werte[static_cast<std::size_t>(i)] = i;
    const Kanal k = SeiteMit(werte);
    Zeichnen(&k, {10, 50});
    const auto ops = Kanalteil();
    ASSERT_EQ(ops.size(), 50u);
    // Row 50 at x = 0, row 99 at x = 490: 50 × 480 / 499 + 10 = 58.1, 99 × 480 / 499 + 10 = 105.2.
    EXPECT_EQ(ops[0].x1, 0);
    // Heights count from the bottom of a picture 500 high: 500 - 58.1 = 441.9 and 500 - 105.2 =
    // 394.8, rounded to whole numbers.
    EXPECT_EQ(ops[0].y1, 442);
    EXPECT_EQ(ops[49].x2, 490);
    EXPECT_EQ(ops[49].y2, 395);
}

}  // namespace
}  // namespace diagnosticstest
