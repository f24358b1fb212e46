// The service module connected in place of a machine: its two update modes, the regions each
// allows, the restart after an end block, the kind with CAN and the variant that ignores 236.
#include <gtest/gtest.h>

#include "platform/host_files.h"
#include "tests/platform/temp_folder.h"
#include "tests/sim/block_blocks.h"

namespace simtest {
namespace {

using sim::Family;
using sim::FlashTarget;
using sim::ServiceModuleMode;

class SimServiceModuleTest : public SimMachineTest {
protected:
    SimServiceModuleTest() : SimMachineTest({}, Family::ServiceModule) {}

    void SendPass(const Bytes& image, std::uint32_t first, std::uint32_t last) {
        for (std::uint32_t address = first; address <= last; ++address) {
            ASSERT_EQ(QuickExchange(*this, AddressBlock(212, address, ImageBlock(image, address))),
                      Answer(212, 1))
                << address;
        }
        EXPECT_EQ(Exchange(EndBlock(212, ImageBlock(image, last))), Answer(212, 1));
    }

    const sim::FlashImage& Flash() const {
        return machine.State().bootLoader.Flash(FlashTarget::Head);
    }
};

TEST_F(SimServiceModuleTest, TakesItsBootLoaderThenItsApplicationAndRestartsBetween) {
    TempFolder dir;
    machine.State().blocks.flashDir = dir.path();
    const Bytes image = SampleImage(0x10000);
    // Nothing before an update mode.
    EXPECT_EQ(Exchange(AddressBlock(212, 0, ImageBlock(image, 0))), Answer(212, 3));
    // The boot loader's update: blocks 0..71 only.
    EXPECT_EQ(Exchange(Frame("EC")), Frame("EC 01"));
    EXPECT_EQ(Exchange(AddressBlock(212, 72, ImageBlock(image, 72))), Answer(212, 3));
    SendPass(image, 0, 71);
    // It restarts in under 6 s and has left its update mode.
    EXPECT_TRUE(Exchange(Frame("EA")).empty());
    Run(machine.State().blocks.restartMs);
    EXPECT_LT(machine.State().blocks.restartMs, 6000);
    EXPECT_EQ(machine.State().serviceModuleMode, ServiceModuleMode::None);
    EXPECT_EQ(Exchange(AddressBlock(212, 72, ImageBlock(image, 72))), Answer(212, 3));
    // The application's update: blocks 72..1011; the boot loader's part stays.
    EXPECT_EQ(Exchange(Frame("EA")), Frame("EA 01"));
    EXPECT_EQ(Exchange(AddressBlock(212, 71, ImageBlock(image, 71))), Answer(212, 3));
    SendPass(image, 72, 1011);
    EXPECT_TRUE(
        sim::CompareFlash(Flash(), 0, Bytes(image.begin(), image.begin() + 0xFD00)).Equal());
    const auto dump = platform::ReadFileBytes(dir.path() / "servicemodule.bin");
    ASSERT_TRUE(dump.error.ok());
    EXPECT_EQ(dump.value, Bytes(image.begin(), image.begin() + 0xFD00));
}

TEST_F(SimServiceModuleTest, TheKindWithCanTakesTheWholeImageInEitherMode) {
    machine.State().serviceModuleCan = true;
    const Bytes image = SampleImage(0x20000);
    for (const char* request : {"EC", "EA"}) {
        EXPECT_EQ(Exchange(Frame(request)), Frame(Concat(Hex(request), Hex("01"))));
        SendPass(image, 0, 2047);
        EXPECT_TRUE(sim::CompareFlash(Flash(), 0, image).Equal()) << request;
        Run(machine.State().blocks.restartMs);
        EXPECT_EQ(Exchange(AddressBlock(212, 0, ImageBlock(image, 0))), Answer(212, 3));
    }
}

TEST_F(SimServiceModuleTest, AVariantIgnoresTheBootLoadersUpdate) {
    machine.State().serviceModuleIgnoresBootUpdate = true;
    EXPECT_TRUE(Exchange(Frame("EC")).empty());
    EXPECT_EQ(machine.State().serviceModuleMode, ServiceModuleMode::None);
    EXPECT_EQ(Exchange(Frame("EA")), Frame("EA 01"));
    EXPECT_EQ(Exchange(AddressBlock(212, 72, BlockData(1))), Answer(212, 1));
}

}  // namespace
}  // namespace simtest
