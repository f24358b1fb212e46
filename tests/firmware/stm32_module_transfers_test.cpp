// The charger and MFM module downloads through the STM32 head, against the simulated machine at
// byte level on the virtual clock, reporting into a stand-in for the hub's window.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "firmware/frame/download_frame.h"
#include "firmware/stm32head/mfm_download.h"
#include "firmware/stm32head/module_transfers.h"
#include "shell/frm_meldung.h"
#include "sim/answers.h"
#include "sim/block_checks.h"
#include "sim/block_commands.h"
#include "sim/boot_loader.h"
#include "tests/firmware/download_rig.h"
#include "tests/firmware/requester_stand_in.h"
#include "tests/support/case_names.h"
#include "ui/loop.h"

namespace {

using state::kFalsch;
using state::kWahr;

// Both bytes are equal, so this address reads the same in either byte order, and it lies far above
// the data blocks used here, whose highest is 1024 + 625 = 1649.
constexpr std::uint16_t kEndblockAdresse = 0xAAAA;

// The fixed seed gives the same bytes on each run, so a failure can be repeated; different seeds
// for boot loader and firmware make swapped contents show up in the flash comparison.
platform::Bytes Zufall(std::size_t n, unsigned saat) {
    std::mt19937 g(saat);
    platform::Bytes b(n);
    for (auto& x : b) x = static_cast<std::uint8_t>(g());
    return b;
}

// The identification's eight characters fill 0xF8 to 0xFF, hence the minimum of 0x100 bytes; a
// shorter image stays plain random data instead of being written past its end.
platform::Bytes Laderabbild(std::size_t n, bool kennung = true) {
    platform::Bytes b = Zufall(n, 7);
    if (kennung && n >= 0x100) {
        const std::string k = "DAVLader";
        std::copy(k.begin(), k.end(), b.begin() + 0xF8);
    }
    return b;
}

// A T350K head (kind 1) has the charger at address 12; a T24KL head (kind 2) the MFM module,
// whose update mode it reports in the status bit that kind 1 uses for the clean module.
constexpr int kLadermaschine = 150;
constexpr int kMfmMaschine = 160;

// One rig serves both modules: the machine type decides which head answers, and zweiteBibliothek
// decides whether Verbinden asks for the second route. The downloads block until they finish, so
// faults, aborts and box answers have to be armed beforehand.
struct ModulRig : ::testing::Test, testsupport::DownloadRig {
    explicit ModulRig(bool zweiteBibliothek = false, int maschinentyp = kLadermaschine)
        : DownloadRig(sim::Family::Stm32Head, maschinentyp), zweiteBibliothek_(zweiteBibliothek) {
        // Heard at once: the greeting asks for no route of its own.
        M().State().identity.route.reached = true;
    }
    // Online; over the second library's route when the rig asked for it.
    void Verbinden() {
        DownloadRig::Verbinden();
        if (zweiteBibliothek_) P().verbindung.QtrvGewuenscht = kWahr;
    }

