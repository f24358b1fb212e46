/*
 * Follows measured-value files from a single text line up to paged channels. MesswertsatzLesen
 * splits and checks one line; Auswertekanaele reads a whole file, sorts its records into three
 * channels by code, and keeps one page of 500 rows with count, minimum and maximum for each.
 * Paging and selection work on the channel and file of the last successful Lesen, so a test reads
 * first and then moves. The fixture texts give record n of a channel the raw value n modulo 1000,
 * which makes rows easy to recognise.
 */
#include "diagnostics/evaluation_channels.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/diagnostics/record_file_fixture.h"
#include "tests/platform/temp_folder.h"

namespace diagnosticstest {
namespace {

using diagnostics::Auswertekanaele;
using diagnostics::Messwertsatz;

TEST(RecordLineTest, SignRuleAndDamagedLinesByCase) {
    struct Fall {
        const char* zeile;
        bool gueltig;
        std::int64_t betrag;
        bool negativ;
        const char* wert;
    };
    // The second field sets the sign rule. Type 1 is a signed byte, so 255 becomes 256 - 255 = 1
    // and negative; type 2 is a signed 16-bit value, so 65535 also becomes -1. Types 0 and 3 stay
    // positive. The value text starts with "- " or a blank. A line needs four fields, though the
    // time may be empty, and numbers that are damaged or too large reject it.
    const Fall faelle[] = {
        {"150,1,127,00:00:01", true, 127, false, " 127"},
        {"150,1,128,00:00:01", true, 128, true, "- 128"},
        {"150,1,255,00:00:01", true, 1, true, "- 1"},
        {"150,2,32767,00:00:01", true, 32767, false, " 32767"},
        {"150,2,32768,00:00:01", true, 32768, true, "- 32768"},
        {"150,0,255,00:00:01", true, 255, false, " 255"},
        {"150,3,65535,00:00:01", true, 65535, false, " 65535"},
        {"65535, 3 , 7,x", true, 7, false, " 7"},  // a hybrid RAM address as code
        {"150,3,7", false, 0, false, ""},         // three fields
        {"150,3,7,", true, 7, false, " 7"},       // an empty time
        {"150,2,0000065535,t", true, 1, true, "- 1"},  // leading zeros past nine digits
        {"abc,3,7,00:00:01", false, 0, false, ""},
        {"150,x,7,00:00:01", false, 0, false, ""},
        {"150,3,7a,00:00:01", false, 0, false, ""},
        {"150,3,,00:00:01", false, 0, false, ""},
        {"99999999999,3,7,t", false, 0, false, ""},
        {"12345678901234567890,3,7,t", false, 0, false, ""},  // past 64 bits on the plain path
        {"150,3,99999999999999999999,t", false, 0, false, ""},
    };
    for (const Fall& f : faelle) {
        const auto satz = diagnostics::MesswertsatzLesen(f.zeile);
        ASSERT_EQ(satz.has_value(), f.gueltig) << f.zeile;
        // A rejected line has no record to look into.
        if (!satz) continue;
        EXPECT_EQ(satz->betrag, f.betrag) << f.zeile;
        EXPECT_EQ(satz->negativ, f.negativ) << f.zeile;
        EXPECT_EQ(diagnostics::Werttext(*satz), f.wert) << f.zeile;
    }
    // The time is the fourth field, up to a further comma.
    EXPECT_EQ(diagnostics::MesswertsatzLesen("150,3,7,12:00:01,x")->zeit, "12:00:01");
    EXPECT_EQ(diagnostics::MesswertsatzLesen(" 150,3,7,12:00:02")->zeit, "12:00:02");
}

class EvaluationChannelsTest : public ::testing::Test {
protected:
    // Writes the text to the test's folder and reads it from there. The name is passed separately
    // from the path; its T13N supplies the channel names, such as the one for code 131.
    bool Lesen(const std::string& inhalt, const std::string& name = "MwDatei_T13N_1.txt") {
        const auto pfad = ordner.Put(name, inhalt);
        return kanaele.Lesen(pfad.string(), name);
    }
    // The record index in the channel's page row, as a number.
    std::int64_t Index(int kanal, int zeile) const {
        // std::stoll throws on an empty text, so rows that may be unused are checked with
        // ZeileLeer instead.
        return std::stoll(kanaele.K(kanal).Seite[static_cast<std::size_t>(zeile)].index);
    }
    bool ZeileLeer(int kanal, int zeile) const {
        return kanaele.K(kanal).Seite[static_cast<std::size_t>(zeile)].index.empty();
    }

