// The machine's own checksum routine.
#include "sim/checksum.h"

#include <gtest/gtest.h>

#include "sim/telegram.h"
#include "tests/sim/machine_fixture.h"

namespace simtest {
namespace {

TEST(SimChecksumTest, FoldsTheSumTwiceWithEndAroundCarry) {
    struct Case {
        std::uint32_t sum;
        std::uint8_t checksum;
    };
    // 65791 is 0x100FF: the first fold gives 0x1FF, the second 0x100, whose low byte 0 inverts to
    // 255; a third fold would give 254.
    for (const Case& c : {Case{0, 255}, Case{255, 0}, Case{256, 254}, Case{172, 0x53},
                          Case{283, 0xE3}, Case{65791, 255}}) {
        EXPECT_EQ(sim::ChecksumOfSum(c.sum), c.checksum) << "sum " << c.sum;
    }
}

TEST(SimChecksumTest, FramesAnAnswer) {
    // The sum takes in the leading AA and the length byte: AA + 02 + 07 + 01 = B4, inverted 4B.
    EXPECT_EQ(sim::FrameAnswer(Hex("07 01")), Hex("AA 02 07 01 4B"));
    EXPECT_EQ(sim::FrameAnswer(Hex("01 12 34 56 78 9A")), Hex("AA 06 01 12 34 56 78 9A 9E"));
}

}  // namespace
}  // namespace simtest
