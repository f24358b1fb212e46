// The key tag of an STM32 head: its check byte, the sample image, and the whole-image read at 400
// and write at 402, byte for byte.
#include "sim/rfid_tag.h"

#include <gtest/gtest.h>

#include "tests/sim/machine_fixture.h"
#include "tests/support/case_names.h"

namespace simtest {
namespace {

struct TagCheckCase {
    const char* name;
    std::size_t at;  // the byte set to `value` in an image of zeros
    std::uint8_t value;
    std::uint8_t checkByte;
};

void PrintTo(const TagCheckCase& c, std::ostream* out) { *out << c.name; }

class SimRfidTagCheckByteTest : public ::testing::TestWithParam<TagCheckCase> {};

constexpr std::uint8_t kCheckOfZeros = 123;

TEST_P(SimRfidTagCheckByteTest, ComesFromTheRecordAndTheUidOnly) {
    const TagCheckCase& c = GetParam();
    Bytes image(sim::kRfidTagBytes, 0);
    image[c.at] = c.value;
    EXPECT_EQ(sim::RfidTagCheckByte(image), c.checkByte);
}

// Bytes outside the record's first copy and the UID leave the check byte of zeros; the record
// and every UID byte change it.
std::vector<TagCheckCase> TagCheckCases() {
    std::vector<TagCheckCase> cases{{"AllZeros", 16, 0, kCheckOfZeros},
                                    {"ConfigurationTagLanguage0", 16, 5, 68}};
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (std::size_t at = 0; at < sim::kRfidTagBytes; ++at)
            all.push_back("Byte" + std::to_string(at));
        return all;
    }();
    for (std::size_t at : {3, 8, 9, 10, 11, 12, 13, 14, 15})
        cases.push_back({names[at].c_str(), at, 0xA5, kCheckOfZeros});
    for (std::size_t at = 40; at < sim::kRfidTagBytes; ++at)
        cases.push_back({names[at].c_str(), at, 0xA5, kCheckOfZeros});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Cases, SimRfidTagCheckByteTest, ::testing::ValuesIn(TagCheckCases()),
                         testsupport::FallName());

TEST(SimRfidTagTest, TheRecordAndEveryUidByteChangeTheCheckByte) {
    for (std::size_t at : {0, 1, 2, 4, 5, 6, 7, 17, 38}) {
        Bytes image(sim::kRfidTagBytes, 0);
        image[at] = 0xA5;
        EXPECT_NE(sim::RfidTagCheckByte(image), kCheckOfZeros) << "byte " << at;
    }
}

// The sample is a valid user tag: level 3, language 1, its BCCs, the record mirrored and the
// check byte in both places.
TEST(SimRfidTagTest, TheSampleIsAValidMirroredUserTag) {
    const Bytes tag = sim::SampleRfidTag();
    ASSERT_EQ(tag.size(), sim::kRfidTagBytes);
    EXPECT_EQ(tag[16] & 0x07, 3);
    EXPECT_EQ(tag[16] >> 3, 1);
    EXPECT_EQ(tag[3], 0x88 ^ tag[0] ^ tag[1] ^ tag[2]);
    EXPECT_EQ(tag[8], tag[4] ^ tag[5] ^ tag[6] ^ tag[7]);
    EXPECT_EQ(tag[39], sim::RfidTagCheckByte(tag));
    for (std::size_t k = 16; k < 40; ++k) EXPECT_EQ(tag[k + 24], tag[k]) << "byte " << k;
}

class SimRfidTagOnTheHeadTest : public SimMachineTest {
protected:
    SimRfidTagOnTheHeadTest() : SimMachineTest({}, sim::Family::Stm32Head) {}

    // A 16-bit read of module 1: the answer's data bytes, or the whole answer when refused.
    Bytes Read16(std::uint16_t address, std::uint8_t count) {
        const Bytes first{5, 1, static_cast<std::uint8_t>(address),
                          static_cast<std::uint8_t>(address >> 8), count};
        EXPECT_EQ(Exchange(Frame(first)), Frame("05 01"));
        return Exchange(Frame("06"));
    }
    Bytes Write16(std::uint16_t address, const Bytes& data) {
        Bytes first{11, 1, static_cast<std::uint8_t>(address),
                    static_cast<std::uint8_t>(address >> 8),
                    static_cast<std::uint8_t>(data.size())};
        first.insert(first.end(), data.begin(), data.end());
        EXPECT_EQ(Exchange(Frame(first)), Frame("0B 01"));
        return Exchange(Frame("0C"));
    }
};

TEST_F(SimRfidTagOnTheHeadTest, AnswersTheImageToA64ByteReadAt400) {
    const Bytes answer = Read16(400, 64);
    EXPECT_EQ(answer,
              Frame(Concat(Concat(Hex("06 01 01 90 01 40"), sim::SampleRfidTag()), Hex("00"))));
}

// A written image replaces the tag whole, header included, as it came.
TEST_F(SimRfidTagOnTheHeadTest, TakesA64ByteWriteAt402AsTheWholeImage) {
    Bytes image(64);
    for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<std::uint8_t>(200 - i);
    EXPECT_EQ(Write16(402, image), Frame("0C 01"));
    EXPECT_EQ(machine.State().rfidTag, image);
    EXPECT_EQ(Read16(400, 64), Frame(Concat(Concat(Hex("06 01 01 90 01 40"), image), Hex("00"))));
}

// Refused reads come at the full length of the read asked for (echo, status 3, zeros).
Bytes RefusedRead16(std::uint8_t count) {
    Bytes payload(count + 7u, 0);
    payload[0] = 6;
    payload[1] = 3;
    return Frame(payload);
}

TEST_F(SimRfidTagOnTheHeadTest, RefusesOtherCountsAndTheOtherDirection) {
    EXPECT_EQ(Read16(400, 63), RefusedRead16(63));
    EXPECT_EQ(Read16(400, 1), RefusedRead16(1));
    EXPECT_EQ(Read16(402, 64), RefusedRead16(64));
    EXPECT_EQ(Write16(402, Bytes(63, 0x11)), Frame("0C 03"));
    EXPECT_EQ(Write16(402, Bytes(65, 0x11)), Frame("0C 03"));
    EXPECT_EQ(Write16(400, Bytes(64, 0x11)), Frame("0C 03"));
    EXPECT_EQ(machine.State().rfidTag, sim::SampleRfidTag());
    EXPECT_EQ(Read16(400, 64).size(), Frame(Bytes(64 + 7, 0)).size());
}

}  // namespace
}  // namespace simtest
