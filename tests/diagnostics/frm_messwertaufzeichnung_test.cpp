#include "diagnostics/frm_messwertaufzeichnung.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "diagnostics/diagnostics_windows.h"
#include "tests/tester/tester_rig.h"

namespace diagnosticstest {
namespace {

using diagnostics::frmMesswertaufzeichnung;
using state::kFalsch;
using state::kWahr;

class RecordingWindowTest : public ::testing::Test, public testertest::TesterRig {
protected:
    RecordingWindowTest() { diagnostics::DiagnoseFensterRegistrieren(A()); }
    frmMesswertaufzeichnung& W() { return A().Fenster<frmMesswertaufzeichnung>(); }
    void Zeigen() {
        W().Show();
        loop.DoEvents();
    }
    static std::string Inhalt(const std::string& pfad) {
        std::ifstream datei(pfad, std::ios::binary);
        std::stringstream s;
        s << datei.rdbuf();
        return s.str();
    }
};

struct RasterFall {
    const char* frequenz;
    std::int16_t raster;
    const char* frequenzDanach;
    const char* sekunden;
};

// The note under the name says what the testers do with it (the standard and hybrid testers take
// it as it stands, the others append the machine's name and the date), in the language chosen,
// and stands whole above the name box.
TEST_F(RecordingWindowTest, TheFileNameNoteSaysWhatTheTestersDoWithTheName) {
    A().Start();
    Zeigen();
    EXPECT_EQ(W().LabelDateizusatz.Caption(),
              "Standard- und Hybridtester: Name wie eingegeben.\n"
              "Übrige Tester hängen Maschinenname und Datum an.");
    EXPECT_LE(W().LabelDateizusatz.Top() + W().LabelDateizusatz.Height(), W().Dateiname.Top());
    W().ok_Click();
    Haupt().ImageFlagge[1].ClickByUser();
    Zeigen();
    EXPECT_EQ(W().LabelDateizusatz.Caption(),
              "Standard and hybrid testers: name as typed.\n"
              "The other testers append the machine name and the date.");
}

TEST_F(RecordingWindowTest, TheTimeRasterOptionTakesTenTimesTheNumberWithinItsRange) {
    A().Start();
    Zeigen();
    const RasterFall faelle[] = {
        {"5", 50, " 5", "( 50 s)"},
        {"0.5", 5, " .5", "( 5 s)"},
        {"0.25", 2, " .25", "( 2.5 s)"},  // 2.5 goes to the even neighbour
        {"1 2", 120, " 12", "( 120 s)"},  // blanks count for nothing
        {"0x10", 0, " 0", "( 0 s)"},      // no C spelling
        {"3000", 30000, " 3000", "( 30000 s)"},
        {"3001", 0, " 0", "( 0 s)"},
        {"-2", 0, " 0", "( 0 s)"},
    };
    for (const RasterFall& f : faelle) {
        SCOPED_TRACE(f.frequenz);
        Aufzeichnung().MesswertRaster = 7;
        W().Frequenz.SetText(f.frequenz);
        W().f_Option[2].ClickByUser();
        EXPECT_EQ(Aufzeichnung().MesswertRaster, f.raster);
        EXPECT_EQ(W().Frequenz.Text(), f.frequenzDanach);
        EXPECT_EQ(W().Sekunden.Caption(), f.sekunden);
        EXPECT_TRUE(W().f_Option[2].Value());
    }
    W().f_Option[0].ClickByUser();
    EXPECT_EQ(Aufzeichnung().MesswertRaster, 0);
    W().f_Option[1].ClickByUser();
    EXPECT_EQ(Aufzeichnung().MesswertRaster, 1);
}

TEST_F(RecordingWindowTest, EditingTheNumberUnselectsTheOptionsAndKeepsTheRaster) {
    A().Start();
    Zeigen();
    W().Frequenz.SetText("4");
    W().f_Option[2].ClickByUser();
    ASSERT_EQ(Aufzeichnung().MesswertRaster, 40);
    W().Frequenz.SetText("");
    EXPECT_EQ(W().Frequenz.Text(), " 0");
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(W().f_Option[i].Value()) << i;
    EXPECT_EQ(Aufzeichnung().MesswertRaster, 40);
    W().Frequenz.SetText("abc");
    EXPECT_EQ(W().Frequenz.Text(), " 0");
    W().Frequenz.SetText("7");
    EXPECT_EQ(W().Frequenz.Text(), "7");
    EXPECT_EQ(Aufzeichnung().MesswertRaster, 40);
}

// Typed key by key, as a person types: a number on its way that reads as 0 ("0", "0.", ".")
// stays as typed, so that the interval is the number typed; text that is no number still turns
// into " 0".
TEST_F(RecordingWindowTest, ANumberTypedKeyByKeyGivesItsInterval) {
    A().Start();
    Zeigen();
    struct Getippt {
        const char* tasten;
        std::int16_t raster;
        const char* sekunden;
    };
    const Getippt faelle[] = {
        {"0.5", 5, "( 5 s)"},  {".5", 5, "( 5 s)"},     {"0.25", 2, "( 2.5 s)"},
        {"-0.5", 0, "( 0 s)"}, {"12", 120, "( 120 s)"}, {"x5", 50, "( 50 s)"},
    };
    for (const Getippt& f : faelle) {
        SCOPED_TRACE(f.tasten);
        W().Frequenz.SetText(" 0");  // as an emptied box shows
        // Everything selected, as a click and Ctrl+A leave it: the first key replaces it.
        W().Frequenz.ClickByUser();
        W().Frequenz.SetSelStart(0);
        W().Frequenz.SetSelLength(W().Frequenz.Length());
        W().Frequenz.TypeText(f.tasten);
        W().f_Option[2].ClickByUser();
        EXPECT_EQ(Aufzeichnung().MesswertRaster, f.raster);
        EXPECT_EQ(W().Sekunden.Caption(), f.sekunden);
    }
    // Into the " 0" an emptied box shows, after its 0.
    W().Frequenz.SetText("1");
    W().Frequenz.SetText("");
    ASSERT_EQ(W().Frequenz.Text(), " 0");
    W().Frequenz.ClickByUser();
    W().Frequenz.TypeText(".5");
    EXPECT_EQ(W().Frequenz.Text(), " 0.5");
    W().f_Option[2].ClickByUser();
    EXPECT_EQ(Aufzeichnung().MesswertRaster, 5);
}

TEST_F(RecordingWindowTest, EveryOpeningStartsFromTheDefaultBaseNameAndTheArmedButton) {
    A().Start();
    Zeigen();
    EXPECT_EQ(W().Dateiname.Text(), "MwDatei");
    EXPECT_EQ(W().Sekunden.Caption(), "");
    W().Dateiname.SetText("Lauf");
    EXPECT_EQ(Aufzeichnung().MesswertDateiname, "Lauf");
    EXPECT_TRUE(W().Command[0].Visible());
    EXPECT_FALSE(W().Command[1].Visible());
    Aufzeichnung().MesswertDateiOffen = kWahr;
    W().Command[0].ClickByUser();
    EXPECT_EQ(Aufzeichnung().MesswertAufzeichnungAktiv, kWahr);
    EXPECT_EQ(Aufzeichnung().MesswertDateiOffen, kFalsch);
    EXPECT_FALSE(W().Command[0].Visible());
    EXPECT_TRUE(W().Command[1].Visible());
    W().ok.ClickByUser();
    EXPECT_FALSE(W().Loaded());

    Zeigen();
    EXPECT_EQ(W().Dateiname.Text(), "MwDatei");
    EXPECT_EQ(Aufzeichnung().MesswertDateiname, "MwDatei");
    EXPECT_FALSE(W().Command[0].Visible());  // still armed
    Aufzeichnung().MesswertDateiOffen = kWahr;
    W().Command[1].ClickByUser();
    EXPECT_EQ(Aufzeichnung().MesswertAufzeichnungAktiv, kFalsch);
    EXPECT_EQ(Aufzeichnung().MesswertDateiOffen, kFalsch);
    EXPECT_TRUE(W().Command[0].Visible());
}

// Disarming during a run closes the tester's file at once; arming again opens a new one at the
// next wrap and keeps the old one as it was.
TEST_F(RecordingWindowTest, ArmingAndDisarmingDuringARunNeverWritesIntoAClosedFile) {
    Verbinden();
    Objekt(281, {7, 0});
    Zeigen();
    W().Command[0].ClickByUser();
    std::string erste;
    std::string ersteInhalt;
    Oeffnen([&] {
        T().Messwerttabelle[0].ClickCell(16, 0);
        loop.When([&] { return Lesungen().size() >= 3; },
                  [&] {
                      W().Command[1].ClickByUser();
                      erste = A().HostPfad(Aufzeichnung().MesswertDateiname);
                      const std::size_t n = Lesungen().size();
                      loop.When([&, n] { return Lesungen().size() >= n + 3; },
                                [&] {
                                    ersteInhalt = Inhalt(erste);
                                    W().Command[0].ClickByUser();
                                    const std::size_t m = Lesungen().size();
                                    loop.When([&, m] { return Lesungen().size() >= m + 3; },
                                              [&] { T().CloseByUser(); });
                                });
                  });
    });
    ASSERT_FALSE(erste.empty());
    ASSERT_NE(ersteInhalt.find(" 281, 0, 7,"), std::string::npos) << ersteInhalt;
    EXPECT_EQ(Inhalt(erste), ersteInhalt);  // nothing after the disarming
    const std::string zweite = A().HostPfad(Aufzeichnung().MesswertDateiname);
    EXPECT_NE(zweite, erste);
    EXPECT_NE(Inhalt(zweite).find(" 281, 0, 7,"), std::string::npos);
}

}  // namespace
}  // namespace diagnosticstest
