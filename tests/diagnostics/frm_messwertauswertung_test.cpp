/*
 * Feeds measurement files to the evaluation window and checks what it makes of them: channel
 * captions, table cells, statistics, scroll ranges and which controls can be used. In the
 * file-based tests the file is put in place first, because opening the window already reads it;
 * later reads go through the read button of the same window. The tester's recording state is
 * shared with the window, which clears the open-file flag when it reads. The layout test stands
 * apart from the fixture and builds a fresh rig for each screen size.
 */
#include "diagnostics/frm_messwertauswertung.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tester/recording_settings.h"
#include "tests/diagnostics/evaluation_window_rig.h"

namespace diagnosticstest {
namespace {

using diagnostics::frmMesswertauswertung;

class EvaluationWindowTest : public EvaluationWindowFixture {};

TEST_F(EvaluationWindowTest, OpeningSwitchesRecordingOffAndShowsTheChannels) {
    auto& aufzeichnung = rig.A().Zustand<tester::Messwertaufzeichnung>();
    aufzeichnung.MesswertAufzeichnungAktiv = state::kWahr;
    aufzeichnung.MesswertDateiOffen = state::kWahr;
    // Index 131 comes first in the file and takes channel 0, ahead of the smaller 129. Its value
    // 65531 is read as signed 16 bits, 65531 - 65536 = -5, while the statistics use magnitudes:
    // mean (5 + 3) / 2 = 4, maximum 5, minimum 3. Record numbers count per channel from 0, so the
    // third record of the file is number 1 here.
    Datei("MwDatei_T13N_1.txt", Messwertdateitext({{131, 2, 65531}, {129, 3, 240}, {131, 3, 3}}));
    Zeigen();
    EXPECT_EQ(aufzeichnung.MesswertAufzeichnungAktiv, state::kFalsch);
    EXPECT_EQ(aufzeichnung.MesswertDateiOffen, state::kFalsch);
    EXPECT_TRUE(W().MwTabelle[0].Visible());
    EXPECT_TRUE(W().MwTabelle[1].Visible());
    EXPECT_FALSE(W().MwTabelle[2].Visible());
    EXPECT_FALSE(W().ScrollTab[2].Visible());
    EXPECT_EQ(W().LabelMw[0].Caption(), "Fahrmotorstrom [A]");
    EXPECT_EQ(W().LabelMw[1].Caption(), "Batteriespannung [1/10V]");
    EXPECT_EQ(Zelle(0, 0, 2), "- 5");
    EXPECT_EQ(Zelle(0, 1, 0), " 1");
    EXPECT_EQ(Statistik(0, 0), " 2");
    EXPECT_EQ(Statistik(0, 1), " 4");
    EXPECT_EQ(Statistik(0, 2), " 5");
    EXPECT_EQ(Statistik(0, 3), " 3");
    EXPECT_TRUE(W().CommandReadTab.Enabled());
}

// Recording armed again after the window opened: the next read closes the tester's file too.
TEST_F(EvaluationWindowTest, EveryReadClosesTheRecordFile) {
    auto& aufzeichnung = rig.A().Zustand<tester::Messwertaufzeichnung>();
    Datei("MwDatei.txt", Messwertdateitext(Verschraenkt({150}, 3)));
    Zeigen();
    // Set only after the window is open, because opening clears both flags itself and would hide
    // what the second read does.
    aufzeichnung.MesswertAufzeichnungAktiv = state::kWahr;
    aufzeichnung.MesswertDateiOffen = state::kWahr;
    W().CommandReadTab.ClickByUser();
    EXPECT_EQ(aufzeichnung.MesswertDateiOffen, state::kFalsch);
    EXPECT_EQ(W().LabelMw[0].Caption(), "Messwertindex 150");
}

// Counts and extremes are whole-number texts, the mean a decimal text, never an exponent.
TEST_F(EvaluationWindowTest, StatisticsAreNumberTextsWithoutExponents) {
    struct Fall {
        std::vector<Messwertzeile> zeilen;
        const char* anzahl;
        const char* mittel;
        const char* maximum;
    };
    // The first case sums to 10,000,000,000, beyond 32 bits, and must still give the exact mean.
    // The second is 17 / 4 = 4.25; the third is 1 / 2, written without a leading zero.
    const Fall faelle[] = {
        {std::vector<Messwertzeile>(100000, {150, 0, 100000}), " 100000", " 100000", " 100000"},
        {{{150, 3, 4}, {150, 3, 5}, {150, 3, 4}, {150, 3, 4}}, " 4", " 4.25", " 5"},
        {{{150, 3, 0}, {150, 3, 1}}, " 2", " .5", " 1"},
    };
    bool gezeigt = false;
    for (const Fall& f : faelle) {
        Datei("MwDatei.txt", Messwertdateitext(f.zeilen));
        // Only the first case opens the window; the later ones read again into it, so results of
        // the case before must be replaced.
        if (gezeigt) W().CommandReadTab.ClickByUser();
        else Zeigen();
        gezeigt = true;
        EXPECT_EQ(Statistik(0, 0), f.anzahl);
        EXPECT_EQ(Statistik(0, 1), f.mittel);
        EXPECT_EQ(Statistik(0, 2), f.maximum);
    }
}

TEST_F(EvaluationWindowTest, ACancelledChoiceKeepsWhatWasShown) {
    Datei("MwDatei.txt", Messwertdateitext(Verschraenkt({150}, 3)));
    Zeigen();
    // Replaces the answerer only after the first read has filled the table, so there is something
    // to keep.
    rig.app.SetRequestAnswerer([](ui::Request& r) { r.Cancel(); });
    W().CommandReadTab.ClickByUser();
    EXPECT_EQ(W().LabelMw[0].Caption(), "Messwertindex 150");
    EXPECT_EQ(Zelle(0, 2, 0), " 2");
    EXPECT_TRUE(W().CommandReadTab.Enabled());
}

TEST_F(EvaluationWindowTest, ScrollBarPagesAndSelectionShowsTheNumberedRecords) {
    Datei("MwDatei.txt", Messwertdateitext(Verschraenkt({150, 151, 152}, 1200)));
    Zeigen();
    ASSERT_EQ(W().ScrollTab[1].Max(), 1200);
    W().ScrollTab[1].ClickTrack(1);
    EXPECT_EQ(Zelle(1, 0, 0), " 500");
    W().ScrollTab[1].ClickTrack(-1);
    EXPECT_EQ(Zelle(1, 0, 0), " 0");
    // Taken while record 10 still stands in row 10, to prove below that the selection moves the
    // whole record to row 0 and not just its number.
    const std::string zeit10 = Zelle(1, 10, 1);

    // Row 5 takes the end of the selection and row 4 its start. With the end typed first, the
    // start still counts as 0.
    W().AuswerteTabelle[1].ClickCell(5, 1);
    W().TypeText("20");
    EXPECT_TRUE(W().Adressauswahl[1].Visible());  // start 0 below end 20
    W().AuswerteTabelle[1].ClickCell(4, 1);
    W().TypeText("10");
    ASSERT_TRUE(W().Adressauswahl[1].Visible());
    W().Adressauswahl[1].ClickByUser();
    EXPECT_FALSE(W().Adressauswahl[1].Visible());
    EXPECT_EQ(Zelle(1, 0, 0), " 10");
    EXPECT_EQ(Zelle(1, 0, 1), zeit10);
    EXPECT_EQ(Zelle(1, 10, 0), " 20");
    EXPECT_EQ(Zelle(1, 11, 0), "");
    // Both ends belong to the selection: 20 - 10 + 1 = 11 records in rows 0 to 10.
    EXPECT_EQ(Statistik(1, 0), " 11");
    EXPECT_EQ(W().ScrollTab[1].Min(), 10);
    EXPECT_EQ(W().ScrollTab[1].Max(), 20);

    // An end at or above the count hides "go" and, a selection applied, disables the diagram.
    W().AuswerteTabelle[1].ClickCell(5, 1);
    W().TypeText("11");
    EXPECT_FALSE(W().Adressauswahl[1].Visible());
    EXPECT_FALSE(W().CommandDiag.Enabled());
}


// Each channel's "Anzeige Diagramm" box stands clear of the buttons along the bottom, on every
// screen the window is laid out for.
TEST(EvaluationLayoutTest, TheChannelBoxesStayClearOfTheButtonsBelow) {
    const std::pair<int, int> schirme[] = {{1024, 768}, {1280, 1024}, {1920, 1080}};
    for (const auto& [breite, hoehe] : schirme) {
        SCOPED_TRACE(std::to_string(breite) + "x" + std::to_string(hoehe));
        testsupport::ProgrammRig rig(sim::Family::Stm32Compact, 40,
                                     diagnostics::DiagnoseFensterRegistrieren);
        // The size is passed in twips and set before the window is fetched, so the layout is
        // worked out for this screen.
        rig.app.SetScreenSize(breite * ui::kTwipsPerPixel, hoehe * ui::kTwipsPerPixel);
        rig.app.SetRequestAnswerer([](ui::Request& r) { r.Cancel(); });
        auto& w = rig.A().Fenster<frmMesswertauswertung>();
        w.Show();
        rig.loop.DoEvents();
        for (int kanal = 0; kanal < 3; ++kanal) {
            const ui::CheckBox& box = w.AuswahlDiagramm[kanal];
            const ui::Control& balken = w.ScrollTab[kanal];
            EXPECT_GE(box.Top(), balken.Top() + balken.Height()) << kanal;
            const ui::CommandButton* knoepfe[] = {&w.CommandReadTab, &w.CommandDiag};
            for (const ui::CommandButton* knopf : knoepfe) {
                // Boxes beside a button may share its height; only where the two overlap sideways
                // must the box end above the button's top edge.
                const bool nebeneinander = box.Left() + box.Width() <= knopf->Left() ||
                                           knopf->Left() + knopf->Width() <= box.Left();
                EXPECT_TRUE(nebeneinander || box.Top() + box.Height() < knopf->Top())
                    << "channel " << kanal << " box " << box.Top() << "+" << box.Height()
                    << " meets " << knopf->Name() << " at " << knopf->Top();
            }
        }
    }
}

}  // namespace
}  // namespace diagnosticstest
