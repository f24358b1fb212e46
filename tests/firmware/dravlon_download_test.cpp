// The Dravlon and STM32 compact firmware downloads against the simulated controller on the
// virtual clock: over the cable block by block, and through the CAN library (a recording
// stand-in of its download routines; the bytes of the mode requests still reach the machine).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/frm_meldung.h"
#include "sim/sim_options.h"
#include "tests/firmware/dravlon_download_rig.h"
#include "tests/firmware/output_lines.h"
#include "tests/support/case_names.h"

namespace dravlontest {
namespace {

using K = sim::BlockFaultKind;
using ladetest::Aufgefuellt;
using ladetest::Muster;

// Runs firmware downloads through the update windows and checks what reached the simulated
// controller or the recording library. A download test connects or switches to offline mode,
// writes an image into the machine data folder, selects it and clicks start. The click returns
// only when the run is over, or throws when the program ends, so the expectations can follow it
// directly. For the same reason, callbacks that press Abbruch or acknowledge a message must be
// registered on the loop before the click. Cable tests then read the block addresses and flash;
// library tests read the recorded calls, whose results they set beforehand.
const std::vector<std::string> kT13nFirmware{"dravlon", "t13n", "firmware"};

// --- the serial route ----------------------------------------------------------------------

struct Zielfall {
    std::string name;
    // Chooses the whole set of values the test expects: true gives command 213, start 10240 and
    // mode 8, false gives command 212, start 1024 and mode 2.
    bool bedienteil;
    // In bytes. 18432 is the shortest power module file that is accepted; 18431 is refused in
    // AShortFileIsRefusedBeforeTheControllerIsAsked.
    std::size_t laenge;
    // GoogleTest finds this friend by argument-dependent lookup, so a failing case is printed by
    // its name instead of as raw bytes.
    friend void PrintTo(const Zielfall& f, std::ostream* os) { *os << f.name; }
};

class DravlonSerialTargetTest : public ::testing::TestWithParam<Zielfall>, public DravlonRig {
protected:
    DravlonSerialTargetTest() : DravlonRig(sim::Family::Dravlon, 30, Weg::Kabel) {}
};

// Compares the complete list of block addresses, then the flash contents, and last the state of
// the window and the link. A lost, doubled or misplaced block therefore shows up even if the flash
// happens to match.
TEST_P(DravlonSerialTargetTest, LoadsTheFileFromTheTargetsFirstAddressAndReturnsToNormal) {
    const Zielfall& f = GetParam();
    Verbinden();
    const Bytes datei = Muster(f.laenge, 5);
    const std::string name = f.bedienteil ? "probe.B_hex" : "probe.L_hex";
    Schreiben(kT13nFirmware, name, datei);
    Waehlen(name, f.bedienteil);
    F().start.ClickByUser();

    // Command, first address and mode belong together as one target; changing one of them without
    // the others makes the checks below look in the wrong place.
    const int befehl = f.bedienteil ? 213 : 212;
    const int start = f.bedienteil ? 10240 : 1024;
    const std::uint8_t modus = f.bedienteil ? 8 : 2;
    const std::vector<int> adressen = Blockadressen(befehl);
    // Rounds up to whole 64-byte blocks: 18432 bytes give 288 blocks, and 18532 bytes give 290.
    const int bloecke = static_cast<int>((f.laenge + 63) / 64);
    // The extra entry is the end block. This has to be an ASSERT, because the loop below indexes
    // the list up to bloecke - 1.
    ASSERT_EQ(static_cast<int>(adressen.size()), bloecke + 1);
    for (int i = 0; i < bloecke; ++i) EXPECT_EQ(adressen[static_cast<std::size_t>(i)], start + i);
    EXPECT_EQ(adressen.back(), 0xAAAA);
    // Addresses count blocks while the length here is in bytes. For the file of 18532 bytes the
    // 290 blocks span 18560 bytes, so the 28 bytes of filling are compared as well.
    EXPECT_EQ(Flash(modus, static_cast<std::uint32_t>(start), bloecke * 64u), Aufgefuellt(datei));
    EXPECT_GE(Modusanfragen(modus), 1);
    // Mode 0 is normal operation; the window has to ask for it itself once the blocks are through.
    EXPECT_GE(Modusanfragen(0), 1);
    EXPECT_EQ(Panel("Spalte1"), T(10, 7));
    EXPECT_TRUE(F().Fertig.Enabled());
    // Reconnected afterwards.
    EXPECT_EQ(P().verbindung.Online, 1);
    EXPECT_EQ(P().maschine.Maschinentyp, 30);
}

// GoogleTest accepts only letters, digits and underscores in a parameterized test's name, and the
// names must differ within a suite. The case names hold blanks and commas, hence the name
// generator.
INSTANTIATE_TEST_SUITE_P(
    Targets, DravlonSerialTargetTest,
    ::testing::Values(Zielfall{"power module, the shortest file", false, 18432},
                      Zielfall{"power module, a last block filled up", false, 18432 + 100},
                      Zielfall{"operating unit", true, 18432}),
    testsupport::FallName{});

class DravlonSerialTest : public ::testing::Test, public DravlonRig {
protected:
    DravlonSerialTest() : DravlonRig(sim::Family::Dravlon, 30, Weg::Kabel) {}
};

// One byte below the minimum of 18432. The refusal must come before the mode request, since a
// controller already in download mode would have to be brought back.
TEST_F(DravlonSerialTest, AShortFileIsRefusedBeforeTheControllerIsAsked) {
    Verbinden();
    const fs::path pfad = Schreiben(kT13nFirmware, "kurz.L_hex", Muster(18431, 1));
    Waehlen("kurz.L_hex");
    // Registered before the click, because the message opens while the click is still running.
    MeldungenQuittieren();
    F().start.ClickByUser();
    EXPECT_EQ(meldungen, std::vector<std::string>{T(22, 7)});
    EXPECT_EQ(Modusanfragen(2), 0);
    EXPECT_TRUE(Blockadressen(212).empty());
    EXPECT_TRUE(fs::exists(pfad));
    EXPECT_FALSE(F().Maschinentyp.Enabled());
}

// A refusal makes the window go back one block and send from there. The count of refusals in a row
// runs on while the same block keeps failing, although the block before it is accepted again in
// between.
TEST_F(DravlonSerialTest, ARefusalStepsBackOnlyOnceUntilTheNextAcknowledgement) {
    Verbinden();
    const Bytes datei = Muster(18432, 2);
    Schreiben(kT13nFirmware, "probe.L_hex", datei);
    // Block 5 refused twice, block 9 once.
    Fehler(K::Refuse, 1024 + 5, 2);
    Fehler(K::Refuse, 1024 + 9, 1);
    Waehlen("probe.L_hex");
    F().start.ClickByUser();
    const std::vector<int> adressen = Blockadressen(212);
    // Fourteen entries reach up to the first sending of block 9, where the second fault begins.
    std::vector<int> anfang(adressen.begin(), adressen.begin() + 14);
    for (int& a : anfang) a -= 1024;
    // Block 5 is refused, 4 and 5 follow, 5 is refused again, and 4 and 5 follow once more. Only
    // then does the run go on to 6, 7, 8 and 9.
    EXPECT_EQ(anfang, (std::vector<int>{0, 1, 2, 3, 4, 5, 4, 5, 4, 5, 6, 7, 8, 9}));
    // Two refusals of block 5 and one of block 9 make 3 in total. The longest streak is 2, and the
    // count in a row is back at 0 because the run ended with progress.
    EXPECT_EQ(F().AblehnungenGesamt, 3);
    EXPECT_EQ(F().AblehnungenMaximum, 2);
    EXPECT_EQ(F().AblehnungenInFolge, 0);
    EXPECT_EQ(Panel("Spalte1"), T(10, 7));
    EXPECT_EQ(Flash(2, 1024, datei.size()), datei);
}

TEST_F(DravlonSerialTest, TheFiftiethRefusalWithoutProgressAbortsAndResetsTheLink) {
    Verbinden();
    Schreiben(kT13nFirmware, "probe.L_hex", Muster(18432, 2));
    // 1000 refusals are far more than the limit of 50, so block 3 can't get through and the limit
    // has to end the run.
    Fehler(K::Refuse, 1024 + 3, 1000);
    Waehlen("probe.L_hex");
    F().start.ClickByUser();
    EXPECT_EQ(F().AblehnungenGesamt, 50);
    EXPECT_EQ(F().AblehnungenMaximum, 50);
    EXPECT_EQ(Panel("Spalte1"), T(9, 7));
    // Both numbers are zero because no library call was made on the cable route.
    EXPECT_EQ(Panel("Spalte3"), Bericht(0, 0));
    // T(52, 7) tells that the controller holds an incomplete image: blocks 0 to 2 had gone in
    // before block 3 was refused.
    EXPECT_TRUE(Ausgabe(T(52, 7)));
    // Normal mode must not be claimed for a controller left with part of an image.
    EXPECT_FALSE(state::Gesetzt(P().modus.ModusNormal));
    EXPECT_FALSE(F().Fertig.Enabled());
}

// 32768 bytes are 512 blocks, so an abort after 40 lies well inside the transfer. The bound of 100
// leaves room for blocks that still go out while the abort takes effect.
TEST_F(DravlonSerialTest, AbbruchDuringTheBlocksKeepsTheWindowAndReportsTheAbort) {
    Verbinden();
    Schreiben(kT13nFirmware, "probe.L_hex", Muster(32768, 4));
    Waehlen("probe.L_hex");
    loop.When([this] { return Blockadressen(212).size() >= 40; },
              [this] { F().abbruch.ClickByUser(); });
    F().start.ClickByUser();
    EXPECT_TRUE(F().Visible());
    EXPECT_EQ(Panel("Spalte1"), T(9, 7));
    EXPECT_TRUE(Ausgabe(T(9, 7)));
    EXPECT_TRUE(Ausgabe(T(52, 7)));
    EXPECT_LT(Blockadressen(212).size(), 100u);
    EXPECT_FALSE(F().Fertig.Enabled());
}

// Starts the program without connecting. The controller's empty request list at the end proves
// that the whole run was simulated.
TEST_F(DravlonSerialTest, TheOfflineModeRunsThroughWithoutAMachine) {
    A().Start();
    Haupt().VScroll.SetValue(3);
    Haupt().mnuofflinemode.ClickByUser();
    // No controller identifies itself in offline mode, so the test sets the machine type that the
    // window works with.
    P().maschine.Maschinentyp = 30;
    Schreiben(kT13nFirmware, "probe.L_hex", Muster(18432, 7));
    Waehlen("probe.L_hex");
    F().start.ClickByUser();
    EXPECT_FALSE(F().UebertragungLaeuft);
    EXPECT_TRUE(F().Fertig.Enabled());
    EXPECT_FALSE(Ausgabe(T(9, 7)));
    EXPECT_EQ(P().verbindung.OfflineTestmode, kWahr) << "the simulation is on again";
    EXPECT_EQ(P().maschine.Maschinentyp, 30);
    EXPECT_TRUE(M().Requests().empty());
}

// An abort in the offline test mode is reported as online: the state panel and a blue line say
// so, and the bar is gone.
struct Offlineabbruchfall {
    const char* name;
    sim::Family familie;
    // Machine type number, used both for the rig and, in offline mode, written into the machine
    // data by the test.
    int typ;
    int familienwahl;  // the main window's family scroll bar
    std::vector<std::string> ordner;
    const char* datei;
};
void PrintTo(const Offlineabbruchfall& f, std::ostream* os) { *os << f.name; }

class OfflineAbortTest : public ::testing::TestWithParam<Offlineabbruchfall>, public DravlonRig {
protected:
    // GetParam() may be used here because GoogleTest sets the parameter before it constructs the
    // fixture.
    OfflineAbortTest() : DravlonRig(GetParam().familie, GetParam().typ, Weg::Kabel) {}
};

// The abort is pressed from a callback during the simulated transfer. Afterwards the panel, the
// last output line with its colour and the buttons must show an aborted run.
TEST_P(OfflineAbortTest, ShowsTheAbortInThePanelAndAsABlueLine) {
    const Offlineabbruchfall& fall = GetParam();
    A().Start();
    Haupt().VScroll.SetValue(fall.familienwahl);
    Haupt().mnuofflinemode.ClickByUser();
    P().maschine.Maschinentyp = static_cast<std::int16_t>(fall.typ);
    Schreiben(fall.ordner, fall.datei, Muster(32768, 7));
    Waehlen(fall.datei);
    // The text of the first column while the transfer runs. Together with a filled third column it
    // marks the moment when progress is on display.
    const std::string laeuft = T(25, 7) + " " + T(6, 7);
    bool gedrueckt = false;
    loop.When([&] { return Panel("Spalte1") == laeuft && !Panel("Spalte3").empty(); },
              [&] {
                  gedrueckt = true;
                  F().abbruch.ClickByUser();
              });
    F().start.ClickByUser();

    // Without this check, a run that finished before the callback fired would look like an abort
    // that was reported wrongly.
    ASSERT_TRUE(gedrueckt);
    EXPECT_TRUE(F().Visible());
    EXPECT_EQ(Panel("Spalte1"), T(9, 7));
    // The third column was filled when Abbruch was pressed, so an empty text here shows that the
    // progress was cleared.
    EXPECT_EQ(Panel("Spalte3"), "");
    const std::vector<testsupport::Ausgabezeile> zeilen =
        testsupport::Ausgabezeilen(F().Outputwindow);
    ASSERT_FALSE(zeilen.empty());
    EXPECT_EQ(zeilen.back(), (testsupport::Ausgabezeile{T(9, 7), firmware::kBlau}));
    EXPECT_FALSE(F().Fertig.Enabled());
    EXPECT_FALSE(F().UebertragungLaeuft);
    EXPECT_TRUE(M().Requests().empty());
}

INSTANTIATE_TEST_SUITE_P(Windows, OfflineAbortTest,
                         ::testing::Values(Offlineabbruchfall{"Dravlon", sim::Family::Dravlon, 30,
                                                              3, kT13nFirmware, "probe.L_hex"},
                                           Offlineabbruchfall{
                                               "STM32 compact",
                                               sim::Family::Stm32Compact,
                                               40,
                                               4,
                                               {"Kompakt_STM32", "t12_16n", "firmware"},
                                               "probe.pic"}),
                         testsupport::FallName());

// --- the T310F's charger -------------------------------------------------------------------

class LaderRig : public DravlonRig {
protected:
    LaderRig() : DravlonRig(sim::Family::Dravlon, 35, Weg::Kabel) {}
    // Writes the identifier over the pattern from byte 248 on; "TCELader" takes bytes 248 to 255.
    // The length must cover the identifier, as the copy does not extend the buffer.
    Bytes Laderfirmware(std::size_t laenge, const std::string& kennung) {
        Bytes b = Muster(laenge, 8);
        std::copy(kennung.begin(), kennung.end(), b.begin() + 248);
        return b;
    }
    // Picks the charger, the last of seven entries, before looking for the file, because the
    // charger's images lie in a folder of their own. A failed ASSERT leaves only this helper; the
    // calling test goes on.
    void LaderWaehlen(const std::string& datei) {
        F().Show();
        ASSERT_EQ(D().Maschinentyp.ListCount(), 7);
        ASSERT_EQ(D().EintragAnzahl, 7);
        D().Maschinentyp.SetListIndex(6);
        EXPECT_FALSE(D().Leistungsmodul.Enabled());
        // The charger goes by the operating unit's way, which is why the charger tests look at
        // command 213 and mode 8.
        EXPECT_TRUE(D().Bedienteil.Value());
        const int i = F().UpdateFile.FindItem(datei);
        ASSERT_GE(i, 0) << datei;
        F().UpdateFile.ClickItem(i);
    }
};

class ChargerTest : public ::testing::Test, public LaderRig {};

// Two images go out in one run: the boot loader to 0x6000 and the firmware to 0x6100. Each has its
// own end block, and both share a single mode request.
TEST_F(ChargerTest, LoadsTheBootLoaderAndThenTheFirmwareWithoutAModeRequestBetween) {
    Verbinden();
    const Bytes bootloader = Muster(1000, 6);
    Schreiben({"module", "OnboardladerTce"}, "BootloaderII_lader_tce.hex", bootloader);
    const Bytes firmware = Laderfirmware(12800, "TCELader");
    Schreiben({"module", "OnboardladerTce", "firmware"}, "lader.hex", firmware);
    LaderWaehlen("lader.hex");
    F().start.ClickByUser();

    std::vector<int> erwartet;
    // 1000 bytes round up to 16 blocks, 0x6000 to 0x600F. The firmware's 12800 bytes are exactly
    // 200 blocks, 0x6100 to 0x61C7.
    for (int i = 0; i < 16; ++i) erwartet.push_back(0x6000 + i);
    erwartet.push_back(0xAAAA);
    for (int i = 0; i < 200; ++i) erwartet.push_back(0x6100 + i);
    erwartet.push_back(0xAAAA);
    EXPECT_EQ(Blockadressen(213), erwartet);
    // Download mode is asked for once, before the first stage.
    ASSERT_GE(ErsteAnfrage(213), 0);
    // Command 3 carries the requested mode, here 8. The exact count on the next line makes sure
    // that such a request was really there to compare.
    EXPECT_LT(ErsteAnfrage(3, 8), ErsteAnfrage(213));
    EXPECT_EQ(Modusanfragen(8), 1);
    EXPECT_EQ(Flash(8, 0x6000, bootloader.size()), bootloader);
    EXPECT_EQ(Flash(8, 0x6100, firmware.size()), firmware);
    EXPECT_EQ(Panel("Spalte1"), T(10, 7));
}

struct Laderdateifall {
    std::string name;
    // Length in bytes; 0 writes an empty file, which must be refused although the firmware beside
    // it is good.
    std::size_t bootloader;
    std::size_t laenge;
    std::string kennung;
    friend void PrintTo(const Laderdateifall& f, std::ostream* os) { *os << f.name; }
};

class ChargerFileTest : public ::testing::TestWithParam<Laderdateifall>, public LaderRig {};

// Both files are checked before the first request. Otherwise a bad firmware would be noticed only
// after the boot loader had been replaced.
TEST_P(ChargerFileTest, IsRefusedBeforeTheControllerIsAsked) {
    const Laderdateifall& f = GetParam();
    Verbinden();
    const fs::path bl = Schreiben({"module", "OnboardladerTce"}, "BootloaderII_lader_tce.hex",
                                  Muster(f.bootloader, 6));
    const fs::path fw = Schreiben({"module", "OnboardladerTce", "firmware"}, "lader.hex",
                                  Laderfirmware(f.laenge, f.kennung));
    LaderWaehlen("lader.hex");
    MeldungenQuittieren();
    F().start.ClickByUser();
    EXPECT_EQ(meldungen, std::vector<std::string>{T(22, 7)});
    EXPECT_EQ(Modusanfragen(8), 0);
    EXPECT_TRUE(Blockadressen(213).empty());
    EXPECT_TRUE(fs::exists(bl));
    EXPECT_TRUE(fs::exists(fw));
}

// Each case spoils one thing: 12799 instead of 12800 bytes, the last letter of the identifier, or
// the length of the boot loader.
INSTANTIATE_TEST_SUITE_P(
    Files, ChargerFileTest,
    ::testing::Values(Laderdateifall{"firmware one byte short", 1000, 12799, "TCELader"},
                      Laderdateifall{"no charger firmware", 1000, 12800, "TCELadex"},
                      Laderdateifall{"empty boot loader", 0, 12800, "TCELader"}),
    testsupport::FallName{});

// The charger gives up after 3 refusals, the power module only after 50. The fault sits on the
// firmware's first block, so the boot loader stage has already gone through.
TEST_F(ChargerTest, TheThirdRefusalWithoutProgressAborts) {
    Verbinden();
    Schreiben({"module", "OnboardladerTce"}, "BootloaderII_lader_tce.hex", Muster(1000, 6));
    Schreiben({"module", "OnboardladerTce", "firmware"}, "lader.hex",
              Laderfirmware(12800, "TCELader"));
    Fehler(K::Refuse, 0x6100, 10);
    LaderWaehlen("lader.hex");
    F().start.ClickByUser();
    EXPECT_EQ(F().AblehnungenGesamt, 3);
    EXPECT_EQ(Panel("Spalte1"), T(9, 7));
    const std::vector<int> adressen = Blockadressen(213);
    EXPECT_EQ(std::count(adressen.begin(), adressen.end(), 0x6100), 3);
}

// --- the library route ---------------------------------------------------------------------

class DravlonLibraryTest : public ::testing::Test, public DravlonRig {
protected:
    DravlonLibraryTest() : DravlonRig(sim::Family::Dravlon, 30, Weg::Bibliothek) {}
    // The library takes the path with a closing "@". A path that holds an "@" of its own is
    // therefore ambiguous and gets refused by the window.
    std::string Pfadargument(const std::string& ordner, const std::string& datei) {
        return P().pfade.MaschinendatenPfad + ordner + datei + "@";
    }
};

// On this route the image lies in the CAN subfolder. The mode requests still reach the controller,
// but the blocks are the library's business, so no command 212 is seen here.
TEST_F(DravlonLibraryTest, ThePowerModuleGoesThroughTheFirmwareDownloadAndReturnsToNormal) {
    Verbinden();
    Schreiben({"dravlon", "t13n", "firmware", "CAN"}, "probe.L_hex", Muster(18432, 3));
    Waehlen("probe.L_hex");
    F().start.ClickByUser();
    ASSERT_GE(bibliothek.aufrufe.size(), 2u);
    EXPECT_EQ(bibliothek.aufrufe[0].name, "StartFirmware");
    EXPECT_EQ(bibliothek.aufrufe[0].pfad,
              Pfadargument("dravlon\\t13n\\firmware\\CAN\\", "probe.L_hex"));
    EXPECT_EQ(bibliothek.Anzahl("FirmwareProgress"), 3);
    // AufrufNr holds the number of the last kind of call: 1 StartFirmware, 2 StartBlock, 3
    // FirmwareProgress, 4 BlockProgress.
    EXPECT_EQ(F().AufrufNr, 3);
    EXPECT_EQ(Modusanfragen(2), 1);
    EXPECT_GE(Modusanfragen(0), 1);
    EXPECT_TRUE(Blockadressen(212).empty());
    EXPECT_EQ(Panel("Spalte1"), T(10, 7));
    EXPECT_TRUE(F().Fertig.Enabled());
}

struct Bibliotheksfall {
    std::string name;
    bool bedienteil;
    // Result of the start call; zero means started, and another value ends the run before any
    // poll.
    std::int32_t start;
    // Result of the second poll, used only when the start succeeded.
    std::int32_t poll;
    std::string startAufruf;
    int aufrufNr;
    std::int32_t code;
    // Number of polls expected: 0 after a refused start, 2 when the second poll fails.
    int polls;
    friend void PrintTo(const Bibliotheksfall& f, std::ostream* os) { *os << f.name; }
};

class LibraryFailureTest : public ::testing::TestWithParam<Bibliotheksfall>, public DravlonRig {
protected:
    LibraryFailureTest() : DravlonRig(sim::Family::Dravlon, 30, Weg::Bibliothek) {}
};

TEST_P(LibraryFailureTest, AbortsAndReportsTheCallAndItsResult) {
    const Bibliotheksfall& f = GetParam();
    Verbinden();
    const std::string name = f.bedienteil ? "probe.B_hex" : "probe.L_hex";
    Schreiben({"dravlon", "t13n", "firmware", "CAN"}, name, Muster(18432, 3));
    bibliothek.startErgebnis = f.start;
    // Each step is a percentage and a result. The first poll gives 20 % and zero; the second gives
    // 30 % with the case's result, so a 9 there is reported as Bericht(3, 9).
    bibliothek.fortschritte = {{20, 0}, {30, f.poll}};
    Waehlen(name, f.bedienteil);
    F().start.ClickByUser();
    ASSERT_FALSE(bibliothek.aufrufe.empty());
    EXPECT_EQ(bibliothek.aufrufe[0].name, f.startAufruf);
    // StartBlock gets the operating unit's first address, 10240; the power module's StartFirmware
    // carries no number and is recorded with 0.
    EXPECT_EQ(bibliothek.aufrufe[0].nummer, f.bedienteil ? 10240 : 0);
    EXPECT_EQ(bibliothek.Anzahl("FirmwareProgress") + bibliothek.Anzahl("BlockProgress"),
              f.polls);
    EXPECT_EQ(Panel("Spalte1"), T(9, 7));
    EXPECT_EQ(Panel("Spalte3"), Bericht(f.aufrufNr, f.code));
    EXPECT_TRUE(Ausgabe(T(9, 7)));
    // The controller holds part of the image only once a start went through.
    EXPECT_EQ(Ausgabe(T(52, 7)), f.start == 0);
    // After a failure the window does not ask the controller for normal mode, not even when
    // nothing was started.
    EXPECT_EQ(Modusanfragen(0), 0);
    // Normal operation is claimed only for a controller that holds no part of an image.
    EXPECT_EQ(state::Gesetzt(P().modus.ModusNormal), f.start != 0);
    EXPECT_TRUE(F().Visible());
}

INSTANTIATE_TEST_SUITE_P(
    Calls, LibraryFailureTest,
    ::testing::Values(
        Bibliotheksfall{"power module start refused", false, 7, 0, "StartFirmware", 1, 7, 0},
        Bibliotheksfall{"operating unit start refused", true, 5, 0, "StartBlock", 2, 5, 0},
        Bibliotheksfall{"power module poll fails", false, 0, 9, "StartFirmware", 3, 9, 2},
        Bibliotheksfall{"operating unit poll fails", true, 0, 11, "StartBlock", 4, 11, 2}),
    testsupport::FallName{});

// The "@" within the file name would end the library's path early. The check has to come before
// the first call and before the mode request.
TEST_F(DravlonLibraryTest, APathTheLibraryWouldReadOtherwiseIsRefusedBeforeAnyCall) {
    Verbinden();
    Schreiben({"dravlon", "t13n", "firmware", "CAN"}, "a@b.L_hex", Muster(18432, 3));
    Waehlen("a@b.L_hex");
    MeldungenQuittieren();
    F().start.ClickByUser();
    EXPECT_EQ(meldungen, std::vector<std::string>{T(22, 7)});
    EXPECT_TRUE(bibliothek.aufrufe.empty());
    EXPECT_EQ(Modusanfragen(2), 0);
}

TEST_F(DravlonLibraryTest, AbbruchDuringTheProgressLoopKeepsTheWindowAndItsReport) {
    Verbinden();
    Schreiben({"dravlon", "t13n", "firmware", "CAN"}, "probe.L_hex", Muster(18432, 3));
    // A single step below 100 % with result zero: the loop keeps polling, and only Abbruch can end
    // it.
    bibliothek.fortschritte = {{10, 0}};
    Waehlen("probe.L_hex");
    loop.When([this] { return bibliothek.Anzahl("FirmwareProgress") >= 5; },
              [this] { F().abbruch.ClickByUser(); });
    F().start.ClickByUser();
    EXPECT_TRUE(F().Visible());
    EXPECT_EQ(Panel("Spalte1"), T(9, 7));
    // The last call was a poll that returned zero, so the report shows an abort without an error
    // of the library.
    EXPECT_EQ(Panel("Spalte3"), Bericht(3, 0));
    EXPECT_TRUE(Ausgabe(T(52, 7)));
}

// On the real library the controller takes part of the image before the Abbruch. The run ends
// as the serial route's does: 254 once the library's last telegram is answered, and its answer
// resets the link. The controller stays in its boot loader without a whole image: the window
// says so, and since the link has gone, so does a notice that stays until its OK; the next
// connect says it again.
TEST_F(DravlonLibraryTest, AbbruchOnTheLibraryTellsTheIncompleteFlashAsTheLinkGoes) {
    Verbinden();
    Schreiben({"dravlon", "t13n", "firmware", "CAN"}, "probe.L_hex", Muster(18432, 3));
    // Lets the library's blocks through to the simulated controller, so that its flash and boot
    // loader state change as in a real download.
    bibliothek.durchreichen = true;
    Waehlen("probe.L_hex");
    loop.When([this] { return Blockadressen(212).size() >= 40; },
              [this] { F().abbruch.ClickByUser(); });
    F().start.ClickByUser();

    const std::vector<int> bloecke = Blockadressen(212);
    ASSERT_FALSE(bloecke.empty());
    // An end block at the end of the list would mean that the image was completed despite the
    // abort.
    EXPECT_NE(bloecke.back(), ladetest::kEndblock);
    // 254 went out after the library's blocks; the controller keeps its download mode.
    const auto& anfragen = M().Requests();
    // Index of the last block request; the end of download, 254, has to stand behind it in the
    // same request list.
    int letzterBlock = -1;
    for (std::size_t i = 0; i < anfragen.size(); ++i)
        if (anfragen[i].command == 212) letzterBlock = static_cast<int>(i);
    EXPECT_GT(ErsteAnfrage(254), letzterBlock);
    EXPECT_EQ(M().State().downloadEnds, 1);
    EXPECT_EQ(M().State().moduleBootLoader.incomplete.count(1), 1u);
    // The window tells it, and the notice over it as the link goes.
    EXPECT_TRUE(F().Visible());
    EXPECT_EQ(Panel("Spalte1"), T(9, 7));
    EXPECT_TRUE(Ausgabe(T(9, 7) + "\r" + T(52, 7)));
    EXPECT_NE(P().verbindung.Online, 1);
    // Gives the notice's text, or an empty string when the window does not exist or is hidden. The
    // existence test comes first, so the caption is read only from a window that is there.
    auto meldung = [this] {
        const bool steht = A().Erstellt<shell::frmMeldung>() &&
                           A().Fenster<shell::frmMeldung>().Visible();
        return steht ? A().Fenster<shell::frmMeldung>().Labelmeldung.Caption() : std::string();
    };
    // The percentage in the middle depends on when the abort took effect, so the test pins only
    // the first line, the percent sign and the last line.
    auto istAbbruchmeldung = [this](const std::string& m) {
        return m.starts_with(T(9, 7) + "\n") && m.find(" %\n") != std::string::npos &&
               m.ends_with("\n" + T(52, 7));
    };
    EXPECT_TRUE(istAbbruchmeldung(meldung())) << meldung();
    // The time passes on the virtual clock; a notice that closes by itself would be gone by then.
    loop.WaitFor(20000);
    EXPECT_TRUE(istAbbruchmeldung(meldung())) << "it stays until its OK";
    // The notice and then the update window must be closed, so that the text found after the next
    // connect can come only from a new notice.
    A().Fenster<shell::frmMeldung>().CloseByUser();
    F().abbruch.ClickByUser();

    // The next connect says it again.
    Haupt().DisplayComputer[0].ClickByUser();
    loop.WaitUntil([&] { return !meldung().empty(); });
    EXPECT_TRUE(istAbbruchmeldung(meldung())) << meldung();
}

// Repeats the charger's selection steps in its test, because LaderRig is fixed to the cable.
class ChargerLibraryTest : public ::testing::Test, public DravlonRig {
protected:
    ChargerLibraryTest() : DravlonRig(sim::Family::Dravlon, 35, Weg::Bibliothek) {}
};

TEST_F(ChargerLibraryTest, SendsTheBootLoaderAndTheFirmwareAsBlockDownloadsOneAfterTheOther) {
    Verbinden();
    Schreiben({"module", "OnboardladerTce"}, "BootloaderII_lader_tce.hex", Muster(1000, 6));
    Bytes firmware = Muster(12800, 8);
    const std::string kennung = "TCELader";
    std::copy(kennung.begin(), kennung.end(), firmware.begin() + 248);
    Schreiben({"module", "OnboardladerTce", "firmware"}, "lader.hex", firmware);
    // Each transfer reaches 100 % and then ends with a non-zero poll.
    bibliothek.fortschritte = {{0, 0}, {100, 0}, {0, 3}, {50, 0}, {100, 0}, {0, 3}};
    F().Show();
    ASSERT_EQ(D().EintragAnzahl, 7);
    D().Maschinentyp.SetListIndex(6);
    F().UpdateFile.ClickItem(F().UpdateFile.FindItem("lader.hex"));
    F().start.ClickByUser();

    std::vector<std::pair<std::string, std::int32_t>> starts;
    for (const auto& a : bibliothek.aufrufe)
        if (a.name == "StartBlock") starts.emplace_back(a.pfad, a.nummer);
    const std::string ordner = P().pfade.MaschinendatenPfad + "module\\OnboardladerTce\\";
    // The start numbers on this route are 768 and 1024, not the block addresses 0x6000 and 0x6100
    // seen on the cable.
    EXPECT_EQ(starts, (std::vector<std::pair<std::string, std::int32_t>>{
                          {ordner + "BootloaderII_lader_tce.hex@", 768},
                          {ordner + "firmware\\lader.hex@", 1024}}));
    EXPECT_EQ(bibliothek.Anzahl("BlockProgress"), 6);
    EXPECT_EQ(F().AufrufNr, 4);
    EXPECT_EQ(Modusanfragen(8), 1);
    // Not switched back on this route.
    EXPECT_EQ(Modusanfragen(0), 0);
    EXPECT_EQ(Panel("Spalte1"), T(10, 7));
}

// --- a controller that answers only from its boot loader ------------------------------------

class DravlonBootLoaderTest : public ::testing::Test, public DravlonRig {
protected:
    // The identity has to be changed before the test calls Verbinden, because connecting reads it.
    DravlonBootLoaderTest() : DravlonRig(sim::Family::Dravlon, 30, Weg::Bibliothek) {
        sim::SimOptions nurBootloader;
        nurBootloader.bootLoaderOnly = true;
        sim::ApplyIdentificationOptions(nurBootloader, M().State().identity);
    }
};

// Two callbacks act in turn: the first aborts after three polls, the second acknowledges the
// message that follows. The acknowledgement ends the program, which reaches the test as an
// exception out of the start click.
TEST_F(DravlonBootLoaderTest, AnAbortedRescueReportsFirstAndEndsTheProgramOnAcknowledgement) {
    Verbinden();
    ASSERT_TRUE(state::Gesetzt(P().maschine.CanBootloaderModus));
    Schreiben({"dravlon", "t13n", "firmware", "CAN"}, "probe.L_hex", Muster(18432, 3));
    F().Show();
    // The six models and the STM32 compact controller; only the power module can be chosen.
    ASSERT_EQ(D().Maschinentyp.ListCount(), 7);
    EXPECT_FALSE(D().Bedienteil.Enabled());
    D().Maschinentyp.SetListIndex(0);
    F().UpdateFile.ClickItem(F().UpdateFile.FindItem("probe.L_hex"));
    bibliothek.fortschritte = {{10, 0}};
    loop.When([this] { return bibliothek.Anzahl("FirmwareProgress") >= 3; },
              [this] { F().abbruch.ClickByUser(); });
    // Taken inside the callback just before OK, since the order matters: the abort must be on
    // display and Abbruch disabled while the library is still initialised.
    bool berichtVorher = false;
    loop.When(
        [this] {
            return F().Meldungsrahmen.Visible() && F().Meldungsfenster.Caption() == T(18, 7);
        },
        [&] {
            berichtVorher = Panel("Spalte1") == T(9, 7) && Ausgabe(T(52, 7)) &&
                            bibliothek.Anzahl("DeInit") == 0 && !F().abbruch.Enabled();
            F().MeldungOkButton.ClickByUser();
        });
    EXPECT_THROW(F().start.ClickByUser(), ui::ExitRequested);
    EXPECT_TRUE(berichtVorher);
    EXPECT_GE(bibliothek.Anzahl("DeInit"), 1);
    EXPECT_FALSE(state::Gesetzt(P().verbindung.CanGewuenscht));
}

// --- the STM32 compact controller ----------------------------------------------------------

class Stm32KompaktTest : public ::testing::Test, public DravlonRig {
protected:
    Stm32KompaktTest() : DravlonRig(sim::Family::Stm32Compact, 40, Weg::Kabel) {}
};

// This controller takes the power module's command, address and mode. 20000 bytes fill 312 blocks
// and half of another; only the file's own bytes are compared, not the filling.
TEST_F(Stm32KompaktTest, LoadsThePowerModuleKindOfImageWithoutReconnecting) {
    Verbinden();
    const Bytes datei = Muster(20000, 9);
    Schreiben({"Kompakt_STM32", "t12_16n", "firmware"}, "probe.pic", datei);
    Waehlen("probe.pic");
    F().start.ClickByUser();
    const std::vector<int> adressen = Blockadressen(212);
    ASSERT_FALSE(adressen.empty());
    EXPECT_EQ(adressen.front(), 1024);
    EXPECT_EQ(adressen.back(), 0xAAAA);
    EXPECT_EQ(Flash(2, 1024, datei.size()), datei);
    EXPECT_EQ(Panel("Spalte1"), T(10, 7));
    EXPECT_EQ(P().maschine.Maschinentyp, 40);
    EXPECT_EQ(P().verbindung.Online, 1);
}

TEST_F(Stm32KompaktTest, TheListNamesTheHeadCpuAndTheModelAfterThreeBlanks) {
    Verbinden();
    auto& f = A().Fenster<firmware::STM32_Kompakt_SoftwareUpdate>();
    f.Show();
    ASSERT_EQ(f.Maschinentyp.ListCount(), 1);
    EXPECT_EQ(f.Maschinentyp.List(0), T(1, 2) + "   T12/16N");
}

// Checks the proportions against the window's own width with a tolerance of 1, so the test does
// not depend on a fixed window size.
TEST_F(Stm32KompaktTest, TheLayoutNarrowsTheListsAndHidesTheSkipBlockChoiceTicked) {
    Verbinden();
    auto& f = A().Fenster<firmware::STM32_Kompakt_SoftwareUpdate>();
    f.Show();
    const double w = f.ScaleWidth();
    EXPECT_NEAR(f.Maschinentyp.Width(), w * 0.55, 1);
    EXPECT_NEAR(f.UpdateFile.Left(), w * 0.5, 1);
    EXPECT_NEAR(f.UpdateFile.Width(), w * 0.48, 1);
    EXPECT_EQ(f.UpdateFile.Font().size, 10);
    EXPECT_EQ(f.Maschinentyp.Font().size, 10);
    EXPECT_NEAR(f.Meldungsfenster.Height(), f.Meldungsrahmen.Height() * 0.75, 1);
    EXPECT_FALSE(f.FrameSkipBlock.Visible());
    // The hidden choice still has a value, and that value must be ticked, since the user can't
    // change it.
    EXPECT_EQ(f.AuswahlSkipBlock.Value(), 1);
    EXPECT_LE(f.FrameSkipBlock.Top() + f.FrameSkipBlock.Height(), f.Outputwindow.Top() - 200);
}

// Closing after a run that ended on refusals in a row: the Dravlon window makes the engine drop
// the link, the STM32 compact window leaves it alone.
struct Schliessfall {
    std::string name;
    sim::Family familie;
    int typ;
    std::vector<std::string> ordner;
    std::string datei;
    bool titelleiste;
    // True where closing must set KommFehler to 3 and clear the count of refusals; false where
    // both must stay as they were.
    bool regel;
    friend void PrintTo(const Schliessfall& f, std::ostream* os) { *os << f.name; }
};

class ClosingAfterRefusalsTest : public ::testing::TestWithParam<Schliessfall>, public DravlonRig {
protected:
    ClosingAfterRefusalsTest() : DravlonRig(GetParam().familie, GetParam().typ, Weg::Kabel) {}
};

TEST_P(ClosingAfterRefusalsTest, DropsTheLinkOnlyWhereTheWindowHasTheRule) {
    const Schliessfall& fall = GetParam();
    Verbinden();
    Schreiben(fall.ordner, fall.datei, Muster(20000, 5));
    Fehler(K::Refuse, 1024 + 3, 1000);
    Waehlen(fall.datei);
    F().start.ClickByUser();
    // Precondition for the rule: without a streak of refusals left from the run, closing would
    // have nothing to react to.
    ASSERT_GT(F().AblehnungenInFolge, 2);
    // Cleared after the run, so that a 3 found below can only come from closing the window.
    P().postfach.KommFehler = 0;
    if (fall.titelleiste) {
        F().CloseByUser();
    } else {
        F().abbruch.ClickByUser();
    }
    EXPECT_FALSE(F().Visible());
    EXPECT_EQ(P().postfach.KommFehler == 3, fall.regel);
    EXPECT_EQ(F().AblehnungenInFolge == 0, fall.regel);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, ClosingAfterRefusalsTest,
    ::testing::Values(Schliessfall{"dravlon by abbruch", sim::Family::Dravlon, 30, kT13nFirmware,
                                   "probe.L_hex", false, true},
                      Schliessfall{"dravlon by the title bar", sim::Family::Dravlon, 30,
                                   kT13nFirmware, "probe.L_hex", true, true},
                      Schliessfall{"stm32 compact by abbruch",
                                   sim::Family::Stm32Compact,
                                   40,
                                   {"Kompakt_STM32", "t12_16n", "firmware"},
                                   "probe.pic",
                                   false,
                                   false},
                      Schliessfall{"stm32 compact by the title bar",
                                   sim::Family::Stm32Compact,
                                   40,
                                   {"Kompakt_STM32", "t12_16n", "firmware"},
                                   "probe.pic",
                                   true,
                                   false}),
    testsupport::FallName{});

}  // namespace
}  // namespace dravlontest
