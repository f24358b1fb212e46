// The four module-boot-loader download windows against the simulated hybrid and compact
// controllers, byte by byte on the virtual clock: the files at each length limit, the compact
// gate, the ends of a run and the offline test mode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/firmware/module_download_rig.h"
#include "tests/support/case_names.h"

namespace ladetest {
namespace {

using A = Fensterart;

// --- lengths: refused before anything is sent, or every block taken ---------------------------

struct Laengenfall {
    std::string name;
    Fensterart art;
    std::size_t bootloader;  // bytes of "bootloader_II.hex" (hybrid only)
    std::size_t bild;
    bool angenommen;
    int gezeigt = 0;  // the image's blocks shown before its end block, of `gesamt`
    int gesamt = 0;
    int prozent = 0;
    friend void PrintTo(const Laengenfall& f, std::ostream* os) { *os << f.name; }
};

class ModuleDownloadLengthTest : public ::testing::TestWithParam<Laengenfall>, public LadeRig {
protected:
    ModuleDownloadLengthTest() : LadeRig(GetParam().art) {}
};

TEST_P(ModuleDownloadLengthTest, RefusesShortFilesUnsentAndSendsOthersWhole) {
    const Laengenfall& f = GetParam();
    Verbinden();
    const Bytes bild = Dateien(f.bild, f.bootloader);
    Waehlen();
    MeldungenQuittieren();
    std::string bootloaderZaehler, bildZaehler, bildBalken;
    loop.When(
        [this] {
            return F().Schritt() == 3 && P().postfach.BlockDaten[0] == 0xAA &&
                   P().postfach.BlockDaten[1] == 0xAA && P().postfach.Kommando == kBlockbefehl;
        },
        [&] { bootloaderZaehler = Panel("Spalte2"); });
    loop.When(
        [this] {
            return F().Schritt() == 10 && P().postfach.BlockDaten[0] == 0xAA &&
                   P().postfach.BlockDaten[1] == 0xAA && P().postfach.Kommando == kBlockbefehl;
        },
        [&] {
            bildZaehler = Panel("Spalte2");
            bildBalken = Panel("Spalte3");
        });
    F().start.ClickByUser();

    if (!f.angenommen) {
        EXPECT_TRUE(M().Requests().empty()) << "nothing is asked of the machine";
        EXPECT_EQ(P().postfach.Kommando, 0);
        EXPECT_FALSE(F().Maschinentyp.Enabled());
        EXPECT_FALSE(F().start.Enabled());
        EXPECT_FALSE(F().UebertragungLaeuft);
        // Nothing was deleted (the empty boot loader neither) nor created.
        if (Hybrid(f.art)) {
            EXPECT_TRUE(fs::exists(Maschinendaten() / "hybrid/bootloader_II.hex"));
        }
        EXPECT_EQ(fs::file_size(Maschinendaten() / fs::path(Bildordner(f.art)[0]) /
                                Bildordner(f.art)[1] / Bildordner(f.art)[2] / "sample.hex"),
                  f.bild);
        return;
    }
    std::vector<int> erwartet;
    if (Hybrid(f.art)) {
        for (int k = 0; k < 96; ++k) erwartet.push_back(k);
        erwartet.push_back(kEndblock);
    }
    const int bloecke = static_cast<int>((f.bild + 63) / 64);
    for (int k = 0; k < bloecke; ++k) erwartet.push_back(Bildstart() + k);
    erwartet.push_back(kEndblock);
    EXPECT_EQ(Blockadressen(), erwartet);
    EXPECT_EQ(Flash(Bildstart(), static_cast<std::size_t>(bloecke) * 64), Aufgefuellt(bild));
    if (Hybrid(f.art)) {
        EXPECT_EQ(Flash(0, 6144), Bootloader());
        EXPECT_EQ(bootloaderZaehler, Zaehler(96, 96));
    }
    EXPECT_EQ(bildZaehler, Zaehler(f.gezeigt, f.gesamt));
    std::string prozent;
    comm::ZahlAnhaengen(prozent, f.prozent);
    EXPECT_EQ(bildBalken.substr(50), prozent + " %  " + T(8, 7));
    // Place l of the bar is filled while the share exceeds 2 l percent.
    const double anteil = 100.0 * f.gezeigt / f.gesamt;
    int voll = 0;
    for (int l = 1; l <= 50; ++l) voll += anteil > 2.0 * l ? 1 : 0;
    EXPECT_EQ(std::count(bildBalken.begin(), bildBalken.begin() + 50, '\x7F'), voll);
    EXPECT_EQ(Panel("Spalte1"), T(10, 7));
    EXPECT_TRUE(F().Fertig.Enabled());
    EXPECT_FALSE(F().UebertragungLaeuft);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, ModuleDownloadLengthTest,
    ::testing::Values(
        Laengenfall{"hybrid firmware with an empty boot loader", A::HybridFirmware, 0, 32768,
                    false},
        Laengenfall{"hybrid firmware of 32767 bytes", A::HybridFirmware, 6144, 32767, false},
        Laengenfall{"hybrid firmware of 32768 bytes", A::HybridFirmware, 6144, 32768, true, 512,
                    1024, 50},
        Laengenfall{"hybrid texts with an empty boot loader", A::HybridTexte, 0, 32768, false},
        Laengenfall{"hybrid texts of 32767 bytes", A::HybridTexte, 6144, 32767, false},
        Laengenfall{"hybrid texts of 32768 bytes", A::HybridTexte, 6144, 32768, true, 512, 1240,
                    41},
        Laengenfall{"compact firmware of 18431 bytes", A::KompaktFirmware, 0, 18431, false},
        Laengenfall{"compact firmware of 18432 bytes", A::KompaktFirmware, 0, 18432, true, 288, 288,
                    100},
        Laengenfall{"compact texts of 8191 bytes", A::KompaktTexte, 0, 8191, false},
        Laengenfall{"compact texts of 8192 bytes", A::KompaktTexte, 0, 8192, true, 128, 128, 100},
        Laengenfall{"compact texts of 8200 bytes", A::KompaktTexte, 0, 8200, true, 129, 128, 100}),
    testsupport::FallName());

// --- the end of a complete run ------------------------------------------------------------------

struct Endfall {
    std::string name;
    Fensterart art;
    int haelt;          // requests with 0 the controller still answers with bit 2
    int anfragenNull;   // requests with 0 heard
    int gruesse;        // greetings of a reconnect
    int ende254;        // 254 heard
    bool onlineAmEnde;  // after the answers have come
    friend void PrintTo(const Endfall& f, std::ostream* os) { *os << f.name; }
};

class ModuleDownloadEndTest : public ::testing::TestWithParam<Endfall>, public LadeRig {
protected:
    ModuleDownloadEndTest() : LadeRig(GetParam().art) {}
};

TEST_P(ModuleDownloadEndTest, ReturnsToNormalOperationAsTheWindowDoes) {
    const Endfall& f = GetParam();
    Verbinden();
    Dateien(Hybrid(f.art) ? 32768 : 18432);
    M().State().moduleBootLoader.downloadModeSticksFor = f.haelt;
    Waehlen();
    F().start.ClickByUser();
    loop.WaitFor(3000);  // the answers to what the end posted without waiting

    EXPECT_EQ(Panel("Spalte1"), T(10, 7));
    EXPECT_EQ(Modusanfragen(0), f.anfragenNull);
    EXPECT_EQ(Anzahl(230), f.gruesse);
    EXPECT_EQ(Anzahl(254), f.ende254);
    EXPECT_EQ(P().verbindung.Online, f.onlineAmEnde ? 1 : 0);
    if (f.onlineAmEnde) {
        EXPECT_EQ(P().maschine.Maschinentyp, 21);
        EXPECT_EQ(P().modus.ModusNormal, kWahr);
    }
    EXPECT_EQ(M().State().nodes[Knoten()].mode, 0) << "the controller left download mode";
    EXPECT_TRUE(F().Fertig.Enabled());
    EXPECT_FALSE(Ausgabe(T(52, 7)));
}

INSTANTIATE_TEST_SUITE_P(
    Windows, ModuleDownloadEndTest,
    ::testing::Values(
        // The hybrid reconnects, then 254's answer resets the link: it ends offline.
        Endfall{"hybrid firmware reconnects and ends offline", A::HybridFirmware, 0, 1, 1, 1,
                false},
        Endfall{"hybrid texts end with 254 only", A::HybridTexte, 0, 1, 0, 1, false},
        Endfall{"compact firmware asks again while bit 2 stays", A::KompaktFirmware, 1, 2, 1, 0,
                true},
        Endfall{"compact texts ask again while bit 2 stays", A::KompaktTexte, 2, 3, 1, 0, true}),
    testsupport::FallName());

// --- the offline test mode ----------------------------------------------------------------------

struct Offlinefall {
    Fensterart art;
    int typAmEnde;  // the simulation's machine type once it is on again
};

class ModuleDownloadOfflineTest : public ::testing::TestWithParam<Offlinefall>, public LadeRig {
protected:
    ModuleDownloadOfflineTest() : LadeRig(GetParam().art) {}
};

TEST_P(ModuleDownloadOfflineTest, WalksThroughTheFilesWithoutATelegram) {
    Offline();
    Dateien(Hybrid(GetParam().art) ? 32768 : 18432);
    Waehlen();
    // Clicked as the view posts a click: the run's step loop waits below the loop's turn.
    bool gelaufen = false;
    loop.Post([this, &gelaufen] {
        F().start.ClickByUser();
        gelaufen = true;
    });
    loop.WaitUntil([&gelaufen] { return gelaufen; });
    EXPECT_TRUE(M().Requests().empty());
    EXPECT_EQ(P().verbindung.OfflineTestmode, kWahr) << "the simulation is on again";
    EXPECT_EQ(P().verbindung.Online, 1);
    EXPECT_EQ(P().maschine.Maschinentyp, GetParam().typAmEnde);
    EXPECT_EQ(P().firmware.DownloadFertig, kFalsch);
    EXPECT_EQ(P().modus.BootModusAktiv, kFalsch);
    EXPECT_TRUE(F().Fertig.Enabled());
    EXPECT_FALSE(F().UebertragungLaeuft);
}

// The hybrid windows switch the simulation on afresh at their end (the firmware window has
// forgotten its type by then, the text window steps on to the next); the compact windows switch
// it on twice, so the type steps on and back.
INSTANTIATE_TEST_SUITE_P(
    Windows, ModuleDownloadOfflineTest,
    ::testing::Values(Offlinefall{A::HybridFirmware, 10}, Offlinefall{A::KompaktFirmware, 21},
                      Offlinefall{A::HybridTexte, 11}, Offlinefall{A::KompaktTexte, 21}),
    [](const auto& info) { return testsupport::AlsTestname(NameVon(info.param.art)); });

// --- the compact gate -----------------------------------------------------------------------

struct Sperrfall {
    std::string name;
    Fensterart art;
    int typ;               // the machine connected
    std::uint8_t version;  // the head's software version byte
    bool eintragWaehlen;   // the technician chooses entry 1 anyway
    int spalte1;           // text in "Spalte1" after opening (0: empty)
    bool ladbar;           // the start sends the file
    int ablehnung;         // else the message of the start (0: start never possible)
    friend void PrintTo(const Sperrfall& f, std::ostream* os) { *os << f.name; }
};

class CompactGateTest : public ::testing::TestWithParam<Sperrfall>, public LadeRig {
protected:
    CompactGateTest() : LadeRig(GetParam().art, GetParam().typ) {}
};

TEST_P(CompactGateTest, LoadsOnlyATv1213WithANewEnoughHead) {
    const Sperrfall& f = GetParam();
    Verbinden();
    P().module.SingleModulVersion[0] = f.version;
    Dateien(f.art == A::KompaktFirmware ? 18432 : 8192);
    F().Show();
    EXPECT_EQ(Panel("Spalte1"), f.spalte1 != 0 ? T(f.spalte1, 7) : "");
    if (f.eintragWaehlen) F().Maschinentyp.SelectItemByUser(1);
    const int i = F().UpdateFile.FindItem("sample.hex");
    if (F().UpdateFile.Enabled() && i >= 0) F().UpdateFile.ClickItem(i);
    if (f.ablehnung == 0 && !f.ladbar) {
        EXPECT_FALSE(F().start.Enabled());
        return;
    }
    ASSERT_TRUE(F().start.Enabled());
    std::string meldung;
    loop.When([this] { return F().Meldungsrahmen.Visible() && F().MeldungOkButton.Visible(); },
              [&] {
                  meldung = F().Meldungsfenster.Caption();
                  F().MeldungOkButton.ClickByUser();
              });
    F().start.ClickByUser();
    if (f.ladbar) {
        EXPECT_EQ(Panel("Spalte1"), T(10, 7));
        EXPECT_GT(Anzahl(kBlockbefehl), 0);
    } else {
        EXPECT_EQ(meldung, T(f.ablehnung, 7));
        EXPECT_TRUE(M().Requests().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Compact, CompactGateTest,
    ::testing::Values(
        Sperrfall{"firmware type 20", A::KompaktFirmware, 20, 0x38, false, 14, false, 0},
        Sperrfall{"texts type 20", A::KompaktTexte, 20, 0x38, false, 15, false, 0},
        Sperrfall{"firmware entry 1 with type 20 connected", A::KompaktFirmware, 20, 0x38, true, 14,
                  false, 14},
        Sperrfall{"texts entry 1 with type 20 connected", A::KompaktTexte, 20, 0x38, true, 15,
                  false, 15},
        Sperrfall{"firmware version 0x1F", A::KompaktFirmware, 21, 0x1F, false, 13, false, 0},
        Sperrfall{"texts version 0x20", A::KompaktTexte, 21, 0x20, false, 0, true, 0},
        Sperrfall{"firmware version 0 unknown", A::KompaktFirmware, 21, 0, false, 13, true, 0}),
    testsupport::FallName());

}  // namespace
}  // namespace ladetest
