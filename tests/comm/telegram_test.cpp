/*
 * Checks the building of request frames and the checking of answers against byte sequences worked
 * out by hand. A normal request is 0xAA, a length L counting command and data, the command, the
 * data and a checksum. The 7-bit form is made from such a finished request, so its tests build one
 * with NormaleAnfrage first. Both checksums add up the bytes before them, add the high byte of the
 * sum to the low byte and subtract the result from 255; the 7-bit form then clears bit 7. Answers
 * are measured by the length A the caller expects, not by the length byte they carry.
 */
#include "comm/telegram.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <vector>

#include "tests/support/case_names.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Cuts the used part out of the fixed-size buffer, so expected frames need not spell out the rest.
// anzahl must not exceed the buffer's size.
Bytes Anfang(const comm::Puffer& puffer, std::size_t anzahl) {
    return {puffer.begin(), puffer.begin() + static_cast<std::ptrdiff_t>(anzahl)};
}

// A refused request is recorded as a failure here, but the buffer is still returned. It then holds
// only zeros, and SiebenBitRahmen refuses length 0, so the caller's ASSERT_TRUE stops the test.
comm::Puffer NormaleAnfrage(std::uint8_t kommando, const Bytes& daten) {
    comm::Puffer sende{};
    EXPECT_TRUE(comm::AnfrageAufbauen(sende, kommando, daten));
    return sende;
}

// --- normal requests ---------------------------------------------------------------------

struct AnfrageFall {
    // rahmen runs from 0xAA to the checksum, so the comparison covers the checksum as well.
    std::uint8_t kommando;
    Bytes daten;
    Bytes rahmen;
};

void PrintTo(const AnfrageFall& fall, std::ostream* os) {
    *os << "command " << int(fall.kommando) << ", " << fall.daten.size() << " data bytes";
}

class RequestFrameTest : public ::testing::TestWithParam<AnfrageFall> {};

TEST_P(RequestFrameTest, FramesCommandAndData) {
    const auto& fall = GetParam();
    comm::Puffer sende{};
    const auto laenge = comm::AnfrageAufbauen(sende, fall.kommando, fall.daten);
    ASSERT_TRUE(laenge);
    EXPECT_EQ(*laenge, fall.daten.size() + 1);
    EXPECT_EQ(Anfang(sende, fall.rahmen.size()), fall.rahmen);
}

// First example: 170 + 1 + 1 = 172, and 255 - 172 = 83 = 0x53. The second adds up to 283 = 256 +
// 27, which folds to 28, and 255 - 28 = 227 = 0xE3.
INSTANTIATE_TEST_SUITE_P(
    Examples, RequestFrameTest,
    ::testing::Values(AnfrageFall{0x01, {}, {0xAA, 0x01, 0x01, 0x53}},
                      // three zero bytes to 16-bit address 600 (low byte first) of module 1
                      AnfrageFall{
                          0x0B,
                          {0x01, 0x58, 0x02, 0x03, 0x00, 0x00, 0x00},
                          {0xAA, 0x08, 0x0B, 0x01, 0x58, 0x02, 0x03, 0x00, 0x00, 0x00, 0xE3}}),
    testsupport::FallName());

TEST(RequestFrameLengthTest, AcceptsLUpTo253AndRefusesMore) {
    comm::Puffer sende{};
    // 252 data bytes and the command make L = 253, the largest that fits: the checksum lands at L
    // + 2 = 255.
    const auto laenge = comm::AnfrageAufbauen(sende, 0x0D, Bytes(252, 0x00));
    ASSERT_TRUE(laenge);
    EXPECT_EQ(*laenge, 253);
    // AA + FD + 0D = 436: 1 + 180 = 181, checksum 74 in the last buffer position.
    EXPECT_EQ(sende[255], 74);

    // A refusal must leave the buffer untouched, so a request already in it survives.
    const comm::Puffer vorher = sende;
    EXPECT_FALSE(comm::AnfrageAufbauen(sende, 0x0D, Bytes(253, 0x00)));
    EXPECT_EQ(sende, vorher);
}

