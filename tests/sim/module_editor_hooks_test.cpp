// The module editor's hooks on STM32 head and hybrid-module machines, seen in the answers: modules
// put on the bus, drive variants, a head block with a wrong checksum, a fault that sets in after
// some write pieces, and the machine-sim options that apply them.
#include "sim/module_editor_hooks.h"

#include <gtest/gtest.h>

#include <numeric>
#include <stdexcept>
#include <string>
#include <vector>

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
// second clean module, the accessory module and the module at 11 (no list). A T350K has its
// second lift module already.
TEST(SimModuleEditorHooksTest, PutsModulesOfTheHeadClassOnTheBus) {
    SimMachineRig rig(Family::Stm32Head, 150);
    sim::SetDriveVariant(rig.machine, sim::kAsynchronousDrive);
    for (std::uint8_t address : {4, 6, 8, 10}) sim::AddHeadModule(rig.machine, address);
    sim::AddHeadModule(rig.machine, 4);  // already there: nothing happens

    // Drive at 3 of variant 2 (descriptor 2 × 32 + 3), the second drive takes its variant.
    EXPECT_EQ(ConfigurationPairs(rig),
              Hex("01 21 43 14 05 53 07 12 08 12 0C 10 44 14 06 53 0A 10 00 00"));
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
    EXPECT_EQ(Bytes(pairs.begin() + 2, pairs.begin() + 4), Hex("63 14"));  // 3 × 32 + 3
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

// The version a configuration answer gives the module at `address` (variant 0); 0 when none.
std::uint8_t ConfiguredVersion(SimMachineRig& rig, std::uint8_t address) {
    const Bytes pairs = ConfigurationPairs(rig);
    for (std::size_t i = 0; i + 1 < pairs.size(); i += 2) {
        if (pairs[i] == address) return pairs[i + 1];
    }
    return 0;
}

// A module a head kind names but the type leaves off answers as its sibling does: the same
// version and block (its checksum right), and it takes a write and renews its checksum.
TEST(SimModuleEditorHooksTest, AddedHeadModulesAnswerAsTheirSiblings) {
    struct SiblingCase {
        int machineType;
        std::uint8_t added;
        int siblingType;
        std::uint8_t sibling;
    };
    for (const SiblingCase& c : {SiblingCase{150, 9, 150, 8},  // class 1: third lift module
                                 SiblingCase{102, 6, 150, 7},  // class 2: lift module
                                 SiblingCase{160, 6, 170, 7}}) {
        SCOPED_TRACE(c.machineType);
        SimMachineRig rig(Family::Stm32Head, c.machineType);
        SimMachineRig siblingRig(Family::Stm32Head, c.siblingType);
        sim::AddHeadModule(rig.machine, c.added);
        sim::AddHeadModule(siblingRig.machine, c.sibling);
        const std::uint8_t version = ConfiguredVersion(rig, c.added);
        EXPECT_NE(version, 0);
        EXPECT_EQ(version, ConfiguredVersion(siblingRig, c.sibling));

        const Bytes block = ReadInFull(rig, c.added, 0, 33);
        ASSERT_EQ(block.size(), 33u);
        EXPECT_EQ(block, ReadInFull(siblingRig, c.sibling, 0, 33));
        EXPECT_EQ(block[32], ChecksumBefore(block, 32));

        Bytes write{13, c.added, 0, 32};
        write.insert(write.end(), block.begin(), block.begin() + 32);
        write[4] = static_cast<std::uint8_t>(block[0] + 1);
        EXPECT_EQ(rig.Exchange(Frame(write)), Frame("0D 01"));
        EXPECT_EQ(rig.Exchange(Frame("0E")), Frame("0E 01"));
        const Bytes after = ReadInFull(rig, c.added, 0, 33);
        ASSERT_EQ(after.size(), 33u);
        EXPECT_EQ(after[0], write[4]);
        EXPECT_EQ(after[32], ChecksumBefore(after, 32));
    }
}

// Two drives of one machine with variants of their own, set directly or by machine-sim's
// --drive-variant ADDR=N (after the form that sets both alike); an STM32 head's drive holds the
// block of its own variant.
TEST(SimModuleEditorHooksTest, EachDriveTakesAVariantOfItsOwn) {
    struct VariantCase {
        std::vector<std::string> options;
        std::uint8_t at3;
        std::uint8_t at4;
    };
    for (const VariantCase& c :
         {VariantCase{{"--drive-variant", "3=4", "--drive-variant=4=5"}, 4, 5},
          VariantCase{{"--drive-variant", "3=2", "--drive-variant", "4=3"}, 2, 3},
          VariantCase{{"--drive-variant", "2", "--drive-variant", "4=3"}, 2, 3},
          VariantCase{{"--drive-variant", "3"}, 3, 3}}) {
        std::vector<std::string> args{"--com", "1", "--family", "stm32head", "--add-module", "4"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const auto parsed = sim::ParseSimOptions(args);
        ASSERT_TRUE(parsed.options) << parsed.error;
        SimMachineRig rig(Family::Stm32Head, 150);
        sim::ApplyBehaviourOptions(*parsed.options, rig.machine);
        // Slots 1, 3, 5, 7, 8, 12, then the added 4.
        const Bytes pairs = ConfigurationPairs(rig);
        ASSERT_EQ(pairs.size(), 20u);
        EXPECT_EQ(pairs[2], c.at3 * 32 + 3) << c.options[1];
        EXPECT_EQ(pairs[12], c.at4 * 32 + 4) << c.options[1];
        for (const auto& [address, variant] :
             {std::pair{std::uint8_t{3}, c.at3}, std::pair{std::uint8_t{4}, c.at4}}) {
            const Bytes sample = sim::SampleHeadModuleBlock(1, address, variant);
            EXPECT_EQ(ReadInFull(rig, address, 0, 33), Bytes(sample.begin(), sample.begin() + 33));
        }
    }

    SimMachineRig hybrid(Family::HybridModule);
    sim::SetDriveVariantAt(hybrid.machine, 3, 2);
    sim::SetDriveVariantAt(hybrid.machine, 4, 3);
    const Bytes hybridPairs = ConfigurationPairs(hybrid);
    ASSERT_EQ(hybridPairs.size(), 20u);
    EXPECT_EQ(Bytes(hybridPairs.begin(), hybridPairs.begin() + 8), Hex("0F 12 01 20 23 21 34 21"));

    SimMachineRig withoutSecondDrive(Family::Stm32Head, 150);
    EXPECT_THROW(sim::SetDriveVariantAt(withoutSecondDrive.machine, 4, 2), std::invalid_argument);
    EXPECT_THROW(sim::SetDriveVariantAt(withoutSecondDrive.machine, 5, 2), std::invalid_argument);
    EXPECT_THROW(sim::SetDriveVariantAt(hybrid.machine, 2, 2), std::invalid_argument);
    SimMachineRig standard(Family::Standard);
    EXPECT_THROW(sim::SetDriveVariantAt(standard.machine, 1, 2), std::invalid_argument);
}

// A hybrid module with a module at every address 1..13 and drives of two variants: the bus
// configuration names the ten it has room for, the status answer has every ready bit, and each
// module answers its block as its twin does; a module the configuration leaves out takes a write
// of the whole 33 bytes.
TEST(SimModuleEditorHooksTest, AHybridModuleWithAModuleAtEveryAddress) {
    const auto parsed = sim::ParseSimOptions({"--com", "1", "--family", "hybridmodule",
                                              "--add-module", "2", "--add-module", "12",
                                              "--drive-variant", "3=2", "--drive-variant", "4=3"});
    ASSERT_TRUE(parsed.options) << parsed.error;
    SimMachineRig rig(Family::HybridModule);
    sim::ApplyBehaviourOptions(*parsed.options, rig.machine);
    sim::AddEveryHybridModule(rig.machine);

    rig.Exchange(Frame("0F"));
    const Bytes answer = rig.Exchange(Frame("10"));
    ASSERT_EQ(answer.size(), 30u);
    EXPECT_EQ(answer[4], 10);  // modules named
    EXPECT_EQ(Bytes(answer.begin() + 5, answer.begin() + 25),
              Hex("0F 12 01 20 23 21 34 21 05 53 0B 10 0D 23 02 20 0C 10 06 53"));
    EXPECT_EQ(rig.Exchange(Frame("01")), Frame("01 00 01 FF 00 00"));

    std::vector<Bytes> blocks(14);
    for (std::uint8_t address = 1; address <= 13; ++address) {
        blocks[address] = ReadInFull(rig, address, 0, 33);
        ASSERT_EQ(blocks[address].size(), 33u) << int{address};
        EXPECT_EQ(blocks[address][32], ChecksumBefore(blocks[address], 32)) << int{address};
    }
    for (const auto& [first, second] : {std::pair{1, 2}, std::pair{9, 10}, std::pair{11, 12}})
        EXPECT_EQ(blocks[first], blocks[second]) << first;

    Bytes write{13, 8, 0, 33};
    Bytes data = blocks[7];
    data[0] = static_cast<std::uint8_t>(data[0] + 1);
    data[32] = ChecksumBefore(data, 32);
    write.insert(write.end(), data.begin(), data.end());
    EXPECT_EQ(rig.Exchange(Frame(write)), Frame("0D 01"));
    EXPECT_EQ(rig.Exchange(Frame("0E")), Frame("0E 01"));
    EXPECT_EQ(ReadInFull(rig, 8, 0, 33), data);

    SimMachineRig standard(Family::Standard);
    EXPECT_THROW(sim::AddHybridModule(standard.machine, 2), std::invalid_argument);
    EXPECT_THROW(sim::AddHybridModule(rig.machine, 14), std::invalid_argument);
}

// A test sees every write the machine carried out, with module, width, address and bytes, and
// can pull the cable right after one: that write is done, its answer and all after it lost.
TEST(SimModuleEditorHooksTest, ObservesEveryWriteAndPullsTheCableAfterOne) {
    SimMachineRig rig(Family::HybridModule);
    struct Seen {
        std::uint8_t module;
        bool sixteenBit;
        std::uint16_t address;
        Bytes data;
    };
    std::vector<Seen> seen;
    sim::AddWriteObserver(rig.machine.State(), [&seen](std::uint8_t module, bool sixteenBit,
                                                       std::uint16_t address, const Bytes& data) {
        seen.push_back({module, sixteenBit, address, data});
    });
    sim::AfterWrites(rig.machine, 2, [&rig] { rig.machine.PullCable(); });

    EXPECT_EQ(rig.Exchange(Frame(Bytes{11, 0, 1, 1, 2, 0x11, 0x22})), Frame("0B 01"));
    EXPECT_EQ(rig.Exchange(Frame("0C")), Frame("0C 01"));
    EXPECT_EQ(rig.Exchange(Frame(Bytes{13, 3, 5, 1, 0x33})), Frame("0D 01"));
    EXPECT_EQ(rig.Exchange(Frame("0E")), Bytes{});
    EXPECT_TRUE(rig.machine.CablePulled());
    EXPECT_EQ(rig.Exchange(Frame("01")), Bytes{});

    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].module, 0);
    EXPECT_TRUE(seen[0].sixteenBit);
    EXPECT_EQ(seen[0].address, 0x101);
    EXPECT_EQ(seen[0].data, (Bytes{0x11, 0x22}));
    EXPECT_EQ(seen[1].module, 3);
    EXPECT_FALSE(seen[1].sixteenBit);
    EXPECT_EQ(seen[1].address, 5);
    EXPECT_EQ(seen[1].data, Bytes{0x33});

    rig.machine.PlugCable();
    EXPECT_EQ(ReadInFull(rig, 3, 5, 1), Bytes{0x33});
}

}  // namespace
}  // namespace simtest
