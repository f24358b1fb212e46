// What the heads of the standard set report about their bus modules in the status answer, and
// the STM32 head's version block, telegram in and telegram out.
#include "sim/module_status.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

#include "sim/stm32_head_modules.h"
#include "tests/sim/machine_fixture.h"
#include "tests/support/case_names.h"

namespace simtest {
namespace {

using sim::Family;

struct ReadyCase {
    const char* name;
    Family family;
    int machineType;
    std::function<void(sim::Machine&)> change;
    const char* status;  // the answer's five status bytes
};

void PrintTo(const ReadyCase& c, std::ostream* out) { *out << c.name; }

sim::StatusLayout LayoutOf(Family family) {
    return family == Family::Standard ? sim::StatusLayout::Standard
                                      : sim::StatusLayout::HybridModule;
}

// Puts these modules behind the head in place of the family's and sets up a sound bus again.
std::function<void(sim::Machine&)> Modules(Family family, std::vector<std::uint8_t> addresses) {
    return [family, addresses](sim::Machine& m) {
        auto& slots = m.State().identity.configuration.slots;
        slots.resize(1);
        for (std::uint8_t address : addresses) slots.push_back({address, 0, 0x10});
        sim::ReportModulesReady(m, LayoutOf(family));
    };
}

std::function<void(sim::Machine&)> Condition(Family family, std::uint8_t address,
                                             sim::ModuleCondition condition) {
    return [family, address, condition](sim::Machine& m) {
        sim::SetModuleCondition(m, LayoutOf(family), address, condition);
    };
}

class SimModuleStatusTest : public SimMachineTest, public ::testing::WithParamInterface<ReadyCase> {
protected:
    SimModuleStatusTest() : SimMachineTest({}, GetParam().family, GetParam().machineType) {}
};

// A fresh machine reports in status byte 2 the ready bit of each module on its bus, and nothing
// in bytes 3 and 4 (communication fault, module error); the head and the service module have no
// ready bit. A module's condition changes its bits in all three.
TEST_P(SimModuleStatusTest, ReportsItsModulesInStatusBytes2To4) {
    if (GetParam().change) GetParam().change(machine);
    EXPECT_EQ(Exchange(Frame("01")), Frame(std::string("01 ") + GetParam().status));
}

constexpr Family kStandard = Family::Standard;
constexpr Family kHybridModule = Family::HybridModule;

INSTANTIATE_TEST_SUITE_P(
    Cases, SimModuleStatusTest,
    ::testing::Values(
        // Accessory 6, drive 1, cleaning 2, lift 4 and 5 as far as the type has them.
        ReadyCase{"StandardType0", kStandard, 0, {}, "00 01 76 00 00"},
        ReadyCase{"StandardType1", kStandard, 1, {}, "00 01 56 00 00"},
        ReadyCase{"StandardType2", kStandard, 2, {}, "00 01 46 00 00"},
        ReadyCase{"StandardType3", kStandard, 3, {}, "00 01 76 00 00"},
        // Modules 7 and 9 share bit 7.
        ReadyCase{"StandardSecondDriveSharesBit7", kStandard, 0, Modules(kStandard, {3, 9, 8}),
                  "00 01 88 00 00"},
        ReadyCase{"StandardCleaningModuleLost", kStandard, 0,
                  Condition(kStandard, 2, {false, true, false}), "00 01 72 04 00"},
        ReadyCase{"StandardHeadError", kStandard, 0, Condition(kStandard, 15, {true, false, true}),
                  "00 01 76 00 01"},
        // Hybrid module 1, drive modules 3 and 4 and cleaning module 5; modules 11 and 13 have
        // no ready bit.
        ReadyCase{"HybridModule", kHybridModule, 50, {}, "00 01 1D 00 00"},
        ReadyCase{"HybridModuleBit7IsModule8", kHybridModule, 50,
                  Modules(kHybridModule, {8, 13, 2}), "00 01 82 00 00"},
        // The error bit of a hybrid module's module sits one place above its ready bit.
        ReadyCase{"HybridModuleDriveError", kHybridModule, 50,
                  Condition(kHybridModule, 1, {true, false, true}), "00 01 1D 00 02"}),
    testsupport::FallName());

TEST(SimModuleConditionTest, KnowsOnlyTheModulesOfItsLayout) {
    SimMachineRig rig;
    EXPECT_THROW(sim::SetModuleCondition(rig.machine, sim::StatusLayout::Standard, 11, {}),
                 std::invalid_argument);
    EXPECT_NO_THROW(sim::SetModuleCondition(rig.machine, sim::StatusLayout::HybridModule, 11, {}));
}

// The STM32 head's images as sixteen status answers carry them: the high nibble of status byte 2
// names one of sixteen nibbles, status bytes 3 and 4 the low and high half of one error number.
struct HeadImages {
    std::array<std::uint8_t, 3> communication{};
    std::array<std::uint8_t, 3> configured{};
    std::array<std::uint8_t, 2> errorActive{};
    std::array<std::uint8_t, 16> errorNumber{};
};

HeadImages PollSixteenTimes(SimMachineRig& rig) {
    HeadImages images;
    for (int i = 0; i < 16; ++i) {
        const Bytes answer = rig.Exchange(Frame("01"));
        if (answer.size() != 9u) {
            ADD_FAILURE() << "no status answer";
            return images;
        }
        const std::uint8_t nibble = answer[5] >> 4;
        std::uint8_t* table = nibble < 6    ? images.communication.data()
                              : nibble < 12 ? images.configured.data()
                                            : images.errorActive.data();
        std::uint8_t& byte = table[(nibble % 6) / 2];
        const int shift = nibble % 2 == 0 ? 0 : 4;
        byte = static_cast<std::uint8_t>((byte & ~(0x0F << shift)) | (answer[5] & 0x0F) << shift);
        images.errorNumber[answer[6] >> 4] = answer[6] & 0x0F;
        images.errorNumber[answer[7] >> 4] |= static_cast<std::uint8_t>((answer[7] & 0x0F) << 4);
    }
    return images;
}

struct HeadCase {
    const char* name;
    int machineType;
    std::function<void(sim::Machine&)> change;
    std::array<std::uint8_t, 3> communication;
    std::array<std::uint8_t, 3> configured;
    std::array<std::uint8_t, 2> errorActive;
    int errorIndex;  // -1: every number 0
    std::uint8_t errorNumber;
};

void PrintTo(const HeadCase& c, std::ostream* out) { *out << c.name; }

class SimHeadModulesTest : public SimMachineTest, public ::testing::WithParamInterface<HeadCase> {
protected:
    SimHeadModulesTest() : SimMachineTest({}, Family::Stm32Head, GetParam().machineType) {}
};

TEST_P(SimHeadModulesTest, ReportsItsModulesInItsImages) {
    const HeadCase& c = GetParam();
    if (c.change) c.change(machine);
    const HeadImages images = PollSixteenTimes(*this);
    EXPECT_EQ(images.communication, c.communication);
    EXPECT_EQ(images.configured, c.configured);
    EXPECT_EQ(images.errorActive, c.errorActive);
    std::array<std::uint8_t, 16> numbers{};
    if (c.errorIndex >= 0) numbers[static_cast<std::size_t>(c.errorIndex)] = c.errorNumber;
    EXPECT_EQ(images.errorNumber, numbers);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SimHeadModulesTest,
    ::testing::Values(
        // Fresh heads: every module of the type reached. T350K: 3, 5, 7, 8 and 12; T470K: 3, 5, 6,
        // 7, 8 and 10.
        HeadCase{"T350KFresh", 150, {}, {0x6A, 0x00, 0x01}, {}, {}, -1, 0},
        HeadCase{"T470KFresh", 171, {}, {0x7A, 0x04, 0x00}, {}, {}, -1, 0},
        // Kind 2: 3, 4, 5 and the charger 7 (103); 102 without the charger, 107 with the lift
        // module 6 as well.
        HeadCase{"BatteryFresh", 103, {}, {0x00, 0xC1, 0x01}, {}, {}, -1, 0},
        HeadCase{"BatteryWithoutChargerFresh", 102, {}, {0x00, 0xC1, 0x00}, {}, {}, -1, 0},
        HeadCase{"BatteryWithLiftModuleFresh", 107, {}, {0x20, 0xC1, 0x01}, {}, {}, -1, 0},
        HeadCase{"T24KLFresh", 160, {}, {0x00, 0xC1, 0x01}, {}, {}, -1, 0},
        // Kind 3: 3, 4 and 5.
        HeadCase{"CombustionFresh", 100, {}, {0x00, 0xE0, 0x00}, {}, {}, -1, 0},
        HeadCase{"BatteryChargerErrorUnderTwelve",
                 103,
                 [](sim::Machine& m) { sim::SetHeadModuleError(m, 7, 0x2B); },
                 {0x00, 0xC1, 0x01},
                 {},
                 {0x00, 0x10},
                 12,
                 0x2B},
        HeadCase{"T350KModule9ErrorUnderNine",
                 150,
                 [](sim::Machine& m) { sim::SetHeadModuleError(m, 9, 9); },
                 {0x6A, 0x00, 0x01},
                 {},
                 {0x00, 0x02},
                 9,
                 9},
        HeadCase{"HeadErrorWithoutNumber",
                 100,
                 [](sim::Machine& m) { sim::SetHeadModuleError(m, 1, 5); },
                 {0x00, 0xE0, 0x00},
                 {},
                 {0x01, 0x00},
                 -1,
                 0},
        HeadCase{"ErrorClearedKeepsItsNumber",
                 100,
                 [](sim::Machine& m) {
                     sim::SetHeadModuleError(m, 4, 0x11);
                     sim::SetHeadModuleError(m, 4, std::nullopt);
                 },
                 {0x00, 0xE0, 0x00},
                 {},
                 {},
                 4,
                 0x11},
        HeadCase{"T350KCleaningModuleLostAndMisconfigured",
                 150,
                 [](sim::Machine& m) {
                     sim::SetHeadModuleReached(m, 5, false);
                     sim::SetHeadModuleConfigurationFault(m, 5, true);
                 },
                 {0x62, 0x00, 0x01},
                 {0x08, 0x00, 0x00},
                 {},
                 -1,
                 0}),
    testsupport::FallName());

TEST(SimHeadModulesRefusalTest, ChangesOnlyBitsTheHeadReports) {
    SimMachineRig combustion(Family::Stm32Head, 100);
    EXPECT_THROW(sim::SetHeadModuleError(combustion.machine, 2, 1), std::invalid_argument);
    EXPECT_THROW(sim::SetHeadModuleReached(combustion.machine, 1, false), std::invalid_argument);
    EXPECT_THROW(sim::SetHeadModuleReached(combustion.machine, 7, true), std::invalid_argument);
    SimMachineRig standard(Family::Standard);
    EXPECT_THROW(sim::SetHeadModuleError(standard.machine, 3, 1), std::invalid_argument);
}

// Every kind of head answers a read of 12 bytes at 16-bit 630 of module 1 with its version block.
TEST(SimHeadVersionBlockTest, AnswersTheVersionBlockAt630OfModule1) {
    for (int machineType : {150, 102, 100}) {
        SCOPED_TRACE(machineType);
        SimMachineRig rig(Family::Stm32Head, machineType);
        EXPECT_EQ(rig.Exchange(Frame("05 01 76 02 0C")), Frame("05 01"));
        const Bytes answer = Concat(Concat(Hex("06 01 01 76 02 0C"), sim::HeadVersionBlock()), {0});
        EXPECT_EQ(rig.Exchange(Frame("06")), Frame(answer));
    }
    EXPECT_EQ(sim::HeadVersionBlock().size(), 12u);
}

}  // namespace
}  // namespace simtest
