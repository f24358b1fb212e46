// Printing the evaluation's diagram views, on the recorded print requests: the advisory box
// first, then one picture of the whole window per view with the page number in its caption.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diagnostics/frm_druckform.h"
#include "shell/frm_meldung.h"
#include "tests/diagnostics/evaluation_window_rig.h"

namespace diagnosticstest {
namespace {

// Works as a recorder: a test prepares the window, arms the closing of the advisory box, clicks
// print and then compares what was left in the vectors. Caption and first index are read while a
// print request is pending, since both change from page to page.
class EvaluationPrintTest : public EvaluationWindowFixture {
protected:
    struct Druckbild {
        std::string titel;
        std::string anfang;  // first index drawn
    };

    void Vorbereiten(std::int64_t anzahl) {
        Datei("MwDatei.txt", Messwertdateitext(Verschraenkt({150}, anzahl)));
        Zeigen();
        W().AuswahlDiagramm[0].ClickByUser();
        W().CommandDiag.ClickByUser();
        // Installed after the diagram is open, so dateiwahlen counts only file requests raised
        // from then on. They are cancelled, so an unwanted second read shows in the count without
        // bringing in data.
        rig.app.SetRequestAnswerer([this](ui::Request& r) {
            if (r.Kind() == ui::RequestKind::OpenFile) {
                ++dateiwahlen;
                r.Cancel();
            }
            if (r.Kind() != ui::RequestKind::Print) return;
            EXPECT_EQ(r.printForm, &W());
            EXPECT_EQ(r.printArea, ui::PrintArea::WholeWindow);
            ablauf.push_back("Druck");
            bilder.push_back({W().Caption(), W().TabLegende[0].TextMatrix(2, 1)});
        });
    }
    // Closes the advisory box once it shows.
    void HinweisSchliessen() {
        shell::Anwendung& a = rig.A();
        // The action waits in the loop, so it has to be armed before the click that brings up the
        // box. Erstellt is asked first, so Fenster is reached only once the form exists.
        rig.loop.When(
            [&a] {
                return a.Erstellt<shell::frmMeldung>() && a.Fenster<shell::frmMeldung>().Visible();
            },
            [this, &a] {
                const std::string text = a.Fenster<shell::frmMeldung>().Labelmeldung.Caption();
                // Only the beginning of the text is compared. Any other message is logged word for
                // word, so a failed comparison shows what came up instead.
                ablauf.push_back(text.rfind("Ausgedruckt wird auf dem Standarddrucker", 0) == 0
                                     ? "Hinweis"
                                     : text);
                a.Fenster<shell::frmMeldung>().CloseByUser();
            });
    }

    std::vector<std::string> ablauf;
    std::vector<Druckbild> bilder;
    int dateiwahlen = 0;
};

TEST_F(EvaluationPrintTest, EachPrintedViewIsOnePictureOfTheWholeWindow) {
    const std::string titel = "Messwertaufzeichnung:  Messwertindex 150     ";
    // Without zoom a view advances by 500 records, with zoom by 50. Three pages of 1000 records
    // give just 0 and 500, because a third view would start at 1000, past the last record 999; 2.5
    // pages of 2000 records give three pictures, the fraction still taking one of its own.
    const struct {
        const char* name;
        std::int64_t anzahl;
        bool zoom;
        int option;
        const char* seiten;
        std::vector<std::string> anfaenge;
    } faelle[] = {
        {"current page", 1200, false, 0, "", {" 0"}},
        {"3 pages of 1000", 1000, false, 2, "3", {" 0", " 500"}},
        {"2.5 pages", 2000, false, 2, "2.5", {" 0", " 500", " 1000"}},
        {"all of 1200", 1200, false, 1, "", {" 0", " 500", " 1000"}},
        {"all of 120 with zoom", 120, true, 1, "", {" 0", " 50", " 100"}},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        ablauf.clear();
        bilder.clear();
        dateiwahlen = 0;
        if (W().Loaded()) W().Unload();
        Vorbereiten(f.anzahl);
        if (f.zoom) W().Zoom[1].ClickByUser();
        if (f.option == 1) W().ScrollDiag.ClickTrack(1);  // "alles" starts from the first view
        W().DruckOption[f.option].ClickByUser();
        W().Druckseiten.SetText(f.seiten);
        HinweisSchliessen();
        W().CommandDrucken.ClickByUser();

        ASSERT_FALSE(ablauf.empty());
        EXPECT_EQ(ablauf[0], "Hinweis");
        std::vector<std::string> anfaenge;
        // Page numbers count from 1, so the picture at i = 0 must carry page 1.
        for (std::size_t i = 0; i < bilder.size(); ++i) {
            EXPECT_EQ(bilder[i].titel, titel + "    Seite:  " + std::to_string(i + 1));
            anfaenge.push_back(bilder[i].anfang);
        }
        EXPECT_EQ(anfaenge, f.anfaenge);
        // The view stays at the last page printed.
        EXPECT_EQ(W().TabLegende[0].TextMatrix(2, 1), f.anfaenge.back());
        EXPECT_EQ(W().Caption(), titel);
        EXPECT_TRUE(W().FrameDruck.Visible());
        EXPECT_TRUE(W().CommandTab.Visible());
        // Re-activated after each page, the window did not read again.
        EXPECT_EQ(dateiwahlen, 0);
        EXPECT_EQ(rig.P().meldung.AktivierungUnterdruecken, state::kFalsch);
        EXPECT_FALSE(rig.A().Fenster<diagnostics::Druckform>().Visible());
    }
}

TEST_F(EvaluationPrintTest, APageCountOfNothingEmptiesTheBox) {
    Vorbereiten(10);
    // Text that amounts to zero or to no number is cleared as soon as it is set; " 0.0" shows that
    // the value decides, not the spelling.
    for (const char* text : {"0", "", "abc", " 0.0"}) {
        W().Druckseiten.SetText(text);
        EXPECT_EQ(W().Druckseiten.Text(), "") << text;
    }
    W().Druckseiten.SetText("2");
    EXPECT_EQ(W().Druckseiten.Text(), "2");
}

}  // namespace
}  // namespace diagnosticstest
