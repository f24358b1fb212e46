// The hybrid add-on window (and the frame through it) against the simulated hybrid controller
// on program time.
#include "addons/frm_hybrid_addons.h"

#include <gtest/gtest.h>

#include "sim/addon_kits.h"
#include "sim/parameter_words.h"
#include "tests/addons/addon_rig.h"

namespace {

using addontest::AddonRig;
using addontest::Drahtschreibung;

// Drives the hybrid add-on window as a technician would and compares what reaches the simulated
// controller, the status label and the mailbox. A test first creates the rig for one machine type,
// through Rig() or by hand, because R() and W() go through rig_. Battery table and machine words
// are prepared before the window opens, since its preselection comes from what it then reads.
// Tests that compare writes on a connected machine clear its logs after opening, so that just the
// click's traffic counts.
class HybridAddonsTest : public ::testing::Test {
protected:
    void Rig(int typ) {
        rig_ = std::make_unique<AddonRig>(sim::Family::Hybrid, typ);
        rig_->Verbinden();
    }
    AddonRig& R() { return *rig_; }
    addons::hybridAddons& W() { return R().A().Fenster<addons::hybridAddons>(); }
    // The table's row r holds the battery the machine holds in words 35..40.
    void MaschinenbatterieInZeile(int r) {
        const auto woerter = sim::SampleHybridBatteryWords();
        R().TabelleSchreiben(
            addontest::Beispieltabelle({r}, std::vector<int>(woerter.begin(), woerter.end())));
    }
    // Splits each word into two bytes, low byte first, as the machine's log holds them: 80 becomes
    // 0x50 0x00 and 9850 (0x267A) becomes 0x7A 0x26.
    static std::vector<std::uint8_t> Woerter(std::initializer_list<int> werte) {
        std::vector<std::uint8_t> b;
        for (int w : werte) {
            b.push_back(static_cast<std::uint8_t>(w & 0xFF));
            b.push_back(static_cast<std::uint8_t>(w >> 8));
        }
        return b;
    }
    std::unique_ptr<AddonRig> rig_;
};

TEST_F(HybridAddonsTest, Type10PreselectsBothRowsAndWritesThreeRunsTwice) {
    Rig(10);
    MaschinenbatterieInZeile(4);
    sim::SetHybridDriveWords(R().M(), 0);
    R().Oeffnen();
    ASSERT_TRUE(W().Visible());
    // Type 10 offers rows 0, 1, 3, 4.
    EXPECT_EQ(W().ComboAddon[0].ListIndex(), 3);
    EXPECT_EQ(W().ComboAddon[1].ListIndex(), 1);
    EXPECT_TRUE(W().CommandAktivieren.Enabled());

    R().M().ClearLogs();
    W().ComboAddon[0].SelectItemByUser(0);
    W().ComboAddon[1].SelectItemByUser(0);
    W().CommandAktivieren.ClickByUser();
    EXPECT_EQ(W().LabelStatus.Caption(), R().T(3, 15));
    const int K = R().P().module.KopfAdresse;
    // List index 0 is table row 0 with the values 1 to 6. Words 32, 35 to 40 and 46 do not adjoin,
    // so they take three runs; the comparison is strict about order, and the battery run comes
    // first in each pass.
    const std::vector<Drahtschreibung> lauf{
        {27, K, 35, Woerter({1, 2, 3, 4, 5, 6})}, {27, K, 32, Woerter({80})},
        {27, K, 46, Woerter({9850})}};
    std::vector<Drahtschreibung> erwartet = lauf;
    erwartet.insert(erwartet.end(), lauf.begin(), lauf.end());
    EXPECT_EQ(R().Schreibungen(), erwartet);
}

TEST_F(HybridAddonsTest, Type11WritesOnlyTheBatteryWordsWith13) {
    Rig(11);
    R().Oeffnen();
    // Type 11 offers rows 1, 2, 4; the machine's battery is in none of them: no preselection.
    EXPECT_EQ(W().ComboAddon[0].ListCount(), 3);
    EXPECT_EQ(W().ComboAddon[0].ListIndex(), -1);
    EXPECT_FALSE(W().CommandAktivieren.Enabled());
    W().ComboAddon[0].SelectItemByUser(1);
    EXPECT_FALSE(W().CommandAktivieren.Enabled()) << "the drive row needs a choice too";
    W().ComboAddon[1].SelectItemByUser(0);
    ASSERT_TRUE(W().CommandAktivieren.Enabled());
    R().M().ClearLogs();
    W().CommandAktivieren.ClickByUser();
    EXPECT_EQ(W().LabelStatus.Caption(), R().T(3, 15));
    const int K = R().P().module.KopfAdresse;
    // List index 1 stands for table row 2, whose values start at 10 * 2 + 1. The drive choice is
    // required for the button but adds no write, and the run goes out once.
    const std::vector<Drahtschreibung> erwartet{{13, K, 35, Woerter({21, 22, 23, 24, 25, 26})}};
    EXPECT_EQ(R().Schreibungen(), erwartet);
}

TEST_F(HybridAddonsTest, TwoRowsMakeTheWindowOneRowLower) {
    Rig(10);
    R().Oeffnen();
    const ui::Twips zeile = W().Frameaddon[0].Height();
    // Rows 0 and 1 are shown: one row height less than a window of three or four rows.
    EXPECT_FALSE(W().Frameaddon[2].Visible());
    const double voll = std::min<double>(11520, R().app.ScreenHeight() / R().P().shell.SkalierungY);
    EXPECT_DOUBLE_EQ(W().Height(), voll - zeile);
    EXPECT_LT(W().CommandAbbruch.Top() + W().CommandAbbruch.Height(), W().LabelStatus.Top());
}

TEST_F(HybridAddonsTest, ReturningReadsAgainButNotAfterTheMessageBox) {
    Rig(10);
    R().Oeffnen();
    // The log is not cleared between the counts, so they add up: 1 after opening, 2 after the
    // first return and still 2 after the suppressed one.
    const auto lesungen = [this] {
        int n = 0;
        for (const auto& q : R().M().Requests()) n += q.command == 25;
        return n;
    };
    const int erste = lesungen();
    EXPECT_EQ(erste, 1);
    R().Haupt().SetFocus();
    W().SetFocus();
    EXPECT_EQ(lesungen(), 2);
    // The message box going off the screen sets the flag; the window coming back reads nothing.
    R().Haupt().SetFocus();
    R().P().meldung.AktivierungUnterdruecken = state::kWahr;
    W().SetFocus();
    EXPECT_EQ(lesungen(), 2);
    // The return resets the flag, so one setting suppresses one reading.
    EXPECT_EQ(R().P().meldung.AktivierungUnterdruecken, state::kFalsch);
}

// Back in the open window, a reading that identifies no battery leaves the list without a
// selection rather than with the earlier one.
TEST_F(HybridAddonsTest, ReturningWithABatteryNoRowHoldsClearsTheSelection) {
    Rig(10);
    MaschinenbatterieInZeile(4);
    R().Oeffnen();
    ASSERT_EQ(W().ComboAddon[0].ListIndex(), 3);
    const std::uint8_t kopf = R().P().module.KopfAdresse;
    // Changes the simulated machine's memory directly. Word 35 then reads 0x7777, which no row has
    // as its first value, and this one word is enough to undo the match with row 4.
    R().M().Module(kopf).Write8(sim::LowByteOfWord(35), {0x77, 0x77});
    R().Haupt().SetFocus();
    W().SetFocus();
    EXPECT_EQ(W().ComboAddon[0].ListIndex(), -1);
}

TEST_F(HybridAddonsTest, OfflineOpensAndWritesNothing) {
    // Rig() would connect, so the rig is built here, and machine type and family are set by hand
    // instead of coming from a connection.
    rig_ = std::make_unique<AddonRig>(sim::Family::Hybrid, 10);
    AddonRig& r = R();
    r.A().Start();
    r.P().verbindung.OfflineTestmode = state::kWahr;
    r.P().maschine.Maschinentyp = 10;
    r.P().maschine.Steuerungsfamilie = 1;
    W().Show();
    ASSERT_TRUE(W().Visible());
    W().ComboAddon[0].SelectItemByUser(0);
    W().ComboAddon[1].SelectItemByUser(1);
    W().CommandAktivieren.ClickByUser();
    EXPECT_EQ(W().LabelStatus.Caption(), r.T(3, 15));
    EXPECT_TRUE(r.Schreibungen().empty());
    EXPECT_EQ(r.P().postfach.Kommando, 0);
}

}  // namespace

