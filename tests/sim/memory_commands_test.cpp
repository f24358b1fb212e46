// Reads and writes of module memory in both command sets, byte for byte: the first step names
// module, address and count, the second answers the data with the echo of module and address
// (8-bit: status, module, address, one byte, data, one byte; 16-bit: two address bytes) or
// commits the write.
#include <gtest/gtest.h>

#include "tests/sim/machine_fixture.h"
#include "tests/support/case_names.h"

namespace simtest {
namespace {

using sim::Family;
using sim::FaultKind;

struct ReadCase {
    const char* name;
    Family family;
    std::uint8_t module;
    bool sixteenBit;  // the address space the data lie in
    std::uint16_t address;
    const char* data;    // put into memory before the read
    const char* first;   // command and data of the first step
    const char* answer;  // payload of the data answer (second step: the command after `first`)
};

void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.name; }

class SimReadTest : public SimMachineTest, public ::testing::WithParamInterface<ReadCase> {
protected:
    SimReadTest() : SimMachineTest({}, GetParam().family) {}
};

TEST_P(SimReadTest, AnswersTheDataWithTheEchoOfModuleAndAddress) {
    const ReadCase& c = GetParam();
    sim::BusModule& module = machine.Module(c.module);
    if (c.sixteenBit) {
        module.Write16(c.address, Hex(c.data));
    } else {
        module.Write8(static_cast<std::uint8_t>(c.address), Hex(c.data));
    }
    const std::uint8_t first = Hex(c.first)[0];

    EXPECT_EQ(Exchange(Frame(c.first)), Frame(Bytes{first, 1}));
    EXPECT_EQ(Exchange(Frame(Bytes{static_cast<std::uint8_t>(first + 1)})), Frame(c.answer));
    // The first step is kept: a second step sent again is answered again.
    EXPECT_EQ(Exchange(Frame(Bytes{static_cast<std::uint8_t>(first + 1)})), Frame(c.answer));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SimReadTest,
    ::testing::Values(ReadCase{"Standard8Bit", Family::Standard, 2, false, 45, "05 D2 04",  //
                               "07 02 2D 03", "08 01 02 2D 03 05 D2 04 00"},
                      ReadCase{"Standard16BitHead", Family::Standard, 0, true, 512, "05 D2 04",
                               "05 00 00 02 03", "06 01 00 00 02 03 05 D2 04 00"},
                      ReadCase{"Stm32Head16Bit", Family::Stm32Head, 1, true, 0x1234, "AB CD",
                               "05 01 34 12 02", "06 01 01 34 12 02 AB CD 00"},
                      ReadCase{"HybridModule8Bit", Family::HybridModule, 0, false, 4, "01 02 03 04",
                               "07 00 04 04", "08 01 00 04 04 01 02 03 04 00"},
                      // 25 names parameter word 32, whose bytes are 48 and 49.
                      ReadCase{"HybridWordUnderItsOwnCommand", Family::Hybrid, 128, false, 48,
                               "50 25", "19 80 20 02", "1A 01 80 20 02 50 25 00"},
                      ReadCase{"Hybrid8BitUnderTheStandardBytes", Family::Hybrid, 128, false, 49,
                               "25 00", "07 80 31 02", "08 01 80 31 02 25 00 00"},
                      ReadCase{"Compact16Bit", Family::Compact, 1, true, 900, "11 22",
                               "1D 01 84 03 02", "1E 01 01 84 03 02 11 22 00"},
                      ReadCase{"Dravlon8BitOfTheCharger", Family::Dravlon, 2, false, 0, "7F",
                               "07 02 00 01", "08 01 02 00 01 7F 00"},
                      ReadCase{"ZeroBytes", Family::Standard, 0, false, 4, "", "07 00 04 00",
                               "08 01 00 04 00 00"}),
    testsupport::FallName());

TEST_F(SimMachineTest, AnswersTheReadOfTheExampleTelegrams) {
    machine.Module(2).Write8(40, Hex("00 01 02 03 04 05 06 07 08 09"));

    EXPECT_EQ(Exchange(Hex("AA 04 07 02 28 0A 16")), Frame("07 01"));
    const Bytes answer = Exchange(Hex("AA 01 08 4C"));
    // A = 16: positions 2..17, the ten bytes at positions 7..16.
    ASSERT_EQ(answer.size(), 19u);
    EXPECT_EQ(answer[1], 16);
    EXPECT_EQ(Bytes(answer.begin() + 7, answer.begin() + 17), Hex("00 01 02 03 04 05 06 07 08 09"));
    EXPECT_EQ(answer, Frame("08 01 02 28 0A 00 01 02 03 04 05 06 07 08 09 00"));
}

struct WriteCase {
    const char* name;
    Family family;
    std::uint8_t module;
    bool sixteenBit;
    std::uint16_t address;
    const char* first;  // command and data of the first step
    const char* data;   // what memory holds afterwards at the address
};

void PrintTo(const WriteCase& c, std::ostream* out) { *out << c.name; }

class SimWriteTest : public SimMachineTest, public ::testing::WithParamInterface<WriteCase> {
protected:
    SimWriteTest() : SimMachineTest({}, GetParam().family) {}

