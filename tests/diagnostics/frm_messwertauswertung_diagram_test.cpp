// The evaluation window's diagram view on the form model: entering and leaving it, the legends
// and caption, ScrollDiag moving the table pages, the zoom windows and the pointer readout.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "diagnostics/evaluation_diagram.h"
#include "tests/diagnostics/evaluation_window_rig.h"

namespace diagnosticstest {
namespace {

class EvaluationDiagramViewTest : public EvaluationWindowFixture {
protected:
    // Reads `anzahl` records of each code (raw k % 1000), ticks `gezeichnet` and enters the view.
    void Diagramm(const std::vector<std::int32_t>& codes, std::int64_t anzahl,
                  const std::vector<int>& gezeichnet) {
        Datei("MwDatei.txt", Messwertdateitext(Verschraenkt(codes, anzahl)));
        Zeigen();
        for (int k : gezeichnet) W().AuswahlDiagramm[k].ClickByUser();
        W().CommandDiag.ClickByUser();
    }
    std::string Anfang(int kanal) { return W().TabLegende[kanal].TextMatrix(2, 1); }
    std::string Zeiger(int tabelle, int zeile) { return W().Cursor[tabelle].TextMatrix(zeile, 1); }
};

TEST_F(EvaluationDiagramViewTest, TheViewDrawsTheTickedChannelsAndGoesBackToTheTables) {
    Diagramm({150, 151, 152}, 120, {0, 2});
    EXPECT_FALSE(W().MwTabelle[0].Visible());
    EXPECT_FALSE(W().ScrollTab[2].Visible());
    EXPECT_FALSE(W().CommandDiag.Visible());
    EXPECT_FALSE(W().CommandReadTab.Visible());
    EXPECT_TRUE(W().Diagramm.Visible());
    EXPECT_TRUE(W().FrameCursorposition.Visible());
    EXPECT_TRUE(W().FrameDruck.Visible());
    EXPECT_TRUE(W().Zoom[0].Value());
    EXPECT_TRUE(W().DruckOption[0].Value());
    EXPECT_EQ(W().Caption(), "Messwertaufzeichnung:  Messwertindex 150     Messwertindex 152     ");
    EXPECT_TRUE(W().FrameLegende[0].Visible());
    EXPECT_FALSE(W().FrameLegende[1].Visible());
    EXPECT_EQ(W().FrameLegende[2].Caption(), "Messwertindex 152");
    EXPECT_EQ(W().TabLegende[0].TextMatrix(0, 1), " 119");
    EXPECT_EQ(W().TabLegende[0].TextMatrix(1, 1), " 0");
    EXPECT_EQ(Anfang(0), " 0");
    EXPECT_EQ(W().ScrollDiag.Max(), 120);
    // 60 grid lines, then a point for each of a channel's 120 records; channel 2 in green.
    const auto& ops = W().Diagramm.DrawOps();
    ASSERT_EQ(ops.size(), 60u + 2 * 120);
    EXPECT_EQ(ops[60 + 120].color, ui::Rgb(0, 255, 0));
    EXPECT_EQ(ops[60 + 1].y2, 490 - 4);  // 1 of 0..119 over 480 units, rounded

    W().CommandTab.ClickByUser();
    EXPECT_TRUE(W().MwTabelle[2].Visible());
    EXPECT_TRUE(W().CommandDiag.Visible());
    EXPECT_TRUE(W().CommandReadTab.Visible());
    EXPECT_FALSE(W().CommandTab.Visible());
    EXPECT_FALSE(W().Diagramm.Visible());
    EXPECT_FALSE(W().FrameLegende[0].Visible());
    EXPECT_FALSE(W().FrameCursorposition.Visible());
    EXPECT_FALSE(W().FrameDruck.Visible());

    // Nothing ticked: scale and grid only.
    W().AuswahlDiagramm[0].ClickByUser();
    W().AuswahlDiagramm[2].ClickByUser();
    W().CommandDiag.ClickByUser();
    EXPECT_EQ(W().Caption(), "Messwertaufzeichnung:  ");
    EXPECT_EQ(W().ScrollDiag.Max(), 0);
    EXPECT_EQ(W().Diagramm.DrawOps().size(), 60u);
}

// A negative record, as the table writes it ("- 5"), is drawn by its magnitude in the channel's
// colour of negative values: magnitudes 3, 5, 4 put the -5 at the top of the picture.
TEST_F(EvaluationDiagramViewTest, ANegativeRecordIsDrawnByItsMagnitudeInItsOwnColour) {
    Datei("MwDatei.txt", Messwertdateitext({{150, 3, 3}, {150, 2, 65531}, {150, 3, 4}}));
    Zeigen();
    ASSERT_EQ(Zelle(0, 1, 2), "- 5");
    W().AuswahlDiagramm[0].ClickByUser();
    W().CommandDiag.ClickByUser();
    const auto& ops = W().Diagramm.DrawOps();
    ASSERT_GE(ops.size(), 60u + 3);
    EXPECT_EQ(ops[60 + 1].y2, 10);  // the maximum, 5
    EXPECT_EQ(ops[60 + 1].color, diagnostics::kKanalfarben[0].negativ);
    EXPECT_EQ(ops[60 + 2].y1, 10);
    EXPECT_EQ(ops[60 + 2].y2, 250);  // 4 halfway between 3 and 5
    EXPECT_EQ(ops[60 + 2].color, diagnostics::kKanalfarben[0].positiv);
}

TEST_F(EvaluationDiagramViewTest, ScrollDiagMovesTheTablePagesOfTheDrawnChannels) {
    Diagramm({150, 151}, 1200, {1});
    W().ScrollDiag.ClickTrack(1);
    EXPECT_EQ(Zelle(1, 0, 0), " 500");
    EXPECT_EQ(Zelle(0, 0, 0), " 0");  // not drawn, not moved
    EXPECT_EQ(Anfang(1), " 500");
    W().ScrollDiag.ClickTrack(1);
    EXPECT_EQ(Zelle(1, 0, 0), " 1000");
    EXPECT_EQ(Zelle(1, 200, 0), "");
    EXPECT_EQ(W().ScrollDiag.Value(), 1200);  // the last page stands at the end of the bar
    W().ScrollDiag.ClickTrack(-1);
    EXPECT_EQ(Zelle(1, 0, 0), " 500");
    EXPECT_EQ(W().DiagrammSeite(), 700);
}

TEST_F(EvaluationDiagramViewTest, ZoomStepsThroughFiftyRowWindowsAndOverPageEnds) {
    Diagramm({150}, 1200, {0});
    W().Zoom[1].ClickByUser();
    EXPECT_EQ(W().ScrollDiag.LargeChange(), 50);
    EXPECT_EQ(W().Diagramm.DrawOps().size(), 60u + 50);
    const struct {
        int richtung;
        int schritte;
        const char* anfang;     // first index drawn
        const char* seite;      // first index of the table page
    } faelle[] = {
        {+1, 1, " 50", " 0"},    // rows 50..99
        {+1, 8, " 450", " 0"},   // the last window of the page
        {+1, 1, " 500", " 500"}, // rows 0..49 of the next page
        {-1, 1, " 450", " 0"},   // back over the page's start: rows 450..499 of the first
        {-1, 1, " 400", " 0"},
    };
    for (const auto& f : faelle) {
        for (int i = 0; i < f.schritte; ++i) W().ScrollDiag.ClickTrack(f.richtung);
        EXPECT_EQ(Anfang(0), f.anfang);
        EXPECT_EQ(Zelle(0, 0, 0), f.seite);
    }
    EXPECT_EQ(W().ScrollDiag.Value(), 400);
    // Zoom off keeps the window's offset but draws the whole page again.
    W().Zoom[0].ClickByUser();
    EXPECT_EQ(W().ScrollDiag.LargeChange(), 500);
    EXPECT_EQ(W().Diagramm.DrawOps().size(), 60u + 500);
}

TEST_F(EvaluationDiagramViewTest, TheChannelLabelsOfThePointerReadoutAreReadableOnTheirColour) {
    Diagramm({150, 151, 152}, 10, {0, 1, 2});
    const ui::FlexGrid& kanaele = W().Cursor[1];
    auto helligkeit = [](ui::Color c) {
        return (299 * ui::RedOf(c) + 587 * ui::GreenOf(c) + 114 * ui::BlueOf(c)) / 1000;
    };
    for (int zeile = 0; zeile < 3; ++zeile) {
        SCOPED_TRACE(kanaele.TextMatrix(zeile, 0));
        const ui::GridCell& zelle = kanaele.Cell(zeile, 0);
        ASSERT_TRUE(zelle.back.has_value());
        const ui::Color schrift = zelle.fore.value_or(kanaele.ForeColorFixed());
        EXPECT_GE(std::abs(helligkeit(*zelle.back) - helligkeit(schrift)), 100);
    }
}

TEST_F(EvaluationDiagramViewTest, ThePointerReadsTheRowUnderIt) {
    Diagramm({150, 151}, 1200, {0, 1});
    W().ScrollDiag.ClickTrack(1);  // page 500..999: row r holds 500 + r
    const struct {
        bool zoom;
        double x, y;
        const char* prozent;
        const char* x_;
        const char* offset;
        const char* mw1;
    } faelle[] = {
        {false, 0, 10, " 100", " 0", " 500", " 500"},
        {false, 37.6, 490, " 0", " 37", " 537", " 537"},
        {false, 3, 700, " 0", " 3", " 503", " 503"},   // below the range reads as its bottom
        {false, 500, 250, " 50", " 500", " 1000", ""},  // past the last row: empty
        {true, 44, 250, " 50", " 44", " 954", " 954"},  // window 450: (44 + 5) / 10 + 450
        {true, 500, 250, " 50", " 500", " 1000", ""},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.x);
        if (f.zoom && !W().Zoom[1].Value()) {
            W().Zoom[1].ClickByUser();
            for (int i = 0; i < 9; ++i) W().ScrollDiag.ClickTrack(1);
        }
        W().Diagramm_MouseMove(f.x, f.y);
        EXPECT_EQ(Zeiger(0, 0), f.prozent);
        EXPECT_EQ(Zeiger(0, 1), f.x_);
        EXPECT_EQ(Zeiger(0, 2), f.offset);
        EXPECT_EQ(Zeiger(1, 0), f.mw1);
        EXPECT_EQ(Zeiger(1, 1), f.mw1);  // the second channel holds the same values
    }
    // A person's pointer at the diagram's top left, through the box's user scale.
    W().Zoom[0].ClickByUser();
    W().Diagramm.MouseMoveByUser(0, 0);
    EXPECT_EQ(Zeiger(0, 0), " 100");
}

}  // namespace
}  // namespace diagnosticstest
