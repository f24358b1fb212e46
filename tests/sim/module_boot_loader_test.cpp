// The module boot loader of the single controllers: download mode per node, stages opened by
// the header, blocks by 16-bit address, incomplete firmware, the erase time and the dumps.
#include "sim/module_boot_loader.h"

#include <gtest/gtest.h>

#include "platform/host_files.h"
#include "sim/block_commands.h"
#include "sim/modes.h"
#include "tests/platform/temp_folder.h"
#include "tests/sim/block_blocks.h"
#include "tests/support/case_names.h"

namespace simtest {
namespace {

using sim::Family;

// Node address 128, which is why the dumps of this head are named node128 in the two-stage test
// below.
constexpr std::uint8_t kHybridHead = 0x80;

// Mode request (3, chained 4) of a node; returns the status high byte of the answer to 4.
std::uint8_t RequestMode(SimMachineRig& rig, std::uint8_t node, std::uint8_t mode) {
    EXPECT_EQ(rig.Exchange(Frame(Bytes{3, node, 0, mode})), Frame("03 01"));
    const Bytes answer = rig.Exchange(Frame("04"));
    EXPECT_EQ(answer.size(), 11u);
    // A short or long answer has already failed the test above; 0xFF is returned so that byte 8 is
    // not read from a frame that may not have it.
    return answer.size() == 11u ? answer[8] : 0xFF;
}

// Opens a stage: a two-byte write of 0 and `command` at address 2 of the node, sent with 13 and
// carried out by 14. Blocks sent before this are answered with status 4, so it has to come ahead
// of SendStage.
void WriteHeader(SimMachineRig& rig, std::uint8_t node, std::uint8_t command) {
    EXPECT_EQ(rig.Exchange(Frame(Bytes{13, node, 2, 2, 0, command})), Frame("0D 01"));
    EXPECT_EQ(rig.Exchange(Frame("0E")), Frame("0E 01"));
}

// Blocks of `file` from block address `start`, padded with 0xFF, then the end block.
void SendStage(SimMachineRig& rig, std::uint8_t command, const Bytes& file, std::uint32_t start) {
    Bytes padded = file;
    // Rounds up to whole 64-byte blocks: 32868 bytes become 514 blocks or 32896 bytes, while 6144
    // stays 6144. An empty file gives no blocks, and just the end block is sent.
    padded.resize((file.size() + 63) / 64 * 64, 0xFF);
    for (std::uint32_t k = 0; k * 64 < padded.size(); ++k) {
        // A failed assertion leaves this helper alone: the remaining blocks and the end block are
        // not sent, but the calling test carries on, so later failures there may merely follow
        // from this one.
        ASSERT_EQ(QuickExchange(rig, AddressBlock(command, start + k, ImageBlock(padded, k))),
                  Answer(command, 1))
            << k;
    }
    EXPECT_EQ(rig.Exchange(EndBlock(command, Bytes(64, 0xFF))), Answer(command, 1));
}

TEST(SimModuleBootLoaderTest, LoadsAHybridInTwoStagesAndLeavesDownloadModeAfterwards) {
    SimMachineRig rig(Family::Hybrid, 11);
    TempFolder dir;
    // Set before the first stage so that both stages are dumped into the temporary folder, which
    // the file checks at the end read.
    rig.machine.State().blocks.flashDir = dir.path();
    const Bytes bootLoader = SampleImage(6144, 1);
    const Bytes firmware = SampleImage(32768 + 100, 2);

    EXPECT_EQ(RequestMode(rig, kHybridHead, 2) & 0x04, 0x04);
    WriteHeader(rig, kHybridHead, 212);
    SendStage(rig, 212, bootLoader, 0);
    EXPECT_EQ(RequestMode(rig, kHybridHead, 2) & 0x04, 0x04);
    WriteHeader(rig, kHybridHead, 212);
    // Block 1024 is byte 65536, far above the 96 blocks of the boot loader. A stage does not
    // accept such a jump, so the firmware needs a header of its own.
    SendStage(rig, 212, firmware, 1024);
    EXPECT_EQ(RequestMode(rig, kHybridHead, 0) & 0x04, 0);
    EXPECT_EQ(rig.Exchange(Frame("FE")), Frame("FE 01"));

    Bytes padded = firmware;
    // The firmware ends 100 bytes into its last two blocks, so the stored stage is 28 bytes of
    // 0xFF longer than the file. The boot loader fills its blocks exactly and is compared
    // unpadded.
    padded.resize(32768 + 128, 0xFF);
    const auto& closed = rig.machine.State().moduleBootLoader.closed;
    ASSERT_EQ(closed.size(), 2u);
    EXPECT_EQ(sim::StageBytes(rig.machine, closed[0]), bootLoader);
    EXPECT_EQ(sim::StageBytes(rig.machine, closed[1]), padded);
    // The dump's name is made of node, mode and the first block of the stage, so the two stages of
    // one node and mode land in separate files.
    EXPECT_EQ(platform::ReadFileBytes(dir.path() / "node128-mode2-block1024.bin").value, padded);
    EXPECT_EQ(platform::ReadFileBytes(dir.path() / "node128-mode2-block0.bin").value, bootLoader);
    // The command word was left alone: no service mode.
    EXPECT_EQ(sim::mode::Bits(rig.machine), sim::mode::kNormal);
}

struct StageCase {
    const char* name;
    bool header;  // a stage for 212 is opened first
    std::vector<Step> steps;
};

void PrintTo(const StageCase& c, std::ostream* out) { *out << c.name; }

// Each case gets a fresh machine in download mode 2, with or without an open stage, and the steps
// then run in sequence on it, so the status of a step depends on the ones before it.
class SimStageTest : public ::testing::TestWithParam<StageCase> {};

TEST_P(SimStageTest, TakesBlocksInOrderWithinItsStage) {
    SimMachineRig rig(Family::Compact, 21);
    RequestMode(rig, 1, 2);
    if (GetParam().header) WriteHeader(rig, 1, 212);
    for (const Step& step : GetParam().steps) {
        EXPECT_EQ(rig.Exchange(AddressBlock(step.command, step.address, BlockData(step.address))),
                  Answer(step.command, step.status))
            << int{step.command} << " at " << step.address;
    }
}

// Status 1 is taken, 3 refused, 4 no open stage. The limit is one above the highest block taken,
// not the last one sent: after 1024, 1025 and a repeated 1024, block 1026 still passes. A refused
// block does not move the limit, and a refused command leaves the stage open with its first block
// still free to choose. Address 0xAAAA marks the end block, so it is exempt from the order, and
// block 6 after it finds no stage.
INSTANTIATE_TEST_SUITE_P(
    Cases, SimStageTest,
    ::testing::Values(
        StageCase{"no block outside a stage", false, {{212, 1024, 4}}},
        StageCase{"the first block anywhere, then at most one above",
                  true,
                  {{212, 1024, 1}, {212, 1026, 3}, {212, 1025, 1}, {212, 1024, 1}, {212, 1026, 1}}},
        StageCase{"another command is refused", true, {{213, 0, 3}, {202, 0, 3}, {212, 0, 1}}},
        StageCase{
            "the end block closes the stage", true, {{212, 5, 1}, {212, 0xAAAA, 1}, {212, 6, 4}}}),
    testsupport::FallName{});

// The single block without an end block makes the firmware incomplete. From then on neither a
// request with 0 nor FE ends download mode, until a later stage is closed properly.
TEST(SimModuleBootLoaderTest, StaysInItsBootLoaderWhileItsFirmwareIsIncomplete) {
    SimMachineRig rig(Family::Compact, 21);
    RequestMode(rig, 1, 2);
    WriteHeader(rig, 1, 212);
    EXPECT_EQ(rig.Exchange(AddressBlock(212, 0, BlockData(0))), Answer(212, 1));
    // Requests with 0 and 254 are taken, download mode stays; it identifies with version 0.
    EXPECT_EQ(RequestMode(rig, 1, 0) & 0x04, 0x04);
    EXPECT_EQ(rig.Exchange(Frame("FE")), Frame("FE 01"));
    EXPECT_EQ(RequestMode(rig, 1, 0) & 0x04, 0x04);
    EXPECT_EQ(rig.Exchange(Frame("E6")), Frame("E6 01"));
    EXPECT_EQ(rig.Exchange(Frame("FA")), Frame("FA 01"));
    const Bytes ident = rig.Exchange(Frame("FB"));
    ASSERT_GE(ident.size(), 9u);
    EXPECT_EQ(ident[8], 0);  // version of the first entry
    // Loaded again: a new stage, now complete; normal operation comes back.
    WriteHeader(rig, 1, 212);
    EXPECT_EQ(rig.Exchange(AddressBlock(212, 0, BlockData(0))), Answer(212, 1));
    // The end block is what completes the firmware, not the amount of data: one block of 64 bytes
    // is enough here.
    EXPECT_EQ(rig.Exchange(EndBlock(212, BlockData(0))), Answer(212, 1));
    EXPECT_EQ(RequestMode(rig, 1, 0) & 0x04, 0);
    EXPECT_EQ(rig.Exchange(Frame("FB"))[8], 0x38);
}

// Mode 4 shows as 0x08 in the status byte, where mode 2 shows as 0x04. With the counter at 2, two
// requests with 0 still answer 0x08 and the third gets 0x00; no block was loaded, so incomplete
// firmware plays no part.
TEST(SimModuleBootLoaderTest, KeepsDownloadModeForTheFirstRequestsWithZeroOnDemand) {
    SimMachineRig rig(Family::Compact, 21);
    rig.machine.State().moduleBootLoader.downloadModeSticksFor = 2;
    RequestMode(rig, 1, 4);
    EXPECT_EQ(RequestMode(rig, 1, 0), 0x08);
    EXPECT_EQ(RequestMode(rig, 1, 0), 0x08);
    EXPECT_EQ(RequestMode(rig, 1, 0), 0x00);
}

// The first block is itself answered with 1 and starts the erase time. A block sent during it gets
// 2 and is not taken, so the sender must repeat the same address once the 3000 ms have run.
TEST(SimModuleBootLoaderTest, AnswersBusyWhileItErasesAfterAStagesFirstBlock) {
    SimMachineRig rig(Family::Hybrid, 10);
    rig.machine.State().moduleBootLoader.eraseMs = 3000;
    RequestMode(rig, kHybridHead, 2);
    WriteHeader(rig, kHybridHead, 212);
    EXPECT_EQ(rig.Exchange(AddressBlock(212, 1024, BlockData(0))), Answer(212, 1));
    EXPECT_EQ(rig.Exchange(AddressBlock(212, 1025, BlockData(1))), Answer(212, 2));
    rig.Run(3000);
    EXPECT_EQ(rig.Exchange(AddressBlock(212, 1025, BlockData(1))), Answer(212, 1));
}

TEST(SimModuleBootLoaderTest, TextsGoIntoTheFlashOfTheirMode) {
    SimMachineRig rig(Family::Compact, 21);
    RequestMode(rig, 1, 4);
    WriteHeader(rig, 1, 202);
    const Bytes texts = SampleImage(8192, 3);
    SendStage(rig, 202, texts, 0x5000);
    // Flash is addressed in bytes and blocks are 64 bytes, so block 0x5000 starts at byte 1310720.
    // Every mode of a node has its own flash, hence the empty one for mode 2 below.
    EXPECT_EQ(sim::NodeFlash(rig.machine, 1, 4).Read(0x5000 * 64, 8192), texts);
    EXPECT_EQ(sim::NodeFlash(rig.machine, 1, 2).BlockCount(), 0u);
    // Texts leave the firmware complete: the requests with 0 end download mode.
    EXPECT_EQ(RequestMode(rig, 1, 0), 0);
}

// The fault is tied to address 1025, not to the count of blocks sent, and is used up after one
// hit. Going back to 1024 is allowed because it is not above the highest block taken, and the
// second 1025 then passes.
TEST(SimModuleBootLoaderTest, ABlockFaultSpoilsTheBlockAtItsAddress) {
    SimMachineRig rig(Family::Compact, 21);
    RequestMode(rig, 1, 2);
    WriteHeader(rig, 1, 212);
    sim::ArmBlockFault(rig.machine, {sim::BlockFaultKind::Refuse, 1025, 1});
    EXPECT_EQ(rig.Exchange(AddressBlock(212, 1024, BlockData(0))), Answer(212, 1));
    EXPECT_EQ(rig.Exchange(AddressBlock(212, 1025, BlockData(1))), Answer(212, 3));
    EXPECT_EQ(rig.Exchange(AddressBlock(212, 1024, BlockData(0))), Answer(212, 1));
    EXPECT_EQ(rig.Exchange(AddressBlock(212, 1025, BlockData(1))), Answer(212, 1));
}

}  // namespace
}  // namespace simtest

