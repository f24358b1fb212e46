// The display-text side of the heads of the standard set: display blocks only in the display-text
// mode, text tables per language slot, the versions that sort the heads, a head that never
// reports the mode, and busy answers or a pulled cable at a chosen display block.
#include <gtest/gtest.h>

#include <map>

#include "sim/display_text_blocks.h"
#include "sim/display_text_hooks.h"
#include "sim/modes.h"
#include "tests/sim/block_blocks.h"

namespace simtest {
namespace {

using sim::DisplayBlockFaultKind;
using sim::Family;

constexpr std::size_t kModeByteAt = 4;  // status byte 1 in the status answer frame

std::uint8_t ReportedModes(SimMachineRig& rig) {
    const Bytes answer = rig.Exchange(Frame("01"));
    return answer.size() > kModeByteAt ? answer[kModeByteAt] : 0;
}

// A text table of `blocks` blocks of 64 bytes, different for each seed.
Bytes DisplayTextSample(std::size_t blocks, std::uint8_t seed) {
    return SampleImage(blocks * 64, seed);
}

void SendTextTable(SimMachineRig& rig, std::uint8_t languageByte, const Bytes& table) {
    for (std::uint32_t block = 0; block < table.size() / 64; ++block) {
        ASSERT_EQ(
            QuickExchange(rig, BlockRequest(202, languageByte, static_cast<std::uint8_t>(block),
                                            ImageBlock(table, block))),
            Answer(202, 1))
            << "block " << block;
    }
}

TEST(SimDisplayTextTest, TakesDisplayBlocksOnlyInTheDisplayTextMode) {
    for (Family family : {Family::Standard, Family::HybridModule, Family::Stm32Head}) {
        SCOPED_TRACE(std::string(sim::FamilyName(family)));
        SimMachineRig rig(family);
        // Outside the mode every display block command is not allowed, the second step too.
        for (std::uint8_t command :
             std::initializer_list<std::uint8_t>{200, 202, 203, 204, 205, 206, 207, 208})
            EXPECT_EQ(rig.Exchange(BlockRequest(command, 0, 0, BlockData(command))),
                      Answer(command, 4));
        EXPECT_EQ(rig.Exchange(Frame("C9")), Answer(201, 4));
        EXPECT_TRUE(rig.machine.State().bootLoader.Taken().empty());

        // 232: the status poll reports bit 3, and the blocks are taken.
        EXPECT_EQ(rig.Exchange(Frame("E8")), Frame("E8 01"));
        EXPECT_EQ(ReportedModes(rig), sim::mode::kDisplayText);
        EXPECT_EQ(rig.Exchange(BlockRequest(202, 0, 0, BlockData(1))), Answer(202, 1));
        EXPECT_EQ(rig.Exchange(BlockRequest(200, 0, 1, BlockData(2))), Answer(200, 1));
        EXPECT_EQ(rig.Exchange(Frame("C9")), Answer(201, 1));
        EXPECT_EQ(rig.Exchange(BlockRequest(204, 3, 0, BlockData(3))), Answer(204, 1));
        EXPECT_EQ(rig.machine.State().bootLoader.DisplayText(0),
                  Concat(BlockData(1), BlockData(2)));

        // The hello leaves the mode; blocks are not allowed again.
        rig.Exchange(Frame("E6"));
        EXPECT_EQ(ReportedModes(rig), sim::mode::kNormal);
        EXPECT_EQ(rig.Exchange(BlockRequest(202, 0, 2, BlockData(4))), Answer(202, 4));
        EXPECT_EQ(rig.machine.State().bootLoader.DisplayBlockCount(202, 0), 2u);
    }
}

// The other bits of the language byte (6: more follow, 7: restore) do not move a table out of
// its slot; end blocks close a table and land in none.
TEST(SimDisplayTextTest, KeepsTextTablesPerLanguageSlot) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> languageBytes;  // one table each, in this order
        std::vector<std::uint8_t> slots;          // the slots that hold them
    };
    for (const Case& c : {Case{"all languages with restore on the first",
                               {0xC0, 0x41, 0x42, 0x50, 0x11},
                               {0, 1, 2, 16, 17}},
                          Case{"one language with restore", {0x84}, {4}},
                          Case{"two-slot head", {0x01, 0x02}, {1, 2}}}) {
        SCOPED_TRACE(c.name);
        SimMachineRig rig(Family::Standard);
        rig.Exchange(Frame("E8"));
        std::map<std::uint8_t, Bytes> sent;
        for (std::size_t i = 0; i < c.languageBytes.size(); ++i) {
            const Bytes table = DisplayTextSample(128, static_cast<std::uint8_t>(i + 1));
            SendTextTable(rig, c.languageBytes[i], table);
            EXPECT_EQ(QuickExchange(rig, BlockRequest(202, 0xAA, 0xAA, Bytes(64, 0xFF))),
                      Answer(202, 1));
            sent[c.slots[i]] = table;
        }
        const sim::BootLoader& loader = rig.machine.State().bootLoader;
        EXPECT_EQ(loader.DisplayTextSlots(), c.slots);
        for (const auto& [slot, table] : sent) EXPECT_EQ(loader.DisplayText(slot), table);
        EXPECT_EQ(loader.DisplayEndBlocks(202), static_cast<int>(c.languageBytes.size()));
    }
}

