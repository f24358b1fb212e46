// The real program against machine-sim on a pseudo-terminal linked as COM1: connected by the
// computer picture, "&Fehlerarchiv" shows the seeded records newest first with the language's
// texts; a clear answered yes empties the archive, which Refresh then shows. Real time, every
// wait bounded.
#include "shell/frm_meldung.h"
#include "status/frm_dravlon_error_archiv.h"
#include "status/frm_error_archiv.h"
#include "status/frm_hybrid_error_archiv.h"
#include "status/frm_m_hybridmodul_error_archiv.h"
#include "status/frm_m_kopf_stm32_error_archiv.h"
#include "status/frm_stm32_kompakt_error_archiv.h"
#include "status/status_windows.h"
#include "tests/shell/real_program.h"
#include "tests/support/case_names.h"

namespace {

// Takes the archive windows through a whole session: connect, open, read, clear, refresh, close.
// The first test covers the standard window with the clear both declined and confirmed; the
// parameterised one repeats the confirmed clear for five other windows through their common base
// Fehlerarchivfenster. The clear button's click returns only after its question is settled, so the
// answer has to be hooked into the event loop before the click. A timed second hook ends the
// question if the first never fires, and both are cancelled afterwards.
TEST(ErrorArchiveEndToEndTest, TheStandardArchiveShowsTheSeededRecordsAndClears) {
    endtoend::EchtesProgramm programm({"--com", "1", "--family", "standard", "--type", "0"});
    ASSERT_TRUE(programm.bereit);
    status::StatusFensterRegistrieren(programm.anwendung);
    programm.Starten();
    shell::Anwendung& a = programm.anwendung;
    shell::frmService& f = a.Fenster<shell::frmService>();
    state::Programm& p = a.P();
    f.DisplayComputer[0].ClickByUser();
    // Both must hold before the archive is opened: without a connection or the head module there
    // would be no seeded head record to compare.
    ASSERT_EQ(p.verbindung.Online, 1);
    ASSERT_EQ(p.module.ModulVorhanden[0], state::kWahr);

    f.mnuFehlerarchiv.ClickByUser();  // the activation reads before it returns
    status::frmErrorArchiv& archiv = a.Fenster<status::frmErrorArchiv>();
    ASSERT_TRUE(archiv.Visible());
    EXPECT_EQ(archiv.Statuszeile.Caption(), p.texte.Texte[2][12]);
    // The head's newest record is code 6; its texts come from the language file.
    const ui::FlexGrid& kopf = archiv.ErrorTabelle[0];
    // Row 1 is the newest record and row 6 the oldest; row 0 holds the headings. Column 2 is the
    // code, with the blank that stands in the sign's place before a number.
    EXPECT_EQ(kopf.TextMatrix(1, 2), " 6");
    EXPECT_EQ(kopf.TextMatrix(1, 1), "K1/113-115");
    EXPECT_EQ(kopf.TextMatrix(1, 3), " 1233h :  50m");
    EXPECT_EQ(kopf.TextMatrix(1, 4), p.texte.Fehlertexte[6][0]);
    EXPECT_FALSE(kopf.TextMatrix(1, 4).empty());
    EXPECT_EQ(kopf.TextMatrix(6, 2), " 1");
    EXPECT_EQ(archiv.ErrorTabelle[1].TextMatrix(1, 1), p.texte.Texte[8][12]);

    shell::frmMeldung& box = a.Fenster<shell::frmMeldung>();
    // The caption is compared as well as the visibility, since the same box serves other messages
    // and those must not be answered as if they were this question.
    const auto frageOffen = [&] {
        return box.Visible() && box.Labelmeldung.Caption() == p.texte.Texte[4][12];
    };
    // The question closed by its window counts as no: nothing is cleared.
    const auto geschlossen = programm.schleife.When(frageOffen, [&] { box.CloseByUser(); });
    // After 20000 ms any box still open is closed by its button, so a question that does not look
    // as expected ends in failed checks and not in a hanging test.
    const auto notbremse1 = programm.schleife.At(programm.uhr.NowMs() + 20000, [&] {
        if (box.Visible()) box.Button[2].ClickByUser();
    });
    archiv.ErrorPuffDelButton.ClickByUser();
    // Both hooks go before the next round; a leftover one could close the second question before
    // it is answered yes.
    programm.schleife.Cancel(notbremse1);
    programm.schleife.Cancel(geschlossen);
    EXPECT_EQ(kopf.TextMatrix(1, 2), " 6");
    // The grid alone proves little, as it could simply have been left as it was. Refresh reads the
    // machine again, and code 6 must still be there.
    archiv.RefreshButton.ClickByUser();
    EXPECT_EQ(kopf.TextMatrix(1, 2), " 6");

    // Button[1] is the yes. The emergency hook below uses the window's close instead, which counts
    // as no, so it cannot bring about the clear that the test expects.
    const auto frage = programm.schleife.When(frageOffen, [&] { box.Button[1].ClickByUser(); });
    const auto notbremse = programm.schleife.At(programm.uhr.NowMs() + 20000, [&] {
        if (box.Visible()) box.CloseByUser();
    });
    archiv.ErrorPuffDelButton.ClickByUser();
    programm.schleife.Cancel(notbremse);
    programm.schleife.Cancel(frage);
    EXPECT_EQ(archiv.Statuszeile.Caption(), p.texte.Texte[6][12]);
    EXPECT_EQ(kopf.TextMatrix(1, 2), "");

    // The grids are already empty after the clear; this second read shows that the machine's
    // records are gone too, in all six rows of the first three grids.
    archiv.RefreshButton.ClickByUser();
    for (int i = 0; i < 3; ++i) {
        for (int z = 1; z <= 6; ++z) EXPECT_EQ(archiv.ErrorTabelle[i].TextMatrix(z, 2), "") << i;
    }
    EXPECT_EQ(archiv.Statuszeile.Caption(), p.texte.Texte[2][12]);
    archiv.CloseByUser();
    EXPECT_FALSE(archiv.Visible());
}

}  // namespace