    // Writes the file and also makes it the chosen update file. The folder keeps forward slashes
    // for Schreiben, while the program's path gets backslashes, so module/Mfm/Bat/firmware and
    // mfm.bin end as module\Mfm\Bat\firmware\mfm.bin. MaschinendatenPfad must bring its own
    // trailing separator, because none is added here.
    void Bereitstellen(const std::string& ordner, const std::string& name,
                       const platform::Bytes& inhalt) {
        Schreiben(ordner, name, inhalt);
        std::string pfad = ordner;
        std::replace(pfad.begin(), pfad.end(), '/', '\\');
        P().firmware.UpdateModulDatei = P().pfade.MaschinendatenPfad + pfad + "\\" + name;
    }
    // Keeps the order of arrival and includes repeated blocks. The pointers refer to entries of
    // the machine's request log, so take a new list after the loop has run on.
    std::vector<const sim::Request*> Bloecke() const {
        std::vector<const sim::Request*> b;
        for (const auto& r : maschine.maschine.Requests())
            if (r.command == 215) b.push_back(&r);
        return b;
    }
    // Low byte first: data 0x32, 0x04 gives 0x0432, block 1074. The request must carry at least
    // two data bytes.
    static std::uint16_t Adresse(const sim::Request& r) {
        return static_cast<std::uint16_t>(r.data[0] | r.data[1] << 8);
    }
    // When the block with `adresse` arrived first.
    std::optional<std::int64_t> Ankunft(std::uint16_t adresse, int mal = 1) const {
        // The counter mal goes down only at a matching address, because && stops before it
        // otherwise; mal = 2 therefore finds the second end block, and too few matches give
        // nullopt.
        for (const sim::Request* r : Bloecke())
            if (Adresse(*r) == adresse && --mal == 0) return r->atMs;
        return std::nullopt;
    }
    const std::vector<std::uint8_t>& Selektoren() { return M().State().tester.outputCommands; }
    bool Gewaehlt(std::uint8_t selektor) {
        return std::find(Selektoren().begin(), Selektoren().end(), selektor) != Selektoren().end();
    }
    // Answers the closing message box with OK and notes its text.
    void BoxBeantworten() {
        // This only sets up a watcher and returns, so it has to be called before the run whose
        // closing box it answers.
        loop.When(
            [this] {
                return A().Erstellt<shell::frmMeldung>() &&
                       A().Fenster<shell::frmMeldung>().Visible();
            },
            [this] {
                shell::frmMeldung& box = A().Fenster<shell::frmMeldung>();
                boxText = box.Labelmeldung.Caption();
                // The text is noted before the click, which is posted so that it runs after this
                // callback has returned.
                loop.Post([&box] { box.Button[0].ClickByUser(); });
            });
    }