// Graphics keep their item byte whole, and their end blocks are counted per command.
TEST(SimDisplayTextTest, KeepsGraphicItemsWholeAndCountsTheirEndBlocks) {
    SimMachineRig rig(Family::HybridModule);
    rig.Exchange(Frame("E8"));
    EXPECT_EQ(rig.Exchange(BlockRequest(204, 0x3F, 0, BlockData(5))), Answer(204, 1));
    EXPECT_EQ(rig.Exchange(BlockRequest(204, 0x1F, 0, BlockData(6))), Answer(204, 1));
    EXPECT_EQ(rig.Exchange(BlockRequest(204, 0xAA, 0xAA, Bytes(64, 0))), Answer(204, 1));
    const sim::BootLoader& loader = rig.machine.State().bootLoader;
    EXPECT_EQ(loader.DisplayData(204, 0x3F), BlockData(5));
    EXPECT_EQ(loader.DisplayData(204, 0x1F), BlockData(6));
    EXPECT_EQ(loader.DisplayEndBlocks(204), 1);
    EXPECT_EQ(loader.DisplayEndBlocks(205), 0);
    EXPECT_EQ(loader.DisplayBlockCount(204, 0xAA), 0u);
}

// The version pairs of the configuration answer (16), by descriptor.
std::map<std::uint8_t, std::uint8_t> ConfigurationVersions(SimMachineRig& rig) {
    const Bytes answer = rig.Exchange(Frame("10"));
    std::map<std::uint8_t, std::uint8_t> versions;
    if (answer.size() < 25) return versions;
    const int count = answer[4];
    for (int i = 0; i < count; ++i) versions[answer[5 + 2 * i]] = answer[6 + 2 * i];
    return versions;
}

TEST(SimDisplayTextTest, AnswersTheVersionsThatSortTheHeads) {
    struct Case {
        Family family;
        std::uint8_t headDescriptor;
        std::optional<std::uint8_t> serviceModuleDescriptor;
    };
    for (const Case& c :
         {Case{Family::Standard, 0x0F, 0x08}, Case{Family::HybridModule, 0x0F, 0x0D},
          Case{Family::Stm32Head, 0x01, 0x02}}) {
        for (auto [head, serviceModule] : {std::pair<std::uint8_t, std::uint8_t>{0x2F, 33},
                                           {0x30, 34},
                                           {0xA0, 34},
                                           {0xA1, 33}}) {
            SCOPED_TRACE(std::string(sim::FamilyName(c.family)) + " " + std::to_string(head));
            SimMachineRig rig(c.family);
            sim::SetHeadVersion(rig.machine, c.family, head);
            sim::SetServiceModuleVersion(rig.machine, c.family, serviceModule);
            auto versions = ConfigurationVersions(rig);
            EXPECT_EQ(versions[c.headDescriptor], head);
            EXPECT_EQ(versions[*c.serviceModuleDescriptor], serviceModule);
        }
    }
    // The standard machine's service module says its version in its busy identification too.
    SimMachineRig rig(Family::Standard);
    sim::SetServiceModuleVersion(rig.machine, Family::Standard, 33);
    const Bytes identification = rig.Exchange(Frame("FB"));
    ASSERT_GE(identification.size(), 9u);
    EXPECT_EQ(identification[3], 2);
    EXPECT_EQ(identification[8], 33);

    SimMachineRig compact(Family::Compact);
    EXPECT_THROW(sim::SetHeadVersion(compact.machine, Family::Compact, 0x30),
                 std::invalid_argument);
}

