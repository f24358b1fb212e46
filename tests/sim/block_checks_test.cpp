// What the simulated boot loaders check before they take a firmware block: the mode, the region,
// the order, the end block after the last; faults armed at a block address; the flash compared
// with an image and dumped after the end block.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "platform/host_files.h"
#include "sim/block_commands.h"
#include "sim/modes.h"
#include "tests/platform/temp_folder.h"
#include "tests/sim/block_blocks.h"
#include "tests/support/case_names.h"

namespace simtest {
namespace {

using sim::BlockFault;
using sim::BlockFaultKind;
using sim::FlashTarget;

// A step to address kEnd sends the end block.
constexpr std::uint32_t kEnd = 0xAAAA;

// One transfer to a boot loader: the mode it starts in, the blocks sent with the status expected
// for each, and what the flash holds afterwards. The steps of a case must share one target, since
// a single flash is examined.
struct CheckCase {
    const char* name;
    std::uint8_t modeBits;
    std::vector<Step> steps;
    std::vector<std::uint32_t> stored;  // block addresses in the flash of the first step's target
};

// GoogleTest finds this overload by the argument's type and prints the case name instead of the
// raw bytes of the struct.
void PrintTo(const CheckCase& c, std::ostream* out) { *out << c.name; }

class SimHeadBlockCheckTest : public SimMachineTest,
                              public ::testing::WithParamInterface<CheckCase> {};

TEST_P(SimHeadBlockCheckTest, TakesOnlyBlocksItsModeAndOrderAllow) {
    const CheckCase& c = GetParam();
    sim::mode::Enter(machine, c.modeBits);
    for (const Step& step : c.steps) {
        // The low address byte seeds the data, so neighbouring blocks differ, while a repeated
        // address sends the same bytes again. The end block goes the same way with address 0xAAAA,
        // which gives seed 0xAA.
        EXPECT_EQ(
            Exchange(AddressBlock(step.command, step.address, BlockData(step.address & 0xFF))),
            Answer(step.command, step.status))
            << int{step.command} << " at " << step.address;
    }
    const sim::FlashImage& flash =
        machine.State().bootLoader.Flash(sim::BootLoader::TargetOf(c.steps.front().command));
    // The count together with the lookups below pins the exact set: a refused block that was
    // stored after all would raise the count.
    EXPECT_EQ(flash.BlockCount(), c.stored.size());
    for (std::uint32_t address : c.stored) EXPECT_TRUE(flash.HasBlock(address)) << address;
}

constexpr std::uint8_t kBoot = sim::mode::kBoot;
constexpr std::uint8_t kNormal = sim::mode::kNormal;
constexpr std::uint8_t kService = sim::mode::kService;

// Status 1 means taken and 3 refused. In the gap case 90 is refused after 88, then 89, its repeat
// and 90 are taken, and 93 is a gap again. In the restart case the second 88 erases 89 and 90, so
// the following 90 no longer has a predecessor. A refused block leaves the order untouched: the
// drive module still takes 2 after refusing 1920.
INSTANTIATE_TEST_SUITE_P(
    Cases, SimHeadBlockCheckTest,
    ::testing::Values(
        CheckCase{"head blocks only in the boot loader", kNormal, {{212, 88, 3}}, {}},
        CheckCase{"head blocks only in its region",
                  kBoot,
                  {{212, 87, 3}, {212, 1920, 3}, {212, 88, 1}},
                  {88}},
        CheckCase{"a gap is refused, the next and a repeat are taken",
                  kBoot,
                  {{212, 88, 1},
                   {212, 90, 3},
                   {212, 89, 1},
                   {212, 89, 1},
                   {212, 90, 1},
                   {212, 88 + 5, 3}},
                  {88, 89, 90}},
        CheckCase{"the first block restarts the flash",
                  kBoot,
                  {{212, 88, 1}, {212, 89, 1}, {212, 90, 1}, {212, 88, 1}, {212, 90, 3}},
                  {88}},
        CheckCase{"no block begins anywhere but at the first", kBoot, {{212, 89, 3}}, {}},
        CheckCase{"the end block only after the last", kBoot, {{212, 88, 1}, {212, kEnd, 3}}, {88}},
        CheckCase{"the Cleanmodul's blocks only in service mode", kBoot, {{214, 88, 3}}, {}},
        CheckCase{"the Cleanmodul's region",
                  kService,
                  {{214, 87, 3}, {214, 996, 3}, {214, 88, 1}, {214, 89, 1}},
                  {88, 89}},
        CheckCase{"the drive module's region",
                  kService,
                  {{215, 0, 1}, {215, 1, 1}, {215, 1920, 3}, {215, 2, 1}},
                  {0, 1, 2}},
        CheckCase{"the drive module's blocks in its update mode",
                  kNormal | sim::mode::kHigh,
                  {{215, 0, 1}},
                  {0}},
        CheckCase{"a passed-on block not in the boot loader", kBoot | kService, {{215, 0, 3}}, {}}),
    testsupport::FallName{});

// Sends blocks first..last of an image and expects each acknowledged.
void SendBlocks(SimMachineRig& rig, std::uint8_t command, const Bytes& image, std::uint32_t first,
                std::uint32_t last) {
    // Both bounds are included, so first equal to last sends one block. A failed ASSERT leaves
    // just this function; the calling test goes on with its next line.
    for (std::uint32_t address = first; address <= last; ++address) {
        ASSERT_EQ(QuickExchange(rig, AddressBlock(command, address, ImageBlock(image, address))),
                  Answer(command, 1))
            << address;
    }
}

TEST_F(SimMachineTest, TheHeadImageByteSaysWhereItsEndBlockComes) {
    struct Case {
        std::uint8_t endByte;
        std::uint32_t last;
    };
    // The three transfers run on the same machine one after another. Each begins again at block
    // 88, which restarts the flash, so nothing of the previous image remains to disturb the
    // comparison.
    for (const Case& c : {Case{0xDF, 1919}, Case{0xBF, 1791}, Case{0x00, 1791}}) {
        sim::mode::Enter(machine, kBoot);
        Bytes image = SampleImage(0x20000, c.endByte);
        // Offset 0x161F is 5663, which is 88 x 64 + 31: byte 31 of the first block sent. The
        // loader therefore has the value from the beginning of the transfer. It has to be set
        // after SampleImage has filled the image.
        image[0x161F] = c.endByte;
        SendBlocks(*this, 212, image, 88, c.last - 1);
        // An end block one block too early is refused, but the transfer is not lost: the missing
        // last block is still taken, and then the end block is too.
        EXPECT_EQ(Exchange(EndBlock(212, ImageBlock(image, c.last - 1))), Answer(212, 3));
        SendBlocks(*this, 212, image, c.last, c.last);
        EXPECT_EQ(Exchange(EndBlock(212, ImageBlock(image, c.last))), Answer(212, 1));
        const sim::FlashImage& flash = machine.State().bootLoader.Flash(FlashTarget::Head);
        EXPECT_TRUE(flash.EndBlockTaken());
        // The region includes the last block, hence the + 1. For 0xDF that is blocks 88 to 1919,
        // 1832 in all; for the other two values 88 to 1791, 1704 in all.
        const Bytes region(image.begin() + 88 * 64, image.begin() + (c.last + 1) * 64);
        EXPECT_TRUE(sim::CompareFlash(flash, 88, region).Equal()) << int{c.endByte};
        // The end block makes the machine restart. Letting that time pass brings it back to normal
        // operation before the next case enters the boot loader.
        Run(machine.State().blocks.restartMs);
        EXPECT_EQ(sim::mode::Bits(machine), kNormal);
    }
}

TEST_F(SimMachineTest, RestartsSilentForItsRestartTimeAndKeepsTheBootLoaderOverAPulledCable) {
    machine.State().blocks.restartMs = 20000;
    Bytes image = SampleImage(0x20000);
    image[0x161F] = 0xBF;
    sim::mode::Enter(machine, kBoot);
    SendBlocks(*this, 212, image, 88, 500);
    // Pulled and plugged in again, greeted anew: still in the boot loader, the flash kept, the
    // transfer goes on with the next block.
    machine.PullCable();
    // With the cable out nothing comes back. The same block 501 is sent again after plugging in,
    // so the image has no hole.
    EXPECT_TRUE(Exchange(AddressBlock(212, 501, ImageBlock(image, 501))).empty());
    machine.PlugCable();
    EXPECT_EQ(Exchange(Frame("E6")), Frame("E6 01"));
    EXPECT_TRUE(sim::mode::InBootLoader(machine));
    SendBlocks(*this, 212, image, 501, 1791);
    EXPECT_EQ(Exchange(EndBlock(212, ImageBlock(image, 1791))), Answer(212, 1));
    const std::int64_t endedAt = Now();
    // The acknowledgement of the end block has to be dropped first, or the loop would take it for
    // the first sign of life after the restart.
    ForgetReceived();
    // A status request goes out every 500 ms until something answers. The limit of 30 s ends the
    // loop if the machine stays silent for good.
    while (arrivals.empty() && Now() - endedAt < 30000) {
        Send(Frame("01"));
        Run(500);
    }
    ASSERT_FALSE(arrivals.empty());
    EXPECT_GE(arrivals.front().atMs - endedAt, 20000);
    // The upper bound leaves a second for the polling: a request can come up to 500 ms after the
    // restart is over, and its answer takes time as well.
    EXPECT_LT(arrivals.front().atMs - endedAt, 21000);
    EXPECT_EQ(sim::mode::Bits(machine), kNormal);
    EXPECT_TRUE(sim::CompareFlash(machine.State().bootLoader.Flash(FlashTarget::Head), 88,
                                  Bytes(image.begin() + 88 * 64, image.begin() + 1792 * 64))
                    .Equal());
}

// A fault armed at block 90 and the answers a sender sees while it repeats that block. The fault's
// third value, where given, is how often it strikes: a refusal with count 2 gives two refusals and
// then the acknowledgement.
struct FaultCase {
    const char* name;
    BlockFault fault;
    std::uint8_t command;  // 212, or 210 for the two steps
    // Answers to the block at 90 (the fault's address) as it is sent again and again: "" none.
    std::vector<const char*> answers;
};

void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.name; }

class SimBlockFaultTest : public SimMachineTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(SimBlockFaultTest, SpoilsTheBlockAtItsAddressOnly) {
    const FaultCase& c = GetParam();
    sim::mode::Enter(machine, kBoot);
    sim::ArmBlockFault(machine, c.fault);
    const bool twoSteps = c.command == 210;
    // Sends one block in the way the case asks for. Command 210 only delivers the data and needs
    // 211 (D3) to follow; that second step is left out when the first was not acknowledged. The
    // result is thus the answer of the last step reached: D2 03 if the data were refused,
    // otherwise the answer to D3.
    auto send = [&](std::uint32_t address) {
        Bytes answer = Exchange(AddressBlock(c.command, address, BlockData(address)));
        if (twoSteps && answer == Answer(210, 1)) answer = Exchange(Frame("D3"));
        return answer;
    };
    // Blocks 88 and 89 must go first because the loader takes blocks in order. They also show that
    // the armed fault leaves other addresses alone.
    EXPECT_EQ(send(88), twoSteps ? Answer(211, 1) : Answer(212, 1));
    EXPECT_EQ(send(89), twoSteps ? Answer(211, 1) : Answer(212, 1));
    for (const char* answer : c.answers) {
        // A fault that pulls the cable leaves it out, so it must be plugged in again before the
        // block is repeated.
        if (machine.CablePulled()) machine.PlugCable();
        EXPECT_EQ(send(90), *answer ? Frame(answer) : Bytes{}) << answer;
        // After a missing answer the fault's own duration has to pass, or the repeat would fall
        // into the same silence.
        if (!*answer) Run(c.fault.ms);
        // The block may be in the flash only once status 1 came back: D4 03 and D4 02 leave it
        // absent, D4 01 stores it. Testing *answer first keeps Hex from being indexed when no
        // answer is expected.
        EXPECT_EQ(machine.State().bootLoader.Flash(FlashTarget::Head).HasBlock(90),
                  *answer && Hex(answer)[1] == 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SimBlockFaultTest,
    ::testing::Values(
        FaultCase{
            "refused twice", {BlockFaultKind::Refuse, 90, 2}, 212, {"D4 03", "D4 03", "D4 01"}},
        FaultCase{"busy three times",
                  {BlockFaultKind::Busy, 90, 3},
                  212,
                  {"D4 02", "D4 02", "D4 02", "D4 01"}},
        FaultCase{"silent for a second", {BlockFaultKind::Silent, 90, 1, 1000}, 212, {"", "D4 01"}},
        FaultCase{"the cable pulled", {BlockFaultKind::PullCable, 90}, 212, {"", "D4 01"}},
        FaultCase{"the first step refused", {BlockFaultKind::Refuse, 90}, 210, {"D2 03", "D3 01"}},
        FaultCase{"the second step refused",
                  {.kind = BlockFaultKind::Refuse, .address = 90, .atSecondStep = true},
                  210,
                  {"D3 03", "D3 01"}}),
    testsupport::FallName{});

TEST_F(SimMachineTest, ComparesItsFlashWithAnImageRegion) {
    sim::mode::Enter(machine, kBoot);
    const Bytes image = SampleImage(0x20000);
    SendBlocks(*this, 212, image, 88, 91);
    const sim::FlashImage& flash = machine.State().bootLoader.Flash(FlashTarget::Head);
    // The region covers six blocks, 88 to 93, while the flash received four, so 92 and 93 must be
    // reported missing.
    const Bytes region(image.begin() + 88 * 64, image.begin() + 94 * 64);

    const sim::FlashComparison missing = sim::CompareFlash(flash, 88, region);
    EXPECT_EQ(missing.missingBlocks, (std::vector<std::uint32_t>{92, 93}));
    // Missing blocks are listed separately and do not count as a difference in content.
    EXPECT_FALSE(missing.firstDifference);

    Bytes changed(region.begin(), region.begin() + 4 * 64);
    // Byte 5 of the third block in the region is flipped, which is block 90. The comparison
    // reports the place as a flash address, 90 x 64 + 5 = 5765, not as the offset 133 within the
    // region.
    changed[2 * 64 + 5] ^= 0x01;
    const sim::FlashComparison differs = sim::CompareFlash(flash, 88, changed);
    EXPECT_TRUE(differs.missingBlocks.empty());
    EXPECT_EQ(differs.firstDifference, 90u * 64 + 5);
    // A region that ends inside a block, here 253 bytes, is compared just as far as it goes.
    EXPECT_TRUE(
        sim::CompareFlash(flash, 88, Bytes(region.begin(), region.begin() + 4 * 64 - 3)).Equal());
}

TEST_F(SimMachineTest, ChecksBlocksAgainstAnExpectedImageWithoutKeepingThem) {
    sim::mode::Enter(machine, kBoot);
    const Bytes image = SampleImage(0x20000);
    sim::FlashImage& flash = machine.State().bootLoader.Flash(FlashTarget::Head);
    // The second argument is the block address of the first byte handed over, so the expected
    // image has to be cut at the same place. It is set before the first block arrives.
    flash.ExpectOnly(Bytes(image.begin() + 88 * 64, image.end()), 88);
    SendBlocks(*this, 212, image, 88, 90);
    // Content that differs from the expected image is still acknowledged. The sender notices
    // nothing; the mismatch shows in DifferingBlocks, and the block counts as received.
    EXPECT_EQ(Exchange(AddressBlock(212, 91, BlockData(1))), Answer(212, 1));
    EXPECT_EQ(flash.DifferingBlocks(), 1u);
    EXPECT_EQ(flash.BlockCount(), 4u);
    EXPECT_EQ(flash.Read(89 * 64, 64), ImageBlock(image, 89));
}

TEST_F(SimMachineTest, DumpsEachFlashAfterItsEndBlock) {
    TempFolder dir;
    machine.State().blocks.flashDir = dir.path();
    sim::mode::Enter(machine, kService);
    const Bytes image = SampleImage(0x10000);
    SendBlocks(*this, 214, image, 88, 995);
    // All blocks of the region have arrived, but the file is not written before the end block is
    // taken.
    EXPECT_FALSE(platform::PathExists(dir.path() / "cleanmodule.bin"));
    EXPECT_EQ(Exchange(EndBlock(214, ImageBlock(image, 995))), Answer(214, 1));
    const auto dump = platform::ReadFileBytes(dir.path() / "cleanmodule.bin");
    ASSERT_TRUE(dump.error.ok());
    // The dump starts at flash address 0 rather than at the region, so file offsets equal flash
    // addresses: blocks 0 to 995 make 996 x 64 = 63744 bytes. The part before block 88 was never
    // written and reads as 0xFF.
    ASSERT_EQ(dump.value.size(), 996u * 64);
    EXPECT_EQ(Bytes(dump.value.begin() + 88 * 64, dump.value.end()),
              Bytes(image.begin() + 88 * 64, image.begin() + 996 * 64));
    EXPECT_EQ(Bytes(dump.value.begin(), dump.value.begin() + 88 * 64), Bytes(88 * 64, 0xFF));
    // The head stays in service mode; a repeated end block is acknowledged and changes nothing.
    EXPECT_EQ(Exchange(EndBlock(214, ImageBlock(image, 995))), Answer(214, 1));
    EXPECT_EQ(sim::mode::Bits(machine), kService);
}

class SimStm32HeadLoaderTest : public SimMachineTest {
protected:
    SimStm32HeadLoaderTest() : SimMachineTest({}, sim::Family::Stm32Head, 102) {}

    // Selector `selector` through the tester output (100, then 101).
    void Select(std::uint8_t selector) {
        // Hex 64 is command 100, which carries the selector, and 65 is command 101, the second
        // step. Both must be acknowledged.
        EXPECT_EQ(Exchange(Frame(Bytes{100, selector})), Frame("64 01"));
        EXPECT_EQ(Exchange(Frame("65")), Frame("65 01"));
    }
};

TEST_F(SimStm32HeadLoaderTest, TakesPagesSkippedAndComparesWithTheImage) {
    EXPECT_EQ(Exchange(Frame("E9")), Frame("E9 01"));
    Bytes image = SampleImage(0x80000);
    // Page 1 (blocks 352..383) is all 0xFF and skipped; so is everything after page 2.
    std::fill(image.begin() + 352 * 64, image.begin() + 384 * 64, 0xFF);
    // Pages hold 32 blocks and the first begins at 320, so page 2 is 384 to 415 and the rest of
    // the image is empty.
    std::fill(image.begin() + 416 * 64, image.end(), 0xFF);
    // The transfer has to begin at block 320. Further down 385 is refused after 351 while 384 is
    // taken: a jump over a skipped page must land on the first block of a page.
    EXPECT_EQ(Exchange(AddressBlock(212, 321, ImageBlock(image, 321))), Answer(212, 3));
    SendBlocks(*this, 212, image, 320, 351);
    EXPECT_EQ(Exchange(AddressBlock(212, 385, ImageBlock(image, 385))), Answer(212, 3));
    SendBlocks(*this, 212, image, 384, 415);
    // Still in the boot loader before the end block: a new start begins at the first page again
    // and erases what came.
    EXPECT_TRUE(sim::mode::InBootLoader(machine));
    SendBlocks(*this, 212, image, 320, 351);
    EXPECT_FALSE(machine.State().bootLoader.Flash(FlashTarget::Head).HasBlock(384));
    SendBlocks(*this, 212, image, 384, 415);
    EXPECT_EQ(Exchange(EndBlock(212, ImageBlock(image, 415))), Answer(212, 1));
    const sim::FlashImage& flash = machine.State().bootLoader.Flash(FlashTarget::Head);
    const Bytes region(image.begin() + 320 * 64, image.begin() + 416 * 64);
    const sim::FlashComparison comparison = sim::CompareFlash(flash, 320, region);
    EXPECT_EQ(comparison.missingBlocks.size(), 32u);  // the skipped page
    EXPECT_FALSE(comparison.firstDifference);
    // The skipped page reads as 0xFF, which is what the image holds there, so leaving it out loses
    // nothing.
    EXPECT_EQ(flash.Read(352 * 64, 32 * 64), Bytes(32 * 64, 0xFF));
}

TEST_F(SimStm32HeadLoaderTest, PassesBlocksToTheModuleTheLastSelectorNamed) {
    struct Case {
        std::uint8_t selector;  // 0: none
        FlashTarget target;
    };
    // The case without a selector has to come first, because a selector stays in force for the
    // blocks after it. It shows that blocks go to the Mfm flash when none was named.
    for (const Case& c : {Case{0, FlashTarget::Mfm}, Case{149, FlashTarget::PassedOn},
                          Case{146, FlashTarget::Mfm}, Case{147, FlashTarget::Charger}}) {
        sim::mode::Enter(machine, kService);
        if (c.selector != 0) Select(c.selector);
        // The selector seeds the data, so each case sends different bytes. Block 0 left in the Mfm
        // flash by the first case cannot pass for the one sent after selector 146.
        EXPECT_EQ(Exchange(AddressBlock(215, 0, BlockData(c.selector))), Answer(215, 1));
        EXPECT_EQ(machine.State().bootLoader.Flash(c.target).Read(0, 64), BlockData(c.selector))
            << int{c.selector};
    }
}

TEST_F(SimStm32HeadLoaderTest, ChecksACompleteChargerImageAtHeadAddress900) {
    for (const bool fails : {false, true}) {
        machine.State().blocks.chargerCheckFails = fails;
        Select(147);
        Bytes image = SampleImage(0x10000);
        // The eight characters go in without a terminating zero and fill 0xF8 to 0xFF, the last
        // bytes of block 3.
        std::copy_n("DAVLader", 8, image.begin() + 0xF8);
        SendBlocks(*this, 215, image, 0, 1022);
        // The image has 1024 blocks, so the end block is refused until block 1023 has arrived.
        EXPECT_EQ(Exchange(EndBlock(215, ImageBlock(image, 1022))), Answer(215, 3));
        SendBlocks(*this, 215, image, 1023, 1023);
        EXPECT_EQ(Exchange(EndBlock(215, ImageBlock(image, 1023))), Answer(215, 1));
        // A read of two bytes from module 1. The address comes low byte first: 84 03 is 0x0384,
        // which is 900.
        EXPECT_EQ(Exchange(Frame("05 01 84 03 02")), Frame("05 01"));
        // The answer repeats module, address and count, then gives the two data bytes: 01 00 when
        // the check passed, 00 00 when it failed. One more byte follows the data.
        EXPECT_EQ(Exchange(Frame("06")),
                  Frame(Bytes{6, 1, 1, 0x84, 3, 2, static_cast<std::uint8_t>(fails ? 0 : 1), 0, 0}))
            << fails;
    }
}

TEST_F(SimStm32HeadLoaderTest, TheMfmModuleErasesAfterItsFirstFirmwareBlock) {
    machine.State().blocks.mfmEraseMs = 4000;
    sim::mode::Enter(machine, kService);
    const Bytes image = SampleImage(0x20000);
    SendBlocks(*this, 215, image, 0, 10);
    EXPECT_EQ(Exchange(EndBlock(215, Bytes(64, 0xFF))), Answer(215, 1));
    // Block 1024 itself is acknowledged, and the erasing starts behind it. The next block meets a
    // busy module, status 2, and is not stored, so after the 4000 ms the transfer resumes with
    // 1025 and not with 1026.
    SendBlocks(*this, 215, image, 1024, 1024);
    EXPECT_EQ(Exchange(AddressBlock(215, 1025, ImageBlock(image, 1025))), Answer(215, 2));
    Run(4000);
    SendBlocks(*this, 215, image, 1025, 1030);
    EXPECT_EQ(Exchange(EndBlock(215, Bytes(64, 0xFF))), Answer(215, 1));
    const sim::FlashImage& flash = machine.State().bootLoader.Flash(FlashTarget::Mfm);
    // The erasing that followed block 1024 must leave the lower part alone: blocks 0 to 10 of the
    // first transfer are still there beside 1024 to 1030.
    EXPECT_TRUE(sim::CompareFlash(flash, 0, Bytes(image.begin(), image.begin() + 11 * 64)).Equal());
    EXPECT_TRUE(
        sim::CompareFlash(flash, 1024, Bytes(image.begin() + 1024 * 64, image.begin() + 1031 * 64))
            .Equal());
}

}  // namespace
}  // namespace simtest
