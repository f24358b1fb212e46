// The operating-hour counters of the simulated machines at byte level: the sample counters where
// the tool reads them, restores that land where the tool writes them, and the clean module's
// copy of a machine whose bus configuration lacks the clean module.
#include "sim/hour_counters.h"

#include <gtest/gtest.h>

#include <optional>

#include "tests/sim/archive_reads.h"
#include "tests/support/case_names.h"

namespace simtest {
namespace {

using sim::Family;

struct CounterReadCase {
    const char* name;
    Family family;
    std::optional<int> machineType;
    const char* read;  // first step: command, module, address, count
    const char* data;
};

void PrintTo(const CounterReadCase& c, std::ostream* out) { *out << c.name; }

class SimCounterReadTest : public ::testing::TestWithParam<CounterReadCase> {};

TEST_P(SimCounterReadTest, AnswersTheSampleCounter) {
    const CounterReadCase& c = GetParam();
    SimMachineRig rig(c.family, c.machineType);
    EXPECT_EQ(ReadData(rig, c.read), Hex(c.data));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SimCounterReadTest,
    ::testing::Values(
        // 1234 h 56 min three times; the clean module's copy 1224 h 12 min.
        CounterReadCase{"StandardHeadThreeCopies", Family::Standard, std::nullopt, "05 00 00 02 09",
                        "38 D2 04 38 D2 04 38 D2 04"},
        CounterReadCase{"StandardCleanModuleCopy", Family::Standard, std::nullopt, "07 02 2D 03",
                        "0C C8 04"},
        CounterReadCase{"StandardType2CleanModuleCopy", Family::Standard, 2, "07 02 2D 03",
                        "0C C8 04"},
        // 2345 h 17 min; 1520 h 8 min, read in the single-controller set as 29.
        CounterReadCase{"Stm32Head", Family::Stm32Head, std::nullopt, "05 01 6C 02 03", "11 29 09"},
        CounterReadCase{"Stm32CompactArchiveCounter", Family::Stm32Compact, std::nullopt,
                        "1D 01 6C 02 03", "08 F0 05"},
        // Seconds, minutes, hours low, hours high per counter.
        CounterReadCase{"Stm32CompactFourLiveCounters", Family::Stm32Compact, std::nullopt,
                        "07 01 6E 10", "29 08 DE 05 05 1E A3 04 3B 02 82 05 0C 2D 60 00"},
        CounterReadCase{"DravlonThreeLiveCounters", Family::Dravlon, std::nullopt, "07 01 6E 0C",
                        "1E 0F 16 05 0C 00 D1 03 07 3B 08 05"},
        CounterReadCase{"DravlonType35ThreeLiveCounters", Family::Dravlon, 35, "07 01 6E 0C",
                        "1E 0F 16 05 0C 00 D1 03 07 3B 08 05"}),
    testsupport::FallName());

struct RestoreCase {
    const char* name;
    Family family;
    const char* write;  // first step with its data
    const char* read;
    const char* data;  // what the read answers afterwards
};

void PrintTo(const RestoreCase& c, std::ostream* out) { *out << c.name; }

class SimCounterRestoreTest : public ::testing::TestWithParam<RestoreCase> {};

TEST_P(SimCounterRestoreTest, KeepsTheWrittenValue) {
    const RestoreCase& c = GetParam();
    SimMachineRig rig(c.family);
    ASSERT_TRUE(WriteData(rig, Hex(c.write)));
    EXPECT_EQ(ReadData(rig, c.read), Hex(c.data));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SimCounterRestoreTest,
    ::testing::Values(
        // 1234 h 5 min as the restore writes it; the clean module's copy stays.
        RestoreCase{"StandardNineBytesAt512", Family::Standard,
                    "0B 00 00 02 09 05 D2 04 05 D2 04 05 D2 04", "05 00 00 02 09",
                    "05 D2 04 05 D2 04 05 D2 04"},
        RestoreCase{"StandardLeavesTheCleanModuleCopy", Family::Standard,
                    "0B 00 00 02 09 05 D2 04 05 D2 04 05 D2 04", "07 02 2D 03", "0C C8 04"},
        RestoreCase{"Stm32HeadThreeBytesAt620", Family::Stm32Head, "0B 01 6C 02 03 05 D2 04",
                    "05 01 6C 02 03", "05 D2 04"},
        // Counter 1 with 1234 h 5 min 30 s; counters 0 and 2 stay.
        RestoreCase{"DravlonCounter1At114", Family::Dravlon, "0D 01 72 04 1E 05 D2 04",
                    "07 01 6E 0C", "1E 0F 16 05 1E 05 D2 04 07 3B 08 05"},
        RestoreCase{"Stm32CompactCounter3At122", Family::Stm32Compact, "0D 01 7A 04 00 00 00 00",
                    "07 01 6E 10", "29 08 DE 05 05 1E A3 04 3B 02 82 05 00 00 00 00"}),
    testsupport::FallName());

TEST(SimCleanModuleOffTheBusTest, StillAnswersTheReadOfItsCopy) {
    SimMachineRig rig;
    sim::LeaveOffBusConfiguration(rig.machine, 2);

    const auto& slots = rig.machine.State().identity.configuration.slots;
    EXPECT_TRUE(std::none_of(slots.begin(), slots.end(),
                             [](const sim::ModuleSlot& slot) { return slot.address == 2; }));
    EXPECT_EQ(ReadData(rig, "07 02 2D 03"), Hex("0C C8 04"));
    EXPECT_EQ(ReadData(rig, "05 00 00 02 03"), Hex("38 D2 04"));
}

}  // namespace
}  // namespace simtest
