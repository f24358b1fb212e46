/*
 * Drives the bus archive and the print range by plain calls, without a head or a window. Known
 * ring bytes go through Archivsatz into a record, Busmonarchiv appends it to a file, and
 * Archivinhalt reads the closed file back and finds the records by their headers. The expected
 * numbers rest on a ring of 720 bytes, telegrams of six bytes and six header bytes before each
 * record's data. The print tests pass typed field texts and compare the corrected fields and the
 * top rows of the pages.
 */
#include "diagnostics/busmon_archive.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <numeric>
#include <vector>

#include "diagnostics/busmon_print_range.h"
#include "platform/host_files.h"

namespace diagnosticstest {
namespace {

using Ring = std::array<std::uint8_t, diagnostics::kRingLaenge>;

// Counting modulo 251 lets 0xAA (170) occur at 170, 421 and 672 but never twice in a row, so the
// data cannot imitate the five 0xAA bytes of a record header. Because 251 is no multiple of six, a
// start that is off by whole telegrams shows up too.
Ring Durchnummeriert() {
    Ring r{};
    for (std::size_t i = 0; i < r.size(); ++i) r[i] = static_cast<std::uint8_t>(i % 251);
    return r;
}

TEST(BusmonArchive, TheSnapshotBoundaryIsTheLastWholeTelegramBeforeTheWriteIndex) {
    // The index is brought into the ring, cut down to a telegram start and lowered by one: 800
    // becomes 80, telegram 13 starts at 78, the end is 77. Inside telegram 0 the end wraps to 719.
    // The result for -1 agrees with reading it as the 16-bit value 65535: modulo 720 that is 15,
    // telegram 2 starts at 12, the end is 11.
    const struct {
        std::int32_t zeiger;
        int ende;
    } faelle[] = {{0, 719}, {5, 719}, {6, 5}, {719, 713}, {720, 719}, {800, 77}, {-1, 11}};
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.zeiger);
        EXPECT_EQ(diagnostics::SnapshotEnde(f.zeiger), f.ende);
    }
}

TEST(BusmonArchive, ARecordHoldsTheRingBytesNewSinceTheRecordBefore) {
    const Ring ring = Durchnummeriert();
    // New bytes run from the one after archivEnde up to and including snapshotEnde. With 701 and
    // 11 these are 702 to 719 and 0 to 11, so 18 + 12 = 30. The whole ring is taken, oldest byte
    // first, when archivEnde lies outside the ring (1000), when both ends are equal, and on an
    // overrun, which also changes the first header byte to 0x3F.
    const struct {
        const char* name;
        int archivEnde, snapshotEnde;
        bool ueberlauf;
        int erster, anzahl;  // first ring index, data bytes
    } faelle[] = {
        {"first record", 1000, 299, false, 300, 720},
        {"A < E", 299, 359, false, 300, 60},
        {"A > E", 701, 11, false, 702, 30},
        {"A = E", 359, 359, false, 360, 720},
        {"overrun", 299, 359, true, 360, 720},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        const auto satz = diagnostics::Archivsatz(ring, f.archivEnde, f.snapshotEnde, f.ueberlauf);
        // Has to stop the test on a mismatch, since the loops below index the record up to this
        // size.
        ASSERT_EQ(satz.size(), static_cast<std::size_t>(6 + f.anzahl));
        EXPECT_EQ(satz[0], f.ueberlauf ? 0x3F : 0x00);
        for (int i = 1; i < 6; ++i) EXPECT_EQ(satz[static_cast<std::size_t>(i)], 0xAA);
        for (int i = 0; i < f.anzahl; ++i)
            ASSERT_EQ(satz[static_cast<std::size_t>(6 + i)], ring[static_cast<std::size_t>((f.erster + i) % 720)]) << i;
        EXPECT_EQ(satz.back(), ring[static_cast<std::size_t>(f.snapshotEnde)]);
    }
}

