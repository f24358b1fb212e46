// The Dravlon display-text and graphic download against the simulated controller on the virtual
// clock: over the cable into the language slots, every file of a group, graphics, and through
// the CAN library's build of "complete.bin".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "comm/command_codes.h"
#include "firmware/single_controller/frm_dravlon_text_download.h"
#include "tests/firmware/dravlon_download_rig.h"
#include "tests/support/case_names.h"

namespace dravlontest {
namespace {

using K = sim::BlockFaultKind;
using ladetest::Muster;

// Runs the display-text and graphic downloads of the Dravlon models and checks the blocks, mode
// requests and messages they produce. TextRig adds the text window, its file folders and the
// expected address lists to the shared rig, and the fixtures fix model and route. A test connects,
// writes its files, opens the window, chooses and clicks start; the files must exist before the
// window opens, and callbacks must be registered before the click. Cable runs send each file to
// the slot named by its first two digits, while library runs send one built file.
std::string Modellordner(int typ) {
    // Indexed with typ - 30, so the type must lie between 30 and 35; 34 gives "t21f".
    static const char* const kOrdner[] = {"t13n", "t13f", "t17f", "t19k", "t21f", "t310f"};
    return kOrdner[typ - 30];
}

// Panel and Ausgabe read the text window here and hide the rig's functions of the same names,
// which belong to the firmware window.
class TextRig : public DravlonRig {
public:
    TextRig(int typ, Weg weg) : DravlonRig(sim::Family::Dravlon, typ, weg), typ_(typ) {}

    firmware::dravlonTextDownload& X() { return A().Fenster<firmware::dravlonTextDownload>(); }
    // Splits the subfolder at each slash: for a T13N, "sprachgruppe_A/CAN" gives dravlon, t13n,
    // sprachgruppe_A and CAN. Without a further slash b is set to the end, which also ends the
    // loop.
    std::vector<std::string> Ordner(const std::string& unter) {
        std::vector<std::string> o{"dravlon", Modellordner(typ_)};
        for (std::size_t a = 0, b; a < unter.size(); a = b + 1) {
            b = unter.find('/', a);
            if (b == std::string::npos) b = unter.size();
            o.push_back(unter.substr(a, b - a));
        }
        return o;
    }
    fs::path Text(const std::string& name, const Bytes& inhalt,
                  const std::string& gruppe = "sprachgruppe_A") {
        return Schreiben(Ordner(gruppe), name, inhalt);
    }
    // The window has to preselect the model from the machine type; the tests rely on that and
    // don't choose one themselves.
    void Oeffnen() {
        X().Show();
        ASSERT_EQ(X().Maschinentyp.ListIndex(), typ_ - 30);
    }
    // The start button must be enabled after the choice, so a later refusal is known to come from
    // the click. A failed ASSERT leaves this helper only, not the test.
    void DateiWaehlen(const std::string& name) {
        const int i = X().UpdateFile.FindItem(name);
        ASSERT_GE(i, 0) << name;
        X().UpdateFile.ClickItem(i);
        ASSERT_TRUE(X().start.Enabled());
    }
    std::string Panel(const char* k) { return X().StatusBar1.Panel(k).Text(); }
    std::string Spalte1() { return Panel("Spalte1"); }
    bool Ausgabe(const std::string& text) { return Ausgaben().find(text) != std::string::npos; }
    // Records the text before pressing OK and then registers itself again, so that a second
    // message would also be acknowledged and show up in meldungen.
    void Quittieren() {
        loop.When([this] { return X().Meldungsrahmen.Visible() && X().MeldungOkButton.Visible(); },
                  [this] {
                      meldungen.push_back(X().Meldungsfenster.Caption());
                      X().MeldungOkButton.ClickByUser();
                      Quittieren();
                  });
    }
    std::string Ausgaben() { return X().Outputwindow.Text(); }
    // The search goes on one character after each hit, so overlapping occurrences count too.
    int Vorkommen(const std::string& text) {
        int n = 0;
        const std::string a = Ausgaben();
        for (std::size_t i = a.find(text); i != std::string::npos; i = a.find(text, i + 1)) ++n;
        return n;
    }
    // Slot size in blocks of 64 bytes: 64 blocks are 4096 bytes for types 34 and up, 32 blocks are
    // 2048 bytes for the others.
    std::size_t Slot() const { return typ_ >= 34 ? 64 : 32; }
    // The addresses one file of `bytes` sends from `start`, with its end block.
    static std::vector<int> Adressen(int start, std::size_t bytes) {
        std::vector<int> a;
        // Rounds up: 2100 bytes give 33 addresses, and the end block makes 34 entries. A length of
        // zero leaves just the end block.
        for (std::size_t i = 0; i < (bytes + 63) / 64; ++i)
            a.push_back(start + static_cast<int>(i));
        a.push_back(0xAAAA);
        return a;
    }
    // Expects the finished line after refused runs too, because it stands for the controller's
    // return and not for a complete download.
    void BackOnline() {
        EXPECT_EQ(P().verbindung.Online, 1);
        EXPECT_EQ(P().maschine.Maschinentyp, typ_);
        EXPECT_TRUE(Ausgaben().find("download finished") != std::string::npos);
    }

