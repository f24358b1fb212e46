// The module editor's hooks on STM32 head and hybrid-module machines, seen in the answers: modules
// put on the bus, drive variants, a head block with a wrong checksum, a fault that sets in after
// some write pieces, and the machine-sim options that apply them.
#include "sim/module_editor_hooks.h"

#include <gtest/gtest.h>

#include <numeric>
#include <stdexcept>

#include "sim/sim_options.h"
#include "sim/standard_hooks.h"
#include "sim/stm32_head_blocks.h"
#include "tests/sim/machine_fixture.h"

namespace simtest {
namespace {

using sim::Family;

std::uint8_t ChecksumBefore(const Bytes& bytes, std::size_t end) {
    return sim::ChecksumOfSum(std::accumulate(bytes.begin(), bytes.begin() + end, 0u));
}

// Data of an 8-bit read (7, 8) or a 16-bit read (5, 6); empty when it was not answered in full.
Bytes ReadInFull(SimMachineRig& rig, std::uint8_t node, unsigned address, std::uint8_t count,
                 bool sixteenBit = false) {
    const Bytes first = sixteenBit ? Bytes{5, node, static_cast<std::uint8_t>(address & 0xFF),
                                           static_cast<std::uint8_t>(address >> 8), count}
                                   : Bytes{7, node, static_cast<std::uint8_t>(address), count};
    if (rig.Exchange(Frame(first)) != Frame(Bytes{first[0], 1})) return {};
    const Bytes answer = rig.Exchange(Frame(Bytes{static_cast<std::uint8_t>(first[0] + 1)}));
    const std::size_t at = sixteenBit ? 8 : 7;  // AA, A, echo, status, node, address, count
    if (answer.size() != at + count + 2) return {};
    return Bytes(answer.begin() + at, answer.begin() + at + count);
}

// The configuration answer's descriptor and version pairs.
Bytes ConfigurationPairs(SimMachineRig& rig) {
    rig.Exchange(Frame("0F"));
    const Bytes answer = rig.Exchange(Frame("10"));
    return answer.size() < 25 ? Bytes{} : Bytes(answer.begin() + 5, answer.begin() + 25);
}

// Class 1 knows modules the types do not have: the editor can be tried on the second drive, the
// second clean and lift modules, the accessory module and the module at 11 (no list).
TEST(SimModuleEditorHooksTest, PutsModulesOfTheHeadClassOnTheBus) {
    SimMachineRig rig(Family::Stm32Head, 150);
    sim::SetDriveVariant(rig.machine, sim::kAsynchronousDrive);
    for (std::uint8_t address : {4, 6, 8, 10}) sim::AddHeadModule(rig.machine, address);
    sim::AddHeadModule(rig.machine, 4);  // already there: nothing happens

    // Drive at 3 of variant 2 (descriptor 2 × 32 + 3), the second drive takes its variant.
    EXPECT_EQ(ConfigurationPairs(rig),
              Hex("01 21 02 23 43 14 05 53 07 12 0C 10 44 14 06 53 08 12 0A 10"));
    for (std::uint8_t address : {4, 6, 8, 10}) {
        const Bytes block = ReadInFull(rig, address, 0, 33);
        ASSERT_EQ(block.size(), 33u);
        EXPECT_EQ(block[32], ChecksumBefore(block, 32)) << int{address};
    }
    // Both drives hold an asynchronous drive's block.
    for (std::uint8_t address : {3, 4}) {
        const Bytes sample = sim::SampleHeadModuleBlock(1, address, sim::kAsynchronousDrive);
        EXPECT_EQ(ReadInFull(rig, address, 0, 33), Bytes(sample.begin(), sample.begin() + 33));
        EXPECT_NE(sample, sim::SampleHeadModuleBlock(1, address, 0));
    }

    EXPECT_THROW(sim::AddHeadModule(rig.machine, 13), std::invalid_argument);  // not class 1
    SimMachineRig combustion(Family::Stm32Head, 100);
    EXPECT_THROW(sim::AddHeadModule(combustion.machine, 6), std::invalid_argument);
    SimMachineRig standard(Family::Standard);
    EXPECT_THROW(sim::AddHeadModule(standard.machine, 4), std::invalid_argument);
    EXPECT_THROW(sim::SetDriveVariant(standard.machine, 2), std::invalid_argument);
}

TEST(SimModuleEditorHooksTest, TheHybridModule1ReportsTheDriveVariant) {
    SimMachineRig rig(Family::HybridModule);
    sim::SetDriveVariant(rig.machine, 2);
    const Bytes pairs = ConfigurationPairs(rig);
    ASSERT_EQ(pairs.size(), 20u);
    EXPECT_EQ(Bytes(pairs.begin(), pairs.begin() + 4), Hex("0F 12 21 20"));
}

// A spoiled head block: byte 263 no longer matches bytes 0..262 (the editor's write of the five
// pieces puts a right one back).
TEST(SimModuleEditorHooksTest, SpoilsTheHeadChecksum) {
    for (const auto& [family, node] : {std::pair{Family::Stm32Head, std::uint8_t{1}},
                                       std::pair{Family::HybridModule, std::uint8_t{0}}}) {
        SimMachineRig rig(family);
        sim::SpoilHeadChecksum(rig.machine);
        Bytes block;
        for (unsigned at = 0; at < 264; at += 64) {
            const Bytes part =
                ReadInFull(rig, node, at, static_cast<std::uint8_t>(std::min(64u, 264 - at)), true);
            block.insert(block.end(), part.begin(), part.end());
        }
        ASSERT_EQ(block.size(), 264u);
        EXPECT_NE(block[263], ChecksumBefore(block, 263)) << sim::FamilyName(family);
    }
    SimMachineRig standard(Family::Standard);
    EXPECT_THROW(sim::SpoilHeadChecksum(standard.machine), std::invalid_argument);
}

// The fault armed after the second piece spoils the third piece's first step; the editor's retry
// of the write then goes through.
TEST(SimModuleEditorHooksTest, ArmsAFaultAfterSomeWrites) {
    SimMachineRig rig(Family::Stm32Head, 150);
    sim::ArmFaultAfterWrites(rig.machine, 2,
                             {.kind = sim::FaultKind::Silent, .times = 1, .command = 11});
    auto piece = [&rig](std::uint8_t address) {
        return rig.Exchange(Frame(Bytes{11, 1, address, 0, 2, 0x11, 0x22}));
    };
    auto commit = [&rig] { return rig.Exchange(Frame("0C")); };
    for (std::uint8_t address : {1, 64}) {
        EXPECT_EQ(piece(address), Frame("0B 01"));
        EXPECT_EQ(commit(), Frame("0C 01"));
    }
    EXPECT_EQ(rig.machine.ArmedFaults(), 1u);
    EXPECT_EQ(piece(128), Bytes{});
    EXPECT_EQ(piece(128), Frame("0B 01"));
    EXPECT_EQ(commit(), Frame("0C 01"));
    EXPECT_EQ(ReadInFull(rig, 1, 128, 2, true), (Bytes{0x11, 0x22}));
    EXPECT_EQ(rig.machine.ArmedFaults(), 0u);
}

// The options reach the machine: an added module, the drive variant and wrong checksums of the
// head and of a module.
TEST(SimModuleEditorHooksTest, MachineSimOptionsApplyTheHooks) {
    const auto parsed = sim::ParseSimOptions({"--com", "1", "--family", "stm32head", "--type",
                                              "150", "--add-module", "4", "--drive-variant", "3",
                                              "--wrong-checksum", "1", "--wrong-checksum", "12"});
    ASSERT_TRUE(parsed.options) << parsed.error;
    SimMachineRig rig(Family::Stm32Head, 150);
    sim::ApplyBehaviourOptions(*parsed.options, rig.machine);
    const Bytes pairs = ConfigurationPairs(rig);
    EXPECT_EQ(Bytes(pairs.begin() + 4, pairs.begin() + 6), Hex("63 14"));  // 3 × 32 + 3
    EXPECT_EQ(Bytes(pairs.begin() + 12, pairs.begin() + 14), Hex("64 14"));
    const Bytes charger = ReadInFull(rig, 12, 0, 33);
    ASSERT_EQ(charger.size(), 33u);
    EXPECT_NE(charger[32], ChecksumBefore(charger, 32));

    const auto hybrid = sim::ParseSimOptions({"--com", "1", "--family", "hybridmodule",
                                              "--wrong-checksum", "0", "--wrong-checksum", "3"});
    ASSERT_TRUE(hybrid.options) << hybrid.error;
    SimMachineRig hybridRig(Family::HybridModule);
    sim::ApplyBehaviourOptions(*hybrid.options, hybridRig.machine);
    const Bytes drive = ReadInFull(hybridRig, 3, 0, 33);
    ASSERT_EQ(drive.size(), 33u);
    EXPECT_NE(drive[32], ChecksumBefore(drive, 32));

    const auto dravlon = sim::ParseSimOptions(
        {"--com", "1", "--family", "dravlon", "--type", "35", "--wrong-checksum", "2"});
    ASSERT_TRUE(dravlon.options) << dravlon.error;
    SimMachineRig dravlonRig(Family::Dravlon, 35);
    sim::ApplyBehaviourOptions(*dravlon.options, dravlonRig.machine);
    const Bytes tce = ReadInFull(dravlonRig, 2, 16, 33);
    ASSERT_EQ(tce.size(), 33u);
    EXPECT_NE(tce[32], ChecksumBefore(tce, 32));
}

}  // namespace
}  // namespace simtest