namespace {

TEST_F(HybridAddonsTest, ClosingDuringAWriteLetsItSettleAndPostsNothingMore) {
    Rig(10);
    R().Oeffnen();
    W().ComboAddon[0].SelectItemByUser(0);
    W().ComboAddon[1].SelectItemByUser(0);
    R().M().ClearLogs();
    // The first battery write is answered late; the technician closes the window meanwhile.
    R().M().InjectFault({.kind = sim::FaultKind::DelayAnswer, .command = std::uint8_t{27},
                         .ms = 1500});
    // Armed before the click because ClickByUser returns only when the writing has ended; the
    // closing has to happen inside the loop that runs while the write waits.
    R().loop.When([this] { return R().P().postfach.Kommando == 27; },
                  [this] { W().CommandAbbruch.ClickByUser(); });
    W().CommandAktivieren.ClickByUser();
    EXPECT_FALSE(W().Visible());
    EXPECT_EQ(W().LabelStatus.Caption(), "");
    // An undisturbed type 10 activation makes six writes, so a single one shows that the other
    // five were dropped.
    EXPECT_EQ(R().Schreibungen().size(), 1u) << "no run after the closing";
    EXPECT_EQ(R().P().postfach.Kommando, 0) << "the write in flight settled before the close";
    EXPECT_EQ(R().P().anbausaetze.AddonsAbbruch, state::kWahr);
}

}  // namespace