TEST(RequestClosingTest, ClosesAFrameBuiltInPlaceAndRefusesBadLengths) {
    comm::Puffer sende{};
    // The command goes to position 2; closing the frame fills in 0xAA, the length and the checksum
    // around it.
    sende[2] = 0x01;
    EXPECT_EQ(comm::AnfrageAbschliessen(sende, 1), 0x53);
    EXPECT_EQ(Anfang(sende, 4), (Bytes{0xAA, 0x01, 0x01, 0x53}));

    const comm::Puffer vorher = sende;
    // Length 0 has no command byte, and 254 would put the checksum at position 256, past the end.
    EXPECT_FALSE(comm::AnfrageAbschliessen(sende, 0));
    EXPECT_FALSE(comm::AnfrageAbschliessen(sende, 254));
    EXPECT_EQ(sende, vorher);
}

// --- 7-bit requests ----------------------------------------------------------------------

TEST(SevenBitFrameTest, FramesTheStatusPollAndKeepsTheNormalRequest) {
    const auto normal = NormaleAnfrage(0x01, {});
    const auto sieben = comm::SiebenBitRahmen(normal);
    ASSERT_TRUE(sieben);
    EXPECT_EQ(Bytes(sieben->Bytes().begin(), sieben->Bytes().end()),
              (Bytes{0x55, 0x02, 0x01, 0x01, 0x00, 0x26}));
    // The copy keeps the request in its normal form next to the 7-bit frame.
    EXPECT_EQ(sieben->NormalKopie, normal);
}

TEST(SevenBitFrameTest, MovesEveryHighBitIntoTheBitBytes) {
    // 16-bit write of four bytes to module 0x81, address 600; high bits at payload 1, 5, 6, 7.
    const auto normal = NormaleAnfrage(0x0B, {0x81, 0x58, 0x02, 0x04, 0xAA, 0x80, 0xFF, 0x7F});
    const auto sieben = comm::SiebenBitRahmen(normal);
    ASSERT_TRUE(sieben);
    // L = 9, n = 2: bit byte 0 = bits 1, 5, 6 = 0x62; bit byte 1 = bit 0 (payload 7) = 0x01.
    // Sum 599 folds to 89, 255 - 89 = 0xA6, bit 7 cleared = 0x26.
    const Bytes erwartet{0x55, 0x0B, 0x02, 0x0B, 0x01, 0x58, 0x02, 0x04,
                         0x2A, 0x00, 0x7F, 0x7F, 0x62, 0x01, 0x26};
    EXPECT_EQ(Bytes(sieben->Bytes().begin(), sieben->Bytes().end()), erwartet);
    // Laenge counts payload and bit bytes, 9 + 2. The whole frame has four bytes more: 0x55, the
    // length, the number of bit bytes and the checksum.
    EXPECT_EQ(sieben->Laenge, 11);
    EXPECT_EQ(sieben->NormalKopie, normal);
}

// The number of bit bytes is the length divided by 7, rounded up: 7 needs 1, 8 needs 2, and 220
// needs 32.
struct BitByteFall {
    int laenge;
    int bitBytes;
};

void PrintTo(const BitByteFall& fall, std::ostream* os) {
    *os << "length " << fall.laenge << " with " << fall.bitBytes << " bit bytes";
}

class SevenBitLengthTest : public ::testing::TestWithParam<BitByteFall> {};

TEST_P(SevenBitLengthTest, AddsOneBitBytePerSevenPayloadBytes) {
    const auto fall = GetParam();
    // All payload bytes high, so every bit byte must hold exactly its share of bits.
    const auto normal =
        NormaleAnfrage(0xFF, Bytes(static_cast<std::size_t>(fall.laenge - 1), 0xFF));
    const auto sieben = comm::SiebenBitRahmen(normal);
    ASSERT_TRUE(sieben);
    const auto& r = sieben->Rahmen;
    EXPECT_EQ(r[1], fall.laenge + fall.bitBytes);
    EXPECT_EQ(r[2], fall.bitBytes);
    EXPECT_EQ(sieben->Bytes().size(), static_cast<std::size_t>(fall.laenge + fall.bitBytes + 4));
    for (int i = 0; i < fall.laenge; ++i) EXPECT_EQ(r[3 + i], 0x7F) << "payload " << i;
    for (int j = 0; j < fall.bitBytes; ++j) {
        // The last bit byte may be only partly used. For length 220, bit byte 31 covers 220 - 217
        // = 3 payload bytes and must be 0x07; a full one is 0x7F.
        const int bits = std::min(7, fall.laenge - 7 * j);
        EXPECT_EQ(r[fall.laenge + 3 + j], (1 << bits) - 1) << "bit byte " << j;
    }
    EXPECT_LT(sieben->Bytes().back(), 0x80);
}

