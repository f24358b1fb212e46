// What the STM32 head and compact machines hold for the add-on windows, on the wire: the head's
// equipment bytes, the charger's battery block where the head kind puts the charger, the T470K's
// and the STM32 compact's type-code words and the checksums that follow their writes.
#include "sim/stm32_head_addons.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "sim/checksum.h"
#include "tests/sim/machine_fixture.h"

namespace {

using sim::Family;
using simtest::Bytes;
using simtest::Frame;
using simtest::SimMachineRig;

constexpr std::uint8_t kAddonRead8 = 7;
constexpr std::uint8_t kAddonWrite8 = 13;
constexpr std::uint8_t kAddonRead16 = 5;
constexpr std::uint8_t kAddonWrite16 = 11;
constexpr std::uint8_t kCompactRead16 = 29;  // the single controllers' code of command 5

bool AddonSixteenBit(std::uint8_t request) {
    return request == kAddonRead16 || request == kAddonWrite16 || request == kCompactRead16;
}

Bytes AddonAccess(std::uint8_t request, std::uint8_t node, std::uint16_t address,
                  std::size_t count) {
    Bytes frame{request, node, static_cast<std::uint8_t>(address & 0xFF)};
    if (AddonSixteenBit(request)) frame.push_back(static_cast<std::uint8_t>(address >> 8));
    frame.push_back(static_cast<std::uint8_t>(count));
    return frame;
}

// The data of a read, or nothing when the second step is refused.
std::optional<Bytes> AddonRead(SimMachineRig& rig, std::uint8_t request, std::uint8_t node,
                               std::uint16_t address, std::uint8_t count) {
    EXPECT_EQ(rig.Exchange(Frame(AddonAccess(request, node, address, count))),
              Frame(Bytes{request, 1}));
    const Bytes answer = rig.Exchange(Frame(Bytes{static_cast<std::uint8_t>(request + 1)}));
    const std::size_t dataAt = AddonSixteenBit(request) ? 8 : 7;
    if (answer.size() != dataAt + count + 2u || answer[3] != 1) return std::nullopt;
    return Bytes(answer.begin() + dataAt, answer.begin() + dataAt + count);
}

bool AddonWrite(SimMachineRig& rig, std::uint8_t request, std::uint8_t node,
                std::uint16_t address, const Bytes& data) {
    Bytes first = AddonAccess(request, node, address, data.size());
    first.insert(first.end(), data.begin(), data.end());
    const auto result = static_cast<std::uint8_t>(request + 1);
    return rig.Exchange(Frame(first)) == Frame(Bytes{request, 1}) &&
           rig.Exchange(Frame(Bytes{result})) == Frame(Bytes{result, 1});
}

// The charger's battery block: the charger parameters 1, 36, 20, 30, 220, 5, 5, byte 24 = 77,
// type code 4 at 25..26, byte 31 = 99; then its checksum byte 32.
const Bytes kChargerBatteryBlock = simtest::Hex(
    "01 24 14 1E DC 05 05 00 00 00 00 00 00 00 00 00"
    " 00 00 00 00 00 00 00 00 4D 04 00 00 00 00 00 63 0D");

TEST(Stm32HeadAddons, TheChargerHoldsItsBatteryBlockWhereTheHeadKindPutsIt) {
    struct Case {
        int type;
        std::optional<std::uint8_t> charger;
    };
    for (const Case& c : {Case{107, 7}, Case{103, 7}, Case{160, 7}, Case{150, 12},
                          Case{151, 12}, Case{106, std::nullopt}}) {
        SCOPED_TRACE(c.type);
        SimMachineRig rig(Family::Stm32Head, c.type);
        if (!c.charger) {
            EXPECT_EQ(AddonRead(rig, kAddonRead8, 7, 0, 33), std::nullopt);
            continue;
        }
        EXPECT_EQ(AddonRead(rig, kAddonRead8, *c.charger, 0, 33), kChargerBatteryBlock);
    }
}

TEST(Stm32HeadAddons, TheChargerRenewsByte32AfterABlockAndRecordsItsCommandWord) {
    SimMachineRig rig(Family::Stm32Head, 107);
    Bytes block(kChargerBatteryBlock.begin(), kChargerBatteryBlock.begin() + 32);
    block[25] = 9;  // another type code
    block[0] = 2;
    ASSERT_TRUE(AddonWrite(rig, kAddonWrite8, 7, 0, block));
    ASSERT_TRUE(AddonWrite(rig, kAddonWrite16, 7, 2, {0, 16}));
    // The sum grows by 1 + 5 = 6: 0x0D - 6.
    block.push_back(0x07);
    EXPECT_EQ(AddonRead(rig, kAddonRead8, 7, 0, 33), block);
    EXPECT_EQ(rig.machine.State().chargerFollowUps, std::vector<Bytes>{Bytes({0, 16})});
}

// Whether the head's checksum byte 263 is that of bytes 0..262 as the head holds them.
bool HeadChecksumRight(SimMachineRig& rig) {
    Bytes block;
    for (std::uint16_t at = 0; at < 263; at += 100) {
        const auto count = static_cast<std::uint8_t>(std::min(100, 263 - at));
        const Bytes chunk = *AddonRead(rig, kAddonRead16, 1, at, count);
        block.insert(block.end(), chunk.begin(), chunk.end());
    }
    return AddonRead(rig, kAddonRead16, 1, 263, 1)->at(0) == sim::ChecksumOf(block, 0, 263);
}

TEST(Stm32HeadAddons, TheT470KTypeCodeWordAndTheEquipmentBitsRenewTheHeadChecksum) {
    for (const int type : {170, 171}) {
        SCOPED_TRACE(type);
        SimMachineRig rig(Family::Stm32Head, type);
        // The equipment bytes 5..10 as the head block holds them (head kind 1 has no tester
        // block over them).
        EXPECT_EQ(AddonRead(rig, kAddonRead16, 1, 5, 6), simtest::Hex("96 50 00 6A FF 01"));
        EXPECT_EQ(AddonRead(rig, kAddonRead16, 1, 29, 2), (Bytes{6, 0}));
        EXPECT_TRUE(HeadChecksumRight(rig));

        ASSERT_TRUE(AddonWrite(rig, kAddonWrite16, 1, 29, {9, 0}));
        EXPECT_EQ(AddonRead(rig, kAddonRead16, 1, 29, 2), (Bytes{9, 0}));
        EXPECT_TRUE(HeadChecksumRight(rig));
        ASSERT_TRUE(AddonWrite(rig, kAddonWrite16, 1, 5, {0x96, 0x51, 0x03}));
        EXPECT_EQ(AddonRead(rig, kAddonRead16, 1, 5, 3), (Bytes{0x96, 0x51, 0x03}));
        EXPECT_TRUE(HeadChecksumRight(rig));
    }
    // The other heads keep their head parameters at 29.
    SimMachineRig medium(Family::Stm32Head, 107);
    EXPECT_EQ(AddonRead(medium, kAddonRead16, 1, 29, 2), (Bytes{180, 190}));
}

TEST(Stm32HeadAddons, TheCompactTypeCodeWordLiesInsideTheCheckedBlock) {
    SimMachineRig rig(Family::Stm32Compact, 40);
    EXPECT_EQ(AddonRead(rig, kCompactRead16, 1, 95, 2), (Bytes{2, 0}));
    const std::uint8_t before = AddonRead(rig, kAddonRead8, 1, 144, 1)->at(0);
    ASSERT_TRUE(AddonWrite(rig, kAddonWrite16, 1, 95, {64, 156}));  // 40000
    EXPECT_EQ(AddonRead(rig, kCompactRead16, 1, 95, 2), (Bytes{64, 156}));
    const Bytes block = *AddonRead(rig, kAddonRead8, 1, 16, 128);
    EXPECT_EQ(AddonRead(rig, kAddonRead8, 1, 144, 1)->at(0), sim::ChecksumOf(block, 0, 128));
    EXPECT_NE(AddonRead(rig, kAddonRead8, 1, 144, 1)->at(0), before);
}

}  // namespace
