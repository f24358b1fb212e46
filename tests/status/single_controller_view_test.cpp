// The bus-configuration views of the single controllers against the simulated machine at byte
// level: which error-byte reads each view sends, the cells they fill, and the pace.
#include <array>
#include <vector>

#include "status/frm_dravlon_konfiguration.h"
#include "status/frm_hybrid_konfiguration.h"
#include "status/frm_kompakt_konfiguration.h"
#include "status/frm_stm32_kompakt_modulkonfig.h"
#include "tests/status/view_rig.h"
#include "tests/support/case_names.h"

namespace statustest {
namespace {

using status::kHellgruen;
using status::kHellrot;
using L = Lesung;

// One slot of the module table. An entry of zeros is a gap that keeps its place: in the Dravlon
// case with types 10, 0 and 7 it hides panel 1, and the third entry still lands in panel 2.
struct Eintrag {
    std::uint8_t kennung, adresse, typ, maschinenkennung, version;
};

// The table to install and what the view must make of it. The view polls until it is closed, so
// lesungen is just the start of the traffic, and panels beyond the listed indexes go unchecked. At
// least one entry is needed, because the test reads entry 0 unconditionally.
struct Lesefall {
    std::string name;
    sim::Family familie;
    int typ;
    int position;  // of the family scroll bar
    std::vector<Eintrag> eintraege;
    std::uint8_t kopfAdresse;
    std::vector<L> lesungen;   // the first reads the machine hears
    std::vector<bool> panels;  // panels shown, from 0
    std::vector<std::string> beschriftungen;
    friend void PrintTo(const Lesefall& f, std::ostream* os) { *os << f.name; }
};

class SingleControllerReadTest : public ViewRig, public ::testing::WithParamInterface<Lesefall> {
protected:
    SingleControllerReadTest() : ViewRig(GetParam().familie, GetParam().typ) {}
    // Makes a new view on each call; the rig owns it, so the reference holds as long as the
    // fixture.
    status::Buskonfigurationsansicht& AnsichtDerFamilie() {
        switch (GetParam().familie) {
            case sim::Family::Hybrid: return Ansicht<status::hybridKonfiguration>();
            case sim::Family::Compact: return Ansicht<status::kompaktKonfiguration>();
            case sim::Family::Dravlon: return Ansicht<status::dravlonKonfiguration>();
            default: return Ansicht<status::STM32_Kompakt_Modulkonfig>();
        }
    }
};

TEST_P(SingleControllerReadTest, ReadsEachShownControllersErrorByteOnePerTick) {
    const Lesefall& f = GetParam();
    FamilieWaehlen(f.position);
    Klick();
    ASSERT_EQ(p.verbindung.Online, 1);
    Modultabelle& m = p.module;
    // The table is replaced after connecting, so the case decides what the view sees.
    // SingleMaschinenKennung and SingleModulVersion are not zeroed and keep earlier values beyond
    // the case's entries.
    m.SingleModulKennung = {};
    m.SingleModulAdresse = {};
    m.SingleModulTyp = {};
    for (std::size_t i = 0; i < f.eintraege.size(); ++i) {
        m.SingleModulKennung[i] = f.eintraege[i].kennung;
        m.SingleModulAdresse[i] = f.eintraege[i].adresse;
        m.SingleModulTyp[i] = f.eintraege[i].typ;
        m.SingleMaschinenKennung[i] = f.eintraege[i].maschinenkennung;
        m.SingleModulVersion[i] = f.eintraege[i].version;
    }
    m.KopfAdresse = f.kopfAdresse;
    sim::Machine& ziel = canMaschine ? canMaschine->maschine : Maschine();
    // The machine has a node for every entry the table names.
    for (const Eintrag& e : f.eintraege)
        if (e.adresse != 0) ziel.Module(e.adresse);
    // Drops the requests heard while connecting, so that the log starts with the view's own reads.
    ziel.ClearLogs();
    status::Buskonfigurationsansicht& v = AnsichtDerFamilie();
    ZeigenBis(v, [&] { return Lesungen(ziel, 7).size() >= f.lesungen.size(); });
    std::vector<L> gehoert = Lesungen(ziel, 7);
    // Cuts off reads beyond the expected ones. Had fewer come, resize would add {0, 0, 0}, which
    // matches no expected read, so a short log still fails.
    gehoert.resize(f.lesungen.size());
    EXPECT_EQ(gehoert, f.lesungen);
    for (std::size_t k = 0; k < f.panels.size(); ++k)
        EXPECT_EQ(v.Frame_Modul[static_cast<int>(k)].Visible(), f.panels[k]) << "panel " << k;
    for (std::size_t k = 0; k < f.beschriftungen.size(); ++k)
        EXPECT_EQ(v.Frame_Modul[static_cast<int>(k)].Caption(), f.beschriftungen[k]);
    EXPECT_EQ(Text(v, 0, 1), std::to_string(f.eintraege[0].adresse));
    EXPECT_EQ(Text(v, 0, 2), std::to_string(f.eintraege[0].typ));
    EXPECT_EQ(Text(v, 0, 3), std::to_string(f.eintraege[0].maschinenkennung));
}

// Captions such as (11,2) are the rig's placeholder for Texte[11][2]. Both hybrid entries have
// address 128, so their reads look alike and the log cannot tell the panels apart. The Dravlon
// cases both show the type 7 module at node 2, but with slot 1 empty the expected reads stay on
// node 1, while with the module in slot 1 they alternate.
INSTANTIATE_TEST_SUITE_P(
    Views, SingleControllerReadTest,
    ::testing::Values(Lesefall{"compact reads the head node each tick",
                               sim::Family::Compact,
                               20,
                               2,
                               {{0, 1, 20, 3, 0x18}},
                               1,
                               {L{1, 4, 1}, L{1, 4, 1}, L{1, 4, 1}},
                               {true, false},
                               {"(11,2)"}},
                      Lesefall{"hybrid reads node 128 for each marked entry",
                               sim::Family::Hybrid,
                               10,
                               1,
                               {{128, 128, 1, 10, 0x12}, {128, 128, 1, 10, 0x12}},
                               128,
                               {L{128, 2, 2}, L{128, 2, 2}, L{128, 2, 2}, L{128, 2, 2}},
                               {true, true, false},
                               {"(10,2)", "(10,2)"}},
                      Lesefall{"Dravlon with types 10 0 7 polls only the head",
                               sim::Family::Dravlon,
                               34,
                               3,
                               {{0, 1, 10, 8, 0x21}, {0, 0, 0, 0, 0}, {0, 2, 7, 8, 0x11}},
                               1,
                               {L{1, 4, 1}, L{1, 4, 1}, L{1, 4, 1}},
                               {true, false, true},
                               {"(12,2)", "Modul2", "(6,2)"}},
                      Lesefall{"Dravlon with types 10 and 7 alternates the two nodes",
                               sim::Family::Dravlon,
                               35,
                               3,
                               {{0, 1, 10, 12, 0x21}, {0, 2, 7, 1, 0x35}},
                               1,
                               {L{1, 4, 1}, L{2, 4, 1}, L{1, 4, 1}, L{2, 4, 1}},
                               {true, true, false},
                               {"(12,2)", "(6,2)"}},
                      Lesefall{"STM32 compact with a type 7 module alternates the two nodes",
                               sim::Family::Stm32Compact,
                               40,
                               4,
                               {{0, 1, 13, 1, 0x10}, {0, 2, 7, 1, 0x11}},
                               1,
                               {L{1, 4, 1}, L{2, 4, 1}, L{1, 4, 1}},
                               {true, true, false},
                               {"(43,2)", "Modul2"}}),
    testsupport::FallName());

// --- the compact view on the virtual clock ----------------------------------------------------

class CompactViewTest : public ViewRig {
protected:
    // The member v is initialised before this body runs, so the view exists before the machine is
    // connected. Clearing the log last lets Gelesen count from zero.
    CompactViewTest() : ViewRig(sim::Family::Compact, 20) {
        FamilieWaehlen(2);
        Klick();
        Maschine().ClearLogs();
    }
    // Address 4 of node 1 is what the view's read {1, 4, 1} fetches, so a new byte reaches the
    // cell with a later read, not at once.
    void Fehlerbyte(std::uint8_t e) { Maschine().Module(1).Write8(4, {e}); }
    std::size_t Gelesen() const { return Lesungen(seriellMaschine.maschine, 7).size(); }
    status::kompaktKonfiguration& v = Ansicht<status::kompaktKonfiguration>();
};

TEST_F(CompactViewTest, TheErrorCellShowsTheByteOrNoError) {
    ASSERT_EQ(p.verbindung.Online, 1);
    Fehlerbyte(12);
    // A logged request only proves that the machine was asked. Waiting for TimerZyklus as well
    // puts the checks after the pass, when the answer is in the cell.
    ZeigenBis(
        v, [&] { return Gelesen() >= 1 && v.TimerZyklus.Enabled(); },
        [&] {
            EXPECT_EQ(Text(v, 0, 4), "(1,4)  ( 12)");
            EXPECT_EQ(Farbe(v, 0, 4), kHellrot);
            Fehlerbyte(0);
        });
    // The log is not cleared between the two showings, so the 3 includes the reads of the first
    // one.
    ZeigenBis(v, [&] { return Gelesen() >= 3 && v.TimerZyklus.Enabled(); });
    EXPECT_EQ(Text(v, 0, 4), kNein);
    EXPECT_EQ(Farbe(v, 0, 4), kHellgruen);
}

// The window is minimised after the second read, and the first three reads are left out so that
// the change of pace does not count. With eight reads, numbers 4 to 8 give four gaps, each of
// which must stay under 200 ms.
TEST_F(CompactViewTest, AMinimisedViewReadsBackToBack) {
    std::vector<std::int64_t> zeiten;
    std::size_t bisher = 0;
    loop.When([&] { return Gelesen() >= 2; },
              [&] { v.SetWindowState(ui::WindowState::Minimized); });
    ZeigenBis(
        v, [&] { return Gelesen() >= 8; }, [&] { v.SetWindowState(ui::WindowState::Normal); });
    for (const auto& r : Maschine().Requests()) {
        if (r.command == 7 && ++bisher >= 4) zeiten.push_back(r.atMs);
    }
    // Without this floor, a log with too few reads would pass the loop below unchecked.
    ASSERT_GE(zeiten.size(), 3u);
    for (std::size_t i = 1; i < zeiten.size(); ++i) EXPECT_LT(zeiten[i] - zeiten[i - 1], 200);
}

TEST_F(CompactViewTest, ABusyMailboxSkipsTheTick) {
    std::size_t gelesenBeiBeschaeftigt = 0;
    // Stays -1 until the mailbox is taken. Without the frei >= 0 tests, Now() >= frei would hold
    // from the start and the release could run too early.
    std::int64_t frei = -1;
    loop.When([&] { return Gelesen() >= 1 && v.TimerZyklus.Enabled(); },
              [&] {
                  p.postfach.Beschaeftigt = kWahr;  // another window drives a sequence
                  // Counted between two passes, so a rise during the next 2000 ms would be a read
                  // sent despite the busy flag.
                  gelesenBeiBeschaeftigt = Gelesen();
                  frei = Now() + 2000;
              });
    loop.When([&] { return frei >= 0 && Now() >= frei; },
              [&] {
                  EXPECT_EQ(Gelesen(), gelesenBeiBeschaeftigt);
                  p.postfach.Beschaeftigt = kFalsch;
              });
    // Ends on a read sent after the release, which shows that polling resumes without the view
    // being shown again.
    ZeigenBis(v, [&] { return frei >= 0 && Now() >= frei && Gelesen() > gelesenBeiBeschaeftigt; });
    EXPECT_EQ(p.postfach.KommFehler, 0);
}

TEST_F(CompactViewTest, ACountedErrorKeepsTheErrorCell) {
    Fehlerbyte(12);
    bool gestoert = false;
    std::string nachFehler;
    loop.When([&] { return Gelesen() >= 1 && v.TimerZyklus.Enabled(); },
              [&] {
                  // The next read is not answered; the engine counts an error and the answer
                  // buffer holds another byte meanwhile.
                  Maschine().GoSilent();
                  // Registered after the first pass, so the read that brings the 12 cannot set it
                  // off.
                  loop.When([&] { return p.postfach.Kommando == 8 || p.postfach.Kommando == 7; },
                            [&] {
                                // If the view took the buffer despite the counted error, the cell
                                // would show 99 instead of 12.
                                p.postfach.LeseDaten[0] = 99;
                                p.postfach.FehlerZaehler = 1;
                                gestoert = true;
                            });
              });
    ZeigenBis(
        v, [&] { return gestoert && v.TimerZyklus.Enabled(); },
        [&] { nachFehler = Text(v, 0, 4); });
    EXPECT_EQ(nachFehler, "(1,4)  ( 12)");
}

// Show is called directly because ZeigenBis would click Abbruch, and here the close box has to end
// the loop. After Show returns, 3000 ms of program time must add no read.
TEST_F(CompactViewTest, AViewClosedByItsCloseBoxPostsNothingMore) {
    loop.When([&] { return Gelesen() >= 2 && v.TimerZyklus.Enabled(); }, [&] { v.CloseByUser(); });
    v.Show();
    const std::size_t beimSchliessen = Gelesen();
    Laufen(3000);
    EXPECT_EQ(Gelesen(), beimSchliessen);
    EXPECT_FALSE(v.SchleifeLaeuft());
    EXPECT_EQ(umgebung.rahmenGezeigt, 1);
}

// Address 0 in slot 0 stands for a missing head node. The panel still gets its address row, but
// the error cell stays empty because no read supplies it.
TEST_F(CompactViewTest, NoHeadNodeFillsThePanelOnceAndReadsNothing) {
    p.module.SingleModulAdresse[0] = 0;
    v.Show();  // returns at once
    EXPECT_FALSE(v.SchleifeLaeuft());
    EXPECT_TRUE(v.Frame_Modul[0].Visible());
    EXPECT_EQ(Text(v, 0, 1), "0");
    EXPECT_EQ(Text(v, 0, 4), "");
    Laufen(2000);
    EXPECT_EQ(Gelesen(), 0u);
}

// --- the hybrid view's pass -----------------------------------------------------------------

class HybridViewTest : public ViewRig {
protected:
    HybridViewTest() : ViewRig(sim::Family::Hybrid, 10) {
        FamilieWaehlen(1);
        Klick();
    }
};

TEST_F(HybridViewTest, TwoEntriesGiveAPanelEachAndThreeQuartersOfTheScreenAfterThePass) {
    ASSERT_EQ(p.verbindung.Online, 1);
    p.module.SingleModulKennung = {128, 128, 0, 0, 0};
    p.module.SingleModulAdresse = {128, 128, 0, 0, 0};
    auto& v = Ansicht<status::hybridKonfiguration>();
    // The height is measured while the view is still open. The rig sets the screen height to
    // 11520, and 11520 * 0.95 * 0.8 is 8755.2, about 76 percent of it.
    ZeigenBis(
        v, [&] { return v.TimerZyklus.Enabled(); },
        [&] { EXPECT_NEAR(v.Height(), 11520 * 0.95 * 0.8, 1); });
    EXPECT_TRUE(v.Frame_Modul[1].Visible());
    EXPECT_FALSE(v.Frame_Modul[2].Visible());
    EXPECT_EQ(v.HelpContextID(), 320);
}

// Only the marks are cleared; the addresses stay as connecting left them. Unlike the compact view
// without a head node, this one does not even show panel 0.
TEST_F(HybridViewTest, NoMarkedEntryShowsNothingAndReadsNothing) {
    p.module.SingleModulKennung = {};
    auto& v = Ansicht<status::hybridKonfiguration>();
    Maschine().ClearLogs();
    v.Show();  // returns at once
    EXPECT_FALSE(v.SchleifeLaeuft());
    EXPECT_FALSE(v.Frame_Modul[0].Visible());
    Laufen(1500);
    EXPECT_TRUE(Lesungen(Maschine(), 7).empty());
}

// --- the CAN route ---------------------------------------------------------------------------

class DravlonViewTest : public ViewRig {
protected:
    DravlonViewTest() : ViewRig(sim::Family::Dravlon, 34) {
        FamilieWaehlen(3);
        Klick();
    }
};

// The first three revision numbers appear, each after a space, and the fourth is left out. Nodes 1
// and 2 show the same text because it comes from the library, not from the modules.
TEST_F(DravlonViewTest, OnTheCanRouteEveryPanelShowsTheLibrarysRevision) {
    ASSERT_EQ(p.verbindung.CanAktiv, kWahr);
    dlnex.SetRevision({2, 1, 7, 0});
    p.module.SingleModulTyp = {10, 7, 0, 0, 0};
    p.module.SingleModulAdresse = {1, 2, 0, 0, 0};
    auto& v = Ansicht<status::dravlonKonfiguration>();
    ZeigenBis(v, [&] { return v.TimerZyklus.Enabled(); });
    EXPECT_EQ(Text(v, 0, 0), " 2. 1. 7");
    EXPECT_EQ(Text(v, 1, 0), " 2. 1. 7");
}

class T310FViewTest : public ViewRig {
protected:
    // Does not connect here, unlike the other fixtures: the test must put its own CAN machine in
    // place before Klick.
    T310FViewTest() : ViewRig(sim::Family::Dravlon, 35) {}
};

TEST_F(T310FViewTest, TheTwoNodesAreReadInTurnOneReadPerTick) {
    // The machine's own identification of the T310F.
    CanMaschineMit([](sim::Machine& m) { sim::InstallFamily(m, sim::Family::Dravlon, 35); });
    FamilieWaehlen(3);
    Klick();
    ASSERT_EQ(p.maschine.Maschinentyp, 35);
    ASSERT_NE(canMaschine, nullptr);
    canMaschine->maschine.ClearLogs();
    auto& v = Ansicht<status::dravlonKonfiguration>();
    std::vector<std::int64_t> zeiten;
    ZeigenBis(v, [&] { return Lesungen(canMaschine->maschine, 7).size() >= 4; });
    // Compared whole, without cutting, so the view must be closed before a fifth read goes out.
    EXPECT_EQ(Lesungen(canMaschine->maschine, 7),
              (std::vector<L>{L{1, 4, 1}, L{2, 4, 1}, L{1, 4, 1}, L{2, 4, 1}}));
    for (const auto& r : canMaschine->maschine.Requests())
        if (r.command == 7) zeiten.push_back(r.atMs);
    // Four reads give three gaps. A pass that read both nodes back to back would fall below 500 ms
    // and fail.
    for (std::size_t i = 1; i < zeiten.size(); ++i) EXPECT_GE(zeiten[i] - zeiten[i - 1], 500);
}

}  // namespace
}  // namespace statustest
