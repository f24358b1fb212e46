// The error archive of the Dravlon and STM32 compact controllers against the simulated machine
// behind the CAN route, at byte level: the short archive when the serial route is taken, the
// long one on the CAN route, and the clears inside the Dravlon service mode.
#include "status/compact_archive_window.h"

#include <vector>

#include "status/frm_dravlon_error_archiv.h"
#include "status/frm_stm32_kompakt_error_archiv.h"
#include "tests/status/archive_rig.h"

namespace archivtest {
namespace {

using status::dravlonErrorArchiv;

class DravlonArchiveTest : public ArchiveRig {
protected:
    DravlonArchiveTest() : ArchiveRig(sim::Family::Dravlon, 30) {}
    // Online over the CAN route; `kurz`: the short archive's route is taken.
    void Online(bool kurz) {
        FamilieWaehlen(3);
        // The simulated machine gets its identification before the connecting click, which reads
        // it.
        CanMaschineMit([](sim::Machine& m) {
            m.State().identity.identification.entries = {{1, 10, 8, 0x21}};
        });
        Klick();
        ASSERT_EQ(p.verbindung.Online, 1);
        ASSERT_NE(canMaschine, nullptr);
        // A command still under way would otherwise reach the log after it has been cleared.
        loop.WaitUntil([&] { return p.postfach.Kommando == 0; });
        // Withdrawn only after connecting over CAN: the window then takes the short archive's
        // route while the same simulated machine keeps answering.
        if (kurz) p.verbindung.CanGewuenscht = kFalsch;
        M().ClearLogs();
    }
    // Usable only after Online(), which checks that the CAN machine exists; the offline tests do
    // without it.
    sim::Machine& M() { return canMaschine->maschine; }
    // Collects one column from row 1 down, leaving out the heading row.
    std::vector<std::string> Spalte(const status::Fehlerarchivfenster& f, int spalte,
                                    int zeilen) const {
        std::vector<std::string> werte;
        for (int z = 1; z <= zeilen; ++z) werte.push_back(Zelle(f, 0, z, spalte));
        return werte;
    }
};

TEST_F(DravlonArchiveTest, TheShortArchiveShowsItsRecordsNewestFirst) {
    Online(true);
    dravlonErrorArchiv& f = Fenster<dravlonErrorArchiv>();
    Oeffnen(f);
    // The write index at 159 and the six five-byte records behind it are fetched in a single read
    // of 31 bytes.
    EXPECT_EQ(Zugriffe(M(), 7), (std::vector<Zugriff>{{1, 159, 31, {}}}));
    ASSERT_EQ(f.ErrorTabelle[0].Rows(), 7);
    // Write index 4: records 4, 3, 2, 1, then the empty 6 and 5.
    EXPECT_EQ(Spalte(f, 1, 6), (std::vector<std::string>{" 12", " 64", " 31", " 7", "", ""}));
    EXPECT_EQ(Zelle(f, 0, 1, 3), " 1234h :  5m : 20s");
    // Column 2 is the designation and column 4 the error text; code 12 looks up row 12 in both.
    EXPECT_EQ(Zelle(f, 0, 1, 2), "[12,24]");
    EXPECT_EQ(Zelle(f, 0, 1, 4), "[12,25]");
    EXPECT_EQ(Farbe(f, 0, 1, 4), status::kArchivWeiss);
    EXPECT_EQ(f.LabelErrorTabelle[0].Caption(), "  (12,2)  ");
}

TEST_F(DravlonArchiveTest, AnInvalidWriteIndexMarksOneCellUntilAValidRead) {
    Online(true);
    dravlonErrorArchiv& f = Fenster<dravlonErrorArchiv>();
    Oeffnen(f);
    // 6 is the first index outside the valid range of 0 to 5.
    M().Module(1).Write8(159, {6});
    f.RefreshButton.ClickByUser();
    EXPECT_EQ(Zelle(f, 0, 1, 4), "(7,12)");
    EXPECT_EQ(Farbe(f, 0, 1, 4), status::kArchivRot);
    // The rows keep what the last valid read showed; only the marked cell changes.
    EXPECT_EQ(Zelle(f, 0, 2, 1), " 64");
    // Index 0 makes record 6 the newest, so record 4 with code 12 moves to row 3, behind the empty
    // 6 and 5.
    M().Module(1).Write8(159, {0});
    f.RefreshButton.ClickByUser();
    EXPECT_EQ(Farbe(f, 0, 1, 4), status::kArchivWeiss);
    EXPECT_EQ(Zelle(f, 0, 1, 1), "");  // record 6 is empty
    EXPECT_EQ(Zelle(f, 0, 3, 1), " 12");
}

TEST_F(DravlonArchiveTest, TheShortClearWritesIndexAndRecordsInsideServiceMode) {
    Online(true);
    dravlonErrorArchiv& f = Fenster<dravlonErrorArchiv>();
    Oeffnen(f);
    M().ClearLogs();
    f.ErrorPuffDelButton.ClickByUser();
    const std::vector<Zugriff> schreibungen = Zugriffe(M(), 13);
    // The order matters: service mode is entered through address 2, then the index and the records
    // are zeroed, and service mode is left last.
    EXPECT_EQ(schreibungen, (std::vector<Zugriff>{{1, 2, 2, {2, 0}},
                                                  {1, 159, 1, {0}},
                                                  {1, 160, 30, std::vector<std::uint8_t>(30, 0)},
                                                  {1, 2, 2, {0, 0}}}));
    EXPECT_EQ(M().Module(1).Read8(159, 31), platform::Bytes(31, 0));
    EXPECT_EQ(Spalte(f, 1, 6), (std::vector<std::string>(6, "")));
    EXPECT_EQ(f.Statuszeile.Caption(), "(6,12)");
    // The mailbox must be released again after the clear, or it would stay marked as busy.
    EXPECT_EQ(p.postfach.Beschaeftigt, kFalsch);
}

TEST_F(DravlonArchiveTest, TheLongArchiveIsReadAndClearedWhole) {
    Online(false);
    dravlonErrorArchiv& f = Fenster<dravlonErrorArchiv>();
    Oeffnen(f);
    // Sixteen records of five bytes, with no write index in front.
    EXPECT_EQ(Zugriffe(M(), 29), (std::vector<Zugriff>{{1, 336, 80, {}}}));
    ASSERT_EQ(f.ErrorTabelle[0].Rows(), 17);
    EXPECT_EQ(f.ErrorTabelle[0].RowHeight(1), 250);
    EXPECT_EQ(Spalte(f, 1, 8),
              (std::vector<std::string>{" 12", " 64", " 150", " 31", " 7", " 99", " 1", ""}));
    EXPECT_EQ(Zelle(f, 0, 3, 2), "");  // code 150 has no designation
    M().ClearLogs();
    f.ErrorPuffDelButton.ClickByUser();
    // The archive is written with command 11 and the service mode with command 13, so each is
    // compared in its own list.
    EXPECT_EQ(Zugriffe(M(), 11),
              (std::vector<Zugriff>{{1, 336, 80, std::vector<std::uint8_t>(80, 0)}}));
    EXPECT_EQ(Zugriffe(M(), 13), (std::vector<Zugriff>{{1, 2, 2, {2, 0}}, {1, 2, 2, {0, 0}}}));
    EXPECT_EQ(M().Module(1).Read16(336, 80), platform::Bytes(80, 0));
    EXPECT_EQ(Spalte(f, 1, 16), (std::vector<std::string>(16, "")));
}

TEST_F(DravlonArchiveTest, AnswerNoWritesNothing) {
    Online(true);
    dravlonErrorArchiv& f = Fenster<dravlonErrorArchiv>();
    Oeffnen(f);
    M().ClearLogs();
    // The rig now answers the clear's question with no.
    umgebung.antwortJa = false;
    f.ErrorPuffDelButton.ClickByUser();
    EXPECT_TRUE(M().Requests().empty());
    EXPECT_EQ(Zelle(f, 0, 1, 1), " 12");
    EXPECT_EQ(f.Statuszeile.Caption(), "(2,12)");
}

TEST_F(DravlonArchiveTest, TheClearButtonIsDisabledWhileAReadRuns) {
    Online(true);
    dravlonErrorArchiv& f = Fenster<dravlonErrorArchiv>();
    // Starts as true, so the test also fails if the watcher never fires.
    bool loeschenMoeglich = true;
    // Command 7 is the short archive's read. It is over by the time Oeffnen returns, so the button
    // has to be sampled from the loop.
    loop.When([&] { return p.postfach.Kommando == 7; },
              [&] { loeschenMoeglich = f.ErrorPuffDelButton.Enabled(); });
    Oeffnen(f);
    EXPECT_FALSE(loeschenMoeglich);
}

TEST_F(DravlonArchiveTest, OfflineTheCodesCountOn) {
    p.verbindung.OfflineTestmode = kWahr;
    // Type 35 takes its designations from column 30, which gives [1,30] for code 1.
    p.maschine.Maschinentyp = 35;
    fenster->Timer3.SetEnabled(false);
    dravlonErrorArchiv& f = Fenster<dravlonErrorArchiv>();
    Oeffnen(f);
    EXPECT_EQ(Spalte(f, 1, 6), (std::vector<std::string>{" 1", " 2", " 3", " 4", " 5", " 6"}));
    EXPECT_EQ(Zelle(f, 0, 1, 2), "[1,30]");
    f.RefreshButton.ClickByUser();
    // Six rows per showing: the second one holds codes 7 to 12.
    EXPECT_EQ(Zelle(f, 0, 6, 1), " 12");
    // Offline, no command may be left in the mailbox.
    EXPECT_EQ(p.postfach.Kommando, 0);
}

TEST_F(DravlonArchiveTest, TheStm32CompactWindowTakesItsOwnColumns) {
    p.verbindung.OfflineTestmode = kWahr;
    // Type 40 leads to columns 50 and 51; row 2 shows simulated code 2.
    p.maschine.Maschinentyp = 40;
    fenster->Timer3.SetEnabled(false);
    status::STM32_KompaktErrorArchiv& f = Fenster<status::STM32_KompaktErrorArchiv>();
    Oeffnen(f);
    EXPECT_EQ(Zelle(f, 0, 2, 2), "[2,50]");
    EXPECT_EQ(Zelle(f, 0, 2, 4), "[2,51]");
}

}  // namespace
}  // namespace archivtest

