// The standard head CPU's firmware update against the simulated machine, byte by byte on the
// virtual clock: the whole image through the boot loader, a refused file that asks nothing of
// the machine, and Abbruch in the middle of the blocks.
#include "firmware/standard/frm_software_update.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "firmware/firmware_windows.h"
#include "firmware/image/intel_hex_conversion.h"
#include "platform/vendor/port_name.h"
#include "shell/application.h"
#include "shell/frm_service.h"
#include "sim/modes.h"
#include "state/programm.h"
#include "tests/support/case_names.h"
#include "tests/support/program_rig.h"
#include "tools/make-firmware-samples/firmware_samples.h"

namespace {

namespace fs = std::filesystem;
using firmware::ImageKind;
using state::kFalsch;
using state::kWahr;

class SoftwareUpdateTest : public ::testing::Test, public testsupport::ProgrammRig {
protected:
    SoftwareUpdateTest()
        : ProgrammRig(sim::Family::Standard, std::nullopt, firmware::FirmwareFensterRegistrieren) {}

    firmware::frmSoftwareUpdate& F() { return A().Fenster<firmware::frmSoftwareUpdate>(); }

    void Verbinden() {
        A().Start();
        ASSERT_EQ(dlnex.DLNEX_DllInit(platform::vendor::ComPortName(1)), 0);
        P().verbindung.CanAktiv = kWahr;
        A().Verbindung().Engine().VerbindungAufbauen();
        loop.WaitUntil(
            [this] { return P().module.BuskonfigGueltig == kWahr && P().postfach.Kommando == 0; });
        ASSERT_EQ(P().verbindung.Online, 1);
        M().ClearLogs();
    }

