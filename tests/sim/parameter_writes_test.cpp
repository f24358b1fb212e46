// Writes of the parameter editor to the standard machine, telegram in and telegram out: a
// committed write changes the bytes it names, and one into bytes 0..31 of a module's block
// renews the checksum at byte 32, which the tool never sends (one that sends it sets it); a
// write whose commit step never came changes nothing.
#include <gtest/gtest.h>

#include <numeric>

#include "tests/sim/machine_fixture.h"
#include "tests/support/case_names.h"

namespace simtest {
namespace {

// Runs one round trip per table row: read a window of bytes, send a write, send its commit step if
// the row asks for one, then read the same window again. The expected bytes are built from the
// first read, so a row need not know what the machine held before. The fixture makes a new machine
// of the row's type for each case, so no write leaks into the next one. Rows with an 8-bit address
// use commands 7, 8, 13 and 14, those with a 16-bit address 5, 6, 11 and 12.
struct ParameterWriteCase {
    const char* name;
    std::uint8_t node;
    bool sixteenBit;
    std::uint16_t address;
    const char* data;
    bool committed;
    // The window must hold all the written bytes, and must start at 0 with at least 33 bytes when
    // the write renews a checksum, because the test copies into it by offset and sets index 32.
    std::uint16_t readAddress;  // what is read before and after
    std::uint8_t readCount;
    int machineType = 0;
};

void PrintTo(const ParameterWriteCase& c, std::ostream* out) { *out << c.name; }

class SimParameterWriteTest : public SimMachineTest,
                              public ::testing::WithParamInterface<ParameterWriteCase> {
protected:
    SimParameterWriteTest() : SimMachineTest({}, sim::Family::Standard, GetParam().machineType) {}

    // The first telegram names the bytes and the second, one command higher, fetches them. The
    // data starts one byte later with a 16-bit address, and two bytes follow it: 33 bytes at an
    // 8-bit address make an answer of 7 + 33 + 2 = 42.
    Bytes Read(const ParameterWriteCase& c) {
        const auto low = static_cast<std::uint8_t>(c.readAddress);
        const auto high = static_cast<std::uint8_t>(c.readAddress >> 8);
        const Bytes first = c.sixteenBit ? Bytes{5, c.node, low, high, c.readCount}
                                         : Bytes{7, c.node, low, c.readCount};
        EXPECT_EQ(Exchange(Frame(first)), Frame(Bytes{first[0], 1}));
        const Bytes answer = Exchange(Frame(Bytes{static_cast<std::uint8_t>(first[0] + 1)}));
        const std::size_t dataAt = c.sixteenBit ? 8 : 7;
        if (answer.size() != dataAt + c.readCount + 2u) {
            ADD_FAILURE() << "answer of " << answer.size() << " bytes";
            return {};
        }
        return Bytes(answer.begin() + dataAt, answer.begin() + dataAt + c.readCount);
    }
};

TEST_P(SimParameterWriteTest, ChangesTheBytesAndKeepsTheBlockChecksum) {
    const ParameterWriteCase& c = GetParam();
    const Bytes before = Read(c);
    const Bytes data = Hex(c.data);
    const auto count = static_cast<std::uint8_t>(data.size());
    Bytes first = c.sixteenBit ? Bytes{11, c.node, static_cast<std::uint8_t>(c.address),
                                       static_cast<std::uint8_t>(c.address >> 8), count}
                               : Bytes{13, c.node, static_cast<std::uint8_t>(c.address), count};
    first.insert(first.end(), data.begin(), data.end());
    EXPECT_EQ(Exchange(Frame(first)), Frame(Bytes{first[0], 1}));
    if (c.committed) {
        const auto commit = static_cast<std::uint8_t>(first[0] + 1);
        EXPECT_EQ(Exchange(Frame(Bytes{commit})), Frame(Bytes{commit, 1}));
    }

    Bytes expected = before;
    if (c.committed) {
        std::copy(data.begin(), data.end(), expected.begin() + (c.address - c.readAddress));
        const bool block = !c.sixteenBit && c.node >= 1 && c.node <= 9;
        // A write has to end within byte 31 to renew the checksum: 32 bytes at 0 do (0 + 32 <=
        // 32), 33 bytes at 0 do not and keep the 77 they bring, and a write at 40 leaves byte 32
        // alone. Nodes 0 and 20 have no such block.
        if (block && c.address < 32 && c.address + data.size() <= 32) {
            // The sum starts from 0u so that it adds up as an unsigned int and not in eight bits;
            // ChecksumOfSum then makes the byte from it.
            expected[32] =
                sim::ChecksumOfSum(std::accumulate(expected.begin(), expected.begin() + 32, 0u));
        }
    }
    EXPECT_EQ(Read(c), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SimParameterWriteTest,
    ::testing::Values(
        ParameterWriteCase{"OneByteOfTheDrive", 1, false, 0, "78", true, 0, 33},
        ParameterWriteCase{"SixteenBitRowOfCleanModule1", 2, false, 12, "F4 01", true, 0, 33},
        // The editor's write: bytes 0..31, without the checksum byte.
        ParameterWriteCase{"WholeBlockOfTheAccessoryModule", 6, false, 0,
                           "00 01 78 23 07 00 00 00 00 00 00 00 00 00 00 00 "
                           "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00",
                           true, 0, 33},
        // A checksum byte sent along is taken as it is, right or not.
        ParameterWriteCase{"BlockWithAChecksumByteSentAlong", 4, false, 0,
                           "0A 0A 64 14 64 14 05 64 0A 64 14 64 1E 0A 0A 0A "
                           "64 0A 12 12 32 00 00 00 00 00 00 00 00 00 00 00 77",
                           true, 0, 33},
        ParameterWriteCase{"ExtensionOfTheDriveLeavesTheChecksum", 1, false, 40, "55 66", true, 0,
                           64},
        ParameterWriteCase{"UncommittedWriteChangesNothing", 2, false, 0, "01", false, 0, 33},
        ParameterWriteCase{"HeadEepromOfType0", 0, false, 4,
                           "00 04 04 00 1E 0F 28 1E 32 28 07 00 00 00 00 B4 9B D2 64 12 00", true,
                           4, 21},
        ParameterWriteCase{"HeadEepromOfType2", 0, false, 4,
                           "00 1C 00 00 1E 02 05 00 00 00 00 00 00 00 00 B4 9B D2 00 64 0C", true,
                           4, 21, 2},
        ParameterWriteCase{"OperatingValuesAtNode20", 20, true, 973, "00 00 00 00 00 00 00 00 00",
                           true, 973, 9}),
    testsupport::FallName());

}  // namespace
}  // namespace simtest
