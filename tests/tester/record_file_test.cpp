/*
 * Checks which name and folder a recording gets, when a line falls due and what happens when the
 * medium fills up. Each test drives a tester::Messwertdatei together with a Messwertaufzeichnung
 * that both sides use: the test sets the base name and arms recording, and the object stores back
 * the full path and the open flag. The calls run in the order Oeffnen, IntervallZaehlen for the
 * cycle, ZeileSchreiben, Schliessen. The stored name is a Windows path, while the bytes land in a
 * temporary host folder, where the tests read them back.
 */
#include "tester/record_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "tester/recording_settings.h"
#include "tests/platform/temp_folder.h"
#include "tests/support/case_names.h"
#include "tests/support/full_medium.h"

namespace {

namespace fs = std::filesystem;
using state::kFalsch;
using state::kWahr;
using tester::Dateinamenregel;
using tester::Ortszeit;

// The first three numbers enter file names unpadded (12, 3, 2026 gives 1232026), the last three
// stamp the lines padded to two digits (14, 5, 9 gives 14:05:09).
constexpr Ortszeit kZeit{12, 3, 2026, 14, 5, 9};
constexpr const char* kSystem = "C:\\Quorvell\\";

// Binary mode keeps the \r\n of each line visible to the comparison. A file that cannot be opened
// reads as an empty string, just like an empty file.
std::string Inhalt(const fs::path& pfad) {
    std::ifstream in(pfad, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every test starts with recording armed and a bare base name. The Messwertdatei objects are
// locals of the test bodies, so they are destroyed before `ordner`, and before `zeit`, which the
// clock reads through `this`.
class RecordFileTest : public ::testing::Test {
protected:
    RecordFileTest() {
        a.MesswertAufzeichnungAktiv = kWahr;
        a.MesswertDateiname = "MwDatei";
    }
    std::string Ordner() const { return (ordner.path() / "Quorvell").string(); }
    // Passes two folders: kSystem appears in the name stored in `a`, Ordner() is where the file
    // really lies.
    void Oeffnen(tester::Messwertdatei& d,
                 Dateinamenregel regel = Dateinamenregel::MitModellUndDatum,
                 const std::string& modell = "T13F") {
        d.Oeffnen(a, kSystem, Ordner(), regel, modell);
    }

    TempFolder ordner;
    tester::Messwertaufzeichnung a;
    Ortszeit zeit = kZeit;
    tester::Messwertdatei::Uhr uhr = [this] { return zeit; };
};

TEST_F(RecordFileTest, TheExampleLineGoesToDiskWhileTheFileIsOpen) {
    tester::Messwertdatei d(uhr);
    Oeffnen(d);
    ASSERT_TRUE(d.Offen());
    EXPECT_EQ(a.MesswertDateiname, "C:\\Quorvell\\MwDatei_T13F_1232026.txt");
    EXPECT_EQ(a.MesswertDateiOffen, kWahr);
    // One counted cycle covers both lines below: writing a line does not use up the cycle's due
    // state.
    d.IntervallZaehlen(a, 0);
    d.ZeileSchreiben(a, 269, 0, 12);
    d.ZeileSchreiben(a, 281, 0, 7);
    // Nothing buffered: the lines are on disk before the file closes.
    EXPECT_EQ(Inhalt(d.HostPfad()), " 269, 0, 12,14:05:09\r\n 281, 0, 7,14:05:09\r\n");
    d.Schliessen(a);
    EXPECT_EQ(a.MesswertDateiOffen, kFalsch);
}

// Four cases expect MwDatei. The additions in PrintTo keep their printed texts apart: three get
// one, and the `a\.` case is the one without.
struct Namensfall {
    std::string basis;
    Dateinamenregel regel;
    std::string modell;
    std::string erwartet;
    friend void PrintTo(const Namensfall& f, std::ostream* os) {
        *os << "gives " << f.erwartet << (f.basis.empty() ? " for an empty base" : "")
            << (f.basis == ".." ? " for dot dot" : "") << (f.basis == "x/" ? " for a folder" : "");
    }
};

class RecordFileNameTest : public ::testing::TestWithParam<Namensfall> {};

// Everything up to the last slash or backslash is dropped from the base, so `../../etc/passwd`
// leaves `passwd`. If nothing, `.` or `..` remains, MwDatei takes its place. A line break in the
// base and a slash in the model become underscores, as in TV12_16N.
TEST_P(RecordFileNameTest, StaysInTheFolder) {
    const Namensfall& f = GetParam();
    EXPECT_EQ(tester::Dateiname(f.basis, f.regel, f.modell, Ortszeit{5, 1, 2027}), f.erwartet);
}

INSTANTIATE_TEST_SUITE_P(
    Names, RecordFileNameTest,
    ::testing::Values(Namensfall{"D:\\daten\\probe", Dateinamenregel::MitModellUndDatum, "T21F",
                                 "probe_T21F_512027.txt"},
                      Namensfall{"D:\\daten\\probe", Dateinamenregel::NurBasis, "T21F", "probe"},
                      Namensfall{"", Dateinamenregel::NurBasis, "", "MwDatei"},
                      Namensfall{"../../etc/passwd", Dateinamenregel::NurBasis, "", "passwd"},
                      Namensfall{"..", Dateinamenregel::NurBasis, "", "MwDatei"},
                      Namensfall{"a\\.", Dateinamenregel::NurBasis, "", "MwDatei"},
                      Namensfall{"x/", Dateinamenregel::NurBasis, "", "MwDatei"},
                      Namensfall{"zeile\nzwei", Dateinamenregel::NurBasis, "", "zeile_zwei"},
                      Namensfall{"MwDatei", Dateinamenregel::MitModellUndDatum, "TV12/16N",
                                 "MwDatei_TV12_16N_512027.txt"}),
    testsupport::FallName());

TEST_F(RecordFileTest, NoRecordingIsDeletedAndTheNameDoesNotGrow) {
    tester::Messwertdatei d(uhr);
    Oeffnen(d);
    d.IntervallZaehlen(a, 0);
    d.ZeileSchreiben(a, 256, 3, 300);
    d.Schliessen(a);
    // The window opens again (or recording goes off and on): the stored path is no new base.
    Oeffnen(d);
    // The first file holds a line, so it is kept and the counter goes in before the extension. Had
    // the stored path served as the base, model and date would appear twice in the name.
    EXPECT_EQ(a.MesswertDateiname, "C:\\Quorvell\\MwDatei_T13F_1232026_2.txt");
    d.Schliessen(a);
    Oeffnen(d);
    // The second file is still empty: it is reused, not followed by a third.
    EXPECT_EQ(a.MesswertDateiname, "C:\\Quorvell\\MwDatei_T13F_1232026_2.txt");
    EXPECT_EQ(Inhalt(fs::path(Ordner()) / "MwDatei_T13F_1232026.txt"), " 256, 3, 300,14:05:09\r\n");
}

// Each tester window has its own file, the base is shared: a change of tester window names the
// next file from the typed base, not from the path the other window stored back.
TEST_F(RecordFileTest, EveryTesterWindowNamesItsFileFromTheTypedBase) {
    tester::Messwertdatei dravlon(uhr);
    tester::Messwertdatei kompakt(uhr);
    for (int wechsel = 0; wechsel < 10; ++wechsel) {
        Oeffnen(dravlon, Dateinamenregel::MitModellUndDatum, "T21F");
        EXPECT_EQ(a.MesswertDateiname, "C:\\Quorvell\\MwDatei_T21F_1232026.txt") << wechsel;
        dravlon.Schliessen(a);
        Oeffnen(kompakt, Dateinamenregel::MitModellUndDatum, "TV12/16N");
        EXPECT_EQ(a.MesswertDateiname, "C:\\Quorvell\\MwDatei_TV12_16N_1232026.txt") << wechsel;
        kompakt.Schliessen(a);
    }
    // A base typed meanwhile names the next file, whichever window opens it.
    a.MesswertDateiname = "D:\\daten\\probe";
    // Only `probe` survives from the typed path; its folder is replaced by the recording folder.
    Oeffnen(dravlon, Dateinamenregel::NurBasis);
    EXPECT_EQ(a.MesswertDateiname, "C:\\Quorvell\\probe");
    dravlon.Schliessen(a);
    // The base is still `probe`, although `a` now holds the full path the first object stored;
    // this time the rule adds model and date.
    Oeffnen(kompakt, Dateinamenregel::MitModellUndDatum, "TV12/16N");
    EXPECT_EQ(a.MesswertDateiname, "C:\\Quorvell\\probe_TV12_16N_1232026.txt");
}

TEST_F(RecordFileTest, TheStandardNameCountsAtTheEndAndALinkIsNeverFollowed) {
    fs::create_directories(Ordner());
    const fs::path ziel = ordner.path() / "ziel";
    { std::ofstream(ziel) << "keep"; }
    // The link sits on exactly the name NurBasis tries first. This name has no extension, so the
    // counter goes at its very end: MwDatei_2.
    fs::create_symlink(ziel, fs::path(Ordner()) / "MwDatei");
    tester::Messwertdatei d(uhr);
    Oeffnen(d, Dateinamenregel::NurBasis);
    EXPECT_EQ(a.MesswertDateiname, "C:\\Quorvell\\MwDatei_2");
    d.IntervallZaehlen(a, 0);
    d.ZeileSchreiben(a, 150, 3, 1);
    // A write that went through the link would have changed the target's text.
    EXPECT_EQ(Inhalt(ziel), "keep");
}

TEST_F(RecordFileTest, TheFolderIsCreatedWhenMissing) {
    tester::Messwertdatei d(uhr);
    // The fixture creates only the temporary folder above this one, so Oeffnen has to make the
    // subfolder itself.
    ASSERT_FALSE(fs::exists(Ordner()));
    Oeffnen(d);
    EXPECT_TRUE(d.Offen());
    EXPECT_TRUE(fs::is_regular_file(d.HostPfad()));
}

// The two vectors run in parallel, one entry per cycle, and must have the same length for the
// comparison to hold.
struct Rasterfall {
    std::int16_t raster;
    // Per cycle: the seconds counter at its wrap; the lines written in it.
    std::vector<std::int16_t> sekunden;
    std::vector<bool> faellig;
    friend void PrintTo(const Rasterfall& f, std::ostream* os) { *os << "raster " << f.raster; }
};

class RecordIntervalTest : public ::testing::TestWithParam<Rasterfall> {};

// What counts is how often the seconds value changes, not its size. With raster 10, the values 1
// to 10 make ten changes, the repeated 9 adding none, and the line falls due at 10. The jump from
// 11 to 20 is then a single change, so 20 is not due. Raster 0 makes every cycle due, even while
// the second stands still.
TEST_P(RecordIntervalTest, LinesFallDueByTheRaster) {
    const Rasterfall& f = GetParam();
    tester::Messwertaufzeichnung a;
    a.MesswertAufzeichnungAktiv = kWahr;
    a.MesswertRaster = f.raster;
    tester::Messwertdatei d([] { return kZeit; });
    std::vector<bool> faellig;
    for (std::int16_t s : f.sekunden) {
        d.IntervallZaehlen(a, s);
        faellig.push_back(d.ZeileFaellig());
    }
    EXPECT_EQ(faellig, f.faellig);
}

INSTANTIATE_TEST_SUITE_P(
    Rasters, RecordIntervalTest,
    ::testing::Values(Rasterfall{0, {0, 0, 0, 1}, {true, true, true, true}},
                      Rasterfall{1, {0, 1, 1, 1, 2, 3}, {false, true, false, false, true, true}},
                      Rasterfall{10,
                                 {1, 2, 3, 4, 5, 6, 7, 8, 9, 9, 10, 11, 20},
                                 {false, false, false, false, false, false, false, false, false,
                                  false, true, false, false}}),
    testsupport::FallName());

TEST_F(RecordFileTest, AFailedWriteEndsLinesAndOpensNoOtherFile) {
    tester::Messwertdatei d(uhr);
    Oeffnen(d);
    d.IntervallZaehlen(a, 0);
    {
        // The block limits `voll` to this one write, so the Oeffnen below runs without it and must
        // still leave the file closed.
        const testsupport::VollerDatentraeger voll;
        d.ZeileSchreiben(a, 256, 3, 1);
    }
    EXPECT_FALSE(d.Offen());
    EXPECT_EQ(a.MesswertDateiOffen, kFalsch);
    Oeffnen(d);
    EXPECT_FALSE(d.Offen());
    // One entry means that the failed file stays and no second one was started beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(Ordner()), fs::directory_iterator()), 1);
}

// A medium that fills up in the middle of a line: the half line is cut off again, the file
// closes with its whole lines and recording is disarmed.
TEST_F(RecordFileTest, AHalfWrittenLineIsCutOffAndRecordingStops) {
    tester::Messwertdatei d(uhr);
    Oeffnen(d);
    d.IntervallZaehlen(a, 0);
    // The first line takes 22 bytes with its \r\n, which leaves 8 for the second line of 21.
    std::size_t platz = 30;  // bytes left on the medium: the second line does not fit
    // Stands in for the write call: it accepts what still fits, which gives a short write, and
    // reports ENOSPC once nothing is left. `platz` is captured by reference so that the count
    // carries over from call to call.
    d.SchreiberSetzen([&platz](int fd, const void* daten, std::size_t anzahl) -> ssize_t {
        if (platz == 0) {
            errno = ENOSPC;
            return -1;
        }
        const std::size_t n = std::min(anzahl, platz);
        platz -= n;
        return ::write(fd, daten, n);
    });
    EXPECT_TRUE(d.ZeileSchreiben(a, 269, 0, 12));
    EXPECT_FALSE(d.ZeileSchreiben(a, 281, 0, 7));
    // The 8 bytes of the second line that did reach the file are gone again. HostPfad still names
    // the file after it has closed.
    EXPECT_EQ(Inhalt(d.HostPfad()), " 269, 0, 12,14:05:09\r\n");
    EXPECT_FALSE(d.Offen());
    EXPECT_EQ(a.MesswertDateiOffen, kFalsch);
    EXPECT_EQ(a.MesswertAufzeichnungAktiv, kFalsch);
    // Nothing more is written, and no other file is opened.
    EXPECT_TRUE(d.ZeileSchreiben(a, 290, 0, 1));
    Oeffnen(d);
    EXPECT_FALSE(d.Offen());
    EXPECT_EQ(Inhalt(d.HostPfad()), " 269, 0, 12,14:05:09\r\n");
}

TEST_F(RecordFileTest, AFileClosedByTheRecordingWindowGetsNoFurtherLine) {
    tester::Messwertdatei d(uhr);
    Oeffnen(d);
    d.IntervallZaehlen(a, 0);
    // Clearing the shared flag is how another window closes the file. The object notices at its
    // next ZeileSchreiben, which closes its own handle instead of writing.
    a.MesswertDateiOffen = kFalsch;
    d.ZeileSchreiben(a, 256, 3, 1);
    EXPECT_FALSE(d.Offen());
    EXPECT_EQ(Inhalt(fs::path(Ordner()) / "MwDatei_T13F_1232026.txt"), "");
}

}  // namespace
