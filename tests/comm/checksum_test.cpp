/*
 * Checks the telegram checksum on bare sums and on whole frames, and the CRC-16 on a range of an
 * array. Checksumme and Crc16Berechnen both change an argument in place, so the tests hand them
 * local variables and check what is left there as well as the result.
 */
#include "comm/checksum.h"

#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "tests/support/case_names.h"

namespace {

// f2 is the sum after the second fold, and the checksum is the low byte of 255 - f2.
struct SummenFall {
    std::int32_t summe;
    std::int32_t f2;
    std::uint8_t pruefsumme;
};

void PrintTo(const SummenFall& fall, std::ostream* os) { *os << "sum " << fall.summe; }

class ChecksumFoldTest : public ::testing::TestWithParam<SummenFall> {};

TEST_P(ChecksumFoldTest, FoldsTwiceAndLeavesF2InTheArgument) {
    const auto fall = GetParam();
    std::int32_t summe = fall.summe;
    EXPECT_EQ(comm::Checksumme(summe), fall.pruefsumme);
    EXPECT_EQ(summe, fall.f2);
}

// Example 65791 = 256 * 256 + 255: the folds give 511, then 1 + 255 = 256, and 255 - 256 = -1 is
// 255 as a byte, the same as for an empty sum.
INSTANTIATE_TEST_SUITE_P(
    Sums, ChecksumFoldTest,
    ::testing::Values(SummenFall{0, 0, 255},                             // empty sum
                      SummenFall{255, 255, 0}, SummenFall{256, 1, 254},  // carry 1 + 0
                      SummenFall{65791, 256, 255},  // first fold 511, second fold 256
                      SummenFall{172, 172, 0x53},   // status poll AA 01 01
                      SummenFall{283, 28, 0xE3},    // 16-bit write, first fold 1 + 27
                      SummenFall{1'000'000, 145, 110}),
    testsupport::FallName());  // 3906 + 64 = 3970, 15 + 130 = 145

struct RahmenFall {
    std::vector<std::uint8_t> bytes;
    std::uint8_t pruefsumme;
};

void PrintTo(const RahmenFall& fall, std::ostream* os) {
    if (fall.bytes.empty()) *os << "no bytes";
    // Prints each byte as two hex digits, high half first, so 0x0B appears as 0B.
    for (std::size_t i = 0; i < fall.bytes.size(); ++i) {
        *os << (i ? " " : "") << std::hex << std::uppercase << int(fall.bytes[i] >> 4)
            << int(fall.bytes[i] & 0xF) << std::dec;
    }
}

class FrameChecksumTest : public ::testing::TestWithParam<RahmenFall> {};

TEST_P(FrameChecksumTest, MatchesTheWorkedTelegrams) {
    EXPECT_EQ(comm::PruefsummeUeber(GetParam().bytes), GetParam().pruefsumme);
}

INSTANTIATE_TEST_SUITE_P(Telegrams, FrameChecksumTest,
                         ::testing::Values(RahmenFall{{0xAA, 0x01, 0x01}, 0x53},
                                           RahmenFall{{0xAA, 0x08, 0x0B, 0x01, 0x58, 0x02, 0x03,
                                                       0x00, 0x00, 0x00},
                                                      0xE3},
                                           RahmenFall{{}, 255}),
                         testsupport::FallName());

std::vector<std::uint8_t> Ascii(std::string_view text) { return {text.begin(), text.end()}; }

// The dots around the digits would change the result if the start or the count were ignored.
TEST(Crc16Test, GivesTheXmodemCheckValueAndCountsDown) {
    const auto bytes = Ascii("..123456789..");
    std::int16_t anzahl = 9;
    EXPECT_EQ(comm::Crc16Berechnen(2, anzahl, bytes), 0x31C3);
    EXPECT_EQ(anzahl, 0);

    anzahl = 0;
    EXPECT_EQ(comm::Crc16Berechnen(0, anzahl, bytes), 0);
}

// Past the end (1 + 9 > 9), a negative start and a negative count all throw, and the count stays
// as it was.
TEST(Crc16Test, RefusesARangeOutsideTheArray) {
    const auto bytes = Ascii("123456789");
    for (auto [start, anzahl] : {std::pair<std::int16_t, std::int16_t>{1, 9}, {-1, 2}, {0, -1}}) {
        std::int16_t rest = anzahl;
        EXPECT_THROW(comm::Crc16Berechnen(start, rest, bytes), std::out_of_range);
        EXPECT_EQ(rest, anzahl);
    }
}

}  // namespace
