// The hybrid controller's tester RAM, telegram in and telegram out: the two address maps by the
// software byte, the status word, the control and output words that switch the outputs only
// while bit 15 is set, and the slow motion machine-sim shows.
#include "sim/hybrid_tester.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "sim/single_controller_hooks.h"
#include "sim/value_motion.h"
#include "tests/sim/machine_fixture.h"
#include "tests/support/case_names.h"

namespace simtest {
namespace {

using sim::Family;

// Turns the two-step telegrams into reads and writes of whole words, so that the tests below can
// speak in addresses and values.
class HybridTesterRig : public SimMachineRig {
public:
    explicit HybridTesterRig(int machineType = 11, std::uint8_t software = 0x19)
        : SimMachineRig(Family::Hybrid, machineType) {
        // The software byte chooses the address map, so the RAM is seeded again after the byte is
        // set; in the other order the values would stand at the addresses of the old map.
        if (software != 0x19) {
            sim::SetHeadSoftware(machine, software);
            sim::SeedHybridRam(machine);
        }
    }

    // A word with 29/30 (as the tool reads RAM) and one written with 31/32.
    int ReadWord(std::uint16_t address) {
        // Node 128, then the address low byte first: 32803 (0x8023) is sent as 23 80. The count is
        // 2, one word.
        EXPECT_EQ(Exchange(Frame(Bytes{29, 128, static_cast<std::uint8_t>(address),
                                       static_cast<std::uint8_t>(address >> 8), 2})),
                  Frame("1D 01"));
        const Bytes answer = Exchange(Frame("1E"));
        // The payload is 9 bytes (command, status, node, address, count, the word, closing zero)
        // and the frame adds two in front and one behind, so the word stands at 8 and 9, low byte
        // first. An answer of another length gives -1, which no 16-bit word equals.
        return answer.size() == 12 ? answer[8] | answer[9] << 8 : -1;
    }
    void WriteWord(std::uint16_t address, std::uint16_t word) {
        // ASSERT needs a function that returns void, and it leaves only this helper: after a
        // failure here the calling test still goes on.
        ASSERT_EQ(Exchange(Frame(Bytes{31, 128, static_cast<std::uint8_t>(address),
                                       static_cast<std::uint8_t>(address >> 8), 2,
                                       static_cast<std::uint8_t>(word),
                                       static_cast<std::uint8_t>(word >> 8)})),
                  Frame("1F 01"));
        ASSERT_EQ(Exchange(Frame("20")), Frame("20 01"));
    }
    // The map also gives a running flag for each output bit; entries with a false flag are left
    // out, so an output switched off again does not count.
    std::set<int> OutputsOn() const {
        std::set<int> on;
        for (const auto& [bit, running] : machine.State().outputs.drives)
            if (running) on.insert(bit);
        return on;
    }
};

// Where each word lies under one software byte. The status word is not listed because it is at 0
// in both maps.
struct MapCase {
    const char* name;
    std::uint8_t software;
    std::uint16_t control, output, inputs, slot0;
};

void PrintTo(const MapCase& c, std::ostream* out) { *out << c.name; }

class SimHybridMapTest : public ::testing::TestWithParam<MapCase> {};

TEST_P(SimHybridMapTest, HoldsTheWordsOfTheMapItsSoftwareByteChooses) {
    const MapCase& c = GetParam();
    HybridTesterRig rig(11, c.software);
    EXPECT_EQ(rig.ReadWord(0), sim::kHybridStatusBit11);
    EXPECT_EQ(rig.ReadWord(c.control), 0);
    EXPECT_EQ(rig.ReadWord(c.output), 0);
    EXPECT_NE(rig.ReadWord(c.inputs), 0);
    EXPECT_EQ(rig.ReadWord(c.slot0), 2430);
    // The words of that map switch the outputs.
    rig.WriteWord(c.output, 0x0002);
    // Here the output word is already in place when bit 15 comes, so setting the bit must apply
    // the stored word: 0x0002 is bit 1. The next test writes the two the other way round.
    rig.WriteWord(c.control, 0x8000);
    EXPECT_EQ(rig.OutputsOn(), (std::set<int>{1}));
}

// Address 32803 is the control word in the first map and the inputs in the second. Since control
// must read 0 and inputs must not, a machine using the wrong map fails.
INSTANTIATE_TEST_SUITE_P(Cases, SimHybridMapTest,
                         ::testing::Values(MapCase{"Software25", 0x19, 32803, 32804, 32857, 33356},
                                           MapCase{"Software19", 0x13, 32810, 32826, 32803, 33420}),
                         testsupport::FallName());

TEST(SimHybridTesterTest, ObeysTheOutputBitsOnlyWhileBit15IsSetAndLogsTheWords) {
    HybridTesterRig rig;
    // The same software byte as the rig's default; with another one these addresses would belong
    // to the other map.
    const sim::HybridAddressMap& map = sim::HybridMapOf(0x19);
    rig.WriteWord(0, 0);  // status word with bit 11 clear: the tool keeps drive 0 on
    EXPECT_EQ(rig.ReadWord(0), 0);
    rig.WriteWord(map.control, 0x8000);
    rig.WriteWord(map.output, 0x0204);  // bits 2 and 9
    EXPECT_EQ(rig.OutputsOn(), (std::set<int>{2, 9}));
    rig.WriteWord(1548, 0xFFFF);
    // The leave: bit 15 cleared, the output word written as 255, 1548 as 0.
    rig.WriteWord(map.control, 0x0000);
    // The output word still holds 0x0204 here; clearing bit 15 alone switches both outputs off.
    EXPECT_TRUE(rig.OutputsOn().empty());
    rig.WriteWord(map.output, 0x00FF);
    rig.WriteWord(1548, 0);
    // 0x00FF has bits 0 to 7 set, yet nothing starts without bit 15. The word is kept all the same
    // and reads back below.
    EXPECT_TRUE(rig.OutputsOn().empty());
    EXPECT_EQ(rig.ReadWord(map.output), 0x00FF);
    EXPECT_EQ(rig.ReadWord(1548), 0);
    // The whole log is compared, so its order counts: the line of a word comes before the output
    // bits it changes, lowest bit first. The write to the status word and the reads leave no line.
    EXPECT_EQ(rig.machine.State().outputs.log,
              (std::vector<std::string>{"tester: control word 8000", "tester: output word 0204",
                                        "tester: output bit 2 on", "tester: output bit 9 on",
                                        "tester: word at 1548 FFFF", "tester: control word 0000",
                                        "tester: output bit 2 off", "tester: output bit 9 off",
                                        "tester: output word 00FF", "tester: word at 1548 0000"}));
}

TEST(SimHybridTesterTest, TheValuesOfSlots3And4RiseWhileTheirOutputsRun) {
    HybridTesterRig rig(10);
    const sim::HybridAddressMap& map = sim::HybridMapOf(0x19);
    // Started before the first Run, so the zeros after it come from the missing bit 15 and not
    // from motion that was never switched on.
    sim::StartValueMotion(rig.machine, Family::Hybrid);
    rig.WriteWord(map.output, 0x0003);  // bits 0 and 1, without bit 15: nothing runs
    rig.Run(3000);
    EXPECT_EQ(rig.ReadWord(map.values[3]), 0);
    EXPECT_EQ(rig.ReadWord(map.values[4]), 0);
    rig.WriteWord(map.control, 0x8000);
    // Bit 1 alone, with bit 15 now set: slot 3 rises while slot 4 stays at zero, so the two do not
    // share one output.
    rig.WriteWord(map.output, 0x0002);
    rig.Run(3000);
    EXPECT_GT(rig.ReadWord(map.values[3]), 0);
    EXPECT_EQ(rig.ReadWord(map.values[4]), 0);
    // A band of 1190 to 1310 rather than one exact value.
    EXPECT_NEAR(rig.ReadWord(map.values[5]), 1250, 60);
    rig.WriteWord(map.control, 0);
    // Slot 3 gets a longer run to fall than it had to rise, and must be back at exactly 0.
    rig.Run(10000);
    EXPECT_EQ(rig.ReadWord(map.values[3]), 0);
}

}  // namespace
}  // namespace simtest
