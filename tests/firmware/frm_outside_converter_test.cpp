// The outside-converter windows with the test converter in place of the converter programs:
// the argument list and working folder of every mode, names that a shell would split or run,
// the dated results, dir2hex's copy, and a change of mode while a window is open.
#include "firmware/converters/frm_outside_converter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "platform/case_fold.h"
#include "tests/firmware/converter_fixture.h"
#include "tests/platform/temp_folder.h"
#include "tests/support/case_names.h"

namespace {

namespace fs = std::filesystem;
using firmware::Aussenkonverter;

// Runs the converter windows against a test program that writes down how it was called. A test
// copies it under the name a window looks for, lists and converts files by clicks, then compares
// the logged calls, the grid's texts and the files left in the folder. The program is steered by
// small files in the folder "steuerung", whose path reaches it through an environment variable set
// before each test. The three windows share the base Aussenkonverter, so the helpers take that
// type.
struct Aufruf {
    std::string programm;
    std::string ordner;
    std::vector<std::string> argumente;
    // Compares program, folder and arguments in their order, so one check covers a whole call.
    friend bool operator==(const Aufruf&, const Aufruf&) = default;
};
void PrintTo(const Aufruf& a, std::ostream* os) {
    *os << a.programm << " in " << a.ordner << " with";
    // The brackets show where an argument begins and ends, which matters for names with blanks.
    for (const auto& x : a.argumente) *os << " [" << x << "]";
}

// Each test gets its own control folder, so the log starts empty and no control file is left over
// from another test.
class OutsideConverterTest : public ConverterTest {
protected:
    void SetUp() override {
        // The variable is set in this process and inherited by the converters the windows start.
        ConverterTest::SetUp();
        ::setenv("ZORVIK_TEST_CONVERTER_DIR", steuerung.path().c_str(), 1);
    }
    // The control folder vanishes with the fixture, so the variable must not go on pointing to it.
    void TearDown() override { ::unsetenv("ZORVIK_TEST_CONVERTER_DIR"); }

    // The test converter under a converter's name in a folder below the machine data.
    void Einsetzen(const std::string& ordner, const std::string& name) {
        // Overwriting lets a test put the program in place again, also after changing it.
        fs::copy_file(ZORVIK_TEST_CONVERTER, HostOrdner(ordner) / name,
                      fs::copy_options::overwrite_existing);
    }
    // A control file stays until the test ends and so applies to later runs too. For "no-output"
    // its being there is enough; "exit" holds the code as text.
    void Steuern(const std::string& datei, const std::string& inhalt) {
        std::ofstream(steuerung.path() / datei) << inhalt;
    }
    std::vector<Aufruf> Aufrufe() const {
        std::vector<Aufruf> aufrufe;
        // If no program ran there is no log: the stream fails to open, the loop does not start and
        // the list stays empty. The tests take that as "nothing was started".
        std::ifstream log(steuerung.path() / "calls.log");
        std::string zeile;
        Aufruf a;
        while (std::getline(log, zeile)) {
            // The numbers are the lengths of the prefixes, "program:" having eight characters and
            // the other two four.
            if (zeile.rfind("program:", 0) == 0) a.programm = zeile.substr(8);
            if (zeile.rfind("cwd:", 0) == 0) a.ordner = zeile.substr(4);
            if (zeile.rfind("arg:", 0) == 0) a.argumente.push_back(zeile.substr(4));
            // Only a finished block counts as a call. An argument "end" cannot be mistaken for the
            // mark, because its line begins with "arg:".
            if (zeile == "end") {
                aufrufe.push_back(a);
                // Without the reset the next call would also carry this one's arguments.
                a = {};
            }
        }
        return aufrufe;
    }
    std::vector<std::string> Spalte(Aussenkonverter& f, int bis) {
        std::vector<std::string> z;
        // Row 0 holds no file, so the rows run from 1 up to and including bis.
        for (int r = 1; r <= bis; ++r) z.push_back(f.MSFlexGrid1.TextMatrix(r, 2));
        return z;
    }
    // Lists the names and converts them.
    void Umwandeln(Aussenkonverter& f, const std::string& ordner,
                   const std::vector<std::string>& namen) {
        // The dialog's answer is prepared before Command1 opens the dialog; Command2 then works on
        // what was listed.
        Waehlen(Ordner(ordner), namen);
        f.Command1.ClickByUser();
        f.Command2.ClickByUser();
    }

