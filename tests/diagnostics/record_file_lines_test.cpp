// The record-file reader on what a chosen "file" may really be: a FIFO or a device is refused
// at once, and a line far longer than any record is skipped without being held.
#include "diagnostics/record_file_lines.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "tests/platform/temp_folder.h"
#include "tests/support/case_names.h"

namespace diagnosticstest {
namespace {

namespace fs = std::filesystem;

struct Nichtdateifall {
    std::string name;
    std::function<fs::path(const TempFolder&)> anlegen;
    friend void PrintTo(const Nichtdateifall& f, std::ostream* os) { *os << f.name; }
};

class RecordFileNotAFileTest : public ::testing::TestWithParam<Nichtdateifall> {};

// Run in a child: a reader that waited on the FIFO, or read the device for ever, would be
// ended by the alarm instead of hanging the suite.
TEST_P(RecordFileNotAFileTest, IsRefusedAtOnce) {
    TempFolder ordner;
    const fs::path pfad = GetParam().anlegen(ordner);
    EXPECT_EXIT(
        {
            ::alarm(30);
            diagnostics::Messwertzeilenleser leser;
            const bool offen = leser.Oeffnen(pfad.string());
            std::_Exit(offen ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, RecordFileNotAFileTest,
    ::testing::Values(Nichtdateifall{"a FIFO",
                                     [](const TempFolder& o) {
                                         const fs::path p = o.path() / "MwDatei.txt";
                                         ::mkfifo(p.c_str(), 0600);
                                         return p;
                                     }},
                      Nichtdateifall{"a link to a device",
                                     [](const TempFolder& o) {
                                         const fs::path p = o.path() / "MwDatei.txt";
                                         fs::create_symlink("/dev/zero", p);
                                         return p;
                                     }},
                      Nichtdateifall{"a folder",
                                     [](const TempFolder& o) {
                                         return o.MakeFolders("MwDatei.txt");
                                     }}),
    testsupport::FallName());

// A line of 200 KiB between two records, and one without an end at the file's end: both are
// skipped, the records around them read as they stand.
TEST(RecordFileLinesTest, AnOverlongLineIsSkippedWhole) {
    TempFolder ordner;
    const std::string lang = "150,3,9," + std::string(200 * 1024, 'x');
    const fs::path pfad =
        ordner.Put("MwDatei.txt", "150,3,1,00:00:01\r\n" + lang + "\r\n150,3,2,00:00:02\r\n" + lang);
    diagnostics::Messwertzeilenleser leser;
    ASSERT_TRUE(leser.Oeffnen(pfad.string()));
    std::vector<std::string> zeilen;
    std::string_view zeile;
    while (leser.NaechsteZeile(zeile)) zeilen.emplace_back(zeile);
    EXPECT_EQ(zeilen, (std::vector<std::string>{"150,3,1,00:00:01", "150,3,2,00:00:02"}));
    EXPECT_EQ(leser.Position(), fs::file_size(pfad));
}

// The longest line a record may be still reads.
TEST(RecordFileLinesTest, ALineAtTheBoundReads) {
    TempFolder ordner;
    const std::string zeile1 = "150,3,1," + std::string(1024 - 8, 't');
    const fs::path pfad = ordner.Put("MwDatei.txt", zeile1 + "\r\n");
    diagnostics::Messwertzeilenleser leser;
    ASSERT_TRUE(leser.Oeffnen(pfad.string()));
    std::string_view zeile;
    ASSERT_TRUE(leser.NaechsteZeile(zeile));
    EXPECT_EQ(zeile, zeile1);
}

}  // namespace
}  // namespace diagnosticstest
