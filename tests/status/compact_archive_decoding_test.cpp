/*
 * Checks how the compact controllers' error archive is split into records and how a record becomes
 * a row of code, time stamp, designation and error text. The short layout is a ring with a write
 * index, turned into newest-first order; the long one is taken as stored. The machine type picks
 * the text columns separately from the records, so an unknown type still yields code and stamp.
 * Expected texts are given as table positions, without a language file.
 */
#include "status/compact_archive_decoding.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "sim/error_archives.h"
#include "tests/support/case_names.h"

namespace {

using status::AusFehlertexte;
using status::KompaktEintrag;
using status::KompaktSpalten;
using status::KompaktZeile;
using status::Leer;

// Short archive whose record k holds code k.
std::vector<std::uint8_t> KurzesArchiv(std::uint8_t zeiger) {
    // One byte of write index followed by six records of five bytes, 31 bytes in all. The hours
    // carry k as well, so a record can be recognised by more than its code.
    std::vector<std::uint8_t> a{zeiger};
    for (int k = 1; k <= 6; ++k)
        a.insert(a.end(), {static_cast<std::uint8_t>(k), 0, 0, static_cast<std::uint8_t>(k), 0});
    return a;
}

std::vector<int> Codes(const std::vector<KompaktEintrag>& eintraege) {
    std::vector<int> codes;
    for (const KompaktEintrag& e : eintraege) codes.push_back(e.code);
    return codes;
}

struct Zeigerfall {
    // Number of the record written last, counted from 1; 0 means the ring has just wrapped and
    // record 6 is the newest.
    std::uint8_t zeiger;
    std::vector<int> folge;  // records newest first
    friend void PrintTo(const Zeigerfall& f, std::ostream* os) {
        *os << "write index " << int(f.zeiger);
    }
};

class ShortArchiveOrderTest : public ::testing::TestWithParam<Zeigerfall> {};

TEST_P(ShortArchiveOrderTest, RecordsComeNewestFirst) {
    const auto eintraege = status::KompaktEintraege(KurzesArchiv(GetParam().zeiger), false);
    ASSERT_TRUE(eintraege.has_value());
    EXPECT_EQ(Codes(*eintraege), GetParam().folge);
    // The hours must have moved together with the code, so that whole records are reordered.
    EXPECT_EQ((*eintraege)[0].stunden, GetParam().folge[0]);
}

// Index 2 gives records 2 and 1, then continues from 6 down to 3.
INSTANTIATE_TEST_SUITE_P(Indexes, ShortArchiveOrderTest,
                         ::testing::Values(Zeigerfall{0, {6, 5, 4, 3, 2, 1}},
                                           Zeigerfall{2, {2, 1, 6, 5, 4, 3}},
                                           Zeigerfall{5, {5, 4, 3, 2, 1, 6}}),
                         testsupport::FallName{});

// Valid indexes run from 0 to 5; anything else gives no records at all instead of a guessed order.
TEST(CompactArchiveDecodingTest, AWriteIndexFromSixOnIsInvalid) {
    for (const std::uint8_t zeiger : {6, 7, 255})
        EXPECT_FALSE(status::KompaktEintraege(KurzesArchiv(zeiger), false)) << int(zeiger);
}

// Decided layout: sixteen records of five bytes from the first byte, no write index.
TEST(CompactArchiveDecodingTest, TheLongArchiveIsSixteenRecordsInStoredOrder) {
    std::vector<std::uint8_t> lang;
    // The bytes are code, seconds, minutes, hours low and hours high. Record 2 therefore has 2 *
    // 256 + 1 = 513 hours.
    for (int k = 1; k <= 16; ++k)
        lang.insert(lang.end(),
                    {static_cast<std::uint8_t>(k), 3, 2, 1, static_cast<std::uint8_t>(k)});
    // Guards the test data itself: sixteen times five bytes.
    ASSERT_EQ(lang.size(), 80U);
    const auto eintraege = status::KompaktEintraege(lang, true);
    ASSERT_TRUE(eintraege.has_value());
    ASSERT_EQ(eintraege->size(), 16U);
    for (int k = 1; k <= 16; ++k)
        EXPECT_EQ((*eintraege)[static_cast<std::size_t>(k - 1)],
                  (KompaktEintrag{k, 3, 2, k * 256 + 1}));
    // The machine's sample starts with its newest record.
    EXPECT_EQ((*status::KompaktEintraege(sim::SampleLongArchive(), true))[0],
              (KompaktEintrag{12, 20, 5, 1234}));
}

TEST(CompactArchiveDecodingTest, ARecordShowsCodeStampDesignationAndText) {
    // Write index 1 makes record 1 the first entry. Its hours are 0xD2 + 4 * 256 = 210 + 1024 =
    // 1234.
    const auto eintraege = status::KompaktEintraege(
        std::vector<std::uint8_t>{1, 12, 20, 5, 0xD2, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                  0, 0,  0,  0, 0,    0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        false);
    ASSERT_TRUE(eintraege.has_value());
    const KompaktZeile z = status::KompaktArchivZeile((*eintraege)[0], KompaktSpalten{24, 25});
    EXPECT_EQ(z.code, " 12");
    EXPECT_EQ(z.zeitstempel, " 1234h :  5m : 20s");
    EXPECT_EQ(z.bezeichnung, AusFehlertexte(12, 24));
    EXPECT_EQ(z.fehlertext, AusFehlertexte(12, 25));
    // A record with code 0 gives an empty row, without even a stamp of zeros.
    EXPECT_EQ(status::KompaktArchivZeile({}, KompaktSpalten{24, 25}), KompaktZeile{});
}

struct Spaltenfall {
    std::string name;
    // Empty for a machine type that has no text columns.
    std::optional<KompaktSpalten> spalten;
    int code;
    status::Zelltext bezeichnung, text;
    friend void PrintTo(const Spaltenfall& f, std::ostream* os) { *os << f.name; }
};

class CompactColumnsTest : public ::testing::TestWithParam<Spaltenfall> {};

// Cells without a text are emptied, so a row shows only its own record.
TEST_P(CompactColumnsTest, DesignationAndTextComeFromTheMachineTypesColumns) {
    const Spaltenfall& f = GetParam();
    const KompaktZeile z = status::KompaktArchivZeile({f.code, 1, 2, 3}, f.spalten);
    // Code and stamp are expected in each case, including those where no text can be found.
    EXPECT_EQ(z.code, " " + std::to_string(f.code));
    EXPECT_EQ(z.zeitstempel, " 3h :  2m : 1s");
    EXPECT_EQ(z.bezeichnung, f.bezeichnung);
    EXPECT_EQ(z.fehlertext, f.text);
}

// Types 30 and 34 share columns 24 and 25, type 35 uses 30 and 31, and type 40 uses 50 and 51.
// Code 99 still has texts, 150 has none. Each column function knows only its own types: 40 finds
// nothing among the Dravlon types, nor 35 among the STM32 compact ones.
INSTANTIATE_TEST_SUITE_P(
    Types, CompactColumnsTest,
    ::testing::Values(Spaltenfall{"Dravlon 30", status::DravlonSpalten(30), 7,
                                  AusFehlertexte(7, 24), AusFehlertexte(7, 25)},
                      Spaltenfall{"Dravlon 34", status::DravlonSpalten(34), 99,
                                  AusFehlertexte(99, 24), AusFehlertexte(99, 25)},
                      Spaltenfall{"Dravlon 35", status::DravlonSpalten(35), 31,
                                  AusFehlertexte(31, 30), AusFehlertexte(31, 31)},
                      Spaltenfall{"STM32 compact 40", status::Stm32KompaktSpalten(40), 64,
                                  AusFehlertexte(64, 50), AusFehlertexte(64, 51)},
                      Spaltenfall{"code 150", status::DravlonSpalten(30), 150, Leer(), Leer()},
                      Spaltenfall{"type outside the table", status::DravlonSpalten(40), 7, Leer(),
                                  Leer()},
                      Spaltenfall{"STM32 compact with a Dravlon type",
                                  status::Stm32KompaktSpalten(35), 7, Leer(), Leer()}),
    testsupport::FallName{});

}  // namespace