namespace simtest {
namespace {

// One block without its end block is enough to zero both the machine code and the version, and FB
// answers so at once, without a request with 0 in between.
TEST(SimModuleBootLoaderTest, ADravlonWithIncompleteFirmwareIdentifiesFromItsBootLoader) {
    SimMachineRig rig(Family::Dravlon, 30);
    RequestMode(rig, 1, 2);
    WriteHeader(rig, 1, 212);
    EXPECT_EQ(rig.Exchange(AddressBlock(212, 1024, BlockData(0))), Answer(212, 1));
    const Bytes ident = rig.Exchange(Frame("FB"));
    ASSERT_GE(ident.size(), 9u);
    EXPECT_EQ(ident[7], 0);  // machine code
    EXPECT_EQ(ident[8], 0);  // version
}

// The boot loader takes 32 blocks, 0x6000 to 0x601F, and the firmware 200 from 0x6100. The gap
// calls for a second header, but download mode 8 outlasts the first end block, so one mode request
// serves both. Both stages share the flash of mode 8.
TEST(SimModuleBootLoaderTest, TheT310FChargerTakesTwoStagesWithoutAModeRequestBetween) {
    SimMachineRig rig(Family::Dravlon, 35);
    const Bytes bootLoader = SampleImage(2048, 5);
    const Bytes firmware = SampleImage(12800, 6);
    EXPECT_EQ(RequestMode(rig, 1, 8) & 0x04, 0x04);
    WriteHeader(rig, 1, 213);
    SendStage(rig, 213, bootLoader, 0x6000);
    WriteHeader(rig, 1, 213);
    SendStage(rig, 213, firmware, 0x6100);
    EXPECT_EQ(sim::NodeFlash(rig.machine, 1, 8).Read(0x6000 * 64, 2048), bootLoader);
    EXPECT_EQ(sim::NodeFlash(rig.machine, 1, 8).Read(0x6100 * 64, 12800), firmware);
    EXPECT_EQ(RequestMode(rig, 1, 0), 0);
}

// The operating panel's program, in graphics mode from block 10240: incomplete from the first
// block of its stage until the end block of one, however else the stage ends. The controller's
// own firmware stays whole: it identifies as before and leaves download mode when asked.
struct PanelEnding {
    const char* name;
    // A plain function pointer, so the lambdas below cannot capture anything and work on the rig
    // alone.
    void (*ende)(SimMachineRig&);
    // Whether the panel still counts as incomplete once `ende` has run.
    bool incomplete;
};

void PrintTo(const PanelEnding& c, std::ostream* out) { *out << c.name; }

class SimPanelProgramTest : public ::testing::TestWithParam<PanelEnding> {};

TEST_P(SimPanelProgramTest, IsIncompleteUntilAStageOfItTakesItsEndBlock) {
    SimMachineRig rig(Family::Dravlon, 30);
    const Bytes identBefore = rig.Exchange(Frame("FB"));
    EXPECT_EQ(RequestMode(rig, 1, 8) & 0x04, 0x04);
    WriteHeader(rig, 1, 213);
    EXPECT_EQ(rig.Exchange(AddressBlock(213, 10240, BlockData(0))), Answer(213, 1));
    EXPECT_EQ(rig.Exchange(AddressBlock(213, 10241, BlockData(1))), Answer(213, 1));
    // A reference into the live state, so the count after the ending shows what the ending did and
    // not the value from here.
    const auto& incomplete = rig.machine.State().moduleBootLoader.incompletePanel;
    EXPECT_EQ(incomplete.count(1), 1u);
    EXPECT_TRUE(rig.machine.State().moduleBootLoader.incomplete.empty());
    // Blocks reach the flash as they are taken, at byte 655360 onwards, without waiting for an end
    // block.
    EXPECT_EQ(sim::NodeFlash(rig.machine, 1, 8).Read(10240 * 64, 128),
              Concat(BlockData(0), BlockData(1)));

    GetParam().ende(rig);
    EXPECT_EQ(incomplete.count(1), GetParam().incomplete ? 1u : 0u);
    EXPECT_EQ(rig.Exchange(Frame("FB")), identBefore);
    EXPECT_EQ(RequestMode(rig, 1, 0) & 0x04, 0);
}

// What counts is a stage that took panel blocks and then its end block. An end block in a stage
// without blocks, or after graphics at 0x5000, leaves the mark in place. Loading again from 10240
// clears it, here with 288 blocks.
INSTANTIATE_TEST_SUITE_P(
    Endings, SimPanelProgramTest,
    ::testing::Values(
        PanelEnding{"its end block",
                    [](SimMachineRig& rig) {
                        EXPECT_EQ(rig.Exchange(EndBlock(213, Bytes(64, 0xFF))), Answer(213, 1));
                    },
                    false},
        PanelEnding{"a request with 0", [](SimMachineRig& rig) { RequestMode(rig, 1, 0); }, true},
        PanelEnding{
            "the end of download",
            [](SimMachineRig& rig) { EXPECT_EQ(rig.Exchange(Frame("FE")), Frame("FE 01")); }, true},
        PanelEnding{"a header of the next stage and its end block alone",
                    [](SimMachineRig& rig) {
                        WriteHeader(rig, 1, 213);
                        EXPECT_EQ(rig.Exchange(EndBlock(213, Bytes(64, 0xFF))), Answer(213, 1));
                    },
                    true},
        PanelEnding{"display graphics after it",
                    [](SimMachineRig& rig) {
                        WriteHeader(rig, 1, 213);
                        SendStage(rig, 213, SampleImage(2048, 7), 0x5000);
                    },
                    true},
        PanelEnding{"a whole program after it",
                    [](SimMachineRig& rig) {
                        WriteHeader(rig, 1, 213);
                        SendStage(rig, 213, SampleImage(18432, 8), 10240);
                    },
                    false}),
    testsupport::FallName{});

// The first stage is closed and the second is left open after one block. Neither marks the panel,
// although 0x5000 is 20480 and so lies above the panel's first block 10240: a higher address alone
// does not make a block part of the program.
TEST(SimModuleBootLoaderTest, DisplayGraphicsLeaveThePanelProgramAlone) {
    SimMachineRig rig(Family::Dravlon, 34);
    RequestMode(rig, 1, 8);
    WriteHeader(rig, 1, 213);
    SendStage(rig, 213, SampleImage(2048, 9), 0x5000);
    WriteHeader(rig, 1, 213);
    EXPECT_EQ(rig.Exchange(AddressBlock(213, 0x5000, BlockData(0))), Answer(213, 1));
    EXPECT_TRUE(rig.machine.State().moduleBootLoader.incompletePanel.empty());
}

// This head needs no mode request and no header: after E9 it takes blocks of 212 directly. Block
// 88 is refused, yet that does not bind the next address, and block 384 is taken.
TEST(SimModuleBootLoaderTest, TheHybridModuleHeadTakesPagesAsTheStm32HeadDoes) {
    SimMachineRig rig(Family::HybridModule);
    EXPECT_EQ(rig.Exchange(Frame("E9")), Frame("E9 01"));
    EXPECT_EQ(rig.Exchange(AddressBlock(212, 88, BlockData(0))), Answer(212, 3));
    EXPECT_EQ(rig.Exchange(AddressBlock(212, 320 + 64, BlockData(1))), Answer(212, 1));
    EXPECT_EQ(rig.Exchange(EndBlock(212, BlockData(1))), Answer(212, 1));
}

}  // namespace
}  // namespace simtest