    Bytes Memory() {
        const WriteCase& c = GetParam();
        const std::size_t count = Hex(c.data).size();
        sim::BusModule& module = machine.Module(c.module);
        return c.sixteenBit ? module.Read16(c.address, count)
                            : module.Read8(static_cast<std::uint8_t>(c.address), count);
    }
};

TEST_P(SimWriteTest, WritesWhenTheSecondStepCommits) {
    const WriteCase& c = GetParam();
    const std::uint8_t first = Hex(c.first)[0];
    const Bytes second{static_cast<std::uint8_t>(first + 1)};
    const Bytes before = Memory();

    EXPECT_EQ(Exchange(Frame(c.first)), Frame(Bytes{first, 1}));
    EXPECT_EQ(Memory(), before);
    // A busy commit is not carried out.
    machine.InjectFault({.kind = FaultKind::AnswerBusy, .command = second[0]});
    EXPECT_EQ(Exchange(Frame(second)), Frame(Bytes{second[0], 2}));
    EXPECT_EQ(Memory(), before);

    EXPECT_EQ(Exchange(Frame(second)), Frame(Bytes{second[0], 1}));
    EXPECT_EQ(Memory(), Hex(c.data));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SimWriteTest,
    ::testing::Values(
        WriteCase{"Standard8Bit", Family::Standard, 2, false, 16, "0D 02 10 02 AB CD", "AB CD"},
        WriteCase{"Standard16Bit", Family::Standard, 0, true, 561, "0B 00 31 02 02 34 12", "34 12"},
        WriteCase{"Stm32Head16Bit", Family::Stm32Head, 1, true, 600, "0B 01 58 02 03 00 00 00",
                  "00 00 00"},
        WriteCase{"Hybrid8BitUnderItsOwnBytes", Family::Hybrid, 128, false, 10, "1B 80 0A 01 5A",
                  "5A"},
        WriteCase{"Compact16BitUnderItsOwnBytes", Family::Compact, 1, true, 0x0400,
                  "1F 01 00 04 02 01 02", "01 02"},
        WriteCase{"Compact16BitUnderTheStandardBytes", Family::Compact, 1, true, 0x0400,
                  "0B 01 00 04 02 01 02", "01 02"},
        WriteCase{"Dravlon8Bit", Family::Dravlon, 1, false, 200, "0D 01 C8 03 01 02 03",
                  "01 02 03"}),
    testsupport::FallName());

TEST_F(SimMachineTest, WritesTheExampleTelegramOfTheServiceCounter) {
    // Three zero bytes at 16-bit address 600 of module 0, after filling it.
    machine.Module(0).Write16(600, Hex("FF FF FF"));
    EXPECT_EQ(Exchange(Hex("AA 08 0B 00 58 02 03 00 00 00 E4")), Frame("0B 01"));
    EXPECT_EQ(Exchange(Frame("0C")), Frame("0C 01"));
    EXPECT_EQ(machine.Module(0).Read16(600, 3), Hex("00 00 00"));
}

struct RefusalCase {
    const char* name;
    const char* first;  // "" for none
    const char* second;
    const char* answer;  // full length: the tool waits for all of it
};

void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }

class SimAccessRefusalTest : public SimMachineTest,
                             public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(SimAccessRefusalTest, RefusesTheSecondStep) {
    const RefusalCase& c = GetParam();
    if (*c.first) {
        EXPECT_EQ(Exchange(Frame(c.first)), Frame(Bytes{Hex(c.first)[0], 1}));
    }
    EXPECT_EQ(Exchange(Frame(c.second)), Frame(c.answer));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SimAccessRefusalTest,
    ::testing::Values(RefusalCase{"ReadWithoutFirstStep", "", "08", "08 03"},
                      RefusalCase{"WriteWithoutFirstStep", "", "0E", "0E 03"},
                      RefusalCase{"ReadOfAModuleNotOnTheBus", "07 0C 00 02", "08",
                                  "08 03 00 00 00 00 00 00"},
                      RefusalCase{"Read16OfAModuleNotOnTheBus", "05 0C 00 00 01", "06",
                                  "06 03 00 00 00 00 00 00"},
                      RefusalCase{"WriteToAModuleNotOnTheBus", "0D 0C 00 01 00", "0E", "0E 03"},
                      RefusalCase{"ReadLongerThanAnAnswerHolds", "07 00 00 FA", "08", "08 03"}),
    testsupport::FallName());

// Each set answers under its own command bytes only; the rest go unanswered.
TEST(SimCommandSetsTest, AnswerOnlyTheirOwnCommandBytes) {
    struct Case {
        Family family;
        const char* request;
    };
    for (const Case& c :
         {Case{Family::Standard, "19 02 00 01"}, Case{Family::Standard, "1D 00 00 00 01"},
          Case{Family::Standard, "03 01 00 00"}, Case{Family::Standard, "FE"},
          Case{Family::Stm32Head, "1F 01 00 00 01 00"}, Case{Family::Compact, "05 01 00 00 01"},
          Case{Family::Compact, "0F"}, Case{Family::Compact, "E7"}, Case{Family::Compact, "09"},
          Case{Family::Compact, "29"}, Case{Family::Hybrid, "64 65"}}) {
        SimMachineRig f(c.family);
        EXPECT_TRUE(f.Exchange(Frame(c.request)).empty())
            << sim::FamilyName(c.family) << ": " << c.request;
        EXPECT_EQ(f.machine.Requests().size(), 1u);
    }
}

TEST_F(SimMachineTest, IgnoresAWriteWhoseCountDisagreesWithItsData) {
    EXPECT_TRUE(Exchange(Frame("0D 02 10 03 AB CD")).empty());
    EXPECT_EQ(Exchange(Frame("0E")), Frame("0E 03"));
}

}  // namespace
}  // namespace simtest