    int typ_;
};

// --- one language over the cable ------------------------------------------------------------

struct Sprachfall {
    std::string name;
    int typ;
    std::string datei;
    std::size_t laenge;
    // The slot that the first two digits of the file name stand for; it is kept apart so that the
    // test does not repeat the window's reading of the name.
    int slot;
    friend void PrintTo(const Sprachfall& f, std::ostream* os) { *os << f.name; }
};

class DravlonTextSlotTest : public ::testing::TestWithParam<Sprachfall>, public TextRig {
protected:
    DravlonTextSlotTest() : TextRig(GetParam().typ, Weg::Kabel) {}
};

// The start address must follow from both the file name and the model, as the same name lands
// elsewhere on a model with larger slots.
TEST_P(DravlonTextSlotTest, TheFileLandsInItsLanguageSlotAndTheControllerComesBack) {
    const Sprachfall& f = GetParam();
    Verbinden();
    const Bytes datei = Muster(f.laenge, 3);
    Text(f.datei, datei);
    Oeffnen();
    EXPECT_EQ(X().Grafik.Enabled(), f.typ >= 34);
    DateiWaehlen(f.datei);
    X().start.ClickByUser();

    // Slot 3 starts at 0x5060 on a T13N, with 32 blocks per slot, and at 0x50C0 on a T21F, with
    // 64. Slot 20 of a T310F starts at 0x5500.
    const int start = 0x5000 + f.slot * static_cast<int>(Slot());
    EXPECT_EQ(Blockadressen(202), Adressen(start, f.laenge));
    EXPECT_EQ(Flash(4, static_cast<std::uint32_t>(start), datei.size()), datei);
    EXPECT_EQ(Modusanfragen(4), 1);
    EXPECT_LT(ErsteAnfrage(3, 4), ErsteAnfrage(202));
    // Normal mode has to be asked for after the blocks, so the last such request is the one
    // compared.
    EXPECT_GT(LetzteAnfrage(3, 0), ErsteAnfrage(202));
    EXPECT_TRUE(Ausgabe("\"" + f.datei + "\""));
    EXPECT_EQ(Spalte1(), T(10, 7));
    EXPECT_TRUE(X().Fertig.Enabled());
    BackOnline();
}

INSTANTIATE_TEST_SUITE_P(
    Languages, DravlonTextSlotTest,
    ::testing::Values(Sprachfall{"slot 3 of a T13N", 30, "03_A_E.hex", 2048, 3},
                      Sprachfall{"slot 3 of a T21F", 34, "03_A_E.hex", 2048, 3},
                      Sprachfall{"slot 20 of a T310F, a whole slot", 35, "20_A_X.T_hex", 4096, 20},
                      Sprachfall{"slot 0 of a T21F, a last block filled up", 34, "00_A_GB.hex",
                                 2100, 0}),
    testsupport::FallName{});

struct Ablehnungsfall {
    std::string name;
    int typ;
    std::string datei;
    std::size_t laenge;
    friend void PrintTo(const Ablehnungsfall& f, std::ostream* os) { *os << f.name; }
};

class DravlonTextRefusalTest : public ::testing::TestWithParam<Ablehnungsfall>, public TextRig {
protected:
    DravlonTextRefusalTest() : TextRig(GetParam().typ, Weg::Kabel) {}
};

// Name and length are checked on the click, before the mode request. The file must survive the
// refusal.
TEST_P(DravlonTextRefusalTest, IsRefusedBeforeTheControllerIsAsked) {
    const Ablehnungsfall& f = GetParam();
    Verbinden();
    const fs::path pfad = Text(f.datei, Muster(f.laenge, 1));
    Oeffnen();
    DateiWaehlen(f.datei);
    Quittieren();
    X().start.ClickByUser();
    EXPECT_EQ(meldungen, std::vector<std::string>{T(22, 7)});
    EXPECT_EQ(Modusanfragen(4), 0);
    EXPECT_TRUE(Blockadressen(202).empty());
    EXPECT_TRUE(fs::exists(pfad));
}

// Slot 20 is still accepted in DravlonTextSlotTest, so 21 is the first one beyond the range. On a
// T13N both 2047 and 2049 bytes are refused, because the minimum and the slot are both 2048; a
// T21F's slot takes up to 4096.
INSTANTIATE_TEST_SUITE_P(
    Files, DravlonTextRefusalTest,
    ::testing::Values(Ablehnungsfall{"a name without a slot", 30, "GB_A.hex", 2048},
                      Ablehnungsfall{"slot 21", 30, "21_A_X.hex", 2048},
                      Ablehnungsfall{"slot 25", 30, "25_A_X.hex", 2048},
                      Ablehnungsfall{"one byte short", 30, "01_A_D.hex", 2047},
                      Ablehnungsfall{"past a T13N's slot", 30, "01_A_D.hex", 2049},
                      Ablehnungsfall{"past a T21F's slot", 34, "01_A_D.hex", 4097}),
    testsupport::FallName{});

// --- graphics ---------------------------------------------------------------------------------

class DravlonGraphicTest : public ::testing::Test, public TextRig {
protected:
    DravlonGraphicTest() : TextRig(35, Weg::Kabel) {}
};

TEST_F(DravlonGraphicTest, GoesWithCommand213From0x5000InGraphicMode) {
    Verbinden();
    // 4288 bytes are 67 blocks, more than a whole language slot of this model, so the slot limit
    // must not be applied to graphics.
    const Bytes bild = Muster(4096 + 64 * 3, 5);
    Schreiben(Ordner("picture"), "logo.G_hex", bild);
    Oeffnen();
    ASSERT_TRUE(X().Grafik.Enabled());
    // The two frames sit side by side between the machine list and the file list.
    EXPECT_EQ(X().FrameSprachgruppe.Top(), X().FrameGrafik.Top());
    EXPECT_GT(X().FrameSprachgruppe.Left(), X().FrameGrafik.Left() + X().FrameGrafik.Width());
    EXPECT_GT(X().FrameGrafik.Top(), X().Maschinentyp.Top() + X().Maschinentyp.Height());
    EXPECT_LT(X().FrameGrafik.Top() + X().FrameGrafik.Height(), X().UpdateFile.Top());
    // Has to come before the file is chosen, since graphics lie in their own folder and the list
    // must show that one.
    X().Grafik.ClickByUser();
    EXPECT_FALSE(X().FrameSprachgruppe.Visible());
    DateiWaehlen("logo.G_hex");
    X().start.ClickByUser();

    EXPECT_EQ(Blockadressen(213), Adressen(0x5000, bild.size()));
    EXPECT_TRUE(Blockadressen(202).empty());
    EXPECT_EQ(Flash(8, 0x5000, bild.size()), bild);
    EXPECT_EQ(Modusanfragen(4), 0);
    EXPECT_LT(ErsteAnfrage(3, 8), ErsteAnfrage(213));
    EXPECT_EQ(Spalte1(), T(10, 7));
    BackOnline();
}

TEST_F(DravlonGraphicTest, ATickedAllLanguagesBoxSendsOnlyTheChosenGraphic) {
    Verbinden();
    const Bytes bild = Muster(2048, 5);
    Schreiben(Ordner("picture"), "a.G_hex", bild);
    Schreiben(Ordner("picture"), "b.G_hex", Muster(2048, 6));
    Oeffnen();
    // Ticked while the texts are still selected, and still ticked after the change to graphics;
    // the run must ignore it there.
    X().AlleSprachen.ClickByUser();
    X().Grafik.ClickByUser();
    ASSERT_EQ(X().AlleSprachen.Value(), 1);
    DateiWaehlen("a.G_hex");
    X().start.ClickByUser();
    // Every graphic starts at 0x5000: a second one would overwrite the first.
    EXPECT_EQ(Blockadressen(213), Adressen(0x5000, bild.size()));
    EXPECT_EQ(Flash(8, 0x5000, bild.size()), bild);
    EXPECT_EQ(Spalte1(), T(10, 7));
}

// --- every language of a group ----------------------------------------------------------------

class DravlonAllLanguagesTest : public ::testing::Test, public TextRig {
protected:
    DravlonAllLanguagesTest() : TextRig(30, Weg::Kabel) {}
    // No file is chosen: with the box ticked the file list disappears and start is enabled for the
    // whole group.
    void AlleStarten() {
        Oeffnen();
        X().AlleSprachen.ClickByUser();
        EXPECT_FALSE(X().UpdateFile.Visible());
        ASSERT_TRUE(X().start.Enabled());
        X().start.ClickByUser();
    }
};

// The expected list is put together file by file, so the order, the gaps between slots and an end
// block per file are all checked in one comparison.
TEST_F(DravlonAllLanguagesTest, SendsEveryFileInListOrderWithinOneModeRequest) {
    Verbinden();
    const std::vector<std::string> namen{"00_A_GB.hex", "01_A_D.T_hex", "04_A_F.hex"};
    std::vector<Bytes> inhalte;
    for (std::size_t i = 0; i < namen.size(); ++i) {
        inhalte.push_back(Muster(2048, static_cast<int>(i) + 1));
        Text(namen[i], inhalte.back());
    }
    AlleStarten();

    std::vector<int> erwartet;
    for (std::size_t i = 0; i < namen.size(); ++i) {
        // Reads only the second digit, which is enough here because the slots lie below 10.
        // "04_A_F.hex" gives slot 4 and the start address 0x5080.
        const int slot = namen[i][1] - '0';
        const std::vector<int> a = Adressen(0x5000 + slot * 32, inhalte[i].size());
        erwartet.insert(erwartet.end(), a.begin(), a.end());
        EXPECT_EQ(Flash(4, 0x5000u + slot * 32u, inhalte[i].size()), inhalte[i]) << namen[i];
    }
    // The controller takes a file's blocks only after that file's own header.
    EXPECT_EQ(Blockadressen(202), erwartet);
    EXPECT_EQ(Modusanfragen(4), 1);
    // The success text is written once for the group and not after each file.
    EXPECT_EQ(Vorkommen(T(10, 7)), 1);
    EXPECT_EQ(Spalte1(), T(10, 7));
    EXPECT_TRUE(X().Fertig.Enabled());
    BackOnline();
}

// The files are checked as their turn comes, so the first is already loaded and the controller is
// in text mode when the second is refused. The third must not go out, and the controller must be
// led back to normal mode.
TEST_F(DravlonAllLanguagesTest, ARefusedFileStopsTheRunNamedInRedAndTheControllerStillComesBack) {
    Verbinden();
    Text("00_A_GB.hex", Muster(2048, 1));
    Text("01_A_D.hex", Muster(2047, 2));
    Text("02_A_F.hex", Muster(2048, 3));
    AlleStarten();

    EXPECT_EQ(Blockadressen(202), Adressen(0x5000, 2048));
    EXPECT_TRUE(Ausgabe("\"01_A_D.hex\"  " + T(22, 7)));
    EXPECT_EQ(Spalte1(), T(9, 7));
    EXPECT_TRUE(Ausgabe(T(9, 7)));
    EXPECT_FALSE(X().Fertig.Enabled());
    EXPECT_GT(LetzteAnfrage(3, 0), ErsteAnfrage(202));
    BackOnline();
}

// The mode is requested before it is known that there is nothing to send. The request for mode 0
// must follow all the same, or the controller would stay in text mode.
TEST_F(DravlonAllLanguagesTest, AnEmptyFolderSendsNothingYetReturnsTheController) {
    Verbinden();
    fs::create_directories(Maschinendaten() / "dravlon" / "t13n" / "sprachgruppe_A");
    AlleStarten();
    EXPECT_TRUE(Blockadressen(202).empty());
    EXPECT_EQ(Modusanfragen(4), 1);
    EXPECT_GE(Modusanfragen(0), 1);
    EXPECT_EQ(Spalte1(), T(10, 7));
    BackOnline();
}

// --- the offline test mode ----------------------------------------------------------------------

struct Offlinefall {
    std::string name;
    // True asks for the library route through CanGewuenscht, although the rig itself is set up for
    // the cable.
    bool bibliothek;
    friend void PrintTo(const Offlinefall& f, std::ostream* os) { *os << f.name; }
};

class DravlonTextOfflineTest : public ::testing::TestWithParam<Offlinefall>, public TextRig {
protected:
    DravlonTextOfflineTest() : TextRig(30, Weg::Kabel) {}
};

// Both routes have to be simulated completely: the controller gets no request and the library no
// call.
TEST_P(DravlonTextOfflineTest, RunsThroughWithoutAMachineOrALibraryCall) {
    A().Start();
    Haupt().VScroll.SetValue(3);
    Haupt().mnuofflinemode.ClickByUser();
    P().maschine.Maschinentyp = 30;
    if (GetParam().bibliothek) P().verbindung.CanGewuenscht = kWahr;
    Text("00_A_GB.hex", Muster(2048, 2));
    Oeffnen();
    // The library route has no file list, since it sends the whole group.
    if (!GetParam().bibliothek) DateiWaehlen("00_A_GB.hex");
    ASSERT_TRUE(X().start.Enabled());
    X().start.ClickByUser();
    EXPECT_TRUE(Ausgabe("download finished"));
    EXPECT_EQ(Spalte1(), T(10, 7));
    EXPECT_TRUE(X().Fertig.Enabled());
    EXPECT_EQ(P().verbindung.OfflineTestmode, kWahr) << "the simulation is on again";
    EXPECT_EQ(P().maschine.Maschinentyp, 30);
    EXPECT_TRUE(M().Requests().empty());
    EXPECT_TRUE(bibliothek.aufrufe.empty());
}

INSTANTIATE_TEST_SUITE_P(Routes, DravlonTextOfflineTest,
                         ::testing::Values(Offlinefall{"cable", false},
                                           Offlinefall{"library", true}),
                         testsupport::FallName{});

// --- Abbruch and blocks the engine gave up -----------------------------------------------------

TEST_F(DravlonAllLanguagesTest, AbbruchKeepsTheWindowAndReportsTheAbort) {
    Verbinden();
    Text("02_A_F.hex", Muster(2048, 3));
    Oeffnen();
    DateiWaehlen("02_A_F.hex");
    loop.When([this] { return Blockadressen(202).size() >= 10; },
              [this] { X().abbruch.ClickByUser(); });
    X().start.ClickByUser();
    EXPECT_TRUE(X().Visible());
    EXPECT_EQ(Spalte1(), T(9, 7));
    EXPECT_TRUE(Ausgabe(T(9, 7)));
    EXPECT_LT(Blockadressen(202).size(), 33u);
    EXPECT_FALSE(X().Fertig.Enabled());
}

struct Aufgabefall {
    std::string name;
    int busy;  // busy answers to block 5
    // How often block 5 is sent in all, the answered sending included.
    int gesendet;
    bool geladen;
    friend void PrintTo(const Aufgabefall& f, std::ostream* os) { *os << f.name; }
};

class DravlonTextGiveUpTest : public ::testing::TestWithParam<Aufgabefall>, public TextRig {
protected:
    DravlonTextGiveUpTest() : TextRig(30, Weg::Kabel) {}
};

// The engine gives a block up at its sixth busy answer, and the window then sends it again. With
// 12 busy answers there are two give-ups, and the 13th sending succeeds; with 18 the third give-up
// ends the run without another sending.
TEST_P(DravlonTextGiveUpTest, AGivenUpBlockGoesAgainUntilItsThirdGiveUp) {
    const Aufgabefall& f = GetParam();
    Verbinden();
    const Bytes datei = Muster(2048, 4);
    Text("00_A_GB.hex", datei);
    Fehler(K::Busy, 0x5000 + 5, f.busy);
    Oeffnen();
    DateiWaehlen("00_A_GB.hex");
    X().start.ClickByUser();
    const std::vector<int> a = Blockadressen(202);
    EXPECT_EQ(std::count(a.begin(), a.end(), 0x5000 + 5), f.gesendet);
    EXPECT_EQ(Spalte1(), T(f.geladen ? 10 : 9, 7));
    if (f.geladen) {
        EXPECT_EQ(Flash(4, 0x5000, datei.size()), datei);
    }
}

INSTANTIATE_TEST_SUITE_P(GiveUps, DravlonTextGiveUpTest,
                         ::testing::Values(Aufgabefall{"none", 5, 6, true},
                                           Aufgabefall{"once", 6, 7, true},
                                           Aufgabefall{"twice", 12, 13, true},
                                           Aufgabefall{"three times", 18, 18, false}),
                         testsupport::FallName{});

// --- the library route --------------------------------------------------------------------------

class DravlonTextLibraryTest : public ::testing::Test, public TextRig {
protected:
    // Blocks have to reach the simulated controller here, as the tests compare its flash and its
    // block requests.
    DravlonTextLibraryTest() : TextRig(30, Weg::Bibliothek) { bibliothek.durchreichen = true; }
    // Without a closing backslash: the build call takes the folder itself followed by "@", and the
    // start call appends the file name.
    std::string CanOrdner() {
        return P().pfade.MaschinendatenPfad + "dravlon\\t13n\\sprachgruppe_A\\CAN";
    }
    // On this route neither a file nor a group can be chosen, so start must be enabled as soon as
    // the window opens.
    void Starten() {
        Oeffnen();
        EXPECT_FALSE(X().UpdateFile.Visible());
        EXPECT_FALSE(X().FrameSprachgruppe.Visible());
        ASSERT_TRUE(X().start.Enabled());
        X().start.ClickByUser();
    }
};

TEST_F(DravlonTextLibraryTest, BuildsTheGroupsFileAndSendsIt) {
    Verbinden();
    Text("00_A_GB.hex", Muster(2048, 1), "sprachgruppe_A/CAN");
    Text("02_A_F.hex", Muster(2000, 2), "sprachgruppe_A/CAN");
    Starten();

    // Build, StartBlock and at least one progress poll; the ASSERT protects the indexing below.
    ASSERT_GE(bibliothek.aufrufe.size(), 3u);
    EXPECT_EQ(bibliothek.aufrufe[0].name, "Build");
    EXPECT_EQ(bibliothek.aufrufe[0].pfad, CanOrdner() + "@");
    EXPECT_EQ(bibliothek.aufrufe[1].name, "StartBlock");
    EXPECT_EQ(bibliothek.aufrufe[1].pfad, CanOrdner() + "\\complete.bin@");
    // The same address as 0x5000, where the slots begin on the cable route.
    EXPECT_EQ(bibliothek.aufrufe[1].nummer, 20480);
    EXPECT_EQ(X().AufrufNr, 3);
    // Read back from the disk, so the flash is compared with what the library really built and not
    // with a copy of its rules.
    const auto gebaut = platform::ReadFileBytes(Maschinendaten() / "dravlon" / "t13n" /
                                                "sprachgruppe_A" / "CAN" / "complete.bin");
    ASSERT_TRUE(gebaut.ok());
    EXPECT_EQ(Flash(4, 0x5000, gebaut.value.size()), gebaut.value);
    EXPECT_EQ(Modusanfragen(4), 1);
    EXPECT_GE(Modusanfragen(0), 1);
    EXPECT_EQ(Spalte1(), T(10, 7));
    EXPECT_TRUE(X().Fertig.Enabled());
    EXPECT_EQ(P().verbindung.Online, 1);
}

TEST_F(DravlonTextLibraryTest, AFailedBuildSendsNothingAndReportsTheBuildCall) {
    Verbinden();
    // A stale "complete.bin" stays unsent; the name without a slot fails the build.
    Text("complete.bin", Muster(4096, 7), "sprachgruppe_A/CAN");
    Text("GB.hex", Muster(2048, 1), "sprachgruppe_A/CAN");
    Starten();

    ASSERT_EQ(bibliothek.aufrufe.size(), 1u);
    EXPECT_EQ(bibliothek.aufrufe[0].name, "Build");
    // The exact code is left to the library; the test requires only that it is not zero and that
    // the report shows the same one.
    EXPECT_NE(X().CanRetval, 0);
    EXPECT_EQ(X().AufrufNr, 1);
    EXPECT_EQ(Panel("Spalte3"), Bericht(1, X().CanRetval));
    EXPECT_EQ(Spalte1(), T(9, 7));
    EXPECT_TRUE(Blockadressen(202).empty());
    // As with the firmware window, a failed library call is not followed by a request for normal
    // mode.
    EXPECT_EQ(Modusanfragen(0), 0);
}

TEST_F(DravlonTextLibraryTest, AFolderTheLibraryWouldReadOtherwiseIsRefusedBeforeAnyCall) {
    Verbinden();
    // Puts an "@" into the folder part of the path, where it would end the library's path argument
    // just as one in a file name does.
    P().pfade.MaschinendatenPfad += "kopie@2\\";
    Text("00_A_GB.hex", Muster(2048, 1), "sprachgruppe_A/CAN");
    Quittieren();
    Starten();
    EXPECT_EQ(meldungen, std::vector<std::string>{T(22, 7)});
    EXPECT_TRUE(bibliothek.aufrufe.empty());
    EXPECT_EQ(Modusanfragen(4), 0);
}

// Without the group's CAN folder the library's build can only fail, and only after the controller
// went into its text mode; the abort's end of download (254) then ended the link. The folder is
// tested first: the controller hears nothing, the window says why and the link stays.
TEST_F(DravlonTextLibraryTest, AMissingCanFolderIsRefusedBeforeTheControllerIsAsked) {
    Verbinden();
    Quittieren();
    // Connecting has already produced requests; only those after this point are examined.
    const std::size_t vorher = M().Requests().size();
    Starten();
    // Gives a late request, such as an end of download, time to appear before the list is read.
    loop.WaitFor(3000);
    EXPECT_EQ(meldungen, std::vector<std::string>{T(22, 7)});
    EXPECT_TRUE(bibliothek.aufrufe.empty());
    const auto& r = M().Requests();
    for (std::size_t i = vorher; i < r.size(); ++i)
        EXPECT_EQ(r[i].command, comm::KommandoStatusAbfrage) << "heard " << int(r[i].command);
    EXPECT_EQ(P().verbindung.Online, 1);
}

}  // namespace
}  // namespace dravlontest
