// The standard head's download when the block transfer goes wrong, against the simulated
// machine: a refused or busy block, a silent head, a pulled cable, Abbruch or the title bar in
// the middle of the blocks. Every such run ends failed, leaves no block to send, and after
// reconnecting a new Start writes the whole image.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "firmware/firmware_windows.h"
#include "firmware/image/intel_hex_conversion.h"
#include "firmware/standard/frm_software_update.h"
#include "platform/vendor/port_name.h"
#include "shell/application.h"
#include "sim/block_checks.h"
#include "sim/block_commands.h"
#include "state/programm.h"
#include "tests/support/case_names.h"
#include "tests/support/program_rig.h"
#include "tools/make-firmware-samples/firmware_samples.h"

namespace {

namespace fs = std::filesystem;
using firmware::ImageKind;
using state::kFalsch;
using state::kWahr;

enum class Stoerung { Blockfehler, Abbruch, Titelleiste };

struct Ladefehlerfall {
    const char* name;
    Stoerung stoerung;
    sim::BlockFaultKind art;
    bool zweiterSchritt;
    int mal;
};

void PrintTo(const Ladefehlerfall& f, std::ostream* os) { *os << f.name; }

constexpr int kBlock = 100;
constexpr int kImmer = 1000000;

const Ladefehlerfall kFaelle[] = {
    {"refused block", Stoerung::Blockfehler, sim::BlockFaultKind::Refuse, false, kImmer},
    {"refused second step", Stoerung::Blockfehler, sim::BlockFaultKind::Refuse, true, kImmer},
    {"busy storm", Stoerung::Blockfehler, sim::BlockFaultKind::Busy, false, kImmer},
    {"silence", Stoerung::Blockfehler, sim::BlockFaultKind::Silent, false, 1},
    {"cable pulled", Stoerung::Blockfehler, sim::BlockFaultKind::PullCable, false, 1},
    {"abbruch", Stoerung::Abbruch, sim::BlockFaultKind::Refuse, false, 0},
    {"title bar", Stoerung::Titelleiste, sim::BlockFaultKind::Refuse, false, 0},
};

class HeadDownloadFailureTest : public ::testing::TestWithParam<Ladefehlerfall>,
                                public testsupport::ProgrammRig {
protected:
    HeadDownloadFailureTest()
        : ProgrammRig(sim::Family::Standard, std::nullopt, firmware::FirmwareFensterRegistrieren) {}

    firmware::frmSoftwareUpdate& F() { return A().Fenster<firmware::frmSoftwareUpdate>(); }

    void Verbinden() {
        P().verbindung.CanAktiv = kWahr;
        A().Verbindung().Engine().VerbindungAufbauen();
        loop.WaitUntil([this] { return P().verbindung.Online == 1 && P().postfach.Kommando == 0; });
        ASSERT_EQ(P().verbindung.Online, 1);
    }

    platform::Bytes Bild() {
        const std::string quelle = firmware_samples::SampleSource(ImageKind::HeadPic, 0xDF);
        const firmware::Konvertierung k = firmware::IntelHexKonvertieren(
            ImageKind::HeadPic, platform::Bytes(quelle.begin(), quelle.end()));
        EXPECT_TRUE(k.ok);
        const fs::path ordner = fs::path(A().HostPfad(P().pfade.MaschinendatenPfad)) /
                                "Modul_PIC18" / "tv260_470" / "firmware";
        fs::create_directories(ordner);
        EXPECT_TRUE(platform::WriteFileAtomic(ordner / "kopf.PIC", k.abbild).ok());
        return k.abbild;
    }
    void Waehlen() {
        F().Show();
        F().Maschinentyp.SelectItemByUser(0);
        const int i = F().UpdateFile.FindItem("kopf.PIC");
        ASSERT_GE(i, 0);
        F().UpdateFile.ClickItem(i);
        ASSERT_TRUE(F().start.Enabled());
    }
    int Bloecke() const {
        int n = 0;
        for (const auto& r : maschine.maschine.Requests())
            if (r.command == 210 || r.command == 211 || r.command == 212) ++n;
        return n;
    }
};

TEST_P(HeadDownloadFailureTest, TheRunEndsFailedSendsNoMoreBlocksAndASecondStartCompletes) {
    const Ladefehlerfall& fall = GetParam();
    A().Start();
    ASSERT_EQ(dlnex.DLNEX_DllInit(platform::vendor::ComPortName(1)), 0);
    Verbinden();
    // A cut run's notice stays until its OK, and comes again at the next connect.
    MeldungenQuittieren();
    const platform::Bytes bild = Bild();
    Waehlen();

    const std::uint16_t adresse = static_cast<std::uint16_t>(0x1600 / 64 + kBlock);
    if (fall.stoerung == Stoerung::Blockfehler) {
        sim::ArmBlockFault(M(),
                           sim::BlockFault{fall.art, adresse, fall.mal, 0, fall.zweiterSchritt});
    }
    // Abbruch and the title bar come at the block; a storm of refusals or busy answers is ended
    // by the user after a while.
    const std::int64_t nach = fall.stoerung == Stoerung::Blockfehler ? 5000 : 0;
    std::int64_t bei = -1;
    const auto eingriff = loop.When(
        [this, &bei, nach] {
            if (P().postfach.BlockNr != kBlock) return false;
            if (bei < 0) bei = Now();
            return Now() - bei >= nach;
        },
        [this, &fall] {
            if (fall.stoerung == Stoerung::Titelleiste) {
                F().CloseByUser();
            } else if (F().Visible() && F().abbruch.Enabled()) {
                F().abbruch.ClickByUser();
            }
        });
    F().start.ClickByUser();
    loop.Cancel(eingriff);

    const std::string spalte1 = F().StatusBar1.Panel("Spalte1").Text();
    EXPECT_NE(spalte1, T(10, 7));
    EXPECT_EQ(F().Outputwindow.Text().find(T(10, 7)), std::string::npos);
    if (P().verbindung.Online == 1) {
        EXPECT_EQ(spalte1, T(9, 7));
        EXPECT_TRUE(F().Visible());
    } else {
        EXPECT_EQ(P().postfach.KommAbbruch, 1);  // the lost-connection path
    }
    EXPECT_EQ(P().postfach.Beschaeftigt, kFalsch);
    EXPECT_FALSE(F().UebertragungLaeuft);
    EXPECT_FALSE(M().State().bootLoader.Flash(sim::FlashTarget::Head).EndBlockTaken());

    const int gesendet = Bloecke();
    loop.WaitFor(5000);
    EXPECT_EQ(Bloecke(), gesendet);

    // Mend the machine, reconnect when the link went, reopen and start again.
    M().State().blocks.faults.clear();
    M().EndSilence();
    if (M().CablePulled()) M().PlugCable();
    if (F().Visible()) F().abbruch.ClickByUser();
    EXPECT_FALSE(F().Visible());
    if (P().verbindung.Online != 1) Verbinden();
    // The head stays in its boot loader, as the next status answers say.
    const std::int64_t jetzt = Now();
    loop.WaitUntil(
        [this, jetzt] { return P().modus.BootModusAktiv == kWahr || Now() - jetzt > 5000; });
    EXPECT_EQ(P().modus.BootModusAktiv, kWahr);
    Waehlen();
    M().ClearLogs();
    F().start.ClickByUser();
    EXPECT_EQ(F().StatusBar1.Panel("Spalte1").Text(), T(10, 7));
    const sim::FlashImage& flash = M().State().bootLoader.Flash(sim::FlashTarget::Head);
    EXPECT_TRUE(flash.EndBlockTaken());
    EXPECT_EQ(flash.Read(0x1600, 0x1E000 - 0x1600),
              platform::Bytes(bild.begin() + 0x1600, bild.begin() + 0x1E000));
}

INSTANTIATE_TEST_SUITE_P(Failures, HeadDownloadFailureTest, ::testing::ValuesIn(kFaelle),
                         testsupport::FallName());

}  // namespace