    TempFolder steuerung;
};

// The caller must name the window its menu entry opens; the type is not checked against the entry.
template <class F>
F& Konverter(ConverterTest& t) {
    return t.A().Fenster<F>();
}

// --- every mode: program, folder, arguments, result ---

struct Modusfall {
    const char* name;
    const char* menue;
    int fenster;  // 0 hybrid, 1 compact, 2 MFM
    // Below the machine data, and also the folder in which the dialog is expected to open.
    const char* programmOrdner;
    const char* programm;
    std::vector<std::string> dateien;
    // What the program gets: "@" stands for the host source folder.
    std::vector<std::string> argumente;
    std::string ergebnis;  // the file that must exist afterwards in the source folder
    std::string label;
};
void PrintTo(const Modusfall& f, std::ostream* os) { *os << f.name; }

class OutsideConverterModeTest : public OutsideConverterTest,
                                 public ::testing::WithParamInterface<Modusfall> {};

TEST_P(OutsideConverterModeTest, TheProgramGetsItsFilesAsHostPathsInTheSourceFolder) {
    const Modusfall& f = GetParam();
    Einsetzen(f.programmOrdner, f.programm);
    // Sources lie one folder below the program, so a converter started in its own folder instead
    // of theirs would show in the log.
    const std::string quellen = std::string(f.programmOrdner) + "\\quellen";
    const fs::path quellordner = HostOrdner(quellen);
    for (const auto& d : f.dateien) Schreiben(quellordner / d, "SAMPLE");
    Menue(f.menue);
    // The casts give the branches one common type; the window classes are not convertible to each
    // other.
    Aussenkonverter& k =
        f.fenster == 0 ? static_cast<Aussenkonverter&>(Konverter<firmware::hybridkonverter>(*this))
        : f.fenster == 1
            ? static_cast<Aussenkonverter&>(Konverter<firmware::kompaktKonverter>(*this))
            : Konverter<firmware::M_KopfSTM32_MFM_Konverter>(*this);
    EXPECT_EQ(k.Label1.Caption(), f.label);
    Umwandeln(k, quellen, f.dateien);

    // Case is ignored because the window may spell the folder differently from the table.
    EXPECT_TRUE(platform::EqualsIgnoreCase(letzterDialog.initDir, Ordner(f.programmOrdner)))
        << letzterDialog.initDir;
    std::vector<std::string> argumente;
    for (std::string a : f.argumente) {
        // "@/a.out" becomes the source folder followed by "/a.out". Arguments without "@", such as
        // "fw(20260312)", are compared as they stand.
        if (a.rfind("@", 0) == 0) a = quellordner.string() + a.substr(1);
        argumente.push_back(a);
    }
    const std::vector<Aufruf> aufrufe = Aufrufe();
    // Exactly one call, even for the compact texts, where two files go into one run.
    ASSERT_EQ(aufrufe.size(), 1u);
    // The log must show the program's bare name, the source folder as working folder and the
    // arguments in order.
    EXPECT_EQ(aufrufe[0], (Aufruf{f.programm, quellordner.string(), argumente}));
    EXPECT_TRUE(fs::is_regular_file(quellordner / f.ergebnis)) << f.ergebnis;
    // Each listed file gets its own success text, also where one run served two rows.
    for (const std::string& z : Spalte(k, static_cast<int>(f.dateien.size())))
        EXPECT_EQ(z, Aussenkonverter::kErfolg);
    // dir2hex's copy is gone, its original stays.
    EXPECT_FALSE(fs::exists(quellordner / "dir2hex.exe"));
    // Checked apart from the copy: clearing up in the source folder must not reach the program
    // folder.
    EXPECT_TRUE(fs::exists(HostOrdner(f.programmOrdner) / f.programm));
    EXPECT_TRUE(k.Command1.Enabled());
    EXPECT_FALSE(k.Command2.Enabled());
}

// The rows show how differently the programs are called. coffread.exe gets the full path and its
// output is renamed with the date; a43tohex gets the path without its ending and the dated name;
// dir2hex.exe gets only a name and finds the files in its working folder. "t.x.bin" gives
// "t(20260312).HEX", so the name is cut at its first dot. a43tohex appears with and without
// ".exe", each time as the only one in place, so the window must find either.
INSTANTIATE_TEST_SUITE_P(Modes, OutsideConverterModeTest,
                         ::testing::Values(Modusfall{"hybrid firmware",
                                                     "mnufirmwarehybrid",
                                                     0,
                                                     "hybrid",
                                                     "coffread.exe",
                                                     {"a.out"},
                                                     {"@/a.out"},
                                                     "a(20260312).HEX",
                                                     "Konverter:   *.OUT  -->  *.HEX"},
                                           Modusfall{"hybrid texts",
                                                     "mnutextehybrid",
                                                     0,
                                                     "hybrid",
                                                     "text_upgrade_converter.exe",
                                                     {"t.x.bin"},
                                                     {"@/t.x.bin"},
                                                     "t(20260312).HEX",
                                                     "Konverter:   *.BIN  -->  *.HEX"},
                                           Modusfall{"compact firmware",
                                                     "mnufirmwarekompakt",
                                                     1,
                                                     "kompakt",
                                                     "a43tohex",
                                                     {"fw.a43"},
                                                     {"@/fw", "fw(20260312)"},
                                                     "fw(20260312).hex",
                                                     "Konverter:   *a43  -->  *.hex"},
                                           Modusfall{"compact firmware by its exe",
                                                     "mnufirmwarekompakt",
                                                     1,
                                                     "kompakt",
                                                     "a43tohex.exe",
                                                     {"fw.a43"},
                                                     {"@/fw", "fw(20260312)"},
                                                     "fw(20260312).hex",
                                                     "Konverter:   *a43  -->  *.hex"},
                                           Modusfall{"compact texts",
                                                     "mnutextkompakt",
                                                     1,
                                                     "kompakt",
                                                     "dir2hex.exe",
                                                     {"menues.men", "de.lang"},
                                                     {"TextDatei(20260312)"},
                                                     "TextDatei(20260312).hex",
                                                     "Konverter:   menues.mem; *.lang  -->  *.hex"},
                                           Modusfall{"MFM firmware",
                                                     "mnuhexkonvMFMmodul",
                                                     2,
                                                     "module\\MFM",
                                                     "coffread.exe",
                                                     {"m.out"},
                                                     {"@/m.out"},
                                                     "m(20260312).HEX",
                                                     "Konverter:   *.OUT  -->  *.HEX"}),
                         testsupport::FallName());

TEST_F(OutsideConverterTest, ANameAShellWouldSplitOrRunArrivesAsOneArgument) {
    Einsetzen("hybrid", "coffread.exe");
    const fs::path ordner = HostOrdner("hybrid");
    // A shell would split this at the blanks, end the command at the semicolon and run both touch
    // commands.
    const std::string name = "a b \"c\"; $(touch gehackt) `touch auch`.out";
    Schreiben(ordner / name, "SAMPLE");
    Menue("mnufirmwarehybrid");
    auto& k = Konverter<firmware::hybridkonverter>(*this);
    Umwandeln(k, "hybrid", {name});
    const auto aufrufe = Aufrufe();
    ASSERT_EQ(aufrufe.size(), 1u);
    // One argument, equal to the whole path with nothing escaped or removed.
    EXPECT_EQ(aufrufe[0].argumente, std::vector<std::string>{(ordner / name).string()});
    EXPECT_EQ(k.MSFlexGrid1.TextMatrix(1, 1), name);
    // The converter works in this folder, so files made by the touch commands would turn up here.
    EXPECT_FALSE(fs::exists(ordner / "gehackt"));
    EXPECT_FALSE(fs::exists(ordner / "auch"));
    EXPECT_TRUE(fs::exists(ordner / "a b \"c\"; $(touch gehackt) `touch auch`(20260312).HEX"));
}

TEST_F(OutsideConverterTest, RenamesReplaceTheDaysResultAndNeedTheConvertersOutput) {
    Einsetzen("hybrid", "coffread.exe");
    const fs::path ordner = HostOrdner("hybrid");
    Schreiben(ordner / "a.out", "SAMPLE");
    // An older result of the same day, three bytes long, stands where the new one has to go.
    Schreiben(ordner / "a(20260312).HEX", "alt");
    Menue("mnufirmwarehybrid");
    auto& k = Konverter<firmware::hybridkonverter>(*this);
    Umwandeln(k, "hybrid", {"a.out"});
    EXPECT_EQ(k.MSFlexGrid1.TextMatrix(1, 2), Aussenkonverter::kErfolg);
    // Any size other than three shows that "alt" was replaced.
    EXPECT_NE(platform::ReadFileBytes(ordner / "a(20260312).HEX").value.size(), 3u);
    // The output is moved to its dated name, not copied.
    EXPECT_FALSE(fs::exists(ordner / "a.HEX"));

    // Exit code 0 and no "a.HEX" to rename: a failure.
    Steuern("no-output", "");
    Umwandeln(k, "hybrid", {"a.out"});
    // The dated file of the first run must not pass for a new result.
    EXPECT_EQ(k.MSFlexGrid1.TextMatrix(1, 2), Aussenkonverter::kFehler);
}

TEST_F(OutsideConverterTest, AFailureOrAMissingProgramMarksItsRowAndTheNextFileStillRuns) {
    Einsetzen("hybrid", "coffread.exe");
    const fs::path ordner = HostOrdner("hybrid");
    // "FAIL" in its name is what makes the test converter fail on the second file; no control file
    // is needed.
    for (const char* n : {"a.out", "FAIL.out", "c.out"}) Schreiben(ordner / n, "SAMPLE");
    Menue("mnufirmwarehybrid");
    auto& k = Konverter<firmware::hybridkonverter>(*this);
    Umwandeln(k, "hybrid", {"a.out", "FAIL.out", "c.out"});
    EXPECT_EQ(Spalte(k, 3), (std::vector<std::string>{std::string(Aussenkonverter::kErfolg),
                                                      std::string(Aussenkonverter::kFehler),
                                                      std::string(Aussenkonverter::kErfolg)}));
    // The failing call is logged too, so three entries mean the run went on past it.
    EXPECT_EQ(Aufrufe().size(), 3u);

    // With the program gone it cannot even be started, and the row must show the same fault text
    // as after a failed run.
    fs::remove(ordner / "coffread.exe");
    Umwandeln(k, "hybrid", {"a.out"});
    EXPECT_EQ(k.MSFlexGrid1.TextMatrix(1, 2), Aussenkonverter::kFehler);
}

TEST_F(OutsideConverterTest, Dir2hexsCopyGoesInEveryCase) {
    const fs::path programm = HostOrdner("kompakt");
    // Differs from the program folder, so dir2hex.exe has to be copied in to work beside the
    // texts.
    const fs::path ordner = HostOrdner("kompakt\\texte");
    Schreiben(ordner / "menues.men", "SAMPLE");
    Schreiben(ordner / "de.lang", "SAMPLE");
    Menue("mnutextkompakt");
    auto& k = Konverter<firmware::kompaktKonverter>(*this);
    const std::vector<std::string> namen{"menues.men", "de.lang"};

    // Missing: every row says so, nothing runs.
    Umwandeln(k, "kompakt\\texte", namen);
    // A missing program has its own text, unlike the fault texts further down, and it stands in
    // both rows.
    EXPECT_EQ(Spalte(k, 2),
              std::vector<std::string>(2, std::string(Aussenkonverter::kDir2hexFehlt)));
    EXPECT_TRUE(Aufrufe().empty());

    // Failing, then not startable (no execute permission): the copy goes all the same.
    Einsetzen("kompakt", "dir2hex.exe");
    // Exit code 4 stays set for the rest of the test; the last run fails earlier, at the start of
    // the program.
    Steuern("exit", "4");
    Umwandeln(k, "kompakt\\texte", namen);
    EXPECT_EQ(Spalte(k, 2), std::vector<std::string>(2, std::string(Aussenkonverter::kFehler)));
    EXPECT_FALSE(fs::exists(ordner / "dir2hex.exe"));
    // All three execute bits must go: as long as one is set, a test run as root could still start
    // the file.
    fs::permissions(programm / "dir2hex.exe",
                    fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                    fs::perm_options::remove);
    Umwandeln(k, "kompakt\\texte", namen);
    EXPECT_EQ(Spalte(k, 2), std::vector<std::string>(2, std::string(Aussenkonverter::kFehler)));
    EXPECT_FALSE(fs::exists(ordner / "dir2hex.exe"));
    // Clearing up takes the copy only, not the program it was made from.
    EXPECT_TRUE(fs::exists(programm / "dir2hex.exe"));
}

TEST_F(OutsideConverterTest, CompactTextsNeedTheMenuFileAndALanguageFile) {
    const fs::path ordner = HostOrdner("kompakt");
    Schreiben(ordner / "de.lang", "SAMPLE");
    Menue("mnutextkompakt");
    auto& k = Konverter<firmware::kompaktKonverter>(*this);
    Waehlen(Ordner("kompakt"), {"de.lang"});
    k.Command1.ClickByUser();
    EXPECT_EQ(k.MSFlexGrid1.TextMatrix(1, 2), Aussenkonverter::kGeoeffnet);
    // With one file listed, the note stands in the row after it, row 2, while row 1 keeps the
    // file's own text.
    EXPECT_EQ(k.MSFlexGrid1.TextMatrix(2, 2), Aussenkonverter::kUnvollstaendig);
    // An incomplete selection stays listed but cannot be converted.
    EXPECT_FALSE(k.Command2.Enabled());
}

TEST_F(OutsideConverterTest, MoreFilesThanRowsListNothing) {
    Menue("mnufirmwarehybrid");
    auto& h = Konverter<firmware::hybridkonverter>(*this);
    // One name more than the five rows; the selection is refused whole, so the count stays 0 and
    // not 5.
    Waehlen(Ordner("hybrid"), {"1.out", "2.out", "3.out", "4.out", "5.out", "6.out"});
    SchliessenWenn("Bitte höchstens 5 Dateien auswählen!");
    h.Command1.ClickByUser();
    EXPECT_EQ(h.DateiAnzahl, 0);

    Menue("mnufirmwarekompakt");
    auto& k = Konverter<firmware::kompaktKonverter>(*this);
    std::vector<std::string> namen;
    // Gives 25 names, "0.a43" to "24.a43", one above this window's limit.
    for (int i = 0; i < 25; ++i) namen.push_back(std::to_string(i) + ".a43");
    Waehlen(Ordner("kompakt"), namen);
    SchliessenWenn("Bitte höchstens 24 Dateien auswählen!");
    k.Command1.ClickByUser();
    EXPECT_EQ(k.DateiAnzahl, 0);
    // Leaves 24, exactly the limit, which must be accepted.
    namen.pop_back();
    Waehlen(Ordner("kompakt"), namen);
    k.Command1.ClickByUser();
    EXPECT_EQ(k.DateiAnzahl, 24);
    // One message for each refused selection and none for the one that fits.
    EXPECT_EQ(gezeigt.size(), 2u);
}

TEST_F(OutsideConverterTest, AnotherModesMenuEntryClosesTheOpenListAndSetsItsLabel) {
    // The program of the mode changed to is in place, so a run started by the change would appear
    // in the log.
    Einsetzen("hybrid", "text_upgrade_converter.exe");
    const fs::path ordner = HostOrdner("hybrid");
    Schreiben(ordner / "a.out", "SAMPLE");
    Menue("mnufirmwarehybrid");
    auto& k = Konverter<firmware::hybridkonverter>(*this);
    Waehlen(Ordner("hybrid"), {"a.out"});
    k.Command1.ClickByUser();
    // The list must be open before the change, or its being empty afterwards would mean nothing.
    ASSERT_EQ(k.DateiAnzahl, 1);

    Menue("mnutextehybrid");
    EXPECT_EQ(k.DateiAnzahl, 0);
    EXPECT_EQ(k.MSFlexGrid1.TextMatrix(1, 1), "");
    EXPECT_EQ(k.Label1.Caption(), "Konverter:   *.BIN  -->  *.HEX");
    EXPECT_FALSE(k.Command2.Enabled());
    // Changing the mode drops the list; the files in it are not converted by the new mode's
    // program.
    EXPECT_TRUE(Aufrufe().empty());
}

TEST_F(OutsideConverterTest, TheMfmWindowTakesItsMenuTextAsCaption) {
    Menue("mnuhexkonvMFMmodul");
    // The window opens from its menu entry with no converter in place; a program is needed only
    // for converting.
    auto& k = Konverter<firmware::M_KopfSTM32_MFM_Konverter>(*this);
    EXPECT_TRUE(k.Visible());
    EXPECT_EQ(k.Caption(), "Hexfile für MFM-Modull (A2) konvertieren");
}

}  // namespace
