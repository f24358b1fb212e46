// What the single controllers answer to their parameter editors, telegram in and telegram out:
// the hybrid's 156 bytes through 25/26, the compact area through 7/8, the Dravlon and STM32
// compact blocks in chunks of 64 over either route (7/8 serial, 29/30 CAN). Every value read lies
// within the limits of the shipped parameter lists (read from their source tables), and the
// checksum byte is right after every write.
#include "sim/single_controller_blocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "tests/sim/list_limits.h"
#include "tests/sim/machine_fixture.h"
#include "tests/support/case_names.h"

namespace simtest {
namespace {

using sim::Family;

int WidthOf(int type) { return type >= 5 ? 4 : type >= 3 ? 2 : 1; }

// How a list's rows lie in a block: at their row number (bytes) or at twice it (hybrid words).
enum class Rows { Bytes, Words };

// The hybrid rows shown and entered relative to word 30.
bool ScaledHybridRow(int row) {
    return row == 10 || row == 11 || row == 12 || row == 13 || row == 31 || row == 32;
}

// The rows of `block` that break their list's limits, as text; rows beyond it are not looked at.
// A signed row's minimum is written as its two's complement.
std::string OutsideTheList(const Bytes& block, const ListRows& list, Rows rows) {
    std::string outside;
    for (const auto& [row, limits] : list) {
        if (limits.type == 0) continue;
        const int width = rows == Rows::Words ? 2 : WidthOf(limits.type);
        const std::size_t at = rows == Rows::Words ? 2u * row : static_cast<std::size_t>(row);
        if (at + width > block.size()) continue;  // not read this time
        long long raw = 0;
        for (int i = width - 1; i >= 0; --i) raw = raw * 256 + block[at + i];
        long long min = limits.min;
        if (limits.type == 2 && raw >= 128) raw -= 256;
        if (limits.type == 2 && min >= 128) min -= 256;
        if (limits.type == 4 && raw >= 32768) raw -= 65536;
        if (limits.type == 4 && min >= 32768) min -= 65536;
        if (limits.type == 6 && raw >= 0x80000000LL) raw -= 0x100000000LL;
        if (rows == Rows::Words && ScaledHybridRow(row)) {
            const long long reference = block[60] + 256 * block[61];
            raw = raw * reference / std::stoll(limits.factor);
        }
        if (raw < min || raw > limits.max) {
            outside += "row " + std::to_string(row) + " = " + std::to_string(raw) + " (" +
                       std::to_string(min) + ".." + std::to_string(limits.max) + ") ";
        }
    }
    return outside;
}

// Reads `count` bytes at `address` of `node`: with 7/8 or 25/26 (8-bit) or 29/30 (16-bit).
Bytes ReadBytes(SimMachineRig& rig, std::uint8_t request, std::uint8_t node, std::uint16_t address,
                std::uint8_t count) {
    const bool sixteenBit = request == 29;
    Bytes first{request, node, static_cast<std::uint8_t>(address)};
    if (sixteenBit) first.push_back(static_cast<std::uint8_t>(address >> 8));
    first.push_back(count);
    EXPECT_EQ(rig.Exchange(Frame(first)), Frame(Bytes{request, 1}));
    const std::uint8_t result = request + 1;
    const Bytes answer = rig.Exchange(Frame(Bytes{result}));
    // AA, A, echo, status, node, address (one or two bytes), count, data, one byte, checksum.
    const std::size_t header = sixteenBit ? 8 : 7;
    EXPECT_EQ(answer.size(), count + header + 2u);
    if (answer.size() != count + header + 2u) return {};
    EXPECT_EQ(answer[2], result);
    EXPECT_EQ(answer[4], node);
    return Bytes(answer.begin() + header, answer.begin() + header + count);
}

// The block as the editor reads it: whole, or in chunks of at most 64 bytes from address 16.
Bytes ReadInChunks(SimMachineRig& rig, std::uint8_t request, std::uint8_t node, std::size_t length,
                   std::size_t chunk) {
    Bytes block;
    for (std::size_t offset = 0; offset < length; offset += chunk) {
        const auto count = static_cast<std::uint8_t>(std::min(chunk, length - offset));
        const Bytes part =
            ReadBytes(rig, request, node, static_cast<std::uint16_t>(16 + offset), count);
        block.insert(block.end(), part.begin(), part.end());
    }
    return block;
}

// Writes with 13/14 or 27/28 (8-bit) or 11/12 (16-bit) and expects both steps acknowledged.
void WriteBlock(SimMachineRig& rig, std::uint8_t request, std::uint8_t node, std::uint16_t address,
                const Bytes& data) {
    Bytes first{request, node, static_cast<std::uint8_t>(address)};
    if (request == 11) first.push_back(static_cast<std::uint8_t>(address >> 8));
    first.push_back(static_cast<std::uint8_t>(data.size()));
    first.insert(first.end(), data.begin(), data.end());
    EXPECT_EQ(rig.Exchange(Frame(first)), Frame(Bytes{request, 1}));
    const std::uint8_t result = request + 1;
    EXPECT_EQ(rig.Exchange(Frame(Bytes{result})), Frame(Bytes{result, 1}));
}

struct ChunkCase {
    const char* name;
    Family family;
    int machineType;
    std::uint8_t request;  // the read as the editor sends it on the wire
    std::size_t length;
    std::size_t chunk;
    const char* list;
    Rows rows;
    int checksumIndex;  // -1: the block has none
};

void PrintTo(const ChunkCase& c, std::ostream* out) { *out << c.name; }

class SimSingleBlockTest : public ::testing::TestWithParam<ChunkCase> {};

TEST_P(SimSingleBlockTest, ReadsTheBlockWithinItsListAndItsChecksum) {
    const ChunkCase& c = GetParam();
    SimMachineRig rig(c.family, c.machineType);
    const std::uint8_t node = c.family == Family::Hybrid ? 128 : 1;
    const Bytes block = ReadInChunks(rig, c.request, node, c.length, c.chunk);
    ASSERT_EQ(block.size(), c.length);

    EXPECT_EQ(OutsideTheList(block, ReadListTable(c.list), c.rows), "");
    if (c.checksumIndex >= 0 && static_cast<std::size_t>(c.checksumIndex) < c.length) {
        const auto index = static_cast<std::size_t>(c.checksumIndex);
        EXPECT_EQ(block[index], sim::ChecksumOf(block, 0, index));
    }
    // Not an empty memory: most bytes carry a value.
    EXPECT_GT(std::count_if(block.begin(), block.end(), [](std::uint8_t b) { return b != 0; }),
              static_cast<long>(c.length / 2));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SimSingleBlockTest,
    ::testing::Values(ChunkCase{"hybrid T23K, 156 bytes through 25", Family::Hybrid, 10, 25, 156,
                                156, "hybrid", Rows::Words, -1},
                      ChunkCase{"hybrid ZW23/17KQaezt", Family::Hybrid, 12, 25, 156, 156, "hybrid",
                                Rows::Words, -1},
                      ChunkCase{"compact TV13/18, 66 bytes through 7", Family::Compact, 20, 7, 66,
                                66, "kompakt_tv1318", Rows::Bytes, 32},
                      ChunkCase{"compact TV12/13, 85 bytes, checksum at 42", Family::Compact, 21, 7,
                                85, 85, "kompakt_tv1213", Rows::Bytes, 42},
                      ChunkCase{"Dravlon T13N serial, two chunks through 7", Family::Dravlon, 30, 7,
                                128, 64, "dravlon", Rows::Bytes, 32},
                      ChunkCase{"Dravlon T310F CAN, four chunks through 29", Family::Dravlon, 35,
                                29, 238, 64, "dravlon", Rows::Bytes, 32},
                      ChunkCase{"Dravlon T21F supervisor, 238 bytes through 7", Family::Dravlon, 34,
                                7, 238, 64, "dravlon", Rows::Bytes, 32},
                      ChunkCase{"STM32 compact CAN, two chunks through 29", Family::Stm32Compact,
                                40, 29, 128, 64, "kompakt_stm32", Rows::Bytes, 128},
                      ChunkCase{"STM32 compact serial with its checksum at 144",
                                Family::Stm32Compact, 40, 7, 129, 64, "kompakt_stm32", Rows::Bytes,
                                128}),
    testsupport::FallName{});

// The byte at 49 is parameter word 32's high byte: the detection reads it with 7, the add-on
// window the word with 25. Type 10's word 32 is the drive variant 80, so its type nibble is 0.
TEST(SimSingleBlockTest, TheHybridTypeByteAtAddress49FollowsTheMachineType) {
    struct TypeNibble {
        int type;
        int nibble;
    };
    for (const TypeNibble c : {TypeNibble{10, 0}, TypeNibble{11, 2}, TypeNibble{12, 3}}) {
        SimMachineRig rig(Family::Hybrid, c.type);
        const Bytes byte49 = ReadBytes(rig, 7, 128, 49, 1);
        const Bytes word32 = ReadBytes(rig, 25, 128, 32, 2);
        ASSERT_EQ(byte49.size(), 1u);
        ASSERT_EQ(word32.size(), 2u);
        EXPECT_EQ(byte49[0] >> 4, c.nibble) << c.type;
        EXPECT_EQ(word32[1], byte49[0]) << c.type;
    }
}

// Type 21's block 5 reaches image byte 85 (address 101), which the 85-byte read does not cover.
TEST(SimSingleBlockTest, TheCompactByteBeyondTheReadHoldsAValueOfItsOwn) {
    SimMachineRig rig(Family::Compact, 21);
    EXPECT_EQ(ReadBytes(rig, 7, 1, 101, 1), Bytes{sim::kCompactUnreadValue});
}

struct SingleWriteCase {
    const char* name;
    Family family;
    int machineType;
    std::uint8_t request;
    std::uint16_t address;
    std::size_t count;
    std::size_t checksumAddress;
    std::size_t blockLength;  // bytes from 16 the checksum covers
};

void PrintTo(const SingleWriteCase& c, std::ostream* out) { *out << c.name; }

class SimSingleChecksumTest : public ::testing::TestWithParam<SingleWriteCase> {};

// The write changes bytes (inside the block or after it); the checksum byte is right at once,
// before any other telegram.
TEST_P(SimSingleChecksumTest, IsRightAfterTheWrite) {
    const SingleWriteCase& c = GetParam();
    SimMachineRig rig(c.family, c.machineType);
    const Bytes before = rig.machine.Module(1).Read8(16, c.blockLength + 1);
    Bytes data(c.count);
    for (std::size_t i = 0; i < c.count; ++i) data[i] = static_cast<std::uint8_t>(7 * i + 1);
    WriteBlock(rig, c.request, 1, c.address, data);

    const Bytes after = ReadBytes(rig, 7, 1, 16, static_cast<std::uint8_t>(c.blockLength + 1));
    ASSERT_EQ(after.size(), c.blockLength + 1);
    EXPECT_EQ(after[c.blockLength], sim::ChecksumOf(after, 0, c.blockLength));
    const bool insideBlock = c.address < 16 + c.blockLength;
    EXPECT_EQ(after[c.blockLength] != before[c.blockLength], insideBlock);
    EXPECT_EQ(ReadBytes(rig, 7, 1, c.address, static_cast<std::uint8_t>(c.count)), data);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SimSingleChecksumTest,
    ::testing::Values(SingleWriteCase{"compact TV13/18 block 1 through 13", Family::Compact, 20, 13,
                                      16, 32, 48, 32},
                      SingleWriteCase{"compact TV13/18 one byte of block 1", Family::Compact, 20,
                                      13, 21, 1, 48, 32},
                      SingleWriteCase{"compact TV12/13 block 1", Family::Compact, 21, 13, 16, 42,
                                      58, 42},
                      SingleWriteCase{"compact TV12/13 block 4 after the checksum", Family::Compact,
                                      21, 13, 74, 12, 58, 42},
                      SingleWriteCase{"Dravlon serial segment 2 (19, 29)", Family::Dravlon, 30, 13,
                                      19, 29, 48, 32},
                      SingleWriteCase{"Dravlon CAN segment 2 (22, 26) through 11", Family::Dravlon,
                                      30, 11, 22, 26, 48, 32},
                      SingleWriteCase{"Dravlon CAN segment 3 after the checksum", Family::Dravlon,
                                      31, 11, 50, 61, 48, 32},
                      SingleWriteCase{"STM32 compact first 64 bytes through 11",
                                      Family::Stm32Compact, 40, 11, 16, 64, 144, 128},
                      SingleWriteCase{"STM32 compact second 64 bytes through 13",
                                      Family::Stm32Compact, 40, 13, 80, 64, 144, 128}),
    testsupport::FallName{});

// The CAN route (16-bit addresses) and the serial route (8-bit) read and write one block.
TEST(SimSingleRouteTest, BothRoutesSeeOneBlock) {
    for (const Family family : {Family::Dravlon, Family::Stm32Compact}) {
        SimMachineRig rig(family);
        SCOPED_TRACE(std::string(sim::FamilyName(family)));
        EXPECT_EQ(ReadInChunks(rig, 29, 1, 128, 64), ReadInChunks(rig, 7, 1, 128, 64));

        WriteBlock(rig, 11, 1, 40, {0x11, 0x22});  // CAN, read back serially
        EXPECT_EQ(ReadBytes(rig, 7, 1, 40, 2), (Bytes{0x11, 0x22}));
        WriteBlock(rig, 13, 1, 120, {0x33});  // serial, read back over CAN
        EXPECT_EQ(ReadBytes(rig, 29, 1, 120, 1), Bytes{0x33});

        // From 256 on the 16-bit space is a memory of its own.
        WriteBlock(rig, 11, 1, 0x0110, {0x44});
        EXPECT_NE(ReadBytes(rig, 7, 1, 0x10, 1), Bytes{0x44});
        EXPECT_EQ(ReadBytes(rig, 29, 1, 0x0110, 1), Bytes{0x44});
    }
}

// A read across address 256 takes its first bytes from the block and the rest from the 16-bit
// memory.
TEST(SimSingleRouteTest, AReadAcross256JoinsBothMemories) {
    SimMachineRig rig(Family::Dravlon, 32);
    rig.machine.Module(1).Write16(256, {0xB1, 0xB2});
    rig.machine.Module(1).Write8(254, {0xA1, 0xA2});
    EXPECT_EQ(ReadBytes(rig, 29, 1, 254, 4), (Bytes{0xA1, 0xA2, 0xB1, 0xB2}));
}

}  // namespace
}  // namespace simtest