namespace {

struct Archivfall {
    std::string familie;
    int position;    // of the family scroll bar; -1: found by detection
    int codespalte;  // the grid column of the code
    // A plain function pointer, filled with an instance of Archiv below, so that a row of the case
    // table can choose a window type.
    status::Fehlerarchivfenster& (*fenster)(shell::Anwendung&);
    friend void PrintTo(const Archivfall& f, std::ostream* os) { *os << f.familie; }
};

// Returns the window of type F as its base class. The test body can then use grids, buttons and
// status line without knowing which of the five windows it has.
template <class F>
status::Fehlerarchivfenster& Archiv(shell::Anwendung& a) {
    return a.Fenster<F>();
}

class ErrorArchiveFamilyEndToEndTest : public ::testing::TestWithParam<Archivfall> {};

// The first record of every seeded archive is filled; the clear empties it in the machine.
TEST_P(ErrorArchiveFamilyEndToEndTest, TheMenuShowsTheSeededRecordsAndAClearEmptiesTheFirst) {
    const Archivfall& fall = GetParam();
    endtoend::EchtesProgramm programm({"--com", "1", "--family", fall.familie});
    ASSERT_TRUE(programm.bereit);
    status::StatusFensterRegistrieren(programm.anwendung);
    programm.Starten();
    shell::Anwendung& a = programm.anwendung;
    shell::frmService& f = a.Fenster<shell::frmService>();
    state::Programm& p = a.P();
    // Has to come before connecting. With -1 the scroll bar is left alone and the family is found
    // while connecting.
    if (fall.position >= 0) f.VScroll.SetValue(fall.position);
    f.DisplayComputer[0].ClickByUser();
    const auto bis = programm.uhr.NowMs() + 5000;
    // The type stays -1 until it has been found, and that work runs in the event loop, so the wait
    // must keep pumping events. It gives up after 5000 ms.
    while (p.maschine.Maschinentyp == -1 && programm.uhr.NowMs() < bis)
        programm.schleife.DoEvents();
    ASSERT_EQ(p.verbindung.Online, 1);

    f.Imagetool[1].ClickByUser();  // the toolbox's error-archive icon
    status::Fehlerarchivfenster& archiv = fall.fenster(a);
    ASSERT_TRUE(archiv.Visible());
    const ui::FlexGrid& g = archiv.ErrorTabelle[0];
    EXPECT_EQ(archiv.Statuszeile.Caption(), p.texte.Texte[2][12]);
    EXPECT_FALSE(g.TextMatrix(1, fall.codespalte).empty());

    shell::frmMeldung& box = a.Fenster<shell::frmMeldung>();
    const auto frage = programm.schleife.When(
        [&] { return box.Visible() && box.Labelmeldung.Caption() == p.texte.Texte[4][12]; },
        [&] { box.Button[1].ClickByUser(); });
    const auto notbremse = programm.schleife.At(programm.uhr.NowMs() + 20000, [&] {
        if (box.Visible()) box.Button[2].ClickByUser();
    });
    archiv.ErrorPuffDelButton.ClickByUser();
    programm.schleife.Cancel(notbremse);
    programm.schleife.Cancel(frage);
    // An empty row could also come from a broken-off transfer, so the clear must have ended
    // without an abort.
    EXPECT_EQ(p.postfach.KommAbbruch, 0);
    EXPECT_EQ(g.TextMatrix(1, fall.codespalte), "");
    archiv.RefreshButton.ClickByUser();
    EXPECT_EQ(g.TextMatrix(1, fall.codespalte), "");
    EXPECT_EQ(archiv.Statuszeile.Caption(), p.texte.Texte[2][12]);
    archiv.CloseByUser();
    EXPECT_FALSE(archiv.Visible());
}

// The code stands in column 2 for the first three windows and in column 1 for the Dravlon and
// STM32 compact ones. A wrong column here would compare some other cell of the record.
INSTANTIATE_TEST_SUITE_P(
    Families, ErrorArchiveFamilyEndToEndTest,
    ::testing::Values(Archivfall{"hybridmodule", -1, 2, &Archiv<status::M_Hybridmodul_ErrorArchiv>},
                      Archivfall{"stm32head", -1, 2, &Archiv<status::M_KopfSTM32_ErrorArchiv>},
                      Archivfall{"hybrid", 1, 2, &Archiv<status::hybridErrorArchiv>},
                      Archivfall{"dravlon", 3, 1, &Archiv<status::dravlonErrorArchiv>},
                      Archivfall{"stm32compact", 4, 1, &Archiv<status::STM32_KompaktErrorArchiv>}),
    testsupport::FallName());

}  // namespace
