// Material and serial numbers of a head controller, byte for byte: two text objects at 16-bit 640
// and 645 that overlap in address yet are read and written whole, and the Dravlon head's binary
// and BCD numbers in its 8-bit memory.
#include "sim/head_numbers.h"

#include <gtest/gtest.h>

#include "tests/sim/machine_fixture.h"
#include "tests/support/case_names.h"

namespace simtest {
namespace {

using sim::Family;

// Only first steps are listed, because the second step of each exchange is the command plus 1: 5
// is followed by 6, 29 by 30, 11 by 12 and 31 by 32.
struct NumbersCase {
    const char* name;
    Family family;
    std::uint8_t node;
    std::uint8_t read16;   // first step of the 16-bit read in the family's command set
    std::uint8_t write16;  // the same for the write
};

void PrintTo(const NumbersCase& c, std::ostream* out) { *out << c.name; }

// Every test runs once per case on a fresh machine, so a number written in one test is not seen by
// the next.
class SimHeadNumbersTest : public SimMachineTest,
                           public ::testing::WithParamInterface<NumbersCase> {
protected:
    SimHeadNumbersTest() : SimMachineTest({}, GetParam().family) {}

    // The head of a first step: command, node, address with its low byte first, count. Eleven
    // bytes at 640 (0x0280) with command 5 and node 1 give 05 01 80 02 0B. The count must fit in
    // one byte.
    Bytes First(std::uint8_t command, std::uint16_t address, std::size_t count) const {
        return {command, GetParam().node, static_cast<std::uint8_t>(address),
                static_cast<std::uint8_t>(address >> 8), static_cast<std::uint8_t>(count)};
    }
    // The data answer's frame of a read, or its refusal.
    Bytes Read(std::uint16_t address, std::size_t count) {
        // The first step is acknowledged with 1 even when the count is wrong; a refusal shows only
        // in the answer to the second step. That is why the acknowledgement is checked here and
        // the second answer is left to the caller.
        const std::uint8_t command = GetParam().read16;
        EXPECT_EQ(Exchange(Frame(First(command, address, count))), Frame(Bytes{command, 1}));
        return Exchange(Frame(Bytes{static_cast<std::uint8_t>(command + 1)}));
    }
    // The answer repeats the request's head with the status put in after the command, then the
    // text and a closing zero. For "123456" at 645, read with 5 from node 1, the payload is 06 01
    // 01 85 02 06 31 32 33 34 35 36 00.
    Bytes DataAnswer(std::uint16_t address, const std::string& text) const {
        Bytes payload = First(GetParam().read16 + 1, address, text.size());
        payload.insert(payload.begin() + 1, 1);  // status: done
        payload.insert(payload.end(), text.begin(), text.end());
        payload.push_back(0);
        return Frame(payload);
    }
    // A refusal is as long as the data answer would have been: command, status, node, two address
    // bytes, count and closing zero make 7 beside the data. All after status 3 is zero, so a
    // refused read of 6 gives 13 bytes, 11 of them zero.
    Bytes RefusedRead(std::size_t count) const {
        Bytes payload(count + 7, 0);
        payload[0] = GetParam().read16 + 1;
        payload[1] = 3;
        return Frame(payload);
    }
    // The commit's answer.
    Bytes Write(std::uint16_t address, const std::string& text) {
        // As with a read, the first step carries the data and is acknowledged whatever its count;
        // whether the number was taken shows only in the answer to the second step.
        const std::uint8_t command = GetParam().write16;
        Bytes first = First(command, address, text.size());
        first.insert(first.end(), text.begin(), text.end());
        EXPECT_EQ(Exchange(Frame(first)), Frame(Bytes{command, 1}));
        return Exchange(Frame(Bytes{static_cast<std::uint8_t>(command + 1)}));
    }
    Bytes Committed() const {
        return Frame(Bytes{static_cast<std::uint8_t>(GetParam().write16 + 1), 1});
    }
    Bytes RefusedWrite() const {
        return Frame(Bytes{static_cast<std::uint8_t>(GetParam().write16 + 1), 3});
    }
};

// Memory with one byte per address would answer 645 with "-567.8", the tail of the material number
// from its sixth character on. The answer "123456" shows that the two are separate objects.
TEST_P(SimHeadNumbersTest, AnswersEachNumberWholeAtItsAddress) {
    EXPECT_EQ(Read(640, 11), DataAnswer(640, "1.234-567.8"));
    EXPECT_EQ(Read(645, 6), DataAnswer(645, "123456"));
}

// Writing one number replaces that object only, though the addresses overlap.
TEST_P(SimHeadNumbersTest, AWriteReplacesItsNumberOnly) {
    // The serial number is written first and the material number second, so an overlap would show
    // in either direction.
    EXPECT_EQ(Write(645, "654321"), Committed());
    EXPECT_EQ(Read(645, 6), DataAnswer(645, "654321"));
    EXPECT_EQ(Read(640, 11), DataAnswer(640, "1.234-567.8"));
    EXPECT_EQ(Write(640, "9.876-543.2"), Committed());
    EXPECT_EQ(Read(640, 11), DataAnswer(640, "9.876-543.2"));
    EXPECT_EQ(Read(645, 6), DataAnswer(645, "654321"));
    EXPECT_EQ(sim::NumberText(machine.State().serialNumber), "654321");
}

// Counts 6 and 11 are each right at the other address, so the pair of address and count decides,
// not the count alone. Five bytes at 645 show that a part of a number is refused as well.
TEST_P(SimHeadNumbersTest, RefusesOtherCountsAtEitherAddress) {
    EXPECT_EQ(Read(640, 6), RefusedRead(6));
    EXPECT_EQ(Read(645, 11), RefusedRead(11));
    EXPECT_EQ(Read(645, 5), RefusedRead(5));
    EXPECT_EQ(Write(640, "123456"), RefusedWrite());
    EXPECT_EQ(Write(645, "1.234-567.8"), RefusedWrite());
    // The refused writes must leave both numbers at their sample values.
    EXPECT_EQ(sim::NumberText(machine.State().materialNumber), "1.234-567.8");
    EXPECT_EQ(sim::NumberText(machine.State().serialNumber), "123456");
    // Addresses between them are memory as before.
    EXPECT_EQ(Read(641, 3), DataAnswer(641, std::string(3, '\0')));
}

// The Dravlon head appears twice because it takes the write with 11 as well as with 31; its read
// is 29 in both cases.
INSTANTIATE_TEST_SUITE_P(
    Cases, SimHeadNumbersTest,
    ::testing::Values(NumbersCase{"Stm32HeadModule1", Family::Stm32Head, 1, 5, 11},
                      NumbersCase{"Stm32CompactHead", Family::Stm32Compact, 1, 29, 11},
                      NumbersCase{"DravlonHead", Family::Dravlon, 1, 29, 11},
                      NumbersCase{"DravlonHeadOwnWrite", Family::Dravlon, 1, 29, 31}),
    testsupport::FallName());

// `bcd` chooses the function under test: material numbers are BCD, serial numbers binary.
struct DravlonCodecCase {
    const char* name;
    std::uint32_t value;
    bool bcd;
    const char* bytes;
};

void PrintTo(const DravlonCodecCase& c, std::ostream* out) { *out << c.name; }

class SimDravlonNumberCodecTest : public ::testing::TestWithParam<DravlonCodecCase> {};

TEST_P(SimDravlonNumberCodecTest, GivesTheHeadsBytes) {
    const DravlonCodecCase& c = GetParam();
    EXPECT_EQ(c.bcd ? sim::DravlonMaterialBytes(c.value) : sim::DravlonSerialBytes(c.value),
              Hex(c.bytes));
}

// Serial numbers stand low byte first: 123456 is 0x0001E240, so 40 E2 01 00. Material numbers hold
// two decimal digits per byte, highest pair first, and keep leading zeros: 123456 gives 00 12 34
// 56.
INSTANTIATE_TEST_SUITE_P(
    Cases, SimDravlonNumberCodecTest,
    ::testing::Values(DravlonCodecCase{"Serial123456", 123456, false, "40 E2 01 00"},
                      DravlonCodecCase{"Serial999999", 999999, false, "3F 42 0F 00"},
                      DravlonCodecCase{"Material12345678", 12345678, true, "12 34 56 78"},
                      DravlonCodecCase{"Material00123456", 123456, true, "00 12 34 56"},
                      DravlonCodecCase{"Material99999999", 99999999, true, "99 99 99 99"}),
    testsupport::FallName());

// The serial route: 8-bit reads of the Dravlon head answer the sample numbers; the service
// mode's on and off and the two writes reach the head in the order they came, each carried out.
TEST(SimDravlonSerialNumbersTest, HoldsTheNumbersIn8BitMemoryAndSeesWritesInOrder) {
    SimMachineRig rig(Family::Dravlon);
    // 2C and 69 are the 8-bit addresses 44 and 105, which the expected list below gives in
    // decimal.
    EXPECT_EQ(rig.Exchange(Frame("07 01 2C 04")), Frame("07 01"));
    EXPECT_EQ(rig.Exchange(Frame("08")), Frame("08 01 01 2C 04 40 E2 01 00 00"));
    EXPECT_EQ(rig.Exchange(Frame("07 01 69 04")), Frame("07 01"));
    EXPECT_EQ(rig.Exchange(Frame("08")), Frame("08 01 01 69 04 12 34 56 78 00"));

    std::vector<std::pair<std::uint8_t, Bytes>> seen;
    // Added after the reads, before the first write. The lambda holds `seen` by reference, so no
    // write may reach this machine once `seen` is gone.
    sim::AddWriteObserver(rig.machine.State(), [&seen](std::uint8_t module, bool sixteenBit,
                                                       std::uint16_t address, const Bytes& data) {
        // The cast loses nothing, because only 8-bit writes pass the filter.
        if (module == 1 && !sixteenBit) seen.emplace_back(static_cast<std::uint8_t>(address), data);
    });
    for (const char* first : {"0D 01 02 02 02 00", "0D 01 2C 03 31 D4 09",
                              "0D 01 69 04 00 64 32 10", "0D 01 02 02 00 00"}) {
        EXPECT_EQ(rig.Exchange(Frame(first)), Frame("0D 01")) << first;
        EXPECT_EQ(rig.Exchange(Frame("0E")), Frame("0E 01")) << first;
    }
    // Comparing the whole list checks order, data and number at once: a write that was dropped or
    // reported twice would fail as well.
    const std::vector<std::pair<std::uint8_t, Bytes>> expected{
        {2, Hex("02 00")}, {44, Hex("31 D4 09")}, {105, Hex("00 64 32 10")}, {2, Hex("00 00")}};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(rig.machine.Module(1).Read8(44, 4), Hex("31 D4 09 00"));  // 654321, fourth kept
    EXPECT_EQ(rig.machine.Module(1).Read8(105, 4), Hex("00 64 32 10"));
}

}  // namespace
}  // namespace simtest
