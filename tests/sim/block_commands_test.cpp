// The block commands: 66 payload bytes and one byte more before the checksum. The boot loaders
// store 64-byte blocks by block address into flash images; busy and refused blocks are not stored.
#include <gtest/gtest.h>

#include "tests/sim/machine_fixture.h"

namespace simtest {
namespace {

using sim::Family;
using sim::FaultKind;
using sim::FlashTarget;

// 64 data bytes that differ from block to block.
Bytes BlockData(int seed) {
    Bytes data(64);
    for (int i = 0; i < 64; ++i) data[i] = static_cast<std::uint8_t>(seed * 7 + i);
    return data;
}

// A block request: command, the two address (or item and number) bytes, 64 data bytes, then the
// byte at position 69.
Bytes BlockRequest(std::uint8_t command, std::uint8_t first, std::uint8_t second, const Bytes& data,
                   std::uint8_t filler = 0) {
    Bytes request{command, first, second};
    request.insert(request.end(), data.begin(), data.end());
    request.push_back(filler);
    return Frame(request);
}

Bytes AddressBlock(std::uint8_t command, std::uint16_t address, const Bytes& data,
                   std::uint8_t filler = 0) {
    return BlockRequest(command, static_cast<std::uint8_t>(address),
                        static_cast<std::uint8_t>(address >> 8), data, filler);
}

TEST_F(SimMachineTest, BlockRequestsAreSeventyOneBytes) {
    const Bytes request = AddressBlock(212, 88, BlockData(0));
    ASSERT_EQ(request.size(), 71u);
    EXPECT_EQ(request[1], 68);
}

TEST_F(SimMachineTest, StoresTheFirmwareOfItsBootLoaderAndRestartsAfterTheEndBlock) {
    machine.State().oneStepBootLoader = true;
    EXPECT_EQ(Exchange(Frame("E9")), Frame("E9 01"));
    EXPECT_EQ(Exchange(Frame("01")), Frame("01 00 84 76 00 00"));

    EXPECT_EQ(Exchange(AddressBlock(212, 88, BlockData(0))), Frame("D4 01"));
    // One busy and one refused block: neither is stored, both go out again.
    machine.InjectFault({.kind = FaultKind::AnswerBusy, .command = 212});
    EXPECT_EQ(Exchange(AddressBlock(212, 89, BlockData(1))), Frame("D4 02"));
    EXPECT_FALSE(machine.State().bootLoader.Flash(FlashTarget::Head).HasBlock(89));
    EXPECT_EQ(Exchange(AddressBlock(212, 89, BlockData(1))), Frame("D4 01"));
    machine.InjectFault({.kind = FaultKind::AnswerRefused, .command = 212});
    EXPECT_EQ(Exchange(AddressBlock(212, 90, BlockData(2))), Frame("D4 03"));
    EXPECT_FALSE(machine.State().bootLoader.Flash(FlashTarget::Head).HasBlock(90));
    EXPECT_EQ(Exchange(AddressBlock(212, 90, BlockData(2))), Frame("D4 01"));
    EXPECT_EQ(Exchange(Frame("01")), Frame("01 00 84 76 00 00"));

    // The end block carries 0xAA, 0xAA and the last block's data; it is not stored.
    EXPECT_EQ(Exchange(AddressBlock(212, 0xAAAA, BlockData(2))), Frame("D4 01"));
    EXPECT_EQ(Exchange(Frame("01")), Frame("01 00 01 76 00 00"));

    const sim::FlashImage& flash = machine.State().bootLoader.Flash(FlashTarget::Head);
    EXPECT_EQ(flash.BlockCount(), 3u);
    EXPECT_TRUE(flash.EndBlockTaken());
    EXPECT_EQ(flash.Read(88 * 64, 3 * 64),
              Concat(Concat(BlockData(0), BlockData(1)), BlockData(2)));
    EXPECT_EQ(flash.Read(91 * 64, 2), Hex("FF FF"));
    EXPECT_EQ(machine.State().bootLoader.Taken().size(), 4u);
}

TEST_F(SimMachineTest, StoresATwoStepBlockWhenItsSecondStepIsAcknowledged) {
    Exchange(Frame("E9"));
    const sim::FlashImage& flash = machine.State().bootLoader.Flash(FlashTarget::Head);

    EXPECT_EQ(Exchange(AddressBlock(210, 320, BlockData(5))), Frame("D2 01"));
    EXPECT_FALSE(flash.HasBlock(320));
    machine.InjectFault({.kind = FaultKind::AnswerRefused, .command = 211});
    EXPECT_EQ(Exchange(Frame("D3")), Frame("D3 03"));
    EXPECT_FALSE(flash.HasBlock(320));
    EXPECT_EQ(Exchange(Frame("D3")), Frame("D3 01"));
    EXPECT_EQ(flash.Read(320 * 64, 64), BlockData(5));
    EXPECT_EQ(machine.State().bootLoader.Taken().back().command, 210);

    EXPECT_EQ(Exchange(AddressBlock(210, 0xAAAA, BlockData(5))), Frame("D2 01"));
    EXPECT_EQ(Exchange(Frame("D3")), Frame("D3 01"));
    EXPECT_EQ(Exchange(Frame("01")), Frame("01 00 01 76 00 00"));
}

TEST_F(SimMachineTest, RefusesASecondStepWithoutItsBlock) {
    EXPECT_EQ(Exchange(Frame("C9")), Frame("C9 03"));
    EXPECT_EQ(Exchange(Frame("D3")), Frame("D3 03"));
    EXPECT_TRUE(machine.State().bootLoader.Taken().empty());
}

TEST_F(SimMachineTest, TakesWhateverStandsAtPosition69) {
    for (std::uint8_t filler : {0x00, 0x5A, 0xFF}) {
        EXPECT_EQ(Exchange(AddressBlock(212, filler, BlockData(filler), filler)), Frame("D4 01"));
        EXPECT_EQ(machine.State().bootLoader.Taken().back().filler, filler);
    }
    // A block telegram of another length is not one it can read.
    Bytes shortBlock{212, 1, 0};
    const Bytes data = BlockData(1);
    shortBlock.insert(shortBlock.end(), data.begin(), data.end());
    EXPECT_TRUE(Exchange(Frame(shortBlock)).empty());
}

TEST_F(SimMachineTest, StoresDisplayBlocksByItemAndBlockNumber) {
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
    struct Case {
        std::uint8_t command;
        FlashTarget target;
    };
    for (const Case& c : {Case{212, FlashTarget::Head}, Case{213, FlashTarget::OperatingPanel},
                          Case{214, FlashTarget::CleanModule}, Case{215, FlashTarget::PassedOn}}) {
        EXPECT_EQ(Exchange(AddressBlock(c.command, 88, BlockData(c.command))),
                  Frame(Bytes{c.command, 1}));
        EXPECT_EQ(machine.State().bootLoader.Flash(c.target).Read(88 * 64, 64),
                  BlockData(c.command));
        EXPECT_EQ(machine.State().bootLoader.Flash(c.target).BlockCount(), 1u);
    }
}

TEST_F(SimMachineTest, AnswersABlockStatusOnDemand) {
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

TEST(SimSingleControllerBlocksTest, StoresBlocksAndLeavesItsModeToTheModeRequests) {
    SimMachineRig rig(Family::Hybrid, 10);
    rig.Exchange(Frame("03 80 00 02"));
    EXPECT_EQ(rig.Exchange(Frame("0D 80 02 02 00 D4")), Frame("0D 01"));
    EXPECT_EQ(rig.Exchange(Frame("0E")), Frame("0E 01"));
    EXPECT_EQ(rig.Exchange(AddressBlock(212, 1024, BlockData(1))), Frame("D4 01"));
    EXPECT_EQ(rig.Exchange(AddressBlock(212, 1025, BlockData(2))), Frame("D4 01"));
    EXPECT_EQ(rig.Exchange(AddressBlock(212, 0xAAAA, Bytes(64, 0xFF))), Frame("D4 01"));
    // Still in download mode after the end block.
    EXPECT_EQ(rig.Exchange(Frame("04")), Frame("04 01 80 00 00 00 04 00"));
    EXPECT_EQ(rig.machine.State().bootLoader.Flash(FlashTarget::Head).Read(1024 * 64, 128),
              Concat(BlockData(1), BlockData(2)));

    EXPECT_EQ(rig.Exchange(BlockRequest(202, 1, 0, BlockData(3))), Frame("CA 01"));
    EXPECT_EQ(rig.Exchange(AddressBlock(213, 0, BlockData(4))), Frame("D5 01"));
    EXPECT_EQ(rig.machine.State().bootLoader.Flash(FlashTarget::OperatingPanel).Read(0, 64),
              BlockData(4));
    // The head's two-step and passed-on blocks are not the single controllers' commands.
    EXPECT_TRUE(rig.Exchange(AddressBlock(210, 0, BlockData(5))).empty());
    EXPECT_TRUE(rig.Exchange(AddressBlock(214, 0, BlockData(5))).empty());

    EXPECT_EQ(rig.Exchange(Frame("FE")), Frame("FE 01"));
    EXPECT_EQ(rig.Exchange(Frame("04")), Frame("04 01 80 00 00 00 00 00"));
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
