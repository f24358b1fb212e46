// Reading and writing the display text tables byte for byte: the layouts' offsets, the filler
// of short files, the Dravlon lengths and records, and that reading creates nothing.
#include "displaytext/table_files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/host_files.h"
#include "tests/platform/temp_folder.h"

namespace table_files_test {

using displaytext::Bytes;
using displaytext::FormVon;
using displaytext::Tabellenart;

// Values run from 33 to 122, so the pattern never holds a 0x00, a blank or a 0xFF; a zero or blank
// found later was therefore written by the code under test. Since 7 and 90 share no factor, the
// sequence repeats only after 90 bytes: with seed 1, byte 0 is 34 and byte 17 is 63.
Bytes Muster(std::size_t n, int saat) {
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(33 + (i * 7 + saat) % 90);
    return b;
}

// The indices are column, line and message, in that order, with the message last. In the standard
// head table, cell (k, j, m) lies at (2 * m + j) * 17 + k, so (15, 1, 239) is 479 * 17 + 15 =
// 8158. The result is a reference, which lets a test edit the table through it.
std::uint8_t& Zelle(state::Anzeigetabelle& t, int k, int j, int m) {
    return t[static_cast<std::size_t>(k)][static_cast<std::size_t>(j)][static_cast<std::size_t>(m)];
}

TEST(DisplayTableFilesTest, StandardHeadTableWritesItsClosingBytesAndFiller) {
    state::Anzeigetabelle t{};
    const Bytes datei = Muster(8192, 1);
    displaytext::InTabelle(FormVon(Tabellenart::Standardkopf), datei, t);
    EXPECT_EQ(Zelle(t, 0, 1, 0), datei[17]);    // line 2 of message 1 starts after one record
    EXPECT_EQ(Zelle(t, 15, 1, 239), datei[8158]);
    Zelle(t, 0, 0, 0) = 'a';
    // The loaded bytes go in again beside the table, because the result draws on both: cells come
    // from the table, a tail beyond the kind's length from the file.
    const Bytes neu = displaytext::AusTabelle(FormVon(Tabellenart::Standardkopf), t, datei);
    ASSERT_EQ(neu.size(), 8192u);
    EXPECT_EQ(neu[0], 'a');
    // Offset 16 closes the first 17-byte record and 8159 the last of the 480; the pattern had
    // non-zero bytes at both, so the zeros come from writing.
    EXPECT_EQ(neu[16], 0x00);
    EXPECT_EQ(neu[8159], 0x00);
    // 240 messages of two 17-byte records end at 8160, and the 32 bytes left up to 8192 are
    // filler.
    for (std::size_t o = 8160; o < 8192; ++o) EXPECT_EQ(neu[o], 0x00) << o;
    // Starts at 1 because byte 0 was edited, and skips each record's seventeenth byte, which no
    // longer matches the file.
    for (std::size_t o = 1; o < 8159; ++o)
        if (o % 17 != 16) {
            EXPECT_EQ(neu[o], datei[o]) << o;
        }
}

TEST(DisplayTableFilesTest, ShortFilesGrowToTheKindAndLongerOnesKeepTheirTail) {
    struct Fall {
        Tabellenart art;
        std::size_t laenge;
        bool genau;
        std::size_t erwartet;
    };
    // Without `genau` a file longer than its kind keeps its size, with it the result is cut to the
    // kind's length; a file that is too short grows to that length either way shown here.
    for (const Fall f : {Fall{Tabellenart::Standardkopf, 100, false, 8192},
                         Fall{Tabellenart::Textdisplay, 8300, false, 8300},
                         Fall{Tabellenart::Textdisplay, 8300, true, 8192},
                         Fall{Tabellenart::Grafikdisplay, 3000, false, 3000},
                         Fall{Tabellenart::Grafikdisplay, 3000, true, 2048},
                         Fall{Tabellenart::Grafikdisplay, 10, false, 2048}}) {
        state::Anzeigetabelle t{};
        // Planted before loading, so that a cell the short file does not reach would show this
        // character if loading left it alone.
        Zelle(t, 0, 0, 99) = 0x7A;  // an earlier table's character
        const Bytes datei = Muster(f.laenge, 2);
        displaytext::InTabelle(FormVon(f.art), datei, t);
        const Bytes neu = displaytext::AusTabelle(FormVon(f.art), t, datei, f.genau);
        ASSERT_EQ(neu.size(), f.erwartet);
        // Only offsets present both in the loaded file and in the result can be compared; the 8160
        // limit below also keeps the head table's filler out.
        const std::size_t gemeinsam = std::min(f.laenge, f.erwartet);
        // What the file held comes back; what it did not hold is blank, never the earlier table.
        for (std::size_t o = 0; o < std::min<std::size_t>(gemeinsam, 8160); ++o)
            if (f.art != Tabellenart::Standardkopf || o % 17 != 16) {
                ASSERT_EQ(neu[o], datei[o]) << o;
            }
        // Only the 100-byte and 10-byte files end before offset 99 * 16 = 1584. In the graphic
        // layout, with one 16-character line per message, that is exactly the planted cell.
        if (f.laenge < 2048) {
            EXPECT_EQ(neu[99 * 16], ' ');
        }
        // Covers the tail alone: 8192 to 8299 and 2048 to 2999 in the two cases that keep it.
        // Where the result ends at the kind's length, the loop does not run.
        for (std::size_t o = FormVon(f.art).laenge; o < neu.size(); ++o)
            ASSERT_EQ(neu[o], datei[o]) << o;
    }
}

TEST(DisplayTableFilesTest, TextDisplayMessagesLieAtTheirOffsets) {
    state::Anzeigetabelle t{};
    const Bytes datei = Muster(8192, 3);
    displaytext::InTabelle(FormVon(Tabellenart::Textdisplay), datei, t);
    EXPECT_EQ(Zelle(t, 0, 0, 0), datei[0]);
    EXPECT_EQ(Zelle(t, 15, 0, 0), datei[15]);
    EXPECT_EQ(Zelle(t, 0, 1, 0), datei[16]);
    EXPECT_EQ(Zelle(t, 15, 1, 255), datei[8191]);
    // Loads into the same table on purpose: the graphic kind has a single line, so the second line
    // left by the text display must turn blank.
    displaytext::InTabelle(FormVon(Tabellenart::Grafikdisplay), Muster(2048, 4), t);
    EXPECT_EQ(Zelle(t, 0, 0, 127), Muster(2048, 4)[2032]);
    EXPECT_EQ(Zelle(t, 0, 1, 0), ' ');
}

TEST(DisplayTableFilesTest, DravlonTablesKeepTheirLengthAndRecordsBeyondTheEditor) {
    struct Fall {
        Tabellenart art;
        std::size_t laenge;
        int saetze;
    };
    // The lengths cover an exact fit (120 * 17 = 2040), leftovers of 5, 1 and 3 bytes that make no
    // whole record, and 300 records, more than the 257 the editor takes.
    for (const Fall f : {Fall{Tabellenart::Dravlon17, 2040, 120},
                         Fall{Tabellenart::Dravlon17, 2045, 120},
                         Fall{Tabellenart::Dravlon21, 2101, 100},
                         Fall{Tabellenart::Dravlon17, 300 * 17 + 3, 300}}) {
        const auto& form = FormVon(f.art);
        const auto R = static_cast<std::size_t>(form.satzlaenge);
        Bytes datei = Muster(f.laenge, 5);
        state::Anzeigetabelle t{};
        const auto z = displaytext::InTabelle(form, datei, t);
        EXPECT_EQ(z.satzAnzahl, f.saetze);
        // No record of the pattern is empty, so only the limit of 257 can make the message count
        // smaller than the record count.
        EXPECT_EQ(z.meldungAnzahl, std::min(f.saetze, 257));
        // Message 1 is the second record, so its first character is written at offset R, the
        // record length.
        Zelle(t, 0, 0, 1) = 'x';
        const Bytes neu = displaytext::AusTabelle(form, t, datei);
        ASSERT_EQ(neu.size(), f.laenge);
        EXPECT_EQ(neu[R], 'x');
        for (std::size_t r = 0; r < static_cast<std::size_t>(f.saetze); ++r) {
            for (std::size_t k = 0; k < R - 1; ++k)
                if (r != 1 || k != 0) {
                    ASSERT_EQ(neu[r * R + k], datei[r * R + k]) << r << " " << k;
                }
            // Records the editor holds get their closing byte; the others stay as loaded.
            ASSERT_EQ(neu[r * R + R - 1], r < 257 ? 0x00 : datei[r * R + R - 1]) << r;
        }
        // Leftover bytes after the last whole record keep their place in the length but are
        // written as zero, unlike the tail of a text display file.
        for (std::size_t o = static_cast<std::size_t>(f.saetze) * R; o < f.laenge; ++o)
            EXPECT_EQ(neu[o], 0x00) << o;
    }
}

TEST(DisplayTableFilesTest, TheDravlonListEndsAtTheFirstEmptyRecord) {
    Bytes datei = Muster(1700, 6);
    // Empties records 60 to 99 completely, closing bytes included.
    for (std::size_t o = 60 * 17; o < 1700; ++o) datei[o] = 0xFF;
    state::Anzeigetabelle t{};
    auto z = displaytext::InTabelle(FormVon(Tabellenart::Dravlon17), datei, t);
    EXPECT_EQ(z.satzAnzahl, 100);
    EXPECT_EQ(z.meldungAnzahl, 60);
    const Bytes neu = displaytext::AusTabelle(FormVon(Tabellenart::Dravlon17), t, datei);
    // Records past the end of the list are still written: their characters stay 0xFF while the
    // closing byte becomes 0x00.
    for (std::size_t r = 60; r < 100; ++r) {
        for (std::size_t k = 0; k < 16; ++k) ASSERT_EQ(neu[r * 17 + k], 0xFF);
        ASSERT_EQ(neu[r * 17 + 16], 0x00);
    }
    // A record of 0x00 and 0xFF mixed is empty too; one blank makes it a message.
    Bytes zweite = Muster(17 * 20, 7);
    // Only the 16 characters are changed. The closing byte keeps its pattern value, so the count
    // of 10 shows that it plays no part in whether a record is empty.
    for (std::size_t k = 0; k < 16; ++k) zweite[10 * 17 + k] = k % 2 ? 0x00 : 0xFF;
    EXPECT_EQ(displaytext::InTabelle(FormVon(Tabellenart::Dravlon17), zweite, t).meldungAnzahl, 10);
    zweite[10 * 17 + 3] = ' ';
    EXPECT_EQ(displaytext::InTabelle(FormVon(Tabellenart::Dravlon17), zweite, t).meldungAnzahl, 20);
    // An empty first record gives a count of 0 although filled records follow, since counting
    // stops there.
    for (std::size_t k = 0; k < 16; ++k) zweite[k] = 0x00;
    EXPECT_EQ(displaytext::InTabelle(FormVon(Tabellenart::Dravlon17), zweite, t).meldungAnzahl, 0);
}

TEST(DisplayTableFilesTest, ReadingCreatesNothingAndDeletesAnEmptyTable) {
    TempFolder home;
    const platform::HostEnv env(home.path());
    const auto ordner = home.path() / "drive_c" / "Quorvell";
    EXPECT_FALSE(displaytext::TabelleLesen(env, "C:\\Quorvell\\display.eng", 8192));
    EXPECT_FALSE(std::filesystem::exists(ordner / "display.eng"));
    home.Put("drive_c/Quorvell/display.ita", "");
    // The upper-case name has to reach the lower-case file on disk; otherwise the empty file would
    // still be there in the next check.
    EXPECT_FALSE(displaytext::TabelleLesen(env, "C:\\Quorvell\\DISPLAY.ITA", 8192));
    EXPECT_FALSE(std::filesystem::exists(ordner / "display.ita"));
    home.Put("drive_c/Quorvell/display.dsch", "abc");
    // 8192 is an upper limit, not a required size: three bytes come back as three, without filler.
    const auto gelesen = displaytext::TabelleLesen(env, "C:\\Quorvell\\display.dsch", 8192);
    ASSERT_TRUE(gelesen);
    EXPECT_EQ(*gelesen, (Bytes{'a', 'b', 'c'}));
}

TEST(DisplayTableFilesTest, LoadersReadTheStartOfALongFileAndEditorsSayItIsTooLarge) {
    TempFolder home;
    const platform::HostEnv env(home.path());
    std::filesystem::create_directories(home.path() / "drive_c");
    const Bytes lang = Muster((2u << 20) + 5, 4);
    ASSERT_TRUE(platform::WriteFileAtomic(home.path() / "drive_c/lang.eng", lang).ok());
    const auto anfang = displaytext::TabelleLesen(env, "C:\\lang.eng", 8192);
    ASSERT_TRUE(anfang);
    EXPECT_EQ(*anfang, Bytes(lang.begin(), lang.begin() + 8192));

    struct Fall {
        std::size_t laenge;
        displaytext::Tabellenlage lage;
    };
    // The limit itself is still accepted; one byte more gives ZuGross with empty contents, and the
    // file stays on disk.
    for (const Fall f : {Fall{displaytext::kEditorHoechstgroesse, displaytext::Tabellenlage::Da},
                         Fall{displaytext::kEditorHoechstgroesse + 1,
                              displaytext::Tabellenlage::ZuGross}}) {
        const Bytes datei = Muster(f.laenge, 6);
        ASSERT_TRUE(platform::WriteFileAtomic(home.path() / "drive_c/e.eng", datei).ok());
        const displaytext::Editortabelle t = displaytext::EditortabelleLesen(env, "C:\\e.eng");
        EXPECT_EQ(t.lage, f.lage) << f.laenge;
        EXPECT_EQ(t.inhalt, f.lage == displaytext::Tabellenlage::Da ? datei : Bytes{});
        EXPECT_TRUE(std::filesystem::exists(home.path() / "drive_c/e.eng"));
    }
}

TEST(DisplayTableFilesTest, LoadersGetBlocksOf64FromOffsetZero) {
    const Bytes datei = Muster(200, 8);
    // The second argument caps the number of blocks. 200 bytes give three of 64 and a last one of
    // 8, far below 128, whereas 8192 bytes would fill 128 blocks and are cut to 32.
    const auto bloecke = displaytext::BloeckeLesen(datei, 128);
    ASSERT_EQ(bloecke.size(), 4u);
    EXPECT_EQ(bloecke[1], Bytes(datei.begin() + 64, datei.begin() + 128));
    EXPECT_EQ(bloecke[3], Bytes(datei.begin() + 192, datei.end()));
    EXPECT_EQ(displaytext::BloeckeLesen(Muster(8192, 9), 32).size(), 32u);
}

TEST(DisplayTableFilesTest, AFailedWriteReportsItsErrorAndLeavesTheFileAsItWas) {
    TempFolder home;
    const platform::HostEnv env(home.path());
    const auto datei = home.Put("drive_c/t/display.eng", "alt");
    EXPECT_TRUE(displaytext::TabelleSchreiben(env, "C:\\t\\display.eng", Bytes(3, 'n')).ok());
    EXPECT_EQ(platform::ReadFileBytes(datei).value, (Bytes{'n', 'n', 'n'}));
    // A folder in the file's place cannot be replaced; a missing folder is not made.
    std::filesystem::create_directories(home.path() / "drive_c/t/ordner.eng/x");
    // The folder is not empty, so the write has to fail, and its subfolder must survive the
    // attempt.
    EXPECT_FALSE(displaytext::TabelleSchreiben(env, "C:\\t\\ordner.eng", Bytes(3, 'n')).ok());
    EXPECT_TRUE(std::filesystem::exists(home.path() / "drive_c/t/ordner.eng/x"));
    EXPECT_FALSE(displaytext::TabelleSchreiben(env, "C:\\fehlt\\display.eng", Bytes(3, 'n')).ok());
    EXPECT_FALSE(std::filesystem::exists(home.path() / "drive_c/fehlt"));
}

}  // namespace table_files_test