    // An image of the head in the first model's firmware folder; its bytes.
    platform::Bytes Bild(const std::string& name, int endeByte) {
        const std::string quelle = firmware_samples::SampleSource(ImageKind::HeadPic, endeByte);
        const firmware::Konvertierung k = firmware::IntelHexKonvertieren(
            ImageKind::HeadPic, platform::Bytes(quelle.begin(), quelle.end()));
        EXPECT_TRUE(k.ok);
        Schreiben(name, k.abbild);
        return k.abbild;
    }
    void Schreiben(const std::string& name, const platform::Bytes& inhalt,
                   const std::string& modell = "tv260_470") {
        const fs::path ordner = fs::path(A().HostPfad(P().pfade.MaschinendatenPfad)) /
                                "Modul_PIC18" / modell / "firmware";
        fs::create_directories(ordner);
        ASSERT_TRUE(platform::WriteFileAtomic(ordner / name, inhalt).ok());
    }
    // Opens the window (as the menu does, but without its modal wait), chooses the first model
    // and the file.
    void Waehlen(const std::string& name, int ziel = 0) {
        F().Show();
        F().Maschinentyp.SelectItemByUser(ziel);
        const int i = F().UpdateFile.FindItem(name);
        ASSERT_GE(i, 0);
        F().UpdateFile.ClickItem(i);
        ASSERT_TRUE(F().start.Enabled());
    }
    std::vector<int> Befehle() const {
        std::vector<int> b;
        for (const auto& r : maschine.maschine.Requests()) b.push_back(r.command);
        return b;
    }
    int Anzahl(int befehl) const {
        const auto b = Befehle();
        return static_cast<int>(std::count(b.begin(), b.end(), befehl));
    }
};

TEST_F(SoftwareUpdateTest, TheWholeImageGoesThroughTheBootLoaderAndTheMachineIsGreetedAgain) {
    Verbinden();
    const platform::Bytes bild = Bild("sample_kopf.PIC", 0xBF);
    Waehlen("sample_kopf.PIC");
    F().start.ClickByUser();

    EXPECT_EQ(F().StatusBar1.Panel("Spalte1").Text(), T(10, 7));
    EXPECT_TRUE(F().Fertig.Enabled());
    EXPECT_FALSE(F().start.Enabled());
    EXPECT_EQ(Anzahl(233), 1);
    EXPECT_EQ(Anzahl(210), 1705);  // 1704 blocks and the end block
    const sim::FlashImage& flash = M().State().bootLoader.Flash(sim::FlashTarget::Head);
    EXPECT_TRUE(flash.EndBlockTaken());
    EXPECT_EQ(flash.Read(0x1600, 0x1C000 - 0x1600),
              platform::Bytes(bild.begin() + 0x1600, bild.begin() + 0x1C000));
    EXPECT_EQ(P().postfach.Beschaeftigt, kFalsch);
    EXPECT_EQ(A().Fenster<shell::frmService>().Timer2.Interval(), 10000);
    EXPECT_EQ(P().postfach.Kommando, 230);
}

TEST_F(SoftwareUpdateTest, DuringTheRestartWaitTheFirstPanelAlternatesThenStaysDone) {
    Verbinden();
    Bild("sample_kopf.PIC", 0xBF);
    Waehlen("sample_kopf.PIC");
    F().start.ClickByUser();
    ASSERT_EQ(F().StatusBar1.Panel("Spalte1").Text(), T(10, 7));
    loop.WaitFor(1600);
    EXPECT_EQ(F().StatusBar1.Panel("Spalte1").Text(), T(27, 7));
    loop.WaitFor(1500);
    EXPECT_EQ(F().StatusBar1.Panel("Spalte1").Text(), T(10, 7));
    // After the wait the greeting goes out and the tick is back at 500 ms.
    loop.WaitUntil([this] { return A().Fenster<shell::frmService>().Timer2.Interval() == 500; });
    loop.WaitFor(3100);
    EXPECT_EQ(F().StatusBar1.Panel("Spalte1").Text(), T(10, 7));
}

TEST_F(SoftwareUpdateTest, AShortFileIsRefusedBeforeTheMachineIsAskedAnything) {
    Verbinden();
    Schreiben("kurz.PIC", platform::Bytes(0x1E000, 0xFF));
    P().abbilder.ModulGeladen[3] = kWahr;
    Waehlen("kurz.PIC");
    loop.When([this] { return F().Meldungsrahmen.Visible(); },
              [this] { F().MeldungOkButton.ClickByUser(); });
    F().start.ClickByUser();
    EXPECT_EQ(F().Meldungsfenster.Caption(), "");
    EXPECT_EQ(Anzahl(233), 0);
    EXPECT_EQ(Anzahl(9), 0);
    EXPECT_EQ(P().abbilder.ModulGeladen[3], kWahr);
    EXPECT_FALSE(F().Maschinentyp.Enabled());
    EXPECT_FALSE(F().start.Enabled());
    EXPECT_TRUE(F().abbruch.Enabled());
    EXPECT_FALSE(F().UebertragungLaeuft);
}

TEST_F(SoftwareUpdateTest, AbbruchInTheBlocksEndsTheRunAsFailedAndLeavesNoBlockToSend) {
    Verbinden();
    Bild("sample_kopf.PIC", 0xDF);
    Waehlen("sample_kopf.PIC");
    loop.When([this] { return P().postfach.BlockNr == 100; },
              [this] { F().abbruch.ClickByUser(); });
    F().start.ClickByUser();

    EXPECT_EQ(F().StatusBar1.Panel("Spalte1").Text(), T(9, 7));
    EXPECT_TRUE(F().Visible());  // the run's abort, not the window's close
    EXPECT_FALSE(F().Fertig.Enabled());
    EXPECT_EQ(P().postfach.Beschaeftigt, kFalsch);
    const int gesendet = Anzahl(210);
    // Nothing goes out after the abort, also while the machine keeps polling.
    loop.WaitFor(3000);
    EXPECT_EQ(Anzahl(210), gesendet);
    EXPECT_NE(P().postfach.Kommando, 210);
    EXPECT_NE(P().postfach.Kommando, 211);
    // Now Abbruch closes the window.
    F().abbruch.ClickByUser();
    EXPECT_FALSE(F().Visible());
}

TEST_F(SoftwareUpdateTest, AOneStepBootLoaderGetsEveryBlockAs212) {
    Verbinden();
    M().State().oneStepBootLoader = true;
    const platform::Bytes bild = Bild("sample_kopf.PIC", 0xDF);
    Waehlen("sample_kopf.PIC");
    F().start.ClickByUser();
    EXPECT_EQ(Anzahl(212), 1833);
    EXPECT_EQ(Anzahl(210), 0);
    const sim::FlashImage& flash = M().State().bootLoader.Flash(sim::FlashTarget::Head);
    EXPECT_EQ(flash.Read(0x1600, 0x1E000 - 0x1600),
              platform::Bytes(bild.begin() + 0x1600, bild.begin() + 0x1E000));
}

TEST_F(SoftwareUpdateTest, AnotherTypeLoadsTheEepromDefaultsFirstAndWaitsLongerAfterwards) {
    Verbinden();
    const std::string quelle = firmware_samples::SampleSource(ImageKind::HeadPic, 0xDF);
    const firmware::Konvertierung k = firmware::IntelHexKonvertieren(
        ImageKind::HeadPic, platform::Bytes(quelle.begin(), quelle.end()));
    Schreiben("t330k.PIC", k.abbild, "T330K");
    Waehlen("t330k.PIC", 1);
    F().start.ClickByUser();
    const auto b = Befehle();
    const auto neun = std::find(b.begin(), b.end(), 9);
    const auto boot = std::find(b.begin(), b.end(), 233);
    ASSERT_NE(neun, b.end());
    EXPECT_LT(neun, boot);
    EXPECT_EQ(F().StatusBar1.Panel("Spalte1").Text(), T(10, 7));
    EXPECT_EQ(A().Fenster<shell::frmService>().Timer2.Interval(), 35000);
    EXPECT_EQ(P().firmware.EepromGeloescht, kFalsch);
    EXPECT_NE(F().Outputwindow.Text().find(T(28, 7)), std::string::npos);
}

// A head already in its boot loader writes whatever arrives from 0x1600 on: Start sends only a
// head image, with its identification bytes, to a head target; anything else is refused as a
// wrong file and nothing reaches the machine.
enum class Bootdatei { Kopf, KopfOhneKennung, Antrieb };

struct Bootfall {
    const char* name;
    int ziel;
    const char* ordner;  // below the machine-data folder
    Bootdatei datei;
    bool gesendet;
    friend void PrintTo(const Bootfall& f, std::ostream* os) { *os << f.name; }
};

class BootLoaderStartTest : public ::testing::WithParamInterface<Bootfall>,
                            public SoftwareUpdateTest {};

TEST_P(BootLoaderStartTest, OnlyAHeadImageForAHeadTargetGoesOut) {
    const Bootfall& f = GetParam();
    Verbinden();
    sim::mode::EnterBootLoader(M());
    loop.WaitUntil([this] { return P().modus.BootModusAktiv == kWahr; });
    ASSERT_EQ(P().modus.BootModusAktiv, kWahr);
    // The Cleanmodul entry takes a file only with the module present.
    P().module.ModulVorhanden[2] = kWahr;

    const ImageKind art = f.datei == Bootdatei::Antrieb ? ImageKind::Zapi : ImageKind::HeadPic;
    const std::string quelle =
        firmware_samples::SampleSource(art, art == ImageKind::Zapi ? 0 : 0xDF);
    platform::Bytes bild =
        firmware::IntelHexKonvertieren(art, platform::Bytes(quelle.begin(), quelle.end())).abbild;
    ASSERT_EQ(bild.size(), 0x20000u);
    if (f.datei == Bootdatei::KopfOhneKennung) bild[0x167E] ^= 0xFF;
    const fs::path ordner =
        fs::path(A().HostPfad(P().pfade.MaschinendatenPfad + f.ordner)) / "firmware";
    fs::create_directories(ordner);
    ASSERT_TRUE(platform::WriteFileAtomic(ordner / "bild.PIC", bild).ok());
    Waehlen("bild.PIC", f.ziel);

    std::string meldung;
    loop.When([this] { return F().Meldungsrahmen.Visible(); },
              [this, &meldung] {
                  meldung = F().Meldungsfenster.Caption();
                  F().MeldungOkButton.ClickByUser();
              });
    F().start.ClickByUser();

    const sim::FlashImage& flash = M().State().bootLoader.Flash(sim::FlashTarget::Head);
    if (f.gesendet) {
        EXPECT_EQ(meldung, "");
        EXPECT_EQ(Anzahl(210), 1833);
        EXPECT_TRUE(flash.EndBlockTaken());
        EXPECT_EQ(flash.Read(0x1600, 0x1E000 - 0x1600),
                  platform::Bytes(bild.begin() + 0x1600, bild.begin() + 0x1E000));
    } else {
        EXPECT_EQ(meldung, T(22, 7));
        for (int befehl : {210, 211, 212, 214, 215}) EXPECT_EQ(Anzahl(befehl), 0) << befehl;
        EXPECT_FALSE(flash.EndBlockTaken());
        EXPECT_FALSE(F().start.Enabled());
        EXPECT_TRUE(F().abbruch.Enabled());
        EXPECT_FALSE(F().UebertragungLaeuft);
        EXPECT_EQ(P().postfach.Beschaeftigt, kFalsch);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, BootLoaderStartTest,
    ::testing::Values(Bootfall{"HeadImageOnAHeadTarget", 0, "Modul_PIC18\\tv260_470\\",
                               Bootdatei::Kopf, true},
                      Bootfall{"DriveImageOnAHeadTarget", 0, "Modul_PIC18\\tv260_470\\",
                               Bootdatei::Antrieb, false},
                      Bootfall{"HeadImageWithoutItsIdentification", 3, "Modul_PIC18\\t470k\\",
                               Bootdatei::KopfOhneKennung, false},
                      Bootfall{"HeadImageOnTheCleanmodulTarget", 4, "module\\cleanmodul\\",
                               Bootdatei::Kopf, false}),
    testsupport::FallName());

TEST_F(SoftwareUpdateTest, TheOfflineTestModeWalksThroughWithoutATelegram) {
    A().Start();
    P().verbindung.OfflineTestmode = kWahr;
    Bild("sample_kopf.PIC", 0xDF);
    Waehlen("sample_kopf.PIC");
    F().start.ClickByUser();
    EXPECT_TRUE(Befehle().empty());
    EXPECT_EQ(F().StatusBar1.Panel("Spalte1").Text(), T(10, 7));
    EXPECT_EQ(P().modus.BootModusAktiv, kFalsch);
    EXPECT_EQ(P().modus.ModusNormal, kWahr);
    EXPECT_TRUE(F().Fertig.Enabled());
}

TEST_F(SoftwareUpdateTest, TheProgressShowsTheBlockCountAndTheBar) {
    Verbinden();
    F().Show();
    F().FortschrittZeigen(470, 940);
    EXPECT_EQ(F().StatusBar1.Panel("Spalte2").Text(), T(7, 7) + "  470/ 940");
    const std::string balken = F().StatusBar1.Panel("Spalte3").Text();
    EXPECT_EQ(std::count(balken.begin(), balken.end(), '\x7F'), 24);
    EXPECT_NE(balken.find(" 50 %  "), std::string::npos);
}

}  // namespace
