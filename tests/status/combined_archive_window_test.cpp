// The combined error archive of the hybrid module and the STM32 head against the simulated
// machine at byte level: one block read, the clear's two bytes, the offline simulation.
#include "status/combined_archive_window.h"

#include <vector>

#include "status/combined_archive_simulation.h"
#include "status/frm_m_hybridmodul_error_archiv.h"
#include "status/frm_m_kopf_stm32_error_archiv.h"
#include "tests/status/archive_rig.h"

namespace archivtest {
namespace {

using status::M_Hybridmodul_ErrorArchiv;
using status::M_KopfSTM32_ErrorArchiv;

class HybridModuleArchiveTest : public ArchiveRig {
protected:
    HybridModuleArchiveTest() : ArchiveRig(sim::Family::HybridModule) {}
};

TEST_F(HybridModuleArchiveTest, ReadsTheBlockAndShowsItsRecordsInStoredOrder) {
    Verbunden();
    M_Hybridmodul_ErrorArchiv& f = Fenster<M_Hybridmodul_ErrorArchiv>();
    Oeffnen(f);
    // An access lists module, address, byte count and written data, which is empty for a read.
    // Fifteen records of six bytes make the 90.
    EXPECT_EQ(Zugriffe(Maschine(), 5), (std::vector<Zugriff>{{0, 500, 90, {}}}));
    // One heading row plus fifteen records; the first column carries the record labels, followed
    // by the six decoded cells.
    ASSERT_EQ(f.ErrorTabelle[0].Rows(), 16);
    ASSERT_EQ(f.ErrorTabelle[0].Cols(), 7);
    EXPECT_EQ(f.ErrorTabelle[0].TextMatrix(0, 1), "K5");
    EXPECT_EQ(f.ErrorTabelle[0].TextMatrix(0, 5), "K6");
    // Labels count from 0, so grid row 15 is record 14.
    EXPECT_EQ(f.ErrorTabelle[0].TextMatrix(15, 0), "t- 14");
    // The rig's texts spell out their own table position: round brackets for the general texts,
    // square ones for the error texts. Code 4 thus shows [4,2] and [4,3].
    const std::vector<std::string> zeile1{"(2,2)", " 4", "[4,2]", " 528h :  10m", " 12s", "[4,3]"};
    for (int s = 1; s <= 6; ++s) EXPECT_EQ(Zelle(f, 0, 1, s), zeile1[s - 1]) << s;
    EXPECT_EQ(Zelle(f, 0, 2, 3), "[99,30]");  // code 111
    EXPECT_EQ(Zelle(f, 0, 6, 2), " 150");
    EXPECT_EQ(Zelle(f, 0, 6, 6), "");
    EXPECT_EQ(Zelle(f, 0, 8, 2), "");
    EXPECT_EQ(f.LabelErrorTabelle[0].Caption(), "    (10,2)    ");
    EXPECT_EQ(f.Statuszeile.Caption(), "(2,12)");
}

// The clear writes the first record's module kind and code only; the other records are still
// there when the archive is read again.
TEST_F(HybridModuleArchiveTest, AClearWritesTwoZeroBytesAtFiveHundred) {
    Verbunden();
    M_Hybridmodul_ErrorArchiv& f = Fenster<M_Hybridmodul_ErrorArchiv>();
    Oeffnen(f);
    // Drops the accesses made while opening, so that the clear's own traffic stands alone.
    Maschine().ClearLogs();
    f.ErrorPuffDelButton.ClickByUser();
    EXPECT_EQ(Zugriffe(Maschine(), 11), (std::vector<Zugriff>{{0, 500, 2, {0, 0}}}));
    // Row 2 belongs to a record the clear does not touch, so these empty cells show that the whole
    // grid is wiped.
    for (int s = 1; s <= 6; ++s) {
        EXPECT_EQ(Zelle(f, 0, 2, s), "");
        EXPECT_EQ(Farbe(f, 0, 2, s), status::kArchivWeiss);
    }
    EXPECT_EQ(f.Statuszeile.Caption(), "(6,12)");
    // The clear does not read the archive back; the emptied grid says nothing about the machine
    // until the refresh.
    EXPECT_TRUE(Zugriffe(Maschine(), 5).empty());
    f.RefreshButton.ClickByUser();
    // Zeroing the code is enough to make the first record count as empty, while code 111 in the
    // second one returns.
    EXPECT_EQ(Zelle(f, 0, 1, 2), "");
    EXPECT_EQ(Zelle(f, 0, 2, 2), " 111");
}

TEST_F(HybridModuleArchiveTest, AClearWriteLostFromTheMailboxEndsAsFailed) {
    Verbunden();
    M_Hybridmodul_ErrorArchiv& f = Fenster<M_Hybridmodul_ErrorArchiv>();
    Oeffnen(f);
    // Takes the write out of the mailbox as soon as it is posted. The watcher must be set before
    // the click, which only comes back after the clear has ended.
    loop.When([&] { return p.postfach.Kommando == 11; }, [&] { p.postfach.Kommando = 0; });
    f.ErrorPuffDelButton.ClickByUser();
    EXPECT_EQ(p.postfach.KommFehler, 107);
    EXPECT_EQ(f.Statuszeile.Caption(), "(37,1)");
    EXPECT_EQ(f.Statuszeile.BackColor(), status::kArchivHellrot);
}

TEST_F(HybridModuleArchiveTest, OfflineTheCodesCountOnAndTheClearOnlyEmptiesTheGrid) {
    p.verbindung.OfflineTestmode = kWahr;
    fenster->Timer3.SetEnabled(false);
    M_Hybridmodul_ErrorArchiv& f = Fenster<M_Hybridmodul_ErrorArchiv>();
    Oeffnen(f);
    EXPECT_EQ(Zelle(f, 0, 1, 2), " 1");
    EXPECT_EQ(Zelle(f, 0, 15, 2), " 15");
    EXPECT_EQ(Zelle(f, 0, 15, 1), "(2,2)");
    f.RefreshButton.ClickByUser();
    // The first showing used up codes 1 to 15, one for each row.
    EXPECT_EQ(Zelle(f, 0, 1, 2), " 16");
    // Kept for comparison, because offline the clear must leave the status line alone, where
    // online it changes to (6,12).
    const std::string status = f.Statuszeile.Caption();
    f.ErrorPuffDelButton.ClickByUser();
    EXPECT_EQ(Zelle(f, 0, 1, 2), "");
    EXPECT_EQ(f.Statuszeile.Caption(), status);
    EXPECT_TRUE(Maschine().Requests().empty());
}

class Stm32HeadArchiveTest : public ArchiveRig {
protected:
    Stm32HeadArchiveTest() : ArchiveRig(sim::Family::Stm32Head, 170) {}
    // The head may sit behind its own machine object; if there is none, the rig's ordinary machine
    // answers for it.
    sim::Machine& Kopf() { return qtrvMaschine ? qtrvMaschine->maschine : Maschine(); }
};

TEST_F(Stm32HeadArchiveTest, ReadsAndClearsModuleOne) {
    Verbunden();
    Kopf().ClearLogs();
    M_KopfSTM32_ErrorArchiv& f = Fenster<M_KopfSTM32_ErrorArchiv>();
    Oeffnen(f);
    // Same address and length as for the hybrid module, but at module 1 instead of 0.
    EXPECT_EQ(Zugriffe(Kopf(), 5), (std::vector<Zugriff>{{1, 500, 90, {}}}));
    EXPECT_EQ(Zelle(f, 0, 1, 2), " 105");
    EXPECT_EQ(Zelle(f, 0, 1, 1), "(1,2)");
    EXPECT_EQ(f.LabelErrorTabelle[0].Caption(), "    (1,2)    ");
    Kopf().ClearLogs();
    f.ErrorPuffDelButton.ClickByUser();
    EXPECT_EQ(Zugriffe(Kopf(), 11), (std::vector<Zugriff>{{1, 500, 2, {0, 0}}}));
}

TEST(CombinedArchiveSimulationTest, TheStm32HeadStepsThroughItsModuleKinds) {
    const std::array<status::KombiEintrag, status::kKombiEintraege> leer{};
    // The counter is advanced before it is used: starting from 140, entry 0 gets 141 and entry 8
    // gets 149.
    int zaehler = 140;
    int modulart = 0;
    auto e = status::Stm32KopfSimulation(leer, 2, zaehler, modulart);
    EXPECT_EQ(e[0].modulart, 1);
    EXPECT_EQ(e[0].code, 141);
    EXPECT_EQ(e[8].code, 149);
    EXPECT_EQ(e[9].code, 0);  // the counter passed 149: an empty row, the next kind
    // Head kind 2 goes from module kind 1 straight to 3.
    EXPECT_EQ(e[9].modulart, 3);
    EXPECT_EQ(e[10].code, 1);
    // Counter and module kind both stand at their end, so the very first entry has to wrap both.
    zaehler = 149;
    modulart = 7;
    e = status::Stm32KopfSimulation(leer, 2, zaehler, modulart);
    EXPECT_EQ(e[0].modulart, 1);  // past head kind 2's last kind
    EXPECT_EQ(e[0].code, 0);
    int hybrid = 0;
    // The hybrid module's counter starts at 0 here, so the fifteenth entry holds code 15.
    EXPECT_EQ(status::HybridmodulSimulation(leer, hybrid)[14].code, 15);
}

}  // namespace
}  // namespace archivtest