TEST(SimDisplayTextTest, AHeadThatNeverReportsTheMode) {
    SimMachineRig rig(Family::Standard);
    sim::IgnoreDisplayTextModeRequests(rig.machine);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rig.Exchange(Frame("E8")), Frame("E8 01"));
        EXPECT_EQ(ReportedModes(rig), sim::mode::kNormal);
    }
    EXPECT_EQ(rig.Exchange(BlockRequest(202, 0, 0, BlockData(0))), Answer(202, 4));
}

// A busy spell at one block of one language: the blocks before it are taken at once, the block
// is answered busy as often as armed and then taken; the same block of another language passes.
TEST(SimDisplayTextTest, AnswersAChosenBlockBusy) {
    struct Case {
        const char* name;
        sim::DisplayBlockFault fault;
        std::uint8_t languageByte;
        int busyAnswers;
    };
    for (const Case& c :
         {Case{"any language", {.block = 40, .times = 6}, 0x42, 6},
          Case{"its language", {.block = 40, .item = 0x42, .times = 13}, 0x42, 13},
          Case{"another language", {.block = 40, .item = 0x43, .times = 6}, 0x42, 0},
          Case{"the end block", {.block = 0xAA, .times = 2}, 0xAA, 2}}) {
        SCOPED_TRACE(c.name);
        SimMachineRig rig(Family::Standard);
        rig.Exchange(Frame("E8"));
        sim::ArmDisplayBlockFault(rig.machine, c.fault);
        const std::uint8_t block = c.fault.block;
        if (block != 0xAA) {
            for (std::uint8_t b = 0; b < block; ++b)
                ASSERT_EQ(QuickExchange(rig, BlockRequest(202, c.languageByte, b, BlockData(b))),
                          Answer(202, 1));
        }
        const Bytes request = BlockRequest(202, c.languageByte, block, BlockData(block));
        for (int i = 0; i < c.busyAnswers; ++i) {
            EXPECT_EQ(QuickExchange(rig, request), Answer(202, 2));
            EXPECT_EQ(rig.machine.State().bootLoader.DisplayBlockCount(202, c.languageByte),
                      block == 0xAA ? 0u : block);
        }
        EXPECT_EQ(QuickExchange(rig, request), Answer(202, 1));
        EXPECT_EQ(QuickExchange(rig, request), Answer(202, 1));
    }
}

// The busy spell strikes at the block's arrival after the ones armed to pass.
TEST(SimDisplayTextTest, LetsArmedArrivalsOfTheBlockPassFirst) {
    SimMachineRig rig(Family::Stm32Head);
    rig.Exchange(Frame("E8"));
    sim::ArmDisplayBlockFault(rig.machine, {.block = 3, .times = 1, .after = 2});
    for (std::uint8_t language : std::initializer_list<std::uint8_t>{0x40, 0x41}) {
        EXPECT_EQ(rig.Exchange(BlockRequest(202, language, 3, BlockData(3))), Answer(202, 1));
    }
    EXPECT_EQ(rig.Exchange(BlockRequest(202, 0x42, 3, BlockData(3))), Answer(202, 2));
    EXPECT_EQ(rig.Exchange(BlockRequest(202, 0x42, 3, BlockData(3))), Answer(202, 1));
}

TEST(SimDisplayTextTest, LosesTheCableAtAChosenBlock) {
    SimMachineRig rig(Family::Standard);
    rig.Exchange(Frame("E8"));
    sim::ArmDisplayBlockFault(rig.machine, {.kind = DisplayBlockFaultKind::PullCable, .block = 60});
    for (std::uint8_t b = 0; b < 60; ++b)
        ASSERT_EQ(QuickExchange(rig, BlockRequest(202, 0, b, BlockData(b))), Answer(202, 1));
    EXPECT_TRUE(rig.Exchange(BlockRequest(202, 0, 60, BlockData(60))).empty());
    EXPECT_TRUE(rig.machine.CablePulled());
    EXPECT_TRUE(rig.Exchange(Frame("01")).empty());
    EXPECT_EQ(rig.machine.State().bootLoader.DisplayBlockCount(202, 0), 60u);

    // Plugged in again, the head is still in its mode and takes the block.
    rig.machine.PlugCable();
    EXPECT_EQ(ReportedModes(rig), sim::mode::kDisplayText);
    EXPECT_EQ(rig.Exchange(BlockRequest(202, 0, 60, BlockData(60))), Answer(202, 1));
}

}  // namespace
}  // namespace simtest
