// The language-file parser on hand-made files: one table of the file format's edge cases, each
// with the outcome and what must (not) have been applied.
#include "shell/language_file_parser.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "shell/caption_branches.h"
#include "state/programm.h"
#include "tests/support/case_names.h"

namespace {

using shell::Codepage;
using shell::Sprachdateiausgang;
using state::Programm;

// No file here has tester texts: no folder's caption branch is needed.
const shell::Beschriftungszweige kParserOhneZweige;

// n valid records that fill messages of group 2 (index 0..n-1).
std::string Fuellung(int n) {
    std::string s;
    // Fuellung(2) gives 2;"M";0;"f0" and 2;"M";1;"f1", both ended by a line feed, so the filler
    // can stand before or after another record without running into it. Group 2 keeps it clear of
    // the message texts that the records under test fill, which lie in groups 1 and 20.
    for (int i = 0; i < n; ++i)
        s += "2;\"M\";" + std::to_string(i) + ";\"f" + std::to_string(i) + "\"\n";
    return s;
}

// Takes the index before the group, the reverse of a record, where the group comes first:
// 1;"M";28;"crlf" is read back with Text(p, 28, 1). The reference points into p and must not
// outlive it.
const std::string& Text(const Programm& p, int index, int gruppe) {
    return p.texte.Texte[static_cast<std::size_t>(index)][static_cast<std::size_t>(gruppe)];
}

// Builds a new Textdatei for every call, so no read position carries over from one call to the
// next. What an earlier file left in p does carry over when the same Programm is passed again.
Sprachdateiausgang Lesen(Programm& p, const std::string& inhalt,
                         Codepage seite = Codepage::Windows1252) {
    shell::Textdatei datei{platform::Bytes(inhalt.begin(), inhalt.end())};
    return shell::SprachdateiLesen(p, kParserOhneZweige, datei, seite);
}

// One row of the table. Outcome and texts are checked separately because a faulty file can still
// have applied the records ahead of its fault.
struct Fall {
    const char* name;
    std::string datei;
    Sprachdateiausgang erwartet;
    // Gets the Programm as the read left it; {} where the outcome alone is checked.
    std::function<void(const Programm&)> pruefen;
};

// GoogleTest finds this overload by argument-dependent lookup; without it a failing case would be
// reported as a dump of the struct's bytes.
void PrintTo(const Fall& fall, std::ostream* os) { *os << fall.name; }

class LanguageFileEdgeCaseTest : public ::testing::TestWithParam<Fall> {};

// A new Programm for each case means that no text left by another case can satisfy a check. The
// expectations do not abort, so the texts are still compared after a wrong outcome.
TEST_P(LanguageFileEdgeCaseTest, OutcomeAndAppliedTexts) {
    const Fall& fall = GetParam();
    auto p = std::make_unique<Programm>();
    EXPECT_EQ(Lesen(*p, fall.datei), fall.erwartet);
    const bool gueltig = fall.erwartet == Sprachdateiausgang::Gueltig;
    // The outcome must also stand in the Programm, as two flags with opposite values: a valid file
    // leaves ListeOk true and SprachdateiFehler false.
    EXPECT_EQ(p->datei.ListeOk, gueltig ? state::kWahr : state::kFalsch);
    EXPECT_EQ(p->sprache.SprachdateiFehler, gueltig ? state::kFalsch : state::kWahr);
    // Calling an empty std::function would throw, so rows with {} have to be skipped here.
    if (fall.pruefen) fall.pruefen(*p);
}

// Exactly the longest text that is accepted: the table expects these 100 bytes to pass and the
// same with one more "y" to fail.
const std::string k100(100, 'x');

// Seven counted records are too few and eight are enough. Most rows therefore add Fuellung(8), so
// that a bad outcome comes from the record under test and not from the count. A smaller filler can
// make the count itself the point: two special records plus Fuellung(6) make eight, which shows
// that a record without a text field still counts, while seven plus a last one ended by a
// semicolon stay at seven.
INSTANTIATE_TEST_SUITE_P(
    EdgeCases, LanguageFileEdgeCaseTest,
    ::testing::Values(
        Fall{"ExactlyEightRecords", Fuellung(8), Sprachdateiausgang::Gueltig,
             [](const Programm& p) { EXPECT_EQ(Text(p, 7, 2), "f7"); }},
        Fall{"SevenRecords", Fuellung(7), Sprachdateiausgang::Fehlerhaft,
             [](const Programm& p) { EXPECT_EQ(Text(p, 6, 2), "f6"); }},
        Fall{"LastRecordWithoutLineFeedIsNotApplied", Fuellung(8) + "1;\"M\";28;\"last\"",
             Sprachdateiausgang::Gueltig,
             [](const Programm& p) { EXPECT_EQ(Text(p, 28, 1), ""); }},
        Fall{"LastRecordEndedBySemicolonIsAppliedButNotCounted",
             Fuellung(7) + "1;\"M\";28;\"last\";", Sprachdateiausgang::Fehlerhaft,
             [](const Programm& p) { EXPECT_EQ(Text(p, 28, 1), "last"); }},
        Fall{"CrLfLineEnds", "1;\"M\";28;\"crlf\"\r\n" + Fuellung(8),
             Sprachdateiausgang::Gueltig,
             [](const Programm& p) { EXPECT_EQ(Text(p, 28, 1), "crlf"); }},
        Fall{"BlankLineStopsTheParse", Fuellung(4) + "\n1;\"M\";28;\"after\"\n" + Fuellung(8),
             Sprachdateiausgang::Fehlerhaft,
             [](const Programm& p) {
                 // The last record ahead of the blank line: it stays applied although the file is
                 // rejected.
                 EXPECT_EQ(Text(p, 3, 2), "f3");
                 // Twelve filler records would satisfy the count, so the empty text and the bad
                 // outcome both come from stopping at the blank line.
                 EXPECT_EQ(Text(p, 28, 1), "");
             }},
        Fall{"BlankLineAtTheEnd", Fuellung(8) + "\n", Sprachdateiausgang::Fehlerhaft, {}},
        Fall{"ByteOrderMark", "\xEF\xBB\xBF" + Fuellung(8), Sprachdateiausgang::Fehlerhaft,
             [](const Programm& p) { EXPECT_EQ(Text(p, 0, 2), ""); }},
        Fall{"TextWithoutQuotes", "1;\"M\";28;plain\n" + Fuellung(8),
             Sprachdateiausgang::Fehlerhaft,
             [](const Programm& p) { EXPECT_EQ(Text(p, 28, 1), ""); }},
        Fall{"QuotedGroup", "\"1\";\"M\";28;\"x\"\n" + Fuellung(8),
             Sprachdateiausgang::Fehlerhaft, {}},
        Fall{"QuotedIndex", "1;\"M\";\"28\";\"x\"\n" + Fuellung(8),
             Sprachdateiausgang::Fehlerhaft, {}},
        Fall{"KindOfTwoCharacters", "1;\"MM\";28;\"x\"\n" + Fuellung(8),
             Sprachdateiausgang::Fehlerhaft, {}},
        Fall{"EmptyKindFailsAtTheText", "1;\"\";28;\"x\"\n" + Fuellung(8),
             Sprachdateiausgang::Fehlerhaft, {}},
        Fall{"UnknownKind", "1;\"X\";28;\"x\"\n" + Fuellung(8), Sprachdateiausgang::Fehlerhaft,
             {}},
        Fall{"LowerCaseKindsAndIndexLimits",
             "1;\"m\";150;\"m150\"\n1;\"b\";5;\"b5\"\n20;\"M\";0;\"g20\"\n" + Fuellung(8),
             Sprachdateiausgang::Gueltig,
             [](const Programm& p) {
                 // The highest message index; the row MessageIndex151 goes one past it.
                 EXPECT_EQ(Text(p, 150, 1), "m150");
                 // Kind B fills a table of its own that is addressed by the index alone, here with
                 // its highest value, 5.
                 EXPECT_EQ(p.texte.BatterieKategorieText[5], "b5");
                 // The lowest index together with the highest group.
                 EXPECT_EQ(Text(p, 0, 20), "g20");
             }},
        Fall{"MessageIndex151", Fuellung(8) + "1;\"M\";151;\"x\"\n",
             Sprachdateiausgang::Fehlerhaft, {}},
        Fall{"BatteryIndex6", Fuellung(8) + "1;\"B\";6;\"x\"\n", Sprachdateiausgang::Fehlerhaft,
             {}},
        Fall{"Group0", Fuellung(8) + "0;\"M\";1;\"x\"\n", Sprachdateiausgang::Fehlerhaft, {}},
        Fall{"Group21", Fuellung(8) + "21;\"M\";1;\"x\"\n", Sprachdateiausgang::Fehlerhaft, {}},
        Fall{"CaptionInGroup20", Fuellung(8) + "20;\"F\";1;\"x\"\n",
             Sprachdateiausgang::Fehlerhaft, {}},
        Fall{"CaptionInGroup2", Fuellung(8) + "2;\"F\";1;\"x\"\n",
             Sprachdateiausgang::Fehlerhaft, {}},
        Fall{"IndexLimits", Fuellung(8) + "12;\"F\";9999;\"x\"\n12;\"F\";10000;\"x\"\n",
             Sprachdateiausgang::Fehlerhaft, {}},
        Fall{"SemicolonAndAtSignInsideQuotes",
             "1;\"M\";1;\"a;b@c\"\n1;\"M\";2;\"q\"@r\n1;\"M\";3;\"x\ry\"\n" + Fuellung(8),
             Sprachdateiausgang::Gueltig,
             [](const Programm& p) {
                 // Inside the quotes a semicolon does not end the field, and "@" becomes a line
                 // feed.
                 EXPECT_EQ(Text(p, 1, 1), "a;b\nc");
                 EXPECT_EQ(Text(p, 2, 1), "q@r");  // outside the quotes "@" stays
                 EXPECT_EQ(Text(p, 3, 1), "xy");   // a carriage return is dropped
             }},
        Fall{"LineFeedInsideQuotesEndsTheRecord", "1;\"M\";4;\"ab\ncd\"\n" + Fuellung(8),
             Sprachdateiausgang::Fehlerhaft,
             [](const Programm& p) { EXPECT_EQ(Text(p, 4, 1), "ab"); }},
        Fall{"FieldsBehindTheTextAndShortRecords",
             "1;\"M\";5;\"t\";extra;\"more\"\n1;\"M\"\n" + Fuellung(6),
             Sprachdateiausgang::Gueltig,
             [](const Programm& p) { EXPECT_EQ(Text(p, 5, 1), "t"); }},
        Fall{"NumbersAreRead", " 1;\"M\";1e1;\"a\"\n1.4;\"M\";7.5;\"b\"\n20.5;\"M\";6.5;\"c\"\n" +
                                   Fuellung(8),
             Sprachdateiausgang::Gueltig,
             [](const Programm& p) {
                 // The leading blank before the group is accepted, and 1e1 is read as index 10.
                 EXPECT_EQ(Text(p, 10, 1), "a");
                 // The group is rounded too: 1.4 -> 1.
                 EXPECT_EQ(Text(p, 8, 1), "b");   // half to even: 7.5 -> 8
                 // Rounding 20.5 up would give group 21, which is rejected, so this row also fails
                 // if halves are rounded away from zero.
                 EXPECT_EQ(Text(p, 6, 20), "c");  // 20.5 -> 20, 6.5 -> 6
             }},
        Fall{"GroupThatIsNoNumber", "x1;\"M\";1;\"a\"\n" + Fuellung(8),
             Sprachdateiausgang::Fehlerhaft, {}},
        Fall{"HugeIndex", Fuellung(8) + "1;\"M\";1e999;\"a\"\n", Sprachdateiausgang::Fehlerhaft,
             {}},
        Fall{"TextOf100Bytes", "1;\"M\";9;\"" + k100 + "\"\n" + Fuellung(8),
             Sprachdateiausgang::Gueltig,
             [](const Programm& p) { EXPECT_EQ(Text(p, 9, 1), k100); }},
        Fall{"TextOf101Bytes", "1;\"M\";9;\"" + k100 + "y\"\n" + Fuellung(8),
             Sprachdateiausgang::Fehlerhaft, {}},
        Fall{"ExtraFieldOf255Bytes", "1;\"M\";9;\"t\";" + std::string(255, 'z') + "\n" + Fuellung(8),
             Sprachdateiausgang::Gueltig, {}},
        Fall{"FieldOf256BytesIsABadFile",
             Fuellung(3) + "1;\"M\";9;\"t\";" + std::string(256, 'z') + "\n1;\"M\";28;\"x\"\n" +
                 Fuellung(8),
             Sprachdateiausgang::Fehlerhaft,
             [](const Programm& p) {
                 // The text is stored before the overlong field behind it is reached, so it
                 // survives the fault.
                 EXPECT_EQ(Text(p, 9, 1), "t");
                 // The 256-byte field ends the parse, not just its own record; with 255 bytes, as
                 // in the row above, the file is valid.
                 EXPECT_EQ(Text(p, 28, 1), "");
             }},
        Fall{"UnknownCaptionIndexOfGroup1", Fuellung(8) + "1;\"F\";38;\"x\"\n",
             Sprachdateiausgang::Fehlerhaft, {}},
        Fall{"UnknownCaptionIndexOfGroup10IsIgnored", "10;\"F\";105;\"x\"\n" + Fuellung(8),
             Sprachdateiausgang::Gueltig, {}},
        Fall{"CaptionRecordReachesItsTable", "14;\"F\";2;\"Ja\"\n" + Fuellung(8),
             Sprachdateiausgang::Gueltig,
             [](const Programm& p) {
                 const auto* text = p.beschriftungen.Text(state::Caption("frmMeldung", "Button", 1));
                 // Text returns a pointer, so a missing entry has to end the check before the
                 // dereference below.
                 ASSERT_NE(text, nullptr);
                 EXPECT_EQ(*text, "Ja");
             }}),
    testsupport::FallName());

// Both files go into the same Programm. The second read must replace the texts it brings and leave
// the others alone, without decoding them again in its own code page.
TEST(LanguageFileParserTest, KeepsTextsOfThePreviousLanguageWithTheirOwnDecoding) {
    auto p = std::make_unique<Programm>();
    // Russian first: 0xC0 is the Cyrillic capital A in its code page.
    ASSERT_EQ(
        Lesen(*p, "1;\"M\";28;\"\xC0\"\n1;\"M\";29;\"r\"\n" + Fuellung(8), Codepage::Windows1251),
        Sprachdateiausgang::Gueltig);
    // Then a Western file that lacks (28,1) and has (29,1) with 0xE4.
    ASSERT_EQ(Lesen(*p, "1;\"M\";29;\"\xE4\"\n" + Fuellung(8), Codepage::Windows1252),
              Sprachdateiausgang::Gueltig);
    // Byte 0xC0 would be U+00C0 in Windows-1252, so this fails if the kept text were decoded with
    // the second file's page.
    EXPECT_EQ(Text(*p, 28, 1), "\u0410");
    // The Western value has replaced "r"; in Windows-1251 the byte 0xE4 would have been U+0434.
    EXPECT_EQ(Text(*p, 29, 1), "\u00E4");
}

// Reads one Textdatei object twice. Lesen cannot be used here, because it builds a new one for
// each call and would hide a read position left at the end.
TEST(LanguageFileParserTest, ParsesFromTheStartEachTime) {
    auto p = std::make_unique<Programm>();
    const std::string inhalt = "1;\"M\";28;\"a\"\n" + Fuellung(8);
    shell::Textdatei datei{platform::Bytes(inhalt.begin(), inhalt.end())};
    ASSERT_EQ(shell::SprachdateiLesen(*p, kParserOhneZweige, datei, Codepage::Windows1252),
              Sprachdateiausgang::Gueltig);
    // Emptied between the reads, so that the "a" expected below can come only from the second one.
    p->texte.Texte[28][1].clear();
    // A parse that went on from the end of the data would count no records and report a faulty
    // file.
    EXPECT_EQ(shell::SprachdateiLesen(*p, kParserOhneZweige, datei, Codepage::Windows1252),
              Sprachdateiausgang::Gueltig);
    EXPECT_EQ(Text(*p, 28, 1), "a");
}

}  // namespace
