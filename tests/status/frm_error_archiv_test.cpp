// The standard error archive against the simulated machine at byte level: which slots it reads
// for the present modules, what the grids show, the clear in seven writes and its failures.
#include "status/frm_error_archiv.h"

#include <algorithm>
#include <vector>

#include "sim/error_archives.h"
#include "sim/fault.h"
#include "tests/status/archive_rig.h"
#include "tests/support/case_names.h"

namespace archivtest {
namespace {

using status::frmErrorArchiv;

// Compares the window's requests to the simulated machine with what its grids then show. Opening
// reads one slot for each present module, Refresh reads again, and a confirmed clear overwrites
// the whole archive area with zeros. The fixture connects first and then replaces the module
// flags, so that a test decides which modules count as present. Reads are command 5 and writes
// command 11 in the machine's log, which the helpers filter. Hooks in the event loop step in while
// a read or a clear is running, and must be set before the call that starts it.
class StandardArchiveTest : public ArchiveRig {
protected:
    // Online with exactly the modules at these bus addresses present.
    void VerbundenMit(const std::vector<int>& module, int fahrVariante = 0) {
        // Connecting comes first, so that the flags set below replace whatever it found. In the
        // other order a test could not rely on its own choice of modules.
        Verbunden();
        p.module.ModulVorhanden.fill(kFalsch);
        for (int m : module) p.module.ModulVorhanden[static_cast<std::size_t>(m)] = kWahr;
        p.module.ModulVarianteNachAdresse[1] = static_cast<std::uint8_t>(fahrVariante);
    }
    // Besides collecting the addresses it checks each read: all slots are fetched from module 0
    // with a count of 25, also those that belong to other modules.
    std::vector<int> Slotlesungen() const {
        std::vector<int> adressen;
        for (const Zugriff& z : Zugriffe(seriellMaschine.maschine, 5)) {
            EXPECT_EQ(z.modul, 0);
            EXPECT_EQ(z.anzahl, 25);
            adressen.push_back(z.adresse);
        }
        return adressen;
    }
    std::vector<int> Schreibadressen() const {
        std::vector<int> adressen;
        for (const Zugriff& z : Zugriffe(seriellMaschine.maschine, 11))
            adressen.push_back(z.adresse);
        return adressen;
    }
    // Looks at rows 1 to 6 and columns 1 to 4 of the eight grids. Row 0 and column 0 hold
    // headings, which stay in an empty archive.
    bool ZeilenLeer(const frmErrorArchiv& f) const {
        for (int i = 0; i < 8; ++i) {
            for (int z = 1; z <= 6; ++z) {
                for (int s = 1; s <= 4; ++s) {
                    if (!Zelle(f, i, z, s).empty()) return false;
                }
            }
        }
        return true;
    }
};

// One set of modules with the layout and reads it must lead to. The modules are bus addresses
// while the frames are window indexes, and the two differ: address 9 has no frame of that number.
struct Bestueckung {
    std::string name;
    std::vector<int> module;
    std::vector<int> slots;     // read in this order
    std::vector<int> sichtbar;  // frames shown
    int unterKopf;              // the frame right below frame 0
    friend void PrintTo(const Bestueckung& b, std::ostream* os) { *os << b.name; }
};

class StandardArchivePresenceTest : public StandardArchiveTest,
                                    public ::testing::WithParamInterface<Bestueckung> {};

TEST_P(StandardArchivePresenceTest, ReadsTheSlotsOfThePresentModulesOnly) {
    const Bestueckung& b = GetParam();
    VerbundenMit(b.module);
    frmErrorArchiv& f = Fenster<frmErrorArchiv>();
    Oeffnen(f);
    EXPECT_EQ(Slotlesungen(), b.slots);
    for (int i = 0; i < 8; ++i) {
        // Checked for all eight frames, so a frame shown for an absent module fails just as a
        // missing one does.
        const bool soll = std::find(b.sichtbar.begin(), b.sichtbar.end(), i) != b.sichtbar.end();
        EXPECT_EQ(f.FrameErrortabelle[i].Visible(), soll) << i;
    }
    const ui::Frame& kopf = f.FrameErrortabelle[0];
    // The layout closes gaps: the frame named in the case sits 300 below the head frame. Without
    // clean module 1, frame 4 moves up into the place that frame 2 has otherwise.
    EXPECT_EQ(f.FrameErrortabelle[b.unterKopf].Top(), kopf.Top() + kopf.Height() + 300);
    EXPECT_EQ(f.FrameErrortabelle[b.unterKopf].Left(), kopf.Left());
    EXPECT_EQ(f.Statuszeile.Caption(), "(2,12)");
    EXPECT_EQ(f.Statuszeile.BackColor(), status::kArchivGrau);
    EXPECT_TRUE(f.RefreshButton.Enabled());
    EXPECT_TRUE(f.ErrorPuffDelButton.Enabled());
    EXPECT_EQ(p.postfach.Beschaeftigt, kFalsch);
    EXPECT_EQ(umgebung.hilfe, p.sprache.HilfeSprachPfad + "SERVICEHELP.HLP");
}

// Slots lie 50 apart from 597 on. With every module present 947 is read third, ahead of 697, so
// the reading order is not the order of the addresses and must be compared as a sequence.
INSTANTIATE_TEST_SUITE_P(
    Modules, StandardArchivePresenceTest,
    ::testing::Values(
        Bestueckung{"head drive and clean module 1", {0, 1, 2}, {597, 647, 697}, {0, 1, 2}, 2},
        Bestueckung{
            "lift module 1 without clean module 1", {0, 1, 4}, {597, 647, 797}, {0, 1, 4}, 4},
        Bestueckung{"every module",
                    {0, 1, 2, 3, 4, 5, 6, 9},
                    {597, 647, 947, 697, 747, 797, 847, 897},
                    {0, 1, 2, 3, 4, 5, 6, 7},
                    2}),
    testsupport::FallName{});

TEST_F(StandardArchiveTest, TheSeededRecordsShowNewestFirst) {
    VerbundenMit({0, 1, 2});
    frmErrorArchiv& f = Fenster<frmErrorArchiv>();
    Oeffnen(f);
    // Head: pointer 8, so record 1 (code 6) is the newest and record 2 (code 1) the oldest.
    EXPECT_EQ(Zelle(f, 0, 1, 1), "K1/113-115");
    EXPECT_EQ(Zelle(f, 0, 1, 2), " 6");
    EXPECT_EQ(Zelle(f, 0, 1, 3), " 1233h :  50m");
    // The rig's texts spell out their own indexes: [6,0] is the error text of code 6 in column 0,
    // and (2,12) a caption from the language table. A wrong lookup is thus visible in the cell
    // itself.
    EXPECT_EQ(Zelle(f, 0, 1, 4), "[6,0]");
    EXPECT_EQ(Zelle(f, 0, 6, 2), " 1");
    // Drive: the newest is record 2, code 3, a text-only record.
    EXPECT_EQ(Zelle(f, 1, 1, 1), "(8,12)");
    EXPECT_EQ(Zelle(f, 1, 1, 4), "[3,4]");
    EXPECT_EQ(Zelle(f, 1, 4, 2), "");
    // Clean module 1: two records.
    EXPECT_EQ(Zelle(f, 2, 1, 2), " 9");
    EXPECT_EQ(Zelle(f, 2, 2, 1), "C1/132");
    EXPECT_EQ(Zelle(f, 2, 3, 1), "");
    EXPECT_EQ(f.ErrorTabelle[0].TextMatrix(0, 4), "K4");
    // Column 0 counts back from the newest record in row 1, so the sixth row is five records
    // earlier.
    EXPECT_EQ(f.ErrorTabelle[0].TextMatrix(6, 0), "t- 5");
    EXPECT_EQ(f.LabelErrorTabelle[2].Caption(), "  (3,2)  /-1  ");
}

TEST_F(StandardArchiveTest, TheAsynchronousDriveReadsWithItsOwnTable) {
    VerbundenMit({0, 1}, 2);
    frmErrorArchiv& f = Fenster<frmErrorArchiv>();
    std::vector<std::string> status;
    // 647 is the drive's slot, the second one read. The hook catches the status line during that
    // read; after opening it would already show the final text.
    loop.When([&] { return p.postfach.LeseAdresse == 647; },
              [&] { status.push_back(f.Statuszeile.Caption()); });
    Oeffnen(f);
    EXPECT_EQ(status, (std::vector<std::string>{"(1,12) (9,2) (3,12)"}));
    EXPECT_EQ(Zelle(f, 1, 1, 1), "F1/141");  // code 3
    // The same code 3 takes its text from column 6 here and from column 4 for the drive of variant
    // 0, so the variant alone decides which table is used.
    EXPECT_EQ(Zelle(f, 1, 1, 4), "[3,6]");
    EXPECT_EQ(f.LabelErrorTabelle[1].Caption(), "  (2,2)  ");
}

TEST_F(StandardArchiveTest, AnInvalidRingPointerMarksOneCellUntilAValidRead) {
    VerbundenMit({0});
    frmErrorArchiv& f = Fenster<frmErrorArchiv>();
    Oeffnen(f);
    // The ring pointer is the first value of the head's slot. 7 is not a valid position, while the
    // seeded 8 is, and it is put back further down.
    Maschine().Module(0).Write16(597, {7});
    f.RefreshButton.ClickByUser();
    EXPECT_EQ(Zelle(f, 0, 1, 4), "(7,12)");
    EXPECT_EQ(Farbe(f, 0, 1, 4), status::kArchivRot);
    EXPECT_EQ(Zelle(f, 0, 2, 2), " 21");  // the other rows keep the earlier read
    Maschine().Module(0).Write16(597, {8});
    f.RefreshButton.ClickByUser();
    EXPECT_EQ(Zelle(f, 0, 1, 4), "[6,0]");
    // The mark has to go with the next valid read: colour 0 replaces the red, and the text is that
    // of the record again.
    EXPECT_EQ(Farbe(f, 0, 1, 4), 0U);
}

TEST_F(StandardArchiveTest, AClearZeroesTheWholeAreaInSevenWrites) {
    VerbundenMit({0, 1, 2});
    frmErrorArchiv& f = Fenster<frmErrorArchiv>();
    Oeffnen(f);
    // Removes the reads made on opening. Otherwise the check below that the clear reads nothing
    // again would find them.
    Maschine().ClearLogs();
    f.ErrorPuffDelButton.ClickByUser();
    EXPECT_EQ(umgebung.fragen, (std::vector<std::string>{"(4,12)"}));
    const auto schreibungen = Zugriffe(Maschine(), 11);
    // Six writes of 64 and a last one of 16 make 6 * 64 + 16 = 400, from 572 up to 971. The area
    // begins before the first slot at 597, so the part in front of the slots is zeroed too.
    EXPECT_EQ(Schreibadressen(), (std::vector<int>{572, 636, 700, 764, 828, 892, 956}));
    for (const Zugriff& z : schreibungen) {
        EXPECT_EQ(z.modul, 0);
        EXPECT_EQ(z.anzahl, z.adresse == 956 ? 16 : 64);
        EXPECT_EQ(z.daten, std::vector<std::uint8_t>(static_cast<std::size_t>(z.anzahl), 0));
    }
    EXPECT_EQ(Maschine().Module(0).Read16(572, 400), platform::Bytes(400, 0));
    EXPECT_TRUE(ZeilenLeer(f));
    EXPECT_EQ(f.Statuszeile.Caption(), "(6,12)");
    EXPECT_EQ(f.Statuszeile.BackColor(), status::kArchivGrau);
    EXPECT_TRUE(f.ErrorPuffDelButton.Enabled());
    EXPECT_EQ(p.postfach.Beschaeftigt, kFalsch);
    EXPECT_TRUE(Slotlesungen().empty());  // not read again
    // Now the rows come from the machine: a slot full of zeros has to show as empty rows, not as
    // records with code 0.
    f.RefreshButton.ClickByUser();
    EXPECT_TRUE(ZeilenLeer(f));
}

TEST_F(StandardArchiveTest, AnswerNoWritesNothingAndKeepsTheRows) {
    VerbundenMit({0, 1, 2});
    frmErrorArchiv& f = Fenster<frmErrorArchiv>();
    Oeffnen(f);
    umgebung.antwortJa = false;
    f.ErrorPuffDelButton.ClickByUser();
    // Opening the window sends no command 11, so the log can be checked without being cleared
    // first.
    EXPECT_TRUE(Zugriffe(Maschine(), 11).empty());
    EXPECT_EQ(Zelle(f, 0, 1, 2), " 6");
    EXPECT_EQ(f.Statuszeile.Caption(), "(6,12)");
}

TEST_F(StandardArchiveTest, ALinkLostAfterTheThirdChunkPostsNoFurtherChunk) {
    VerbundenMit({0});
    frmErrorArchiv& f = Fenster<frmErrorArchiv>();
    Oeffnen(f);
    Maschine().ClearLogs();
    // Three writes are answered, and from the fourth on the machine stays silent for good.
    Maschine().InjectFault(
        {.kind = sim::FaultKind::Silent, .times = sim::kPersistent, .command = 11, .after = 3});
    f.ErrorPuffDelButton.ClickByUser();
    const auto adressen = Schreibadressen();
    // The fourth write may be repeated before the link is given up, so the number of writes is
    // left open. What counts is that the first four are in order and none goes beyond 764.
    ASSERT_GE(adressen.size(), 4U);
    EXPECT_EQ(std::vector<int>(adressen.begin(), adressen.begin() + 4),
              (std::vector<int>{572, 636, 700, 764}));
    for (int a : adressen) EXPECT_LE(a, 764);
    EXPECT_EQ(p.postfach.KommAbbruch, 1);
    EXPECT_EQ(p.verbindung.Online, 0);
}

// The window's own lost-request check: the write vanished from the mailbox, nothing is unloaded
// and the status line says the clear did not finish.
TEST_F(StandardArchiveTest, AClearWriteLostFromTheMailboxEndsAsFailed) {
    VerbundenMit({0});
    frmErrorArchiv& f = Fenster<frmErrorArchiv>();
    Oeffnen(f);
    Maschine().ClearLogs();
    // Takes the second write, at 636, out of the mailbox while it is pending. The machine is not
    // silent here, so this reaches the window's own check and not the loss of the link.
    loop.When([&] { return p.postfach.Kommando == 11 && p.postfach.SchreibAdresse == 636; },
              [&] { p.postfach.Kommando = 0; });
    f.ErrorPuffDelButton.ClickByUser();
    EXPECT_EQ(p.postfach.KommFehler, 107);
    EXPECT_EQ(p.postfach.KommAbbruch, 1);
    // The second write may or may not have reached the machine before it was removed, so one or
    // two are accepted; a third would mean that the clear went on.
    EXPECT_LE(Schreibadressen().size(), 2U);
    EXPECT_TRUE(f.Visible());
    EXPECT_EQ(f.Statuszeile.Caption(), "(37,1)");
    EXPECT_EQ(f.Statuszeile.BackColor(), status::kArchivHellrot);
    EXPECT_TRUE(f.RefreshButton.Enabled());
}

TEST_F(StandardArchiveTest, ClosingDuringAReadStopsTheLaterReaders) {
    VerbundenMit({0, 1, 2});
    frmErrorArchiv& f = Fenster<frmErrorArchiv>();
    // Fires as soon as the first read is in the log, so the window closes while that read is still
    // under way.
    loop.When([&] { return !Zugriffe(Maschine(), 5).empty(); }, [&] { f.CloseByUser(); });
    Oeffnen(f);
    EXPECT_FALSE(f.Visible());
    EXPECT_EQ(Slotlesungen(), (std::vector<int>{597}));
    // The answer to the interrupted read must not be filled into the closed window, and the
    // mailbox must be free again for the next user.
    EXPECT_EQ(Zelle(f, 0, 1, 2), "");
    EXPECT_EQ(p.postfach.Beschaeftigt, kFalsch);
    // Reopened, it lays out and reads every present module again.
    Maschine().ClearLogs();
    Oeffnen(f);
    EXPECT_EQ(Slotlesungen(), (std::vector<int>{597, 647, 697}));
    EXPECT_EQ(Zelle(f, 0, 1, 2), " 6");
}

// Becoming the active window again during a read starts no second read: each grid shows its
// own slot.
TEST_F(StandardArchiveTest, ActivatingTheWindowAgainDuringAReadStartsNoSecondRead) {
    VerbundenMit({0, 1, 2});
    frmErrorArchiv& f = Fenster<frmErrorArchiv>();
    // During the second read the focus goes to the main window and back, which activates the
    // archive once more. A nested read would show up as extra addresses in the log.
    loop.When([&] { return Zugriffe(Maschine(), 5).size() == 2; },
              [&] {
                  fenster->SetFocus();
                  f.SetFocus();
              });
    Oeffnen(f);
    EXPECT_EQ(Slotlesungen(), (std::vector<int>{597, 647, 697}));
    EXPECT_EQ(Zelle(f, 0, 1, 2), " 6");
    // The codes 6, 3 and 9 differ from grid to grid, so an answer that landed in the wrong grid
    // would be seen.
    EXPECT_EQ(Zelle(f, 1, 1, 2), " 3");
    EXPECT_EQ(Zelle(f, 2, 1, 2), " 9");
    EXPECT_EQ(f.Statuszeile.Caption(), "(2,12)");
}

TEST_F(StandardArchiveTest, OfflineTheCodesCountOnAndNothingIsPosted) {
    p.verbindung.OfflineTestmode = kWahr;
    fenster->Timer3.SetEnabled(false);
    p.module.ModulVorhanden.fill(kFalsch);
    p.module.ModulVorhanden[0] = kWahr;
    p.module.ModulVorhanden[2] = kWahr;
    frmErrorArchiv& f = Fenster<frmErrorArchiv>();
    Oeffnen(f);
    // Offline the rows are filled with running codes. Grid 2 starts at 1 as well, so the count is
    // not carried over from grid 0.
    EXPECT_EQ(Zelle(f, 0, 1, 2), " 1");
    EXPECT_EQ(Zelle(f, 0, 6, 2), " 6");
    EXPECT_EQ(Zelle(f, 2, 1, 2), " 1");
    f.RefreshButton.ClickByUser();
    // Refresh goes on from the six codes already used, giving 7 to 12. Closing and opening the
    // window starts again at 1.
    EXPECT_EQ(Zelle(f, 0, 1, 2), " 7");
    EXPECT_EQ(Zelle(f, 0, 6, 2), " 12");
    f.CloseByUser();
    Oeffnen(f);
    EXPECT_EQ(Zelle(f, 0, 1, 2), " 1");
    f.ErrorPuffDelButton.ClickByUser();
    EXPECT_TRUE(ZeilenLeer(f));
    // Opening, refresh and clear all had to manage without the mailbox and without a single
    // request.
    EXPECT_EQ(p.postfach.Kommando, 0);
    EXPECT_TRUE(Maschine().Requests().empty());
}

}  // namespace
}  // namespace archivtest