TEST(BusmonArchive, RecordsAreAppendedToTheFileAndFoundByTheirHeaders) {
    const auto ordner = std::filesystem::path(::testing::TempDir()) / "busmon_archiv" / "neu";
    // Removing the parent as well leaves two missing folder levels for Neu to create, whatever an
    // earlier run left behind.
    std::filesystem::remove_all(ordner.parent_path());
    const auto datei = ordner / "BusSpy.txt";
    const Ring ring = Durchnummeriert();
    diagnostics::Busmonarchiv archiv;
    ASSERT_TRUE(archiv.Neu(datei));  // the folder is created
    ASSERT_TRUE(archiv.Anhaengen(diagnostics::Archivsatz(ring, 1000, 719, false)));
    ASSERT_TRUE(archiv.Anhaengen(diagnostics::Archivsatz(ring, 719, 11, false)));
    archiv.Schliessen();
    diagnostics::Archivinhalt inhalt;
    ASSERT_EQ(inhalt.Oeffnen(datei), diagnostics::Archivzugang::Offen);
    // The first record is 6 + 720 = 726 bytes. The second continues after ring index 719, so it
    // holds indices 0 to 11 and takes 6 + 12 = 18.
    EXPECT_EQ(inhalt.Laenge(), 726 + 18);
    EXPECT_EQ(inhalt.SatzAnzahl(), 2);
    // File positions count from 1: the first header fills 1 to 6 and its data starts at 7. The
    // second header fills 727 to 732, so its data starts at 733. DatenLaenge leaves both headers
    // out: 744 - 12 = 732.
    EXPECT_EQ(inhalt.SatzAnfang(1), 7);
    EXPECT_EQ(inhalt.SatzAnfang(2), 733);
    EXPECT_EQ(inhalt.SatzLaenge(1), 720);
    EXPECT_EQ(inhalt.SatzLaenge(2), 12);
    EXPECT_EQ(inhalt.DatenLaenge(), 732);
    EXPECT_EQ(inhalt.Byte(733), ring[0]);
    // A position past the end of the file reads as 0 instead of failing.
    EXPECT_EQ(inhalt.Byte(5000), 0);
    // A new capture empties the file.
    ASSERT_TRUE(archiv.Neu(datei));
    archiv.Schliessen();
    EXPECT_EQ(std::filesystem::file_size(datei), 0u);
}

// A record ends where fewer than six bytes are left: a telegram the file's end cut off is not
// part of it.
TEST(BusmonArchive, ATrailingPartOfATelegramEndsTheLastRecord) {
    const auto datei = std::filesystem::path(::testing::TempDir()) / "busmon_rest" / "BusSpy.txt";
    std::filesystem::create_directories(datei.parent_path());
    const Ring ring = Durchnummeriert();
    for (const auto& [rest, laenge] : {std::pair{0, 12}, std::pair{3, 12}, std::pair{5, 12}}) {
        SCOPED_TRACE(rest);
        diagnostics::Busmonarchiv archiv;
        ASSERT_TRUE(archiv.Neu(datei));
        ASSERT_TRUE(archiv.Anhaengen(diagnostics::Archivsatz(ring, 1000, 719, false)));
        ASSERT_TRUE(archiv.Anhaengen(diagnostics::Archivsatz(ring, 719, 11, false)));
        // The file becomes 744, 747 or 749 bytes long, yet the second record keeps its two whole
        // telegrams. Neu empties the file in each pass, so no rest carries over into the next.
        ASSERT_TRUE(archiv.Anhaengen(std::vector<std::uint8_t>(static_cast<std::size_t>(rest), 7)));
        archiv.Schliessen();
        diagnostics::Archivinhalt inhalt;
        ASSERT_EQ(inhalt.Oeffnen(datei), diagnostics::Archivzugang::Offen);
        EXPECT_EQ(inhalt.SatzLaenge(2), laenge);
        EXPECT_EQ(inhalt.Satz(2).size(), static_cast<std::size_t>(laenge));
    }
}

TEST(BusmonArchive, TheCaptureTimeGroupsThousandsWithAComma) {
    // The text is five sixths of the byte count: 720 gives 600 and 1440 gives 1200. No data gives
    // an empty text, not "0".
    EXPECT_EQ(diagnostics::ArchivZeittext(720), "600");
    EXPECT_EQ(diagnostics::ArchivZeittext(0), "");
    EXPECT_EQ(diagnostics::ArchivZeittext(1440), "1,200");
    EXPECT_EQ(diagnostics::Tausendergruppen(1234567), "1,234,567");
}

