// Memory of a simulated bus module.
#include "sim/bus_module.h"

#include <gtest/gtest.h>

#include "tests/sim/machine_fixture.h"

namespace simtest {
namespace {

TEST(SimBusModuleTest, KeepsTwoSeparateAddressSpacesThatWrapAtTheirEnd) {
    sim::BusModule module(3);
    module.Write8(254, Hex("11 22 33"));
    module.Write16(0xFFFF, Hex("44 55"));

    EXPECT_EQ(module.Read8(254, 3), Hex("11 22 33"));
    EXPECT_EQ(module.Read8(0, 1), Hex("33"));
    EXPECT_EQ(module.Read16(0xFFFF, 2), Hex("44 55"));
    EXPECT_EQ(module.Read16(254, 3), Hex("00 00 00"));  // the 8-bit writes are not in it
    EXPECT_EQ(module.Read16(1, 1), Hex("00"));
}

// A block from 16 whose checksum the module keeps, reached through both widths once the low
// 16-bit addresses are shared: a write of either width into the block renews the checksum, one
// that carries the checksum byte leaves it as written.
TEST(SimBusModuleTest, KeepsTheChecksumOfABlockFrom16ThroughBothWidths) {
    sim::BusModule module(1);
    module.ShareLow16With8();
    module.Write8(16, Hex("01 02 03 04"));
    module.KeepBlockChecksum(4, 16);
    EXPECT_EQ(module.Read16(20, 1), Bytes{sim::ChecksumOfSum(10)});

    module.Write16(17, Hex("12"));
    EXPECT_EQ(module.Read8(16, 5), Concat(Hex("01 12 03 04"), Bytes{sim::ChecksumOfSum(26)}));
    module.Write16(19, Hex("05 77"));
    EXPECT_EQ(module.Read8(19, 2), Hex("05 77"));
    module.Write8(15, Hex("09"));  // before the block
    EXPECT_EQ(module.Read8(20, 1), Hex("77"));
}

// A RAM of words: adjacent 16-bit addresses hold whole words, and a longer access runs on word
// by word; the 8-bit memory stays apart.
TEST(SimBusModuleTest, AddressesWordsWhenItsRamHoldsWords) {
    sim::BusModule module(128);
    module.AddressWords16();
    module.Write16(0x8023, Hex("00 80"));
    module.Write16(0x8024, Hex("04 02"));
    EXPECT_EQ(module.Read16(0x8023, 2), Hex("00 80"));
    EXPECT_EQ(module.Read16(0x8023, 4), Hex("00 80 04 02"));
    EXPECT_EQ(module.Read16(0x8024, 1), Hex("04"));
    module.Write16(0xFFFF, Hex("11 22 33 44"));  // wraps to word 0
    EXPECT_EQ(module.Read16(0, 2), Hex("33 44"));
    EXPECT_EQ(module.Read8(0x23, 2), Hex("00 00"));
}

// Objects reached at 16-bit addresses and, while the window is open, at 8-bit ones that stand
// over memory of their own, which comes back when it closes.
TEST(SimBusModuleTest, ShowsItsObjectsAt8BitAddressesWhileTheWindowIsOpen) {
    sim::BusModule module(1);
    module.ShareLow16With8();
    module.Write8(128, Hex("AA BB CC"));
    bool open = false;
    module.ShowObjectsAt8(129, 256, 2, [&open] { return open; });
    module.Write16(256, Hex("01 02 03"));
    EXPECT_EQ(module.Read8(128, 3), Hex("AA BB CC"));
    open = true;
    EXPECT_EQ(module.Read8(128, 4), Hex("AA 01 02 00"));
    module.Write8(130, Hex("22 33"));  // the object and the memory after the window
    EXPECT_EQ(module.Read16(256, 3), Hex("01 22 03"));
    EXPECT_EQ(module.Read16(129, 3), Hex("BB CC 33"));  // the low 16-bit addresses: memory
    open = false;
    EXPECT_EQ(module.Read8(128, 4), Hex("AA BB CC 33"));
}

// A live block answers reads that start at it and fit in it, made up at each read; every other
// read and every write reach the memory under it.
TEST(SimBusModuleTest, AnswersReadsThatStartAtALiveBlockFromTheBlock) {
    sim::BusModule module(1);
    module.Write16(1000, Hex("01 02 03 04 05 06"));
    Bytes block = Hex("A1 A2 A3 A4");
    module.ShowLiveBlock(true, 1000, 4, [&block] { return block; });
    module.ShowLiveBlock(true, 1002, 2, [] { return Hex("B1 B2"); });
    module.ShowLiveBlock(false, 100, 2, [] { return Hex("C1"); });

    EXPECT_EQ(module.Read16(1000, 4), Hex("A1 A2 A3 A4"));
    EXPECT_EQ(module.Read16(1000, 2), Hex("A1 A2"));
    EXPECT_EQ(module.Read16(1002, 2), Hex("B1 B2"));              // an object of its own
    EXPECT_EQ(module.Read16(1000, 6), Hex("01 02 03 04 05 06"));  // longer than the block
    EXPECT_EQ(module.Read16(1001, 2), Hex("02 03"));
    EXPECT_EQ(module.Read8(100, 2), Hex("C1 00"));   // a short block reads on as zeros
    EXPECT_EQ(module.Read16(100, 2), Hex("00 00"));  // the other width is memory
    block[0] = 0xAF;
    module.Write16(1000, Hex("FF"));
    EXPECT_EQ(module.Read16(1000, 1), Hex("AF"));
    EXPECT_EQ(module.Read16(1000, 6), Hex("FF 02 03 04 05 06"));
}

// Whole-only objects at overlapping addresses: each is read and written at its own count only,
// a write reaches its object alone, and what an object has no function for is refused.
TEST(SimBusModuleTest, KeepsWholeOnlyObjectsApartFromEachOtherAndFromMemory) {
    using Reach = sim::BusModule::Reach;
    sim::BusModule module(1);
    Bytes text = Hex("31 32 33 34");
    Bytes tail = Hex("41 42");
    Bytes taken;
    module.ShowObject(true, 640,
                      {4, true, [&] { return text; }, [&](const Bytes& b) { text = b; }});
    module.ShowObject(true, 642,
                      {2, true, [&] { return tail; }, [&](const Bytes& b) { tail = b; }});
    module.ShowObject(true, 700, {2, true, {}, [&](const Bytes& b) { taken = b; }});

    struct ReachCase {
        bool write;
        std::uint16_t start;
        std::size_t count;
        Reach reach;
    };
    for (const ReachCase& c : {ReachCase{false, 640, 4, Reach::Object},
                               {false, 640, 3, Reach::Refused},
                               {false, 642, 4, Reach::Refused},
                               {true, 642, 2, Reach::Object},
                               {false, 700, 2, Reach::Refused},
                               {true, 700, 2, Reach::Object},
                               {false, 641, 3, Reach::Memory},
                               {true, 641, 1, Reach::Memory}}) {
        EXPECT_EQ(module.Reaches(true, c.write, c.start, c.count), c.reach)
            << (c.write ? "write " : "read ") << c.start << " of " << c.count;
    }
    EXPECT_EQ(module.Reaches(false, false, 640 & 0xFF, 4), Reach::Memory);  // the other width

    module.Write16(642, Hex("51 52"));
    EXPECT_EQ(module.Read16(642, 2), Hex("51 52"));
    EXPECT_EQ(module.Read16(640, 4), Hex("31 32 33 34"));
    module.Write16(640, Hex("61 62 63"));  // refused: nothing stored
    module.Write16(700, Hex("71 72"));
    EXPECT_EQ(text, Hex("31 32 33 34"));
    EXPECT_EQ(taken, Hex("71 72"));
    EXPECT_EQ(module.Read16(641, 3), Hex("00 00 00"));  // memory beneath never written
}

TEST_F(SimMachineTest, AddsAndRemovesBusModulesByAddress) {
    EXPECT_EQ(machine.FindModule(12), nullptr);  // not on the standard machine's bus
    machine.Module(12).Write8(10, Hex("7F"));
    ASSERT_NE(machine.FindModule(12), nullptr);
    EXPECT_EQ(machine.Module(12).Read8(10, 1), Hex("7F"));
    machine.RemoveModule(12);
    EXPECT_EQ(machine.FindModule(12), nullptr);
}

}  // namespace
}  // namespace simtest