namespace archivtest {
namespace {

// A link lost in the middle of the clear: no further write, and service mode is not left over a
// closed channel.
TEST_F(DravlonArchiveTest, AClearCutShortByALostLinkLeavesNoFurtherWrite) {
    Online(true);
    dravlonErrorArchiv& f = Fenster<dravlonErrorArchiv>();
    Oeffnen(f);
    M().ClearLogs();
    // The first two writes with command 13, entering service mode and zeroing the index, are still
    // answered. From the third on the machine stays silent for good.
    M().InjectFault(
        {.kind = sim::FaultKind::Silent, .times = sim::kPersistent, .command = 13, .after = 2});
    f.ErrorPuffDelButton.ClickByUser();
    const std::vector<Zugriff> schreibungen = Zugriffe(M(), 13);
    // Three or more, since the unanswered write of the records may be repeated.
    ASSERT_GE(schreibungen.size(), 3U);
    EXPECT_EQ(schreibungen[1], (Zugriff{1, 159, 1, {0}}));
    // Any later write may only be another try at the records. A write to address 2 here would mean
    // that leaving service mode was attempted.
    for (std::size_t i = 2; i < schreibungen.size(); ++i)
        EXPECT_EQ(schreibungen[i].adresse, 160) << i;
    EXPECT_EQ(p.postfach.KommAbbruch, 1);
    // The mailbox is released on the aborted path too, so that later commands are not blocked.
    EXPECT_EQ(p.postfach.Beschaeftigt, kFalsch);
}

}  // namespace
}  // namespace archivtest
