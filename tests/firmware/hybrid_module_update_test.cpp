// The hybrid-module head's update against the simulated machine, byte by byte on the virtual
// clock: pages of 0xFF skipped unless every block is asked for, the flash equal to the image,
// and a run that goes wrong ending failed with a second start completing it.
#include "firmware/stm32head/hybrid_module_update.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "sim/answers.h"
#include "sim/block_checks.h"
#include "sim/block_commands.h"
#include "tests/firmware/download_rig.h"
#include "tests/support/case_names.h"

namespace {

using state::kWahr;

constexpr std::size_t kKopfBereich = 0x5000;
constexpr std::size_t kKopfLaenge = 0x80000;
constexpr std::size_t kKopfSeite = 2048;

class HybridModuleUpdateTest : public ::testing::Test, public testsupport::DownloadRig {
protected:
    HybridModuleUpdateTest() : DownloadRig(sim::Family::HybridModule) {}

    firmware::M_Hybridmodul_SoftwareUpdate& F() {
        return A().Fenster<firmware::M_Hybridmodul_SoftwareUpdate>();
    }
    // 0xFF everywhere but in the pages `seiten` (page 0 begins at 0x5000), which hold a pattern
    // whose last word makes the sum fit.
    platform::Bytes Bild(std::initializer_list<std::size_t> seiten) {
        platform::Bytes b(kKopfLaenge, 0xFF);
        for (std::size_t s : seiten) {
            for (std::size_t i = 0; i < kKopfSeite; ++i)
                b[kKopfBereich + s * kKopfSeite + i] = static_cast<std::uint8_t>(i * 7 + s);
        }
        SummeAusgleichen(b, kKopfBereich + *seiten.begin() * kKopfSeite + kKopfSeite - 2);
        return b;
    }
    void Waehlen(const platform::Bytes& bild, bool allesSenden) {
        Schreiben("hybridmodul/Hybridmaschine_1/firmware", "kopf.PIC", bild);
        F().Show();
        F().Maschinentyp.SelectItemByUser(0);
        F().AuswahlSkipBlock.SetValue(allesSenden ? 1 : 0);
        const int i = F().UpdateFile.FindItem("kopf.PIC");
        ASSERT_GE(i, 0);
        F().UpdateFile.ClickItem(i);
        ASSERT_TRUE(F().start.Enabled());
    }
    int Bloecke() const { return Anzahl(210) + Anzahl(212); }
    void FlashGleichBild(const platform::Bytes& bild) {
        const sim::FlashImage& flash = M().State().bootLoader.Flash(sim::FlashTarget::Head);
        EXPECT_TRUE(flash.EndBlockTaken());
        EXPECT_EQ(flash.Read(kKopfBereich, kKopfLaenge - kKopfBereich),
                  platform::Bytes(bild.begin() + kKopfBereich, bild.end()));
    }
};

struct Seitenfall {
    const char* name;
    std::size_t offset;  // of the one byte that is not 0xFF, from the page's start
    bool allesSenden;
    int bloecke;  // telegrams with a block command, the end block included
};
void PrintTo(const Seitenfall& f, std::ostream* os) { *os << f.name; }

const Seitenfall kSeitenfaelle[] = {
    {"one byte at a page's first offset sends that page", 0, false, 32 + 1},
    {"one byte at a page's last offset sends that page", kKopfSeite - 1, false, 32 + 1},
    {"every block when the option is ticked", 0, true, 7872 + 1},
};

class HybridModulePageTest : public HybridModuleUpdateTest,
                             public ::testing::WithParamInterface<Seitenfall> {};

TEST_P(HybridModulePageTest, OnlyPagesWithDataAreSentAndTheFlashEqualsTheImage) {
    const Seitenfall& fall = GetParam();
    Verbinden();
    platform::Bytes bild(kKopfLaenge, 0xFF);
    const std::size_t byte = kKopfBereich + 100 * kKopfSeite + fall.offset;
    bild[byte] = 0x5A;
    // The word that makes the sum fit lies in the same block.
    SummeAusgleichen(bild, fall.offset == 0 ? byte + 2 : byte - 3);
    Waehlen(bild, fall.allesSenden);
    // Every block at the 50 ms tick takes longer than the usual budget.
    if (fall.allesSenden) loop.SetVirtualBudget(30 * 60 * 1000);
    F().start.ClickByUser();

    EXPECT_EQ(F().StatusBar1.Panel("Spalte1").Text(), T(10, 7));
    EXPECT_EQ(Anzahl(233), 1);
    EXPECT_EQ(Bloecke(), fall.bloecke);
    FlashGleichBild(bild);
    EXPECT_EQ(A().Fenster<shell::frmService>().Timer2.Interval(), 10000);
    EXPECT_EQ(P().postfach.Kommando, 230);
    EXPECT_FALSE(F().UebertragungLaeuft);
}

INSTANTIATE_TEST_SUITE_P(Pages, HybridModulePageTest, ::testing::ValuesIn(kSeitenfaelle),
                         testsupport::FallName());

TEST_F(HybridModuleUpdateTest, AfterTheRestartWaitTheMachineIsDetectedAgain) {
    Verbinden();
    const platform::Bytes bild = Bild({0, 3});
    Waehlen(bild, false);
    F().start.ClickByUser();
    EXPECT_EQ(Bloecke(), 2 * 32 + 1);
    FlashGleichBild(bild);
    EXPECT_EQ(P().maschine.Maschinentyp, -1);
    loop.WaitUntil([this] { return P().module.BuskonfigGueltig == kWahr; });
    EXPECT_EQ(P().maschine.Maschinentyp, 50);
    // The next status answer reports the head out of its boot loader.
    loop.WaitFor(2000);
    EXPECT_EQ(P().modus.BootModusAktiv, state::kFalsch);
}

TEST_F(HybridModuleUpdateTest, AShortImageIsRefusedBeforeTheHeadIsAskedIntoItsBootLoader) {
    Verbinden();
    Waehlen(platform::Bytes(kKopfLaenge - 1, 0xFF), false);
    loop.When([this] { return F().Meldungsrahmen.Visible(); },
              [this] { F().MeldungOkButton.ClickByUser(); });
    F().start.ClickByUser();
    EXPECT_EQ(Anzahl(233), 0);
    EXPECT_EQ(Bloecke(), 0);
    EXPECT_FALSE(F().Maschinentyp.Enabled());
    EXPECT_FALSE(F().start.Enabled());
    EXPECT_TRUE(F().abbruch.Enabled());
    EXPECT_EQ(P().modus.BootModusAktiv, state::kFalsch);
}

// A file too short for the head: an image made for another controller (a PIC head's) is named
// and refused as such; one of no kind is refused as missing or unfit.
struct Kurzfall {
    const char* name;
    bool picKopf;
};
void PrintTo(const Kurzfall& f, std::ostream* os) { *os << f.name; }

class HybridModuleShortFileTest : public HybridModuleUpdateTest,
                                  public ::testing::WithParamInterface<Kurzfall> {};

TEST_P(HybridModuleShortFileTest, IsRefusedWithTheMessageThatFitsIt) {
    Verbinden();
    Waehlen(GetParam().picKopf ? Abbild(firmware::ImageKind::HeadPic, 0xBF)
                               : platform::Bytes(kKopfLaenge - 1, 0xFF),
            false);
    std::vector<std::string> meldungen;
    loop.When([this] { return F().Meldungsrahmen.Visible(); },
              [this, &meldungen] {
                  meldungen.push_back(F().Meldungsfenster.Caption());
                  F().MeldungOkButton.ClickByUser();
              });
    F().start.ClickByUser();
    EXPECT_EQ(meldungen,
              std::vector<std::string>{GetParam().picKopf ? "kopf.PIC\n" + T(55, 7) : T(22, 7)});
    EXPECT_EQ(Anzahl(233), 0);
    EXPECT_EQ(Bloecke(), 0);
}

INSTANTIATE_TEST_SUITE_P(Files, HybridModuleShortFileTest,
                         ::testing::Values(Kurzfall{"a PIC head image", true},
                                           Kurzfall{"a short file of no kind", false}),
                         testsupport::FallName());

TEST_F(HybridModuleUpdateTest, AbbruchInTheBootModeWaitShowsTheAbortText) {
    Verbinden();
    // The head takes the request but stays in its program.
    M().SetHandler(233,
                   [](const sim::Request&) -> std::optional<sim::Reply> { return sim::Done(233); });
    Waehlen(Bild({0}), false);
    loop.When([this] { return Anzahl(233) > 0; }, [this] { F().abbruch.ClickByUser(); });
    F().start.ClickByUser();

    EXPECT_TRUE(F().Visible());
    EXPECT_EQ(F().StatusBar1.Panel("Spalte1").Text(), T(9, 7));
    EXPECT_NE(F().Outputwindow.Text().find(T(9, 7)), std::string::npos);
    EXPECT_EQ(F().Outputwindow.Text().find(T(52, 7)), std::string::npos);
    EXPECT_EQ(Bloecke(), 0);
    EXPECT_FALSE(F().UebertragungLaeuft);
}

enum class Hybridstoerung { Blockfehler, Abbruch };

struct Fehlerfall {
    const char* name;
    Hybridstoerung stoerung;
    sim::BlockFaultKind art;
    int mal;
};
void PrintTo(const Fehlerfall& f, std::ostream* os) { *os << f.name; }

constexpr int kDauerhaft = 1000000;
const Fehlerfall kFehlerfaelle[] = {
    {"refused block", Hybridstoerung::Blockfehler, sim::BlockFaultKind::Refuse, kDauerhaft},
    {"busy storm", Hybridstoerung::Blockfehler, sim::BlockFaultKind::Busy, kDauerhaft},
    {"silence", Hybridstoerung::Blockfehler, sim::BlockFaultKind::Silent, 1},
    {"cable pulled", Hybridstoerung::Blockfehler, sim::BlockFaultKind::PullCable, 1},
    {"abbruch", Hybridstoerung::Abbruch, sim::BlockFaultKind::Refuse, 0},
};

class HybridModuleFailureTest : public HybridModuleUpdateTest,
                                public ::testing::WithParamInterface<Fehlerfall> {};

TEST_P(HybridModuleFailureTest, TheRunEndsFailedAndTheReopenedWindowCompletesIt) {
    const Fehlerfall& fall = GetParam();
    Verbinden();
    // A run the line cuts is told until its OK, which the technician gives.
    SchnittmeldungenQuittieren();
    const platform::Bytes bild = Bild({0, 1, 2});
    Waehlen(bild, false);
    // The fifth block of the second page.
    constexpr int kBlock = 32 + 5;
    if (fall.stoerung == Hybridstoerung::Blockfehler)
        sim::ArmBlockFault(M(), sim::BlockFault{fall.art, 320 + kBlock, fall.mal, 0, false});
    const std::int64_t nach = fall.stoerung == Hybridstoerung::Blockfehler ? 5000 : 0;
    std::int64_t bei = -1;
    const auto eingriff = loop.When(
        [this, &bei, nach] {
            if (P().postfach.BlockNr != kBlock) return false;
            if (bei < 0) bei = Now();
            return Now() - bei >= nach;
        },
        [this] {
            if (F().Visible() && F().abbruch.Enabled()) F().abbruch.ClickByUser();
        });
    F().start.ClickByUser();
    loop.Cancel(eingriff);

    EXPECT_EQ(F().Outputwindow.Text().find(T(10, 7)), std::string::npos);
    // A dropped link is told with the block it cut and the head's image incomplete.
    if (P().verbindung.Online != 1) {
        ASSERT_EQ(schnittmeldungen.size(), 1u);
        EXPECT_TRUE(schnittmeldungen[0].ends_with("\n" + T(52, 7))) << schnittmeldungen[0];
    }
    if (P().verbindung.Online == 1) {
        EXPECT_EQ(F().StatusBar1.Panel("Spalte1").Text(), T(9, 7));
        // The first page was taken, the end block not: the head holds no whole image.
        EXPECT_NE(F().Outputwindow.Text().find(T(52, 7)), std::string::npos);
        EXPECT_TRUE(F().Visible());
    }
    EXPECT_EQ(P().postfach.Beschaeftigt, state::kFalsch);
    EXPECT_FALSE(F().UebertragungLaeuft);
    EXPECT_FALSE(M().State().bootLoader.Flash(sim::FlashTarget::Head).EndBlockTaken());
    const int gesendet = Bloecke();
    loop.WaitFor(5000);
    EXPECT_EQ(Bloecke(), gesendet);

    M().State().blocks.faults.clear();
    M().EndSilence();
    if (M().CablePulled()) M().PlugCable();
    if (F().Visible()) F().abbruch.ClickByUser();
    EXPECT_FALSE(F().Visible());
    // From its boot loader the head greets without a bus configuration.
    if (P().verbindung.Online != 1) {
        A().Fenster<shell::frmService>().DisplayComputer[0].ClickByUser();
        loop.WaitUntil([this] { return P().verbindung.Online == 1; });
    }
    const std::int64_t jetzt = Now();
    loop.WaitUntil(
        [this, jetzt] { return P().modus.BootModusAktiv == kWahr || Now() - jetzt > 5000; });
    ASSERT_EQ(P().modus.BootModusAktiv, kWahr);
    M().ClearLogs();
    Waehlen(bild, false);
    F().start.ClickByUser();
    EXPECT_EQ(Anzahl(233), 0);
    EXPECT_EQ(F().StatusBar1.Panel("Spalte1").Text(), T(10, 7));
    FlashGleichBild(bild);
}

INSTANTIATE_TEST_SUITE_P(Failures, HybridModuleFailureTest, ::testing::ValuesIn(kFehlerfaelle),
                         testsupport::FallName());

}  // namespace
