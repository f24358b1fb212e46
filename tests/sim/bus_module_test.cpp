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