    bool zweiteBibliothek_;
    testsupport::Anfragerattrappe hub{P(), [this] { return Now(); }};
    std::string boxText;
};

// --- the charger -------------------------------------------------------------------------------

struct Laderfall {
    const char* name;
    std::size_t laenge;
    bool kennung;
    bool pruefungScheitert;
    bool ergebnis;
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the struct's
// raw bytes, so it has to stay in the namespace of its type.
void PrintTo(const Laderfall& f, std::ostream* os) { *os << f.name; }

// The limit is 65,536 bytes: one byte less is refused, while of 70,000 bytes the last 4,464 are
// left out and the run still succeeds.
const Laderfall kLaderfaelle[] = {
    {"exactly 65,536 bytes", 65536, true, false, true},
    {"longer file, the rest not sent", 70000, true, false, true},
    {"65,535 bytes", 65535, true, false, false},
    {"no identification at 0xF8", 65536, false, false, false},
    {"the check at 900 failing", 65536, true, true, false},
};

class ChargerDownloadTest : public ModulRig, public ::testing::WithParamInterface<Laderfall> {};

TEST_P(ChargerDownloadTest, TheImageGoesAfterSelector147AndTheHeadCheckDecides) {
    const Laderfall& fall = GetParam();
    Verbinden();
    M().State().blocks.chargerCheckFails = fall.pruefungScheitert;
    const platform::Bytes bild = Laderabbild(fall.laenge, fall.kennung);
    Bereitstellen("module/OnboardladerDav/firmware", "lader.bin", bild);

    const bool ok = firmware::DavLaderDownload(A(), hub);

    EXPECT_EQ(ok, fall.ergebnis);
    EXPECT_FALSE(hub.uebertragung);
    // A refused file shows one message and must not reach the machine, neither as a selector (100)
    // nor as a block (215), so the flash checks further down do not apply to it.
    if (fall.laenge < 65536 || !fall.kennung) {
        EXPECT_EQ(hub.meldungen, std::vector<std::string>{T(22, 7)});
        EXPECT_TRUE(hub.zielGesperrt);
        EXPECT_EQ(Anzahl(100), 0);
        EXPECT_EQ(Anzahl(215), 0);
        return;
    }
    EXPECT_TRUE(Gewaehlt(147));
    const auto bloecke = Bloecke();
    // 65,536 / 64 = 1024 data blocks plus the end block; the 70,000-byte file gives the same
    // count. The assertion is fatal because the loop below indexes the list.
    ASSERT_EQ(bloecke.size(), 1025u);
    // Position equal to address proves ascending order with no gap and no repeat.
    for (std::uint16_t k = 0; k < 1024; ++k) ASSERT_EQ(Adresse(*bloecke[k]), k);
    EXPECT_EQ(Adresse(*bloecke.back()), kEndblockAdresse);
    const sim::FlashImage& flash = M().State().bootLoader.Flash(sim::FlashTarget::Charger);
    EXPECT_TRUE(flash.EndBlockTaken());
    EXPECT_TRUE(
        sim::CompareFlash(flash, 0, platform::Bytes(bild.begin(), bild.begin() + 65536)).Equal());
    // The head's check is read after nine seconds.
    EXPECT_EQ(Anzahl(5), 1);
    // Expected for a passed and a failed check alike, as it belongs to the completed transfer; the
    // fault cases below expect it to be absent.
    EXPECT_TRUE(hub.Zeigte(T(50, 7)));
    if (fall.ergebnis) {
        EXPECT_EQ(hub.panels["Spalte1"], T(10, 7));
        EXPECT_TRUE(hub.fertig);
        EXPECT_TRUE(hub.rot.empty());
        EXPECT_EQ(P().maschine.Maschinentyp, -1);
        loop.WaitFor(11000);
        EXPECT_GE(Anzahl(230), 1);  // greeted again
    } else {
        EXPECT_EQ(hub.panels["Spalte1"], T(9, 7));
        EXPECT_TRUE(hub.Zeigte(T(51, 7)));
        EXPECT_EQ(hub.rot, std::vector<std::string>{T(52, 7)});
        EXPECT_FALSE(hub.fertig);
        EXPECT_NE(P().verbindung.Online, 1);  // the connection closed
    }
}

INSTANTIATE_TEST_SUITE_P(Images, ChargerDownloadTest, ::testing::ValuesIn(kLaderfaelle),
                         testsupport::FallName());

class ChargerSecondLibraryTest : public ModulRig {
protected:
    ChargerSecondLibraryTest() : ModulRig(true) {}
};

// A complete run over this route leaves by an exception and returns no result, so success is read
// from the flash, the message and the library's call log.
TEST_F(ChargerSecondLibraryTest, ACompleteImageEndsTheProgramWithoutTheCheckRead) {
    Verbinden();
    ASSERT_EQ(P().verbindung.QtrvGewuenscht, kWahr);
    const platform::Bytes bild = Laderabbild(65536);
    Bereitstellen("module/OnboardladerDav/firmware", "lader.bin", bild);

    EXPECT_THROW(firmware::DavLaderDownload(A(), hub), ui::ExitRequested);

    EXPECT_EQ(hub.meldungen, std::vector<std::string>{T(18, 7)});
    // Nothing but the text's OK can be pressed before the program ends.
    EXPECT_EQ(hub.knoepfeBeiMeldung[T(18, 7)], std::make_pair(false, false));
    EXPECT_EQ(Anzahl(5), 0);
    EXPECT_EQ(Anzahl(215), 1025);
    EXPECT_TRUE(sim::CompareFlash(M().State().bootLoader.Flash(sim::FlashTarget::Charger), 0, bild)
                    .Equal());
    const auto& aufrufe = qtrv.Log().Calls();
    EXPECT_TRUE(std::any_of(aufrufe.begin(), aufrufe.end(), [](const auto& c) {
        return c.name == std::string("QTRV_Dll_DeInit");
    }));
}

// --- failures during the charger's blocks -------------------------------------------------------

enum class Laderstoerung { Abgelehnt, Beschaeftigt, Stille, Kabel, Abbruch };

struct Stoerfall {
    const char* name;
    Laderstoerung art;
};

void PrintTo(const Stoerfall& f, std::ostream* os) { *os << f.name; }

const Stoerfall kStoerfaelle[] = {
    {"a refused block", Laderstoerung::Abgelehnt},
    {"busy without end", Laderstoerung::Beschaeftigt},
    {"silence", Laderstoerung::Stille},
    {"a pulled cable", Laderstoerung::Kabel},
    {"abbruch", Laderstoerung::Abbruch},
};

class ChargerFailureTest : public ModulRig, public ::testing::WithParamInterface<Stoerfall> {};

TEST_P(ChargerFailureTest, TheRunEndsAbortedWithTheRedLineAndNoBlockLeftPosted) {
    const Stoerfall& fall = GetParam();
    // Lies well inside the 1024 data blocks: 300 * 64 = 19,200 bytes are already through, and the
    // end block is still far off.
    constexpr std::uint16_t kBlock = 300;
    Verbinden();
    Bereitstellen("module/OnboardladerDav/firmware", "lader.bin", Laderabbild(65536));
    switch (fall.art) {
        case Laderstoerung::Abgelehnt:
            sim::ArmBlockFault(M(), {sim::BlockFaultKind::Refuse, kBlock, 1});
            break;
        case Laderstoerung::Beschaeftigt:
            // Must outlast the retries, since a busy time that passes is waited out, as the 6000
            // ms case of the MFM test shows.
            sim::ArmBlockFault(M(), {sim::BlockFaultKind::Busy, kBlock, 100000});
            break;
        case Laderstoerung::Stille:
            sim::ArmBlockFault(M(), {sim::BlockFaultKind::Silent, kBlock, 1, 0});
            break;
        case Laderstoerung::Kabel:
            sim::ArmBlockFault(M(), {sim::BlockFaultKind::PullCable, kBlock, 1});
            break;
        case Laderstoerung::Abbruch:
            // The only case with a healthy machine and cable: the abort is raised from the loop as
            // soon as block 300 stands in the mailbox, while the download is still running.
            loop.When([this] { return P().postfach.BlockNr == kBlock; },
                      [this] { hub.AbbruchAusloesen(); });
            break;
    }

    EXPECT_FALSE(firmware::DavLaderDownload(A(), hub));

    EXPECT_EQ(hub.panels["Spalte1"], T(9, 7));
    EXPECT_TRUE(hub.Zeigte(T(9, 7)));
    EXPECT_FALSE(hub.Zeigte(T(50, 7)));
    EXPECT_EQ(hub.rot, std::vector<std::string>{T(52, 7)});
    EXPECT_FALSE(hub.fertig);
    EXPECT_FALSE(hub.uebertragung);
    EXPECT_EQ(P().postfach.Beschaeftigt, kFalsch);
    // A block left in the mailbox could still be sent after the run, which the unchanged count
    // five seconds later also rules out.
    EXPECT_NE(P().postfach.Kommando, 215);
    const int gesendet = Anzahl(215);
    loop.WaitFor(5000);
    EXPECT_EQ(Anzahl(215), gesendet);
    EXPECT_FALSE(M().State().bootLoader.Flash(sim::FlashTarget::Charger).EndBlockTaken());
}

INSTANTIATE_TEST_SUITE_P(Faults, ChargerFailureTest, ::testing::ValuesIn(kStoerfaelle),
                         testsupport::FallName());

// --- the MFM module ----------------------------------------------------------------------------

struct Mfmfall {
    const char* name;
    std::size_t bootloader;
    std::size_t firmware;
    std::int64_t loeschzeit;  // the module's erase time after its first firmware block
};

void PrintTo(const Mfmfall& f, std::ostream* os) { *os << f.name; }

// Worked out in blocks of 64: 4096 and 32768 bytes are 64 and 512; 1000 and 40001 round up to 16
// and 626, the last holding 40 bytes and 1 byte. 32768 is also the shortest firmware accepted, as
// 32767 is refused in the failure test.
const Mfmfall kMfmfaelle[] = {
    {"lengths a multiple of 64", 4096, 32768, 0},
    {"lengths not a multiple of 64", 1000, 40001, 0},
    {"an erase time answered busy", 1000, 32768, 6000},
};

class MfmDownloadTest : public ModulRig, public ::testing::WithParamInterface<Mfmfall> {
protected:
    MfmDownloadTest() : ModulRig(false, kMfmMaschine) {}
};

TEST_P(MfmDownloadTest, BootLoaderThenFirmwareWithTheTimedWaitsAndTheFlashEqualToTheFiles) {
    const Mfmfall& fall = GetParam();
    Verbinden();
    M().State().blocks.mfmEraseMs = fall.loeschzeit;
    const platform::Bytes lader = Zufall(fall.bootloader, 1);
    const platform::Bytes firmware = Zufall(fall.firmware, 2);
    // Only the firmware becomes the chosen file; the boot loader is merely written, so the run has
    // to find it by its folder and name.
    Schreiben("module/Mfm", "bootloader_II.hex", lader);
    Bereitstellen("module/Mfm/Bat/firmware", "mfm.bin", firmware);
    BoxBeantworten();

    // The run object is made here, in place of calling MfmDownload, because its refusal count is
    // read at the end.
    firmware::MfmUebertragung lauf(A(), hub);
    const bool ok = lauf.Ausfuehren();
    const std::int64_t ende = hub.gesetztUm[T(10, 7)];

    ASSERT_TRUE(ok);
    EXPECT_EQ(Anzahl(231), 1);  // service mode asked in step 0
    EXPECT_FALSE(Gewaehlt(146));
    const sim::FlashImage& flash = M().State().bootLoader.Flash(sim::FlashTarget::Mfm);
    EXPECT_TRUE(sim::CompareFlash(flash, 0, lader).Equal());
    // Block 1024 is byte 65,536, so the firmware's place does not depend on the boot loader's
    // length.
    EXPECT_TRUE(sim::CompareFlash(flash, 1024, firmware).Equal());
    // A last partial block is filled up with 0xFF.
    const std::size_t rest = fall.firmware % 64;
    // For 40001 bytes the rest is 1, so 63 filler bytes are read from 65,536 + 40,001 = 105,537
    // on.
    if (rest != 0) {
        EXPECT_EQ(flash.Read(1024 * 64 + static_cast<std::uint32_t>(fall.firmware), 64 - rest),
                  platform::Bytes(64 - rest, 0xFF));
    }
    const std::size_t datenbloecke = (fall.bootloader + 63) / 64 + (fall.firmware + 63) / 64;
    // Each data block once (the first firmware block twice: before and after the wait), and
    // the two end blocks.
    EXPECT_GE(Bloecke().size(), datenbloecke + 2);

    // The timed limits, in second ticks after the acknowledged end blocks.
    const auto bootEnde = Ankunft(kEndblockAdresse, 1);
    const auto erster = Ankunft(1024);
    const auto zweiter = Ankunft(1025);
    const auto fwEnde = Ankunft(kEndblockAdresse, 2);
    ASSERT_TRUE(bootEnde && erster && zweiter && fwEnde);
    EXPECT_GE(*erster - *bootEnde, 5000);
    EXPECT_LT(*erster - *bootEnde, 8000);
    // The second firmware block follows a further wait after the first one. It has no upper limit,
    // which leaves room for the 6000 ms erase time answered busy.
    EXPECT_GE(*zweiter - *bootEnde, 9000);
    EXPECT_GE(ende - *fwEnde, 4000);
    EXPECT_LT(ende - *fwEnde, 7000);

    EXPECT_EQ(hub.panels["Spalte1"], T(10, 7));
    EXPECT_TRUE(hub.Zeigte(T(34, 7)));
    EXPECT_TRUE(hub.Zeigte(T(48, 7)));
    EXPECT_EQ(std::count(hub.zeilen.begin(), hub.zeilen.end(), T(47, 7)), 2);
    EXPECT_TRUE(hub.fertig);
    EXPECT_EQ(boxText, T(6, 14));
    EXPECT_EQ(P().firmware.MfmUpdateLaeuft, kFalsch);
    // Holds in the erase case as well: busy answers do not count as refusals.
    EXPECT_EQ(lauf.MfmAblehnungenGesamt, 0);
    // The connection is rebuilt: greeted again.
    const std::int64_t bis = Now() + 30000;
    // The deadline ends the wait as well, so a connection that stays down fails the expectation
    // below instead of waiting on.
    loop.WaitUntil([this, bis] { return P().verbindung.Online == 1 || Now() > bis; });
    EXPECT_EQ(P().verbindung.Online, 1);
}

INSTANTIATE_TEST_SUITE_P(Files, MfmDownloadTest, ::testing::ValuesIn(kMfmfaelle),
                         testsupport::FallName());

class MfmFailureTest : public ModulRig {
protected:
    MfmFailureTest() : ModulRig(false, kMfmMaschine) {}
};

// Each of the two runs has one fault only: firmware one byte under 32,768 with a good boot loader,
// then an empty boot loader with enough firmware.
TEST_F(MfmFailureTest, AnEmptyBootLoaderOrAShortFirmwareSendsNothing) {
    Verbinden();
    Schreiben("module/Mfm", "bootloader_II.hex", Zufall(640, 1));
    Bereitstellen("module/Mfm/Bat/firmware", "mfm.bin", Zufall(32767, 2));
    EXPECT_FALSE(firmware::MfmDownload(A(), hub));
    Schreiben("module/Mfm", "bootloader_II.hex", {});
    Bereitstellen("module/Mfm/Bat/firmware", "mfm.bin", Zufall(32768, 2));
    EXPECT_FALSE(firmware::MfmDownload(A(), hub));

    EXPECT_EQ(hub.meldungen, (std::vector<std::string>{T(22, 7), T(22, 7)}));
    EXPECT_FALSE(hub.begonnen);
    EXPECT_EQ(Anzahl(231), 0);
    EXPECT_EQ(Anzahl(215), 0);
}

TEST_F(MfmFailureTest, AbbruchDuringTheFirmwareShowsTheRedLineAndTheConnectionIsRebuilt) {
    Verbinden();
    Schreiben("module/Mfm", "bootloader_II.hex", Zufall(640, 1));
    Bereitstellen("module/Mfm/Bat/firmware", "mfm.bin", Zufall(32768, 2));
    // Bytes 50 and 4 make 4 * 256 + 50 = 1074, firmware block 50. The 640-byte boot loader has
    // only 10 blocks, so it is already through when the abort comes.
    loop.When(
        [this] { return P().postfach.BlockDaten[1] == 4 && P().postfach.BlockDaten[0] == 50; },
        [this] { hub.AbbruchAusloesen(); });
    BoxBeantworten();

    EXPECT_FALSE(firmware::MfmDownload(A(), hub));

    EXPECT_EQ(hub.panels["Spalte1"], T(9, 7));
    EXPECT_EQ(hub.rot, std::vector<std::string>{T(52, 7)});
    EXPECT_FALSE(hub.fertig);
    EXPECT_EQ(boxText, T(6, 14));
    EXPECT_NE(P().postfach.Kommando, 215);
    EXPECT_EQ(P().firmware.MfmUpdateLaeuft, kFalsch);
    const int gesendet = Anzahl(215);
    loop.WaitFor(5000);
    EXPECT_EQ(Anzahl(215), gesendet);
    EXPECT_EQ(P().verbindung.Online, 1);
}

TEST_F(MfmFailureTest, AbbruchInTheServiceModeWaitEndsTheRunBeforeAnyBlock) {
    Verbinden();
    Schreiben("module/Mfm", "bootloader_II.hex", Zufall(640, 1));
    Bereitstellen("module/Mfm/Bat/firmware", "mfm.bin", Zufall(32768, 2));
    // The machine does not take service mode.
    M().SetHandler(231,
                   [](const sim::Request&) -> std::optional<sim::Reply> { return sim::Done(231); });
    // The run is then waiting for service mode. The replaced handler acknowledges 231 without
    // changing the machine, so the abort is what ends the wait.
    loop.When([this] { return Anzahl(231) > 0; }, [this] { hub.AbbruchAusloesen(); });
    BoxBeantworten();

    EXPECT_FALSE(firmware::MfmDownload(A(), hub));

    EXPECT_EQ(Anzahl(215), 0);
    EXPECT_EQ(hub.panels["Spalte1"], T(9, 7));
    // No block had gone out, so the red line that follows an abort during the firmware is missing
    // here.
    EXPECT_TRUE(hub.rot.empty());
}

// --- the MFM module over the second library's route
// ------------------------------------------------

class MfmSecondLibraryTest : public ModulRig {
protected:
    MfmSecondLibraryTest() : ModulRig(true, kMfmMaschine) {}