TEST(BusmonPrintRange, PageFieldsAreCorrectedWhileTyping) {
    // The ring fills 20 pages of 36 rows, so 25 drops to 20 and 0 rises to 1. Negative, empty and
    // non-numeric texts stay as typed here; DruckbereichBestimmen corrects a negative or emptied
    // field later.
    const struct {
        const char* text;
        const char* danach;  // nullptr: unchanged
    } faelle[] = {{"25", "20"}, {"0", "1"}, {"7", nullptr}, {"-3", nullptr}, {"", nullptr},
                  {"3a", nullptr}, {"abc", nullptr}};
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.text);
        const auto neu = diagnostics::SeitenfeldBeimTippen(f.text);
        if (f.danach == nullptr) {
            EXPECT_FALSE(neu.has_value());
        } else {
            EXPECT_EQ(neu, f.danach);
        }
    }
}

TEST(BusmonPrintRange, EveryFieldIsBroughtIntoRangeBeforeTheTopRowsArePicked) {
    // Page p starts at row (p - 1) * 36 + 1, so pages 2 to 10 give 37 to 325. Offset o stands in
    // row o + 1, and further pages follow every 36 rows while they start inside the range: 100 to
    // 300 gives 101 up to 281. An end below the start is raised to it, as in 5-3.
    const struct {
        const char* name;
        bool seiten;
        std::array<std::string, 4> felder;
        // Both are 0 except for the archive case, where the typed offsets count file positions.
        // There 1450 becomes 1450 - 1453 + 3 * 6 = 15 and 1460 becomes 25, the 18 being the
        // headers of three records; offset 15 then stands in row 16.
        long lesePosition, satzNummer;
        std::array<std::string, 4> danach;
        std::vector<int> zeilen;
    } faelle[] = {
        {"pages 2-10", true, {"2", "10", "0", "35"}, 0, 0, {"2", "10", "0", "35"},
         {37, 73, 109, 145, 181, 217, 253, 289, 325}},
        {"pages 5-3", true, {"5", "3", "0", "35"}, 0, 0, {"5", "5", "0", "35"}, {145}},
        {"page -2", true, {"-2", "1", "0", "35"}, 0, 0, {"1", "1", "0", "35"}, {1}},
        {"page 0", true, {"0", "0", "0", "35"}, 0, 0, {"1", "1", "0", "35"}, {1}},
        {"emptied page", true, {"", "2", "0", "35"}, 0, 0, {"1", "2", "0", "35"}, {1, 37}},
        {"offsets 0-35", false, {"1", "1", "0", "35"}, 0, 0, {"1", "1", "0", "35"}, {1}},
        {"offsets 100-300", false, {"1", "1", "100", "300"}, 0, 0, {"1", "1", "100", "300"},
         {101, 137, 173, 209, 245, 281}},
        {"offsets -5-800", false, {"1", "1", "-5", "800"}, 0, 0, {"1", "1", "0", "719"},
         {1, 37, 73, 109, 145, 181, 217, 253, 289, 325, 361, 397, 433, 469, 505, 541, 577, 613,
          649, 685}},
        {"offset 5000", false, {"1", "1", "5000", "5000"}, 0, 0, {"1", "1", "719", "719"}, {720}},
        {"archive offset", false, {"1", "1", "1450", "1460"}, 1453, 3, {"1", "1", "15", "25"},
         {16}},
        {"emptied offset", false, {"1", "1", "", "10"}, 0, 0, {"1", "1", "0", "10"}, {1}},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        const auto auftrag =
            diagnostics::DruckbereichBestimmen(f.seiten, f.felder, f.lesePosition, f.satzNummer);
        EXPECT_EQ(auftrag.felder, f.danach);
        EXPECT_EQ(auftrag.obersteZeilen, f.zeilen);
    }
}

}  // namespace
}  // namespace diagnosticstest
