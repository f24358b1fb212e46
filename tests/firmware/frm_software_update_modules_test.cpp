// The module updates through the head CPU against the simulated machine: the Cleanmodul's
// version rule, the whole image passed on with 214 or 215, and on the STM32 head the module's
// own update mode (148 or 149 through 100) with a stand-in for the hub that requests it.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "firmware/standard/frm_software_update.h"
#include "sim/boot_loader.h"
#include "tests/firmware/download_rig.h"
#include "tests/firmware/requester_stand_in.h"
#include "tests/support/case_names.h"

namespace {

using firmware::ImageKind;
using state::kFalsch;
using state::kWahr;

bool Enthaelt(const std::vector<std::string>& zeilen, const std::string& text) {
    return std::find(zeilen.begin(), zeilen.end(), text) != zeilen.end();
}

// --- the Cleanmodul's version rule, on the standard machine ------------------------------------

struct Versionsfall {
    const char* name;
    int abbild;   // the image's version
    int modul1;   // Cleanmodul1Version
    int modul2;   // Cleanmodul2Version
    int meldung;  // the refusal's text (group 7), 0: sent
};

void PrintTo(const Versionsfall& f, std::ostream* os) { *os << f.name; }

// 53 divides the versions, and image and module must lie on the same side. 52 on 53 is refused
// with text 45; 53 with a second module at 49 is refused with text 46, although the first module
// fits. A module version of 0 does not count, so 52 on 0 is sent.
const Versionsfall kVersionen[] = {
    {"image 52 on module 53", 52, 53, 0, 45},
    {"image 52 on module 0", 52, 0, 0, 0},
    {"image 53 on module 53 with the second at 49", 53, 53, 49, 46},
    {"image 53 on module 53", 53, 53, 0, 0},
    {"image 52 on module 49", 52, 49, 0, 0},
};

class CleanmodulVersionTest : public ::testing::TestWithParam<Versionsfall>,
                              public testsupport::DownloadRig {
protected:
    firmware::frmSoftwareUpdate& F() { return A().Fenster<firmware::frmSoftwareUpdate>(); }
};

TEST_P(CleanmodulVersionTest, AnImageOnTheOtherSideOf53IsRefusedBeforeTheHeadIsAskedAnything) {
    const Versionsfall& fall = GetParam();
    Verbinden();
    const platform::Bytes bild = Abbild(ImageKind::Cleanmodul, fall.abbild);
    Schreiben("module/cleanmodul/firmware", "sample_clean.PIC", bild);
    P().module.ModulVorhanden[2] = kWahr;
    P().module.Cleanmodul1Version = static_cast<std::uint8_t>(fall.modul1);
    P().module.Cleanmodul2Version = static_cast<std::uint8_t>(fall.modul2);
    // Set beforehand so that both outcomes show: a refusal leaves it standing, a completed
    // transfer clears it.
    P().abbilder.ModulGeladen[3] = kWahr;
    F().Show();
    F().Maschinentyp.SelectItemByUser(4);
    F().UpdateFile.ClickItem(F().UpdateFile.FindItem("sample_clean.PIC"));
    ASSERT_TRUE(F().start.Enabled());
    std::string gezeigt;
    // Answers one message and keeps its caption. It must be armed before the click on start, which
    // returns only when the run is over.
    loop.When([this] { return F().Meldungsrahmen.Visible(); },
              [this, &gezeigt] {
                  gezeigt = F().Meldungsfenster.Caption();
                  F().MeldungOkButton.ClickByUser();
              });
    F().start.ClickByUser();

    if (fall.meldung != 0) {
        EXPECT_EQ(gezeigt, T(fall.meldung, 7));
        // Neither 231 nor a block goes out: the versions are compared from the values already held
        // in P().module.
        EXPECT_EQ(Anzahl(231), 0);
        EXPECT_EQ(Anzahl(214), 0);
        EXPECT_EQ(P().abbilder.ModulGeladen[3], kWahr);
        EXPECT_FALSE(F().UebertragungLaeuft);
        EXPECT_FALSE(F().Maschinentyp.Enabled());
        return;
    }
    EXPECT_EQ(F().StatusBar1.Panel("Spalte1").Text(), T(10, 7));
    // The part sent runs from 0x1600 to 0xF900, 58112 bytes or 908 blocks of 64, and one block
    // more ends the transfer.
    EXPECT_EQ(Anzahl(214), 909);
    // Text 30 is written for module version 0 and for versions above 48. The rows that are sent
    // have 0, 53 and 49, so each of them expects it.
    const bool mitZeile = fall.modul1 == 0 || fall.modul1 > 48;
    EXPECT_EQ(F().Outputwindow.Text().find(T(30, 7)) != std::string::npos, mitZeile);
    const sim::FlashImage& flash = M().State().bootLoader.Flash(sim::FlashTarget::CleanModule);
    EXPECT_TRUE(flash.EndBlockTaken());
    // Flash block 88 is byte 88 * 64 = 0x1600 of the file, so the blocks keep the position they
    // have in the image.
    EXPECT_TRUE(
        sim::CompareFlash(flash, 88, platform::Bytes(bild.begin() + 0x1600, bild.begin() + 0xF900))
            .Equal());
    EXPECT_EQ(P().abbilder.ModulGeladen[3], kFalsch);
}

INSTANTIATE_TEST_SUITE_P(Versions, CleanmodulVersionTest, ::testing::ValuesIn(kVersionen),
                         testsupport::FallName());

// --- the hub's requests on the STM32 head -------------------------------------------------------

class HubModuleUpdateTest : public ::testing::Test, public testsupport::DownloadRig {
protected:
    HubModuleUpdateTest() : DownloadRig(sim::Family::Stm32Head, 150) {
        // The head is heard over the second library's route.
        M().State().identity.route.reached = true;
    }

