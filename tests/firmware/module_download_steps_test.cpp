// The step machine of the module-boot-loader downloads against the simulated controllers on the
// virtual clock: refused blocks, the wait after the first image block, spoiled answers, a lost
// line, and Abbruch at each stage with the load repeated afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/firmware/module_download_rig.h"
#include "tests/support/case_names.h"

namespace ladetest {
namespace {

using A = Fensterart;
using K = sim::BlockFaultKind;

// True when `teil` stands in `ganz` as one run.
bool Enthaelt(const std::vector<int>& ganz, const std::vector<int>& teil) {
    // std::search wants the values adjacent and in order, so a block sent in between breaks the
    // match; an empty `teil` counts as found.
    return std::search(ganz.begin(), ganz.end(), teil.begin(), teil.end()) != ganz.end();
}

// --- refusals ------------------------------------------------------------------------------

struct Ablehnungsfall {
    std::string name;
    Fensterart art;
    // Offsets are added to Bildstart(): {7, 1} in the hybrid texts refuses block 0x5007 once.
    std::vector<std::pair<int, int>> fehler;  // image block (from the stage's start), times
    bool abgebrochen;
    std::vector<int> folge;  // image blocks heard in a row (from the stage's start)
    int gesamt;              // refusals counted
    friend void PrintTo(const Ablehnungsfall& f, std::ostream* os) { *os << f.name; }
};

class RefusedBlockTest : public ::testing::TestWithParam<Ablehnungsfall>, public LadeRig {
protected:
    // GetParam() may be used this early because gtest sets the parameter before it builds the
    // fixture.
    RefusedBlockTest() : LadeRig(GetParam().art) {}
};

// Refusals are queued in the simulator before the start, the run goes through to its end, and the
// blocks heard on the line then show how the window stepped back.
TEST_P(RefusedBlockTest, StepsBackOneBlockAndAbortsAtTheLimit) {
    const Ablehnungsfall& f = GetParam();
    Verbinden();
    // 32768 bytes make 512 blocks and 18432 make 288, so the highest refused offsets, 50 on the
    // hybrid and 68 on the compact, lie well inside the image.
    const Bytes bild = Dateien(Hybrid(f.art) ? 32768 : 18432);
    for (const auto& [block, mal] : f.fehler) Fehler(K::Refuse, Bildstart() + block, mal);
    Waehlen();
    // The click returns only when the run is over, so the checks below read its final state.
    F().start.ClickByUser();

    // {6, 7, 6, 7, 8} becomes 0x5006, 0x5007, 0x5006, 0x5007, 0x5008: after the refusal of 7 the
    // block before it goes out again first.
    std::vector<int> folge;
    for (int b : f.folge) folge.push_back(Bildstart() + b);
    EXPECT_TRUE(Enthaelt(Blockadressen(), folge));
    EXPECT_EQ(F().AblehnungenGesamt, f.gesamt);
    if (f.abgebrochen) {
        EXPECT_EQ(Panel("Spalte1"), T(9, 7));
        // The count stays on show only after refusals in a row.
        std::string zaehler;
        // An abort by the total alone, with fewer than three in a row, expects an empty second
        // panel.
        if (F().AblehnungenInFolge >= 3) {
            zaehler = T(37, 7) + " ";
            comm::ZahlAnhaengen(zaehler, f.gesamt);
        }
        EXPECT_EQ(Panel("Spalte2"), zaehler);
        // The window says the image is incomplete exactly when the controller holds half of it.
        EXPECT_EQ(Ausgabe(T(52, 7)), M().State().moduleBootLoader.incomplete.count(Knoten()) == 1);
        EXPECT_FALSE(F().Fertig.Enabled());
    } else {
        EXPECT_EQ(Panel("Spalte1"), T(10, 7));
        EXPECT_EQ(Flash(Bildstart(), bild.size()), bild);
    }
}

// JederZweite(21, 10) refuses blocks 10, 12 and so on up to 50, once each. The accepted blocks
// between them keep the refusals from standing in a row, so only the total grows.
std::vector<std::pair<int, int>> JederZweite(int anzahl, int ab) {
    std::vector<std::pair<int, int>> f;
    for (int i = 0; i < anzahl; ++i) f.emplace_back(ab + 2 * i, 1);
    return f;
}

// The first block of a stage has none before it, so a refusal repeats the block itself: three
// refusals give {0, 0, 0}. With every second block refused, the hybrid firmware aborts at the
// 21st, block 50, while the compact firmware takes all 30 and finishes.
INSTANTIATE_TEST_SUITE_P(
    Windows, RefusedBlockTest,
    ::testing::Values(
        Ablehnungsfall{
            "first block of the stage goes again", A::KompaktTexte, {{0, 1}}, false, {0, 0, 1}, 1},
        Ablehnungsfall{
            "block k follows k minus 1", A::HybridTexte, {{7, 1}}, false, {6, 7, 6, 7, 8}, 1},
        Ablehnungsfall{"three in a row abort", A::KompaktFirmware, {{0, 3}}, true, {0, 0, 0}, 3},
        Ablehnungsfall{"the 21st of a hybrid firmware run aborts",
                       A::HybridFirmware,
                       JederZweite(21, 10),
                       true,
                       {48, 47, 48, 49, 50},
                       21},
        Ablehnungsfall{"30 never three in a row on the compact",
                       A::KompaktFirmware,
                       JederZweite(30, 10),
                       false,
                       {68, 67, 68, 69, 70},
                       30}),
    testsupport::FallName());

// The first run is stopped by hand with two refusals in a row on the counter, and the second run
// gets one more. A counter carried over would reach three and abort the second run, which has to
// finish instead.
TEST(RefusalCountTest, AStartForgetsTheRefusalsInARowOfTheRunBefore) {
    LadeRig r(A::HybridTexte);
    r.Verbinden();
    const Bytes bild = r.Dateien(32768);
    r.Fehler(K::Refuse, 0x5000, 2);
    r.Waehlen();
    // Must be registered before the start click, because that click does not return until the run
    // has ended.
    r.loop.When([&r] { return r.F().AblehnungenInFolge == 2; },
                [&r] { r.F().abbruch.ClickByUser(); });
    r.F().start.ClickByUser();
    ASSERT_EQ(r.Panel("Spalte1"), r.T(9, 7));
    // The end of a run leaves the counter standing; the next start has to clear it.
    EXPECT_EQ(r.F().AblehnungenInFolge, 2);
    r.F().abbruch.ClickByUser();  // closes: two in a row leave the link alone
    EXPECT_FALSE(r.F().Visible());
    r.loop.WaitUntil([&r] { return r.P().verbindung.Online == 0; });  // 254's answer resets it

    r.Verbinden();
    // One refusal is harmless by itself, but 2 + 1 would hit the limit of three.
    r.Fehler(K::Refuse, 0x5000, 1);
    r.Waehlen();
    r.F().start.ClickByUser();
    EXPECT_EQ(r.Panel("Spalte1"), r.T(10, 7));
    EXPECT_EQ(r.Flash(0x5000, bild.size()), bild);
}

TEST(RefusalCountTest, ClosingAfterThreeInARowMakesTheEngineDropTheLink) {
    LadeRig r(A::KompaktTexte);
    r.Verbinden();
    r.Dateien(8192);
    // All three refusals fall on the stage's first block, so nothing is accepted between them and
    // the run aborts itself.
    r.Fehler(K::Refuse, 0x5000, 3);
    r.Waehlen();
    r.F().start.ClickByUser();
    ASSERT_EQ(r.F().AblehnungenInFolge, 3);
    // The run's end reset the link already; closing sets the error that drops the next one.
    EXPECT_EQ(r.P().verbindung.Online, 0);
    r.F().abbruch.ClickByUser();
    // Closing clears the counter as well as setting the error, so the count has to be read before
    // this click.
    EXPECT_EQ(r.F().AblehnungenInFolge, 0);
    EXPECT_EQ(r.P().postfach.KommFehler, 3);
    EXPECT_EQ(r.P().postfach.FehlerZaehler, 2);
    EXPECT_TRUE(r.Haupt().Timer1.Enabled());
}

// --- the wait after the first image block -------------------------------------------------------

struct Wartefall {
    std::string name;
    Fensterart art;
    // Both bounds are inclusive and measured on the virtual clock.
    std::int64_t mindestens, hoechstens;  // ms from the first image block to the second
    friend void PrintTo(const Wartefall& f, std::ostream* os) { *os << f.name; }
};

class FirstBlockWaitTest : public ::testing::TestWithParam<Wartefall>, public LadeRig {
protected:
    FirstBlockWaitTest() : LadeRig(GetParam().art) {}
    // Gives the time of the first request for this block; later repeats are ignored, and -1 means
    // it was never heard. The address comes low byte first: 1025 arrives as 1, 4.
    std::int64_t Zeitpunkt(int adresse) {
        for (const auto& q : M().Requests()) {
            if (q.command == kBlockbefehl && q.data.size() >= 2 &&
                (q.data[0] | q.data[1] << 8) == adresse)
                return q.atMs;
        }
        return -1;
    }
};

// Measures the gap between the first two image blocks from the simulator's request log, and reads
// the panel in the middle of the run, since its text is different once the run goes on.
TEST_P(FirstBlockWaitTest, SendsNoSecondBlockWhileTheControllerErases) {
    const Wartefall& f = GetParam();
    Verbinden();
    Dateien(Hybrid(f.art) ? 32768 : 18432);
    Waehlen();
    std::string waehrend;
    // Catches the moment when the first block is already acknowledged but the window still holds
    // back the second.
    loop.When([this] { return F().ErstblockWarten && P().postfach.BlockQuittiert == kWahr; },
              [&] { waehrend = Panel("Spalte2"); });
    F().start.ClickByUser();
    const std::int64_t erster = Zeitpunkt(1024);
    const std::int64_t zweiter = Zeitpunkt(1025);
    // Rules out the -1 of a block never heard, which would make the difference below meaningless.
    ASSERT_GE(erster, 0);
    ASSERT_GE(zweiter, 0);
    EXPECT_GE(zweiter - erster, f.mindestens);
    EXPECT_LE(zweiter - erster, f.hoechstens);
    EXPECT_EQ(waehrend, "") << "the block counter is cleared during the wait";
    EXPECT_TRUE(Ausgabe(T(f.art == A::HybridFirmware ? 33 : 38, 7)));
    EXPECT_EQ(Panel("Spalte1"), T(10, 7));
}

INSTANTIATE_TEST_SUITE_P(
    Firmware, FirstBlockWaitTest,
    ::testing::Values(Wartefall{"hybrid 16 changes", A::HybridFirmware, 14000, 16500},
                      Wartefall{"compact 4 changes", A::KompaktFirmware, 2000, 3100}),
    testsupport::FallName());

// The erase is set to last far longer than the window waits, so the second block is sent into a
// busy controller and repeated until the engine gives up the link.
TEST(FirstBlockWaitTest, AnEraseLongerThanTheWaitEndsInTheEnginesBusyLimit) {
    LadeRig r(A::KompaktFirmware);
    r.Verbinden();
    r.Dateien(18432);
    // 60000 ms against a compact wait of at most about 3100 ms, as the cases above bound it.
    r.M().State().moduleBootLoader.eraseMs = 60000;
    r.Waehlen();
    // The technician gives the notice of the cut run its OK; the lost-link message waits
    // behind it.
    r.SchnittmeldungenQuittieren();
    r.F().start.ClickByUser();
    EXPECT_EQ(r.P().verbindung.Online, 0);
    EXPECT_EQ(r.schnittmeldungen.size(), 1u);
    const std::vector<int> a = r.Blockadressen();
    // Repeats of one block show up as equal addresses in the log, so the count is the number of
    // tries.
    EXPECT_GE(std::count(a.begin(), a.end(), 1025), 15) << "the second block went busy";
    // The third block may not go out while the second is still unaccepted.
    EXPECT_EQ(std::count(a.begin(), a.end(), 1026), 0);
    EXPECT_FALSE(r.Ausgabe(r.T(10, 7)));
    EXPECT_GT(r.M().State().moduleBootLoader.erasingUntilMs, r.Now())
        << "the link went while the controller still erased";
}

// --- spoiled answers and a lost line ------------------------------------------------------------

TEST(LineFaultTest, ABlockWhoseAnswerIsSpoiltGoesAgainAndTheFlashStaysRight) {
    LadeRig r(A::KompaktTexte);
    r.Verbinden();
    const Bytes bild = r.Dateien(8192);
    sim::Fault f;
    f.kind = sim::FaultKind::CorruptChecksum;
    f.command = kBlockbefehl;
    // Lets 40 block commands pass. Blocks go out in order from 0x5000, so the spoilt answer is the
    // one to 0x5000 + 40, which is why that address is expected twice below.
    f.after = 40;
    r.M().InjectFault(f);
    r.Waehlen();
    r.F().start.ClickByUser();
    EXPECT_EQ(r.Panel("Spalte1"), r.T(10, 7));
    const std::vector<int> a = r.Blockadressen();
    EXPECT_EQ(std::count(a.begin(), a.end(), 0x5000 + 40), 2);
    // The repeated block must land in its own place and not shift those after it.
    EXPECT_EQ(r.Flash(0x5000, bild.size()), bild);
}

struct Leitungsfall {
    std::string name;
    Fensterart art;
    sim::BlockFaultKind fehler;
    friend void PrintTo(const Leitungsfall& f, std::ostream* os) { *os << f.name; }
};

class LostLineTest : public ::testing::TestWithParam<Leitungsfall>, public LadeRig {
protected:
    LostLineTest() : LadeRig(GetParam().art) {}
};

// One fault hits block 20 of the image; the run must stop there, report the cut once and leave the
// window no longer transferring.
TEST_P(LostLineTest, EndsTheRunAsTheEngineDropsTheLink) {
    Verbinden();
    // Even the shorter file has 8192 / 64 = 128 blocks, so block 20 lies in the middle of the
    // transfer.
    Dateien(Hybrid(GetParam().art) ? 32768 : 8192);
    Fehler(GetParam().fehler, Bildstart() + 20);
    Waehlen();
    // Has to stand before the start click, as the notice comes up during the run and waits for its
    // OK.
    SchnittmeldungenQuittieren();
    F().start.ClickByUser();
    EXPECT_EQ(P().verbindung.Online, 0);
    // Stops the test here if there is no notice, since the next line reads the first entry.
    ASSERT_EQ(schnittmeldungen.size(), 1u);
    EXPECT_TRUE(schnittmeldungen[0].ends_with("\n" + T(52, 7))) << schnittmeldungen[0];
    const std::vector<int> a = Blockadressen();
    EXPECT_EQ(a.back(), Bildstart() + 20) << "nothing after the lost block";
    EXPECT_FALSE(Ausgabe(T(10, 7)));
    EXPECT_NE(Panel("Spalte1"), T(10, 7));
    EXPECT_FALSE(F().UebertragungLaeuft);
}

INSTANTIATE_TEST_SUITE_P(Faults, LostLineTest,
                         ::testing::Values(Leitungsfall{"silence in the hybrid texts",
                                                        A::HybridTexte, K::Silent},
                                           Leitungsfall{"a pulled cable in the compact texts",
                                                        A::KompaktTexte, K::PullCable}),
                         testsupport::FallName());

// --- Abbruch -------------------------------------------------------------------------------

TEST(AbortTest, AbbruchInTheModeWaitEndsTheStartWithTheWindowOpen) {
    LadeRig r(A::KompaktFirmware);
    r.Verbinden();
    r.Dateien(18432);
    r.Waehlen();
    // Command 3 is the mode request, so Abbruch falls before the first block is sent.
    r.loop.When([&r] { return r.P().postfach.Kommando == 3; },
                [&r] { r.F().abbruch.ClickByUser(); });
    r.F().start.ClickByUser();
    // Abbruch during a run ends only the run; it takes the second click, further down, to close
    // the window.
    EXPECT_TRUE(r.F().Visible());
    EXPECT_EQ(r.Panel("Spalte1"), r.T(9, 7));
    EXPECT_TRUE(r.Ausgabe(r.T(9, 7)));
    // No block has gone out, so the controller's image is untouched and the notice of an
    // incomplete image must not appear.
    EXPECT_FALSE(r.Ausgabe(r.T(52, 7)));
    EXPECT_EQ(r.Anzahl(kBlockbefehl), 0);
    EXPECT_EQ(r.P().modus.ModusNormal, kWahr);
    r.F().abbruch.ClickByUser();
    EXPECT_FALSE(r.F().Visible());
}

// Aborts at step 12, when the image is already whole: the run counts as aborted, yet no incomplete
// image is reported and the machine goes back to normal mode.
TEST(AbortTest, AbbruchAfterTheLastEndBlockIsNoIncompleteImage) {
    LadeRig r(A::KompaktTexte);
    r.Verbinden();
    r.Dateien(8192);
    r.Waehlen();
    r.loop.When([&r] { return r.F().Schritt() == 12; }, [&r] { r.F().abbruch.ClickByUser(); });
    r.F().start.ClickByUser();
    EXPECT_TRUE(r.F().Visible());
    EXPECT_EQ(r.Panel("Spalte1"), r.T(9, 7));
    EXPECT_FALSE(r.Ausgabe(r.T(52, 7)));
    EXPECT_EQ(r.P().modus.ModusNormal, kWahr);
}

// Aborts in the middle of the image, checks that window and controller both regard it as
// incomplete, then reconnects and loads the same file again from the start.
TEST(AbortTest, AbbruchInTheBlocksSaysTheImageIsIncompleteAndARepeatCompletesIt) {
    LadeRig r(A::HybridFirmware);
    r.Verbinden();
    const Bytes bild = r.Dateien(32768);
    r.Waehlen();
    // The step is checked along with the block number so that the abort falls among the image
    // blocks.
    r.loop.When([&r] { return r.F().Schritt() == 10 && r.P().postfach.BlockNr == 100; },
                [&r] { r.F().abbruch.ClickByUser(); });
    r.F().start.ClickByUser();
    EXPECT_TRUE(r.F().Visible());
    EXPECT_EQ(r.Panel("Spalte1"), r.T(9, 7));
    EXPECT_TRUE(r.Ausgabe(r.T(52, 7)));
    EXPECT_FALSE(r.Ausgabe(r.T(10, 7)));
    // Unlike an abort before or after the blocks, this one leaves the machine out of normal mode.
    EXPECT_NE(r.P().modus.ModusNormal, kWahr);
    // 128 is the hybrid controller's node, as Knoten() gives it.
    EXPECT_EQ(r.M().State().moduleBootLoader.incomplete.count(128), 1u);

    // 254's answer has reset the link; the controller answers from its boot loader.
    r.loop.WaitUntil([&r] { return r.P().verbindung.Online == 0; });
    r.F().abbruch.ClickByUser();
    r.Verbinden();
    // The files written for the first run are still in the folder, so they need not be written
    // again.
    r.Waehlen();
    r.F().start.ClickByUser();
    EXPECT_EQ(r.Panel("Spalte1"), r.T(10, 7));
    // The notice from the aborted run must be gone from the output window too.
    EXPECT_FALSE(r.Ausgabe(r.T(52, 7)));
    EXPECT_EQ(r.Flash(1024, bild.size()), bild);
    EXPECT_EQ(r.M().State().moduleBootLoader.incomplete.count(128), 0u);
}

}  // namespace
}  // namespace ladetest
