// The Dravlon controller's battery side on the wire: the mode bytes per type and route, the
// block window at 190 that shows a selected type after some reads (or never), its checksum, and
// the battery blocks that come in on the serial and the CAN route.
#include "sim/dravlon_battery_blocks.h"

#include <gtest/gtest.h>

#include "sim/single_controller_hooks.h"
#include "tests/sim/machine_fixture.h"

namespace {

using sim::Family;
using simtest::Bytes;
using simtest::Frame;
using simtest::SimMachineRig;

// Drives a simulated Dravlon machine with framed telegrams and checks both what it answers and
// what its battery state records. An access takes two exchanges: the request is acknowledged, then
// a telegram holding the request code plus one fetches the result. The helpers run both steps and
// give the tests plain data or a success flag. Blocks go in at 192 with the 8-bit write or at 512
// and 576 with the 16-bit one, and a type written to 190 chooses what the window there shows.
constexpr std::uint8_t kDravlonRead8 = 7;
constexpr std::uint8_t kDravlonWrite8 = 13;
constexpr std::uint8_t kDravlonRead16 = 29;  // the single controllers' code of command 5
constexpr std::uint8_t kDravlonWrite16 = 11;

// An access's first step: module, address (one byte, or two low first) and count.
Bytes DravlonAccess(std::uint8_t request, std::uint16_t address, std::size_t count,
                    bool sixteenBit) {
    // The 16-bit form sends 576 (0x0240) as 40 02. The 8-bit form keeps only the low byte, so its
    // addresses must stay below 256.
    Bytes frame{request, 1, static_cast<std::uint8_t>(address & 0xFF)};
    if (sixteenBit) frame.push_back(static_cast<std::uint8_t>(address >> 8));
    frame.push_back(static_cast<std::uint8_t>(count));
    return frame;
}

// A wrong acknowledgement is noted as a failure, but the result is still fetched, so the second
// step is checked as well.
Bytes DravlonRead(SimMachineRig& rig, std::uint8_t request, std::uint16_t address,
                  std::uint8_t count) {
    const bool sixteenBit = request == kDravlonRead16;
    EXPECT_EQ(rig.Exchange(Frame(DravlonAccess(request, address, count, sixteenBit))),
              Frame(Bytes{request, 1}));
    const Bytes answer = rig.Exchange(Frame(Bytes{static_cast<std::uint8_t>(request + 1)}));
    // AA, A, echo, status, node, address (1 or 2), count, data, one byte, checksum.
    const std::size_t dataAt = sixteenBit ? 8 : 7;
    // Two bytes from an 8-bit address need 7 + 2 + 2 = 11 bytes in the frame, from a 16-bit
    // address 12. The length is tested first, so the status at index 3 is only looked at in a
    // frame long enough to have it.
    if (answer.size() != dataAt + count + 2u || answer[3] != 1) {
        ADD_FAILURE() << "no data answer for " << address;
        return {};
    }
    return Bytes(answer.begin() + dataAt, answer.begin() + dataAt + count);
}

// The data travels in the first step, behind the count. The second telegram is sent only if the
// first was acknowledged as expected, and true means that both answers matched exactly.
bool DravlonWrite(SimMachineRig& rig, std::uint8_t request, std::uint16_t address,
                  const Bytes& data) {
    Bytes first = DravlonAccess(request, address, data.size(), request == kDravlonWrite16);
    first.insert(first.end(), data.begin(), data.end());
    const auto result = static_cast<std::uint8_t>(request + 1);
    return rig.Exchange(Frame(first)) == Frame(Bytes{request, 1}) &&
           rig.Exchange(Frame(Bytes{result})) == Frame(Bytes{result, 1});
}

// The window's answer bytes 0..62 for type 3 shown after a selection of 3, in the plain form
// and in the ID form (14 name bytes, ID 1003).
const Bytes kPlainWindowOfType3 = simtest::Hex(
    "03 03 53 41 4D 50 4C 45 20 44 52 41 56 20 33 20 20 20"
    " 0D 00 17 00 21 00 2B 00 35 00 3F 00 49 00 53 00 5D 00 67 00 71 00"
    " 7B 00 85 00 8F 00 99 00 A3 00 AD 00 B7 00 C1 00 CB 00 D5 00 DF 00 06");
// The last byte is a checksum over bytes 0..61, both type bytes included. Here they add up to 3738
// = 14 * 256 + 154, folded 14 + 154 = 168, and 255 - 168 = 87 (0x57). The plain form adds up to
// 3564, folded 249, which gives 6. Changing a name or value byte means working this byte out
// again.
const Bytes kIdWindowOfType3 = simtest::Hex(
    "03 03 53 41 4D 50 4C 45 20 44 52 41 56 20 33 20 EB 03"
    " 0D 00 17 00 21 00 2B 00 35 00 3F 00 49 00 53 00 5D 00 67 00 71 00"
    " 7B 00 85 00 8F 00 99 00 A3 00 AD 00 B7 00 C1 00 CB 00 D5 00 DF 00 57");

// The clamp keeps a short or empty answer from being read past its end; the comparison then fails
// on the length.
Bytes FirstBytes(const Bytes& bytes, std::size_t count) {
    return Bytes(bytes.begin(), bytes.begin() + std::min(count, bytes.size()));
}

// The brush address holds for the 8-bit read only, while the display mode is looked up at the same
// number with both read codes.
struct DravlonModeCase {
    int type;
    std::uint8_t serialBrush;
    std::uint8_t displayMode;
};

TEST(DravlonBatteryBlocks, EachTypeHoldsTypeBeaconBrushAndDisplayModeWhereEitherRouteLooks) {
    for (const DravlonModeCase& c : {DravlonModeCase{30, 80, 93}, DravlonModeCase{31, 80, 93},
                                     DravlonModeCase{32, 80, 93}, DravlonModeCase{34, 86, 93},
                                     DravlonModeCase{35, 86, 84}}) {
        SCOPED_TRACE(c.type);
        SimMachineRig rig(Family::Dravlon, c.type);
        EXPECT_EQ(DravlonRead(rig, kDravlonRead8, 18, 2)[0], 3);
        EXPECT_EQ(DravlonRead(rig, kDravlonRead8, 16, 2)[0], 0x0A);  // bit 1: beacon fitted
        EXPECT_EQ(DravlonRead(rig, kDravlonRead8, c.serialBrush, 2)[0], 1);
        EXPECT_EQ(DravlonRead(rig, kDravlonRead8, c.displayMode, 2)[0], 0x02);
        EXPECT_EQ(DravlonRead(rig, kDravlonRead16, 16, 2)[0], 0x0A);
        // With the 16-bit read the brush byte is at 86 for every type in the list, although types
        // 30 to 32 have it at 80 for the 8-bit read.
        EXPECT_EQ(DravlonRead(rig, kDravlonRead16, 86, 1), Bytes{1});
        EXPECT_EQ(DravlonRead(rig, kDravlonRead16, c.displayMode, 1), Bytes{0x02});
    }
}

TEST(DravlonBatteryBlocks, TheWindowShowsTheSelectedTypeAfterItsReadsInTheFormOfTheSoftware) {
    struct Case {
        int type;
        std::optional<std::uint8_t> software;
        // A reference is enough because the expected windows are constants at namespace scope and
        // outlive the loop.
        const Bytes& window;
    };
    for (const Case& c : {Case{30, std::nullopt, kPlainWindowOfType3},
                          Case{34, std::uint8_t{38}, kIdWindowOfType3},
                          Case{35, std::nullopt, kIdWindowOfType3}}) {
        SCOPED_TRACE(c.type);
        SimMachineRig rig(Family::Dravlon, c.type);
        if (c.software) sim::SetHeadSoftware(rig.machine, *c.software);
        ASSERT_TRUE(DravlonWrite(rig, kDravlonWrite8, 190, {3}));
        // Without a delay set by the test, two reads pass before the block appears. Byte 0 names
        // the selected type at once, while byte 1 stays 255 until the third read.
        for (int read = 0; read < 2; ++read) {
            const Bytes fetching = DravlonRead(rig, kDravlonRead8, 190, 64);
            EXPECT_EQ(FirstBytes(fetching, 2), (Bytes{3, 255}));
        }
        const Bytes shown = DravlonRead(rig, kDravlonRead8, 190, 64);
        EXPECT_EQ(FirstBytes(shown, 63), c.window);
        // The rest of the editor's block stays memory: a read that starts inside the window.
        EXPECT_EQ(DravlonRead(rig, kDravlonRead8, 200, 2), (Bytes{124, 127}));
    }
}

TEST(DravlonBatteryBlocks, AWindowThatNeverSwitchesOrCarriesASpoiledChecksum) {
    SimMachineRig never(Family::Dravlon, 30);
    sim::SetDravlonBlockDelay(never.machine, std::nullopt);
    ASSERT_TRUE(DravlonWrite(never, kDravlonWrite8, 190, {3}));
    // Five reads go well past the two after which the window switches by default.
    for (int read = 0; read < 5; ++read)
        EXPECT_EQ(DravlonRead(never, kDravlonRead8, 190, 64).at(1), 255);

    SimMachineRig spoiled(Family::Dravlon, 30);
    sim::SetDravlonBlockDelay(spoiled.machine, 0);
    sim::DravlonBattery(spoiled.machine).spoilChecksum = true;
    ASSERT_TRUE(DravlonWrite(spoiled, kDravlonWrite8, 190, {3}));
    const Bytes shown = DravlonRead(spoiled, kDravlonRead8, 190, 64);
    EXPECT_EQ(FirstBytes(shown, 62), FirstBytes(kPlainWindowOfType3, 62));
    // The right checksum of this window is 0x06, so the spoiled one is off by one while the 62
    // bytes before it stay unchanged.
    EXPECT_EQ(shown.at(62), 0x07);
}

// A serial block of type 7: "SAMPLE NEU" and values 1..22, checksum over type and bytes 0..59.
Bytes SerialBlockOfType7(bool rightChecksum) {
    // The name fills bytes 0..15, padded with spaces, and the 22 values follow low byte first in
    // 16..59. The last value, at i = 21, lands in bytes 58 and 59.
    Bytes block(62, ' ');
    const std::string name = "SAMPLE NEU";
    std::copy(name.begin(), name.end(), block.begin());
    for (int i = 0; i < 22; ++i) {
        block[16 + 2 * i] = static_cast<std::uint8_t>(i + 1);
        block[17 + 2 * i] = 0;
    }
    // The type comes last, behind the checksum at 60, whereas the window shows it in its first two
    // bytes.
    block[61] = 7;
    // Name bytes 906 + values 253 + type 7 = 1166: folded 4 + 142 = 146, so 109.
    block[60] = rightChecksum ? 109 : 110;
    return block;
}

TEST(DravlonBatteryBlocks, ASerialBlockIsStoredUnderItsTypeAndShownWithANoteOfItsChecksum) {
    SimMachineRig rig(Family::Dravlon, 31);
    sim::SetDravlonBlockDelay(rig.machine, 0);
    ASSERT_TRUE(DravlonWrite(rig, kDravlonWrite8, 192, SerialBlockOfType7(true)));
    // A block with a wrong checksum is acknowledged like a right one; the difference shows only in
    // the recorded write.
    ASSERT_TRUE(DravlonWrite(rig, kDravlonWrite8, 192, SerialBlockOfType7(false)));
    ASSERT_TRUE(DravlonWrite(rig, kDravlonWrite8, 190, {7}));

    const sim::DravlonBatteryState& state = sim::DravlonBattery(rig.machine);
    ASSERT_EQ(state.serialWrites.size(), 2u);
    EXPECT_EQ(state.serialWrites[0].bytes, SerialBlockOfType7(true));
    EXPECT_TRUE(state.serialWrites[0].checksumRight);
    EXPECT_FALSE(state.serialWrites[1].checksumRight);
    const Bytes shown = DravlonRead(rig, kDravlonRead8, 190, 64);
    const Bytes written = SerialBlockOfType7(true);
    // The window puts two type bytes in front, so its bytes 2..61 match bytes 0..59 of the written
    // block.
    EXPECT_EQ(Bytes(shown.begin() + 2, shown.begin() + 62), Bytes(written.begin(), written.begin() + 60));
    EXPECT_EQ(shown.at(1), 7);
}

TEST(DravlonBatteryBlocks, TheCanBlockIsRecordedWhenItsTailArrives) {
    SimMachineRig rig(Family::Dravlon, 34);
    // The untouched bytes are zero, so the checksum depends only on the four set here and the
    // type. Their sum of 102 needs no folding: 255 - 102 = 153.
    Bytes block(71, 0);
    block[0] = 'S';
    block[27] = 0x10;  // value 5 of four bytes: 0x00010010
    block[29] = 0x01;
    block[70] = 2;
    // 'S' 83 + 16 + 1 + type 2 = 102: checksum 153.
    block[69] = 153;
    // The block goes out as 64 bytes at 512 and 7 at 576. Checksum and type are in the second
    // part, so nothing may be recorded yet.
    ASSERT_TRUE(DravlonWrite(rig, kDravlonWrite16, 512, Bytes(block.begin(), block.begin() + 64)));
    EXPECT_TRUE(sim::DravlonBattery(rig.machine).canWrites.empty());
    ASSERT_TRUE(DravlonWrite(rig, kDravlonWrite16, 576, Bytes(block.begin() + 64, block.end())));
    // The type written to 21 must read back there without adding a second recorded block.
    ASSERT_TRUE(DravlonWrite(rig, kDravlonWrite16, 21, {2}));

    const sim::DravlonBatteryState& state = sim::DravlonBattery(rig.machine);
    ASSERT_EQ(state.canWrites.size(), 1u);
    EXPECT_EQ(state.canWrites[0].bytes, block);
    EXPECT_TRUE(state.canWrites[0].checksumRight);
    EXPECT_EQ(DravlonRead(rig, kDravlonRead16, 21, 1), Bytes{2});
}

}  // namespace