    firmware::frmSoftwareUpdate& F() { return A().Fenster<firmware::frmSoftwareUpdate>(); }

    // Connected, the image in place and the request flag set as the hub sets them.
    void Anfordern(state::VbBool& flag, const platform::Bytes& bild) {
        Verbinden();
        ASSERT_EQ(P().maschine.Steuerungsfamilie, 5);
        Schreiben("module", "sample.PIC", bild);
        P().firmware.UpdateModulDatei = P().pfade.MaschinendatenPfad + "module\\sample.PIC";
        // The flag is a reference into P().firmware; which one the caller passes decides which
        // module is updated.
        flag = kWahr;
        F().AnfragefensterSetzen(&hub);
    }
    // Command numbers in the order they were sent, repeats included, so a find gives the first of
    // its kind.
    std::vector<int> Befehle() const {
        std::vector<int> b;
        for (const auto& r : maschine.maschine.Requests()) b.push_back(r.command);
        return b;
    }

    testsupport::Anfragerattrappe hub{P()};
};

TEST_F(HubModuleUpdateTest, TheCleanmodulIsAskedForItsUpdateModeAndTakesTheImage) {
    const platform::Bytes bild = Abbild(ImageKind::Cleanmodul, 53);
    Anfordern(P().firmware.UpdateCleanmodul1, bild);
    // Called directly instead of through a click: the window stays hidden and the run is shown in
    // hub.
    F().Start_Click();

    const auto b = Befehle();
    // The three iterators point into one vector, so comparing them compares the order of sending.
    // A missing 231 would be end() and fail the first comparison; a missing 214 is caught by the
    // block count below.
    const auto service = std::find(b.begin(), b.end(), 231);
    const auto modus = std::find(b.begin(), b.end(), 100);
    const auto block = std::find(b.begin(), b.end(), 214);
    ASSERT_NE(modus, b.end());
    EXPECT_LT(service, modus);
    EXPECT_LT(modus, block);
    const auto& befehle = M().State().tester.outputCommands;
    // The requests show only the 100. The selector it carries is recorded separately by the
    // simulator, 148 for this module and 149 for the drive module.
    EXPECT_NE(std::find(befehle.begin(), befehle.end(), 148), befehle.end());
    EXPECT_EQ(Anzahl(214), 909);
    EXPECT_EQ(hub.panels["Spalte1"], T(10, 7));
    EXPECT_TRUE(hub.fertig);
    EXPECT_FALSE(hub.uebertragung);
    EXPECT_FALSE(F().Visible());
    const sim::FlashImage& flash = M().State().bootLoader.Flash(sim::FlashTarget::CleanModule);
    EXPECT_TRUE(
        sim::CompareFlash(flash, 88, platform::Bytes(bild.begin() + 0x1600, bild.begin() + 0xF900))
            .Equal());
}

TEST_F(HubModuleUpdateTest, TheDriveModuleTakesItsImageAfterSelector149) {
    const platform::Bytes bild = Abbild(ImageKind::Zapi);
    Anfordern(P().firmware.UpdateZapiAsynchron, bild);
    F().Start_Click();

    const auto& befehle = M().State().tester.outputCommands;
    EXPECT_NE(std::find(befehle.begin(), befehle.end(), 149), befehle.end());
    EXPECT_TRUE(Enthaelt(hub.zeilen, T(44, 7)));
    EXPECT_EQ(Anzahl(215), 1921);
    EXPECT_EQ(hub.panels["Spalte1"], T(10, 7));
    const sim::FlashImage& flash = M().State().bootLoader.Flash(sim::FlashTarget::PassedOn);
    EXPECT_TRUE(flash.EndBlockTaken());
    // The first 0x2000 bytes of the file are not sent and the rest lands from flash block 0 on,
    // unlike the clean module's blocks, which keep their place in the file.
    EXPECT_TRUE(
        sim::CompareFlash(flash, 0, platform::Bytes(bild.begin() + 0x2000, bild.end())).Equal());
}

TEST_F(HubModuleUpdateTest, StatusBit5BeforeTheModuleIsReadyEndsTheRunBeforeTheFirstBlock) {
    Anfordern(P().firmware.UpdateCleanmodul1, Abbild(ImageKind::Cleanmodul, 53));
    // The head took the selector but the module does not come: its fault bit instead.
    loop.When([this] { return Anzahl(101) > 0 && P().tester.TesterKommando == 0; },
              [this] {
                  // Clears bit 1 of status byte 1 and raises 0x20, bit 5, in status byte 0. Both
                  // happen in one action, so the run sees the two changes together.
                  M().SetStatB(1, static_cast<std::uint8_t>(M().StatB(1) & ~0x02));
                  M().SetStatB(0, 0x20);
              });
    F().Start_Click();

    EXPECT_EQ(Anzahl(214), 0);
    EXPECT_EQ(hub.panels["Spalte1"], T(9, 7));
    EXPECT_TRUE(Enthaelt(hub.zeilen, T(9, 7)));
    EXPECT_FALSE(hub.fertig);
    EXPECT_EQ(P().firmware.CleanmodulUpdateLaeuft, kFalsch);
    EXPECT_EQ(P().postfach.Beschaeftigt, kFalsch);
}

TEST_F(HubModuleUpdateTest, AnAbortOfTheDualPmUpdateIsShownInTheHubAndClearsItsRequest) {
    Anfordern(P().firmware.UpdateZapiDualPM, Abbild(ImageKind::Zapi));
    // The abort comes through the hub and not through a button of F(), once the transfer has
    // reached block 300.
    loop.When([this] { return P().postfach.BlockNr == 300; }, [this] { hub.AbbruchAusloesen(); });
    F().Start_Click();

    EXPECT_EQ(hub.panels["Spalte1"], T(9, 7));
    EXPECT_TRUE(Enthaelt(hub.zeilen, T(9, 7)));
    EXPECT_FALSE(Enthaelt(hub.zeilen, T(10, 7)));
    // The request must go with the run; left set, it would still ask for an update that has
    // already ended.
    EXPECT_EQ(P().firmware.UpdateZapiDualPM, kFalsch);
    EXPECT_EQ(P().firmware.ZapiUpdateLaeuft, kFalsch);
    EXPECT_EQ(P().postfach.Beschaeftigt, kFalsch);
    EXPECT_EQ(P().modus.ModusNormal, kWahr);  // service mode left
    const int gesendet = Anzahl(215);
    // Lets the loop run on to see that no block follows from a timer or a late answer.
    loop.WaitFor(3000);
    EXPECT_EQ(Anzahl(215), gesendet);
    EXPECT_FALSE(M().State().bootLoader.Flash(sim::FlashTarget::PassedOn).EndBlockTaken());
}

// A module run handed over by the hub and aborted after some of its blocks went out: the module
// holds part of an image, and a red line says so after the abort text. An abort before the first
// block leaves no such line.
struct Modulabbruchfall {
    const char* name;
    // A pointer to member, so the table can name a flag before a rig exists; the test applies it
    // to its own P().firmware.
    state::VbBool state::Firmwarezustand::*anfrage;
    ImageKind art;
    int variante;
    int befehl;
    int abbruchBeiBlock;  // -1: before the first block (the module reports its fault bit)
};
void PrintTo(const Modulabbruchfall& f, std::ostream* os) { *os << f.name; }

// WithParamInterface alone, because HubModuleUpdateTest already brings ::testing::Test;
// TestWithParam would add that base a second time.
class HubModuleAbortTest : public HubModuleUpdateTest,
                           public ::testing::WithParamInterface<Modulabbruchfall> {};

TEST_P(HubModuleAbortTest, SaysTheModuleHoldsNoCompleteImageOnlyAfterBlocksWentOut) {
    const Modulabbruchfall& fall = GetParam();
    Anfordern(P().firmware.*fall.anfrage, Abbild(fall.art, fall.variante));
    if (fall.abbruchBeiBlock < 0) {
        // The head took the selector but the module does not come: its fault bit instead.
        loop.When([this] { return Anzahl(101) > 0 && P().tester.TesterKommando == 0; },
                  [this] {
                      M().SetStatB(1, static_cast<std::uint8_t>(M().StatB(1) & ~0x02));
                      M().SetStatB(0, 0x20);
                  });
    } else {
        // The number is compared for equality, so it has to be one the transfer reaches: 1000 fits
        // the 1921 blocks of 215 but not the 909 of 214.
        loop.When([this, &fall] { return P().postfach.BlockNr == fall.abbruchBeiBlock; },
                  [this] { hub.AbbruchAusloesen(); });
    }
    F().Start_Click();

    EXPECT_EQ(hub.panels["Spalte1"], T(9, 7));
    ASSERT_FALSE(hub.zeilen.empty());
    if (fall.abbruchBeiBlock < 0) {
        EXPECT_EQ(Anzahl(fall.befehl), 0);
        // No block reached the module, so the abort text stays the last line and nothing is marked
        // red.
        EXPECT_EQ(hub.zeilen.back(), T(9, 7));
        EXPECT_TRUE(hub.rot.empty());
        return;
    }
    EXPECT_GT(Anzahl(fall.befehl), 0);
    // Exactly one red line: the abort text before it is an ordinary one.
    EXPECT_EQ(hub.rot, std::vector<std::string>{T(52, 7)});
    ASSERT_GE(hub.zeilen.size(), 2u);
    EXPECT_EQ(hub.zeilen[hub.zeilen.size() - 2], T(9, 7));
    EXPECT_EQ(hub.zeilen.back(), T(52, 7));
}

// The block numbers spread over the transfer: 5 shows that a few blocks are enough for the red
// line, 300 and 1000 lie deeper in it, and -1 stops before it.
INSTANTIATE_TEST_SUITE_P(
    Modules, HubModuleAbortTest,
    ::testing::Values(Modulabbruchfall{"clean module 1", &state::Firmwarezustand::UpdateCleanmodul1,
                                       ImageKind::Cleanmodul, 53, 214, 300},
                      Modulabbruchfall{"clean module 2", &state::Firmwarezustand::UpdateCleanmodul2,
                                       ImageKind::Cleanmodul, 53, 214, 5},
                      Modulabbruchfall{"asynchronous drive module",
                                       &state::Firmwarezustand::UpdateZapiAsynchron,
                                       ImageKind::Zapi, 0, 215, 300},
                      Modulabbruchfall{"dual PM drive module",
                                       &state::Firmwarezustand::UpdateZapiDualPM, ImageKind::Zapi,
                                       0, 215, 1000},
                      Modulabbruchfall{"clean module before its first block",
                                       &state::Firmwarezustand::UpdateCleanmodul1,
                                       ImageKind::Cleanmodul, 53, 214, -1}),
    testsupport::FallName());

}  // namespace