    // Not done in the constructor, because ASSERT_EQ can be used only in functions returning void;
    // on failure it leaves just this function.
    void Bereit() {
        Verbinden();
        ASSERT_EQ(P().maschine.KopfUntertyp, 2);
        lader = Zufall(640, 1);
        firmware = Zufall(32768, 2);
        Schreiben("module/Mfm", "bootloader_II.hex", lader);
        Bereitstellen("module/Mfm/Bat_T24KL/firmware", "mfm.bin", firmware);
    }
    std::optional<std::int64_t> Gesendet(int befehl) const {
        for (const auto& r : maschine.maschine.Requests())
            if (r.command == befehl) return r.atMs;
        return std::nullopt;
    }
    bool DeInitGerufen() {
        const auto& aufrufe = qtrv.Log().Calls();
        return std::any_of(aufrufe.begin(), aufrufe.end(),
                           [](const auto& c) { return c.name == std::string("QTRV_Dll_DeInit"); });
    }

    platform::Bytes lader;
    // May share its name with the namespace: before :: the lookup considers only namespaces, types
    // and templates, so firmware::MfmDownload still resolves in the tests.
    platform::Bytes firmware;
};

TEST_F(MfmSecondLibraryTest, ServiceModeThreeSecondsSelector146AndTheProgramEndsAfterItsText) {
    Bereit();

    EXPECT_THROW(firmware::MfmDownload(A(), hub), ui::ExitRequested);

    // Service mode first, then about three seconds, then the module named by 146.
    const auto service = Gesendet(231);
    const auto auswahl = Gesendet(100);
    ASSERT_TRUE(service && auswahl);
    EXPECT_GE(*auswahl - *service, 2000);
    EXPECT_LT(*auswahl - *service, 4500);
    EXPECT_EQ(Selektoren(), std::vector<std::uint8_t>{146});
    const sim::FlashImage& flash = M().State().bootLoader.Flash(sim::FlashTarget::Mfm);
    EXPECT_TRUE(sim::CompareFlash(flash, 0, lader).Equal());
    EXPECT_TRUE(sim::CompareFlash(flash, 1024, firmware).Equal());
    EXPECT_EQ(hub.panels["Spalte1"], T(10, 7));
    EXPECT_EQ(hub.meldungen, std::vector<std::string>{T(18, 7)});
    EXPECT_EQ(hub.knoepfeBeiMeldung[T(18, 7)], std::make_pair(false, false));
    EXPECT_TRUE(boxText.empty());  // the serial route's closing box is not shown
    EXPECT_TRUE(DeInitGerufen());
}

TEST_F(MfmSecondLibraryTest, AnAbortShowsItsTextsAndTheRedLineAndTheProgramRunsOn) {
    Bereit();
    loop.When(
        [this] { return P().postfach.BlockDaten[1] == 4 && P().postfach.BlockDaten[0] == 50; },
        [this] { hub.AbbruchAusloesen(); });
    BoxBeantworten();

    EXPECT_FALSE(firmware::MfmDownload(A(), hub));

    EXPECT_EQ(hub.panels["Spalte1"], T(9, 7));
    EXPECT_TRUE(hub.Zeigte(T(9, 7)));
    EXPECT_EQ(hub.rot, std::vector<std::string>{T(52, 7)});
    // Only a run that completes over this route ends the program: no program-end text, and
    // the run's closing box as on the serial route.
    EXPECT_TRUE(hub.meldungen.empty());
    EXPECT_FALSE(loop.ExitIsRequested());
    EXPECT_EQ(boxText, T(6, 14));
    EXPECT_FALSE(hub.fertig);
    EXPECT_NE(P().postfach.Kommando, 215);
    EXPECT_EQ(P().firmware.MfmUpdateLaeuft, kFalsch);
    // The boot loader went in whole, the firmware did not.
    const sim::FlashImage& flash = M().State().bootLoader.Flash(sim::FlashTarget::Mfm);
    EXPECT_TRUE(sim::CompareFlash(flash, 0, lader).Equal());
    // Blocks after the abort were not written, so equality here would mean that the abort had no
    // effect.
    EXPECT_FALSE(sim::CompareFlash(flash, 1024, firmware).Equal());
    // The route's link was closed; nothing more goes to the module.
    const int gesendet = Anzahl(215);
    loop.WaitFor(5000);
    EXPECT_EQ(Anzahl(215), gesendet);
}

}  // namespace
