// The shared field reader: field state, end of file and the number reading of its callers.
#include "shell/text_file_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

namespace {

using shell::Feldlesung;

// Feeds the field reader from memory, so each test spells out its file as a byte string.
// TextdateiFeldLesen advances the file by one field per call and overwrites the caller's
// Dateizustand, so the expectations after a call describe that field alone. FeldZahl is tested
// apart from it, on plain strings.
shell::Textdatei Datei(const std::string& inhalt) {
    return shell::Textdatei{platform::Bytes(inhalt.begin(), inhalt.end())};
}

TEST(FieldReaderTest, FillsTheFieldStateFieldByField) {
    // Four fields: a plain one, a quoted one whose @ is read as a line break, one with quotes in
    // its middle, and one whose quote is never closed.
    auto datei = Datei("12;\"a@b\";x\"y\"\n\"last");
    state::Dateizustand z;

    ASSERT_EQ(shell::TextdateiFeldLesen(datei, z), Feldlesung::Gelesen);
    EXPECT_EQ(z.FeldText, "12");
    EXPECT_EQ(z.FeldLaenge, 2);
    EXPECT_EQ(z.FeldQuotiert, 0);
    EXPECT_EQ(z.ZeilenEnde, state::kFalsch);

    ASSERT_EQ(shell::TextdateiFeldLesen(datei, z), Feldlesung::Gelesen);
    EXPECT_EQ(z.FeldText, "a\nb");
    // Three bytes, a, line break and b: the surrounding quotes do not count.
    EXPECT_EQ(z.FeldLaenge, 3);
    EXPECT_EQ(z.FeldQuotiert, 1);

    ASSERT_EQ(shell::TextdateiFeldLesen(datei, z), Feldlesung::Gelesen);
    EXPECT_EQ(z.FeldText, "xy");
    EXPECT_EQ(z.FeldQuotiert, 1);
    EXPECT_EQ(z.ZeilenEnde, state::kWahr);
    EXPECT_FALSE(datei.Eof());

    // The last field runs into the end of the file: it is reported as such.
    EXPECT_EQ(shell::TextdateiFeldLesen(datei, z), Feldlesung::DateiEnde);
    EXPECT_EQ(z.FeldText, "last");
    EXPECT_TRUE(datei.Eof());
}

TEST(FieldReaderTest, ReadingTheLastByteIsNotTheEndOfTheFile) {
    auto datei = Datei("a\n");
    state::Dateizustand z;
    EXPECT_EQ(shell::TextdateiFeldLesen(datei, z), Feldlesung::Gelesen);
    // Eof turns true only when a read finds nothing left, so callers get one more, empty field
    // reported as DateiEnde.
    EXPECT_FALSE(datei.Eof());
    EXPECT_EQ(shell::TextdateiFeldLesen(datei, z), Feldlesung::DateiEnde);
    EXPECT_EQ(z.FeldLaenge, 0);
}

TEST(FieldReaderTest, CountsBytesUpTo255) {
    state::Dateizustand z;
    // The separator is not counted, and bytes above 0x7F count as one each.
    auto lang = Datei(std::string(255, '\xE4') + ";");
    EXPECT_EQ(shell::TextdateiFeldLesen(lang, z), Feldlesung::Gelesen);
    EXPECT_EQ(z.FeldLaenge, 255);
    auto zuLang = Datei(std::string(256, 'a') + ";");
    EXPECT_EQ(shell::TextdateiFeldLesen(zuLang, z), Feldlesung::ZuLang);
}

TEST(FieldReaderTest, OpensFilesAndReportsAMissingOne) {
    const auto fehlt = shell::Textdatei::Oeffnen(std::filesystem::temp_directory_path() /
                                                 "zorvik-missing-formular.dsch");
    EXPECT_EQ(fehlt.error.number, platform::file_error::kFileNotFound);
}

TEST(FieldNumberTest, ReadsTheLeadingNumber) {
    struct Fall {
        const char* feld;
        double wert;
    };
    // Leading blanks are skipped and trailing text is ignored; an exponent without digits is
    // dropped, so "3e-" gives 3. A byte order mark is not skipped and yields 0. Its literal is
    // split because a hex escape would otherwise swallow the digit 1.
    for (const Fall& f : {Fall{"12", 12}, Fall{"  7x", 7}, Fall{"-3.5", -3.5}, Fall{"+2", 2},
                          Fall{".5", 0.5}, Fall{"5.", 5}, Fall{"1e2", 100}, Fall{"1E+1;", 10},
                          Fall{"2e", 2}, Fall{"3e-", 3}, Fall{"", 0}, Fall{"x1", 0}, Fall{"-", 0},
                          Fall{"\xEF\xBB\xBF"
                               "1",
                               0},
                          Fall{"1e-999", 0}}) {
        EXPECT_DOUBLE_EQ(shell::FeldZahl(f.feld), f.wert) << '"' << f.feld << '"';
    }
    // Overflow gives infinity, while the underflow above gives 0.
    EXPECT_TRUE(std::isinf(shell::FeldZahl("1e999")));
}

}  // namespace
