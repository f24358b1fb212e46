/*
 * Checks the steps that turn the hybrid controller's 24 archive bytes into four display rows,
 * without opening a window. The bytes first become four entries of code, seconds, minutes and
 * hours; the oldest entry is then found from the stamps, and the rows run backwards through the
 * ring so that row 1 is the newest. Several tests build the entries directly, so a failure there
 * points to the row step and not to the bytes. The offline generator feeds the same row step and
 * keeps its count in the caller's variable.
 */
#include "status/hybrid_archive_decoding.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "sim/error_archives.h"
#include "tests/support/case_names.h"

namespace {

using status::AusFehlertexte;
using status::HybridArchiv;
using status::HybridEintrag;
using status::HybridZeile;
using status::Leer;

struct Aeltestenfall {
    std::string name;
    HybridArchiv archiv;
    std::array<std::string, 4> codes;  // rows 1..4
    friend void PrintTo(const Aeltestenfall& f, std::ostream* os) { *os << f.name; }
};

class HybridRingTest : public ::testing::TestWithParam<Aeltestenfall> {};

// The oldest entry is found where the stamps drop. With hours 5, 7, 2, 3 they drop from 7 to 2, so
// entry 2 goes to row 4 and entries 3, 0 and 1 follow upwards, giving codes 2, 1, 4, 3 from row 1
// down. Equal stamps have no drop, and entry 0 counts as the oldest.
TEST_P(HybridRingTest, RowOneShowsTheNewestAndRowFourTheOldest) {
    const auto zeilen = status::HybridZeilen(GetParam().archiv);
    for (std::size_t j = 0; j < 4; ++j) EXPECT_EQ(zeilen[j].code, GetParam().codes[j]) << j;
}

// Codes name the entries: entry j holds code j + 1.
INSTANTIATE_TEST_SUITE_P(
    Stamps, HybridRingTest,
    ::testing::Values(Aeltestenfall{"hours 5 7 2 3",
                                    {{{1, 0, 0, 5}, {2, 0, 0, 7}, {3, 0, 0, 2}, {4, 0, 0, 3}}},
                                    {" 2", " 1", " 4", " 3"}},
                      Aeltestenfall{"ascending",
                                    {{{1, 1, 1, 1}, {2, 1, 1, 2}, {3, 1, 1, 3}, {4, 1, 1, 4}}},
                                    {" 4", " 3", " 2", " 1"}},
                      Aeltestenfall{"equal stamps",
                                    {{{1, 9, 9, 9}, {2, 9, 9, 9}, {3, 9, 9, 9}, {4, 9, 9, 9}}},
                                    {" 4", " 3", " 2", " 1"}},
                      Aeltestenfall{"seconds decide",
                                    {{{1, 10, 5, 9}, {2, 11, 5, 9}, {3, 9, 5, 9}, {4, 10, 5, 9}}},
                                    {" 2", " 1", " 4", " 3"}},
                      Aeltestenfall{"two empty entries",
                                    {{{1, 0, 0, 1}, {2, 0, 0, 2}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
                                    {" 2", " 1", "", ""}}),
    testsupport::FallName{});

TEST(HybridArchiveDecodingTest, EntriesComeFromTheirBytesWithTheSecondsHalved) {
    const auto archiv = status::HybridEintraege(sim::SampleHybridArchive());
    EXPECT_EQ(archiv[2], (HybridEintrag{3, 29, 20, 100}));  // seconds byte 59
    EXPECT_EQ(archiv[1], (HybridEintrag{75, 59, 30, 152}));
    EXPECT_EQ(status::HybridAeltester(archiv), 2);
    std::vector<std::uint8_t> bytes(24, 0);
    // Stamps start at byte 8 and take four bytes each, so entry 3 has its hours in bytes 22 and
    // 23. 0xFF in both must give 65535, not a negative number.
    bytes[8 + 4 * 3 + 2] = 0xFF;
    bytes[8 + 4 * 3 + 3] = 0xFF;
    bytes[6] = 1;
    EXPECT_EQ(status::HybridEintraege(bytes)[3].stunden, 65535);
}

TEST(HybridArchiveDecodingTest, ARowShowsStampCodeDesignationAndText) {
    const HybridArchiv archiv{{{12, 30, 20, 10}, {}, {}, {}}};
    const HybridZeile z = status::HybridZeilen(archiv)[0];
    EXPECT_EQ(z.zeitstempel, " 10h :  20m  30s");
    EXPECT_EQ(z.code, " 12");
    EXPECT_EQ(z.bezeichnung, AusFehlertexte(11, 20));
    EXPECT_EQ(z.fehlertext, AusFehlertexte(11, 21));
}

// Codes from 60 on write stamp and code too, so the row never keeps an earlier read's cells.
TEST(HybridArchiveDecodingTest, CodesFromSixtyShowTheSharedTextWithoutDesignation) {
    // 60 is the boundary: code minus 1 would still lead to text 59, but the designation is already
    // empty. 75 and 255 share that same text.
    for (const int code : {60, 75, 255}) {
        const HybridArchiv archiv{{{code, 4, 3, 2}, {}, {}, {}}};
        const HybridZeile z = status::HybridZeilen(archiv)[0];
        EXPECT_EQ(z.zeitstempel, " 2h :  3m  4s") << code;
        EXPECT_EQ(z.code, " " + std::to_string(code));
        EXPECT_EQ(z.bezeichnung, Leer());
        EXPECT_EQ(z.fehlertext, AusFehlertexte(59, 21));
    }
}

TEST(HybridArchiveDecodingTest, OfflineEntriesCountOnNewestFirst) {
    int zaehler = 0;
    auto zeilen = status::HybridZeilen(status::HybridSimulation(zaehler));
    EXPECT_EQ(zeilen[0].code, " 1");
    EXPECT_EQ(zeilen[0].zeitstempel, " 10h :  20m  30s");
    EXPECT_EQ(zeilen[3].code, " 4");
    EXPECT_EQ(zeilen[3].zeitstempel, " 7h :  17m  27s");
    // zaehler carries the count over from the first call, so this one begins at code 5.
    zeilen = status::HybridZeilen(status::HybridSimulation(zaehler));
    EXPECT_EQ(zeilen[0].code, " 5");
    EXPECT_EQ(zeilen[3].code, " 8");
}

}  // namespace