    // Declared before kanaele and therefore destroyed after it: the folder outlives the object
    // that reads from it.
    TempFolder ordner;
    Auswertekanaele kanaele;
};

TEST_F(EvaluationChannelsTest, LineEndsBlankAndDamagedLinesReadAsWithout) {
    // Type 2 makes 65531 negative: 65536 - 65531 = 5, shown as "- 5".
    const std::vector<Messwertzeile> zeilen = {{131, 2, 65531}, {131, 3, 3}, {131, 3, 4}};
    ASSERT_TRUE(Lesen(Messwertdateitext(zeilen)));
    // A copy, because the second Lesen refills the same channel.
    const auto sauber = kanaele.K(0);
    // The three good records are mixed with empty lines, a line of two fields and one with a code
    // that is no number. The last two records end in a lone carriage return and a lone line feed.
    ASSERT_TRUE(Lesen("\r\n\r\n" + Messwertdateitext({zeilen[0]}) + "\n\n131,3\r\nx,1,2,3\r\n" +
                      Messwertdateitext({zeilen[1]}, "\r") + Messwertdateitext({zeilen[2]}, "\n")));
    const auto& k = kanaele.K(0);
    EXPECT_EQ(k.KanalAnzahl, 3);
    EXPECT_EQ(k.KanalName, "Fahrmotorstrom [A]");
    EXPECT_FALSE(kanaele.K(1).KanalBelegt);
    for (int z = 0; z < 3; ++z) {
        EXPECT_EQ(k.Seite[z].index, sauber.Seite[z].index);
        EXPECT_EQ(k.Seite[z].wert, sauber.Seite[z].wert);
    }
    // Magnitudes: -5, 3, 4 give maximum 5, minimum 3, mean 4.
    EXPECT_EQ(k.Seite[0].wert, "- 5");
    EXPECT_EQ(k.KanalMaximum, 5);
    EXPECT_EQ(k.KanalMinimum, 3);
    EXPECT_DOUBLE_EQ(kanaele.Mittelwert(0), 4.0);
}

TEST_F(EvaluationChannelsTest, FourCodesGiveThreeChannelsAndAnUnopenableFileChangesNothing) {
    // The first three codes take the channels in the order they appear; the records of 153 are
    // dropped and do not count anywhere.
    ASSERT_TRUE(Lesen(Messwertdateitext(Verschraenkt({150, 151, 152, 153}, 10))));
    EXPECT_EQ(kanaele.K(0).KanalKennung, 150);
    EXPECT_EQ(kanaele.K(1).KanalKennung, 151);
    EXPECT_EQ(kanaele.K(2).KanalKennung, 152);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(kanaele.K(i).KanalAnzahl, 10);
    EXPECT_EQ(kanaele.K(0).KanalName, "Messwertindex 150");
    // A failed Lesen returns false and leaves the channels of the file before in place.
    EXPECT_FALSE(kanaele.Lesen((ordner.path() / "fehlt.txt").string(), "fehlt.txt"));
    EXPECT_EQ(kanaele.K(2).KanalKennung, 152);
    EXPECT_FALSE(kanaele.SeiteVor(0));  // the old file still reads: one page only
}

TEST_F(EvaluationChannelsTest, PagesForwardToTheEndAndBack) {
    ASSERT_TRUE(Lesen(Messwertdateitext(Verschraenkt({150}, 1200))));
    EXPECT_EQ(Index(0, 0), 0);
    EXPECT_EQ(Index(0, 499), 499);
    EXPECT_FALSE(kanaele.SeiteZurueck(0));  // no page before the first
    ASSERT_TRUE(kanaele.SeiteVor(0));
    EXPECT_EQ(Index(0, 0), 500);
    ASSERT_TRUE(kanaele.SeiteVor(0));
    EXPECT_EQ(Index(0, 0), 1000);
    EXPECT_EQ(Index(0, 199), 1199);
    // The last page holds 1200 - 1000 = 200 records. The rows after them were filled by the page
    // before and must be emptied.
    EXPECT_TRUE(ZeileLeer(0, 200));
    EXPECT_TRUE(ZeileLeer(0, 499));
    EXPECT_FALSE(kanaele.SeiteVor(0));
    ASSERT_TRUE(kanaele.SeiteZurueck(0));
    EXPECT_EQ(Index(0, 0), 500);
    EXPECT_EQ(kanaele.K(0).Seite[0].wert, " 500");
}

TEST_F(EvaluationChannelsTest, InterleavedChannelsPageOnTheirOwnRecords) {
    ASSERT_TRUE(Lesen(Messwertdateitext(Verschraenkt({150, 151, 152}, 1100))));
    ASSERT_TRUE(kanaele.SeiteVor(1));
    ASSERT_TRUE(kanaele.SeiteVor(1));
    EXPECT_EQ(Index(1, 0), 1000);
    EXPECT_EQ(Index(1, 99), 1099);
    EXPECT_EQ(kanaele.K(1).Seite[99].wert, " 99");  // raw is the index modulo 1000
    EXPECT_EQ(Index(0, 0), 0);  // the other channels stay
    ASSERT_TRUE(kanaele.SeiteZurueck(1));
    EXPECT_EQ(Index(1, 0), 500);
    EXPECT_EQ(kanaele.K(1).Seite[0].zeit, FixtureZeit(500 * 3 + 1));
}

TEST_F(EvaluationChannelsTest, ALargeChannelPagesToItsEndAndBack) {
    constexpr std::int64_t kAnzahl = 100000;
    ASSERT_TRUE(Lesen(Messwertdateitext(Verschraenkt({150}, kAnzahl))));
    EXPECT_EQ(kanaele.K(0).KanalAnzahl, kAnzahl);
    // Lesen already shows the first page, so the count starts at 1 and reaches 100000 / 500 = 200.
    // The refused last step leaves the final page standing, with index 99999 in its last row.
    int seiten = 1;
    while (kanaele.SeiteVor(0)) ++seiten;
    EXPECT_EQ(seiten, 200);
    EXPECT_EQ(Index(0, 499), kAnzahl - 1);
    ASSERT_TRUE(kanaele.SeiteZurueck(0));
    EXPECT_EQ(Index(0, 0), kAnzahl - 1000);
}

TEST_F(EvaluationChannelsTest, SelectionCountsTheChannelsOwnRecords) {
    for (const std::vector<std::int32_t>& codes :
         {std::vector<std::int32_t>{150}, std::vector<std::int32_t>{150, 151, 152}}) {
        ASSERT_TRUE(Lesen(Messwertdateitext(Verschraenkt(codes, 1200))));
        const int k = static_cast<int>(codes.size()) - 1;
        // Taken before the selection, which replaces the rows of the page.
        const std::string zeit10 = kanaele.K(k).Seite[10].zeit;
        ASSERT_TRUE(kanaele.Auswaehlen(k, 10, 20));
        // Both ends belong to the selection, 20 - 10 + 1 = 11 records, and the rows keep the
        // record numbers of the full channel.
        EXPECT_EQ(kanaele.K(k).KanalAnzahl, 11);
        EXPECT_EQ(kanaele.K(k).KanalZeilen, 11);
        EXPECT_EQ(Index(k, 0), 10);
        EXPECT_EQ(kanaele.K(k).Seite[0].zeit, zeit10);  // the record the first read numbered 10
        EXPECT_EQ(Index(k, 10), 20);
        EXPECT_TRUE(ZeileLeer(k, 11));
        // Minimum and maximum are formed again from the selected records alone.
        EXPECT_EQ(kanaele.K(k).KanalMaximum, 20);
        EXPECT_EQ(kanaele.K(k).KanalMinimum, 10);
        EXPECT_FALSE(kanaele.SeiteVor(k));
    }
}

TEST_F(EvaluationChannelsTest, InvalidSelectionsChangeNothingAndSelectionsPage) {
    ASSERT_TRUE(Lesen(Messwertdateitext(Verschraenkt({150}, 1200))));
    // Indices start at 0, so the last valid end is 1199.
    EXPECT_FALSE(kanaele.Auswaehlen(0, 10, 1200));  // end at the count
    EXPECT_FALSE(kanaele.Auswaehlen(0, 20, 20));    // start not below end
    EXPECT_EQ(kanaele.K(0).KanalAnzahl, 1200);
    // The 1051 records are paged from the selection's start: 100 to 599, 600 to 1099, then 1100 to
    // 1150, which fills rows 0 to 50 of the third page.
    ASSERT_TRUE(kanaele.Auswaehlen(0, 100, 1150));
    EXPECT_EQ(kanaele.K(0).KanalAnzahl, 1051);
    ASSERT_TRUE(kanaele.SeiteVor(0));
    ASSERT_TRUE(kanaele.SeiteVor(0));
    EXPECT_EQ(Index(0, 0), 1100);
    EXPECT_EQ(Index(0, 50), 1150);
    EXPECT_TRUE(ZeileLeer(0, 51));
    ASSERT_TRUE(kanaele.SeiteZurueck(0));
    ASSERT_TRUE(kanaele.SeiteZurueck(0));
    EXPECT_EQ(Index(0, 0), 100);
    EXPECT_FALSE(kanaele.SeiteZurueck(0));  // below the selection's start
}

}  // namespace
}  // namespace diagnosticstest