// The lengths sit on both sides of a step, 7 and 8 or 14 and 15. 220 is the longest that fits: 220
// + 32 + 4 = 256 bytes.
INSTANTIATE_TEST_SUITE_P(Lengths, SevenBitLengthTest,
                         ::testing::Values(BitByteFall{1, 1}, BitByteFall{7, 1}, BitByteFall{8, 2},
                                           BitByteFall{14, 2}, BitByteFall{15, 3},
                                           BitByteFall{220, 32}),
                         testsupport::FallName());

// Only the length byte is filled in, as it alone decides the refusal.
TEST(SevenBitFrameTest, RefusesRequestsWhoseFrameWouldNotFitTheBuffer) {
    comm::Puffer normal{};
    normal[1] = 221;  // n = 32: the checksum would land at position 256
    EXPECT_FALSE(comm::SiebenBitRahmen(normal));
    normal[1] = 0;
    EXPECT_FALSE(comm::SiebenBitRahmen(normal));
}

// --- answers -----------------------------------------------------------------------------

TEST(AnswerCompletenessTest, NeedsAtLeastAPlusThreeBytes) {
    // A counts the command and what follows it; the other three bytes are 0xAA, the length byte
    // and the checksum. For A = 2 that makes 5.
    EXPECT_FALSE(comm::AntwortVollstaendig(4, 2));
    EXPECT_TRUE(comm::AntwortVollstaendig(5, 2));
    EXPECT_TRUE(comm::AntwortVollstaendig(9, 2));  // surplus
    EXPECT_FALSE(comm::AntwortVollstaendig(254, 252));
    EXPECT_TRUE(comm::AntwortVollstaendig(255, 252));
}

struct AntwortFall {
    const char* name;
    Bytes antwort;
    std::uint8_t erwartetesA;
    bool gueltig;
};

void PrintTo(const AntwortFall& fall, std::ostream* os) { *os << fall.name; }

class AnswerChecksumCheckTest : public ::testing::TestWithParam<AntwortFall> {};

TEST_P(AnswerChecksumCheckTest, ChecksPositionsZeroToAPlusOneOnly) {
    const auto& fall = GetParam();
    // erwartetesA comes from the case, not from the answer's second byte, which is what lets
    // LengthByteDisagrees pass. TooShort has 8 bytes where 6 + 3 = 9 are needed.
    EXPECT_EQ(comm::AntwortPruefsummeOk(fall.antwort, fall.erwartetesA), fall.gueltig);
}

// Status answers (A = 6): AA 06 01 and five status bytes; 170 + 6 + 1 = 177 gives 0x4E.
INSTANTIATE_TEST_SUITE_P(
    StatusAnswers, AnswerChecksumCheckTest,
    ::testing::Values(
        AntwortFall{"Exact", {0xAA, 0x06, 0x01, 0, 0, 0, 0, 0, 0x4E}, 6, true},
        AntwortFall{"SurplusIgnored", {0xAA, 0x06, 0x01, 0, 0, 0, 0, 0, 0x4E, 0x13, 0xFF}, 6, true},
        // The machine sent 09 as its length and summed it (180 gives 0x4B); the checksum is
        // still read at position A + 2 = 8, so the answer passes.
        AntwortFall{"LengthByteDisagrees", {0xAA, 0x09, 0x01, 0, 0, 0, 0, 0, 0x4B, 0x00}, 6, true},
        AntwortFall{"WrongChecksum", {0xAA, 0x06, 0x01, 0, 0, 0, 0, 0, 0x4F}, 6, false},
        AntwortFall{"TooShort", {0xAA, 0x06, 0x01, 0, 0, 0, 0, 0}, 6, false}),
    testsupport::FallName());

TEST(AnswerChecksumTest, ReportsTheComputedChecksumOrNothingWhenIncomplete) {
    const Bytes antwort{0xAA, 0x02, 0x0B, 0x01, 0x00};
    // 255 - 184 = 71 = 0x47. The answer ends in 0x00 instead, so the result is the computed value,
    // not the received one.
    EXPECT_EQ(comm::AntwortPruefsumme(antwort, 2), 0x47);  // 170 + 2 + 11 + 1 = 184
    // The same five bytes are one too few for A = 3.
    EXPECT_FALSE(comm::AntwortPruefsumme(antwort, 3));
}

}  // namespace
