// The block commands: 66 payload bytes and one byte more before the checksum. The boot loaders
// store 64-byte blocks by block address into flash images; busy and refused blocks are not stored.
#include <gtest/gtest.h>

#include "sim/modes.h"
#include "tests/sim/block_blocks.h"

namespace simtest {
namespace {

using sim::Family;
using sim::FaultKind;
using sim::FlashTarget;

TEST_F(SimMachineTest, BlockRequestsAreSeventyOneBytes) {
    const Bytes request = AddressBlock(212, 88, BlockData(0));
    ASSERT_EQ(request.size(), 71u);
    EXPECT_EQ(request[1], 68);
}

TEST_F(SimMachineTest, StoresTheFirmwareOfItsBootLoaderAndRestartsAfterTheEndBlock) {
    machine.State().oneStepBootLoader = true;
    EXPECT_EQ(Exchange(Frame("E9")), Frame("E9 01"));
    EXPECT_EQ(Exchange(Frame("01")), Frame("01 00 84 76 00 00"));

    // A short image (byte 0x161F not 0xDF): blocks 88..1791, then the end block.
    Bytes image = SampleImage(0x1C000);
    image[0x161F] = 0xBF;
    EXPECT_EQ(Exchange(AddressBlock(212, 88, ImageBlock(image, 88))), Frame("D4 01"));
    // One busy and one refused block: neither is stored, both go out again.
    machine.InjectFault({.kind = FaultKind::AnswerBusy, .command = 212});
    EXPECT_EQ(Exchange(AddressBlock(212, 89, ImageBlock(image, 89))), Frame("D4 02"));
    EXPECT_FALSE(machine.State().bootLoader.Flash(FlashTarget::Head).HasBlock(89));
    machine.InjectFault({.kind = FaultKind::AnswerRefused, .command = 212});
    EXPECT_EQ(Exchange(AddressBlock(212, 89, ImageBlock(image, 89))), Frame("D4 03"));
    EXPECT_FALSE(machine.State().bootLoader.Flash(FlashTarget::Head).HasBlock(89));
    for (std::uint32_t address = 89; address <= 1791; ++address)
        ASSERT_EQ(QuickExchange(*this, AddressBlock(212, address, ImageBlock(image, address))),
                  Frame("D4 01"));
    EXPECT_EQ(Exchange(Frame("01")), Frame("01 00 84 76 00 00"));

    // The end block carries 0xAA, 0xAA and the last block's data; it is not stored. The head
    // restarts: silent for its restart time, then in normal operation.
    EXPECT_EQ(Exchange(EndBlock(212, ImageBlock(image, 1791))), Frame("D4 01"));
    EXPECT_TRUE(Exchange(Frame("01")).empty());
    Run(machine.State().blocks.restartMs);
    EXPECT_EQ(Exchange(Frame("01")), Frame("01 00 01 76 00 00"));

    const sim::FlashImage& flash = machine.State().bootLoader.Flash(FlashTarget::Head);
    EXPECT_TRUE(flash.EndBlockTaken());
    EXPECT_TRUE(sim::CompareFlash(flash, 88, Bytes(image.begin() + 88 * 64, image.end())).Equal());
    EXPECT_EQ(flash.Read(0, 2), Hex("FF FF"));
}

TEST_F(SimMachineTest, StoresATwoStepBlockWhenItsSecondStepIsAcknowledged) {
    Exchange(Frame("E9"));
    const sim::FlashImage& flash = machine.State().bootLoader.Flash(FlashTarget::Head);

    EXPECT_EQ(Exchange(AddressBlock(210, 88, BlockData(5))), Frame("D2 01"));
    EXPECT_FALSE(flash.HasBlock(88));
    machine.InjectFault({.kind = FaultKind::AnswerRefused, .command = 211});
    EXPECT_EQ(Exchange(Frame("D3")), Frame("D3 03"));
    EXPECT_FALSE(flash.HasBlock(88));
    EXPECT_EQ(Exchange(Frame("D3")), Frame("D3 01"));
    EXPECT_EQ(flash.Read(88 * 64, 64), BlockData(5));
    EXPECT_EQ(machine.State().bootLoader.Taken().back().command, 210);
    // Out of order already at the first step.
    EXPECT_EQ(Exchange(AddressBlock(210, 90, BlockData(6))), Frame("D2 03"));
}

TEST_F(SimMachineTest, RefusesASecondStepWithoutItsBlock) {
    sim::mode::Enter(machine, sim::mode::kDisplayText);  // where 200/201 are allowed at all
    EXPECT_EQ(Exchange(Frame("C9")), Frame("C9 03"));
    EXPECT_EQ(Exchange(Frame("D3")), Frame("D3 03"));
    EXPECT_TRUE(machine.State().bootLoader.Taken().empty());
}

TEST_F(SimMachineTest, TakesWhateverStandsAtPosition69) {
    sim::mode::Enter(machine, sim::mode::kBoot);
    for (std::uint8_t filler : {0x00, 0x5A, 0xFF}) {
        EXPECT_EQ(Exchange(AddressBlock(212, 88, BlockData(filler), filler)), Frame("D4 01"));
        EXPECT_EQ(machine.State().bootLoader.Taken().back().filler, filler);
    }
    // A block telegram of another length is not one it can read.
    Bytes shortBlock{212, 1, 0};
    const Bytes data = BlockData(1);
    shortBlock.insert(shortBlock.end(), data.begin(), data.end());
    EXPECT_TRUE(Exchange(Frame(shortBlock)).empty());
}

TEST_F(SimMachineTest, StoresDisplayBlocksByItemAndBlockNumber) {
    sim::mode::Enter(machine, sim::mode::kDisplayText);
    // Language byte 0x04, blocks 0 and 1 one-step; block 2 two-step into the same table.
    EXPECT_EQ(Exchange(BlockRequest(202, 0x04, 0, BlockData(0))), Frame("CA 01"));
    EXPECT_EQ(Exchange(BlockRequest(202, 0x04, 1, BlockData(1))), Frame("CA 01"));
    EXPECT_EQ(Exchange(BlockRequest(200, 0x04, 2, BlockData(2))), Frame("C8 01"));
    EXPECT_EQ(Exchange(Frame("C9")), Frame("C9 01"));
    // Another language and a picture block do not mix in.
    EXPECT_EQ(Exchange(BlockRequest(202, 0x05, 0, BlockData(9))), Frame("CA 01"));
    EXPECT_EQ(Exchange(BlockRequest(204, 0x04, 0, BlockData(8))), Frame("CC 01"));

    const sim::BootLoader& loader = machine.State().bootLoader;
    EXPECT_EQ(loader.DisplayData(202, 0x04),
              Concat(Concat(BlockData(0), BlockData(1)), BlockData(2)));
    EXPECT_EQ(loader.DisplayBlockCount(202, 0x04), 3u);
    EXPECT_EQ(loader.DisplayData(202, 0x05), BlockData(9));
    EXPECT_EQ(loader.DisplayData(204, 0x04), BlockData(8));
    EXPECT_EQ(loader.Flash(FlashTarget::Head).BlockCount(), 0u);
}

TEST_F(SimMachineTest, KeepsTheFirmwareOfEveryTargetApart) {
    sim::mode::Enter(machine, sim::mode::kBoot);
    EXPECT_EQ(Exchange(AddressBlock(212, 88, BlockData(212))), Frame("D4 01"));
    sim::mode::Enter(machine, sim::mode::kService);
    struct Case {
        std::uint8_t command;
        std::uint16_t address;  // the first block of the target's region
        FlashTarget target;
    };
    for (const Case& c :
         {Case{213, 88, FlashTarget::OperatingPanel}, Case{214, 88, FlashTarget::CleanModule},
          Case{215, 0, FlashTarget::PassedOn}}) {
        EXPECT_EQ(Exchange(AddressBlock(c.command, c.address, BlockData(c.command))),
                  Frame(Bytes{c.command, 1}));
        EXPECT_EQ(machine.State().bootLoader.Flash(c.target).Read(c.address * 64, 64),
                  BlockData(c.command));
        EXPECT_EQ(machine.State().bootLoader.Flash(c.target).BlockCount(), 1u);
    }
    EXPECT_EQ(machine.State().bootLoader.Flash(FlashTarget::Head).Read(88 * 64, 64),
              BlockData(212));
}

TEST_F(SimMachineTest, AnswersABlockStatusOnDemand) {
    sim::mode::Enter(machine, sim::mode::kDisplayText);
    struct Case {
        sim::Fault fault;
        const char* answer;
    };
    for (const Case& c : {Case{{.kind = FaultKind::AnswerBusy}, "CA 02"},
                          Case{{.kind = FaultKind::AnswerRefused}, "CA 03"},
                          Case{{.kind = FaultKind::AnswerNotAllowed}, "CA 04"},
                          Case{{.kind = FaultKind::AnswerStatus, .status = 9}, "CA 09"}}) {
        machine.InjectFault(c.fault);
        EXPECT_EQ(Exchange(BlockRequest(202, 0, 1, BlockData(1))), Frame(c.answer));
    }
    EXPECT_EQ(machine.State().bootLoader.DisplayBlockCount(202, 0), 0u);
}

TEST(SimSingleControllerBlocksTest, RefusesTheDownloadEndOnDemand) {
    SimMachineRig rig(Family::Compact, 21);
    rig.machine.InjectFault({.kind = FaultKind::AnswerRefused, .command = 254});
    EXPECT_EQ(rig.Exchange(Frame("FE")), Frame("FE 03"));
    EXPECT_EQ(rig.machine.State().downloadEnds, 0);
    EXPECT_EQ(rig.Exchange(Frame("FE")), Frame("FE 01"));
    EXPECT_EQ(rig.machine.State().downloadEnds, 1);
}

}  // namespace
}  // namespace simtest
