// What the standard machine answers to the parameter editor's reads, telegram in and telegram
// out: the 33-byte block of each module with its checksum byte, the head's EEPROM bytes 4..24 in
// the layout of its type, the operating values of node 20 and the drive's long read. Every value
// read lies within the limits of the shipped parameter lists (read from their source tables).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "sim/standard_hooks.h"
#include "tests/sim/list_limits.h"
#include "tests/sim/machine_fixture.h"
#include "tests/support/case_names.h"

namespace simtest {
namespace {

// Reads `count` bytes at 8-bit `address` of `node` with 7 and 8 and returns the data.
Bytes Read8(SimMachineRig& rig, std::uint8_t node, std::uint8_t address, std::uint8_t count) {
    EXPECT_EQ(rig.Exchange(Frame(Bytes{7, node, address, count})), Frame("07 01"));
    const Bytes answer = rig.Exchange(Frame("08"));
    // AA, A, echo, status, node, address, count, data, one byte, checksum.
    EXPECT_EQ(answer.size(), count + 9u);
    if (answer.size() != count + 9u) return {};
    EXPECT_EQ(Bytes(answer.begin() + 2, answer.begin() + 7), (Bytes{8, 1, node, address, count}));
    return Bytes(answer.begin() + 7, answer.begin() + 7 + count);
}

// The head version (0x35, major version 3) lowers the max of row 0 to 17; a drive of variant 0
// has its top speeds lowered; the asynchronous drive limits its rows 0..2.
const Limits kHeadLimits{{0, {0, 17}}};
const Limits kVariant0Drive{{6, {0, 125}}, {7, {0, 125}}, {8, {0, 70}}};
const Limits kAsynchronousDrive{{0, {5, 200}}, {1, {5, 200}}, {2, {6, 40}}};

struct ParameterBlockCase {
    const char* name;
    int machineType;
    std::uint8_t address;
    const char* list;
    Limits tighter;
};

void PrintTo(const ParameterBlockCase& c, std::ostream* out) { *out << c.name; }

class SimParameterBlockTest : public SimMachineTest,
                              public ::testing::WithParamInterface<ParameterBlockCase> {
protected:
    SimParameterBlockTest() : SimMachineTest({}, sim::Family::Standard, GetParam().machineType) {
        for (std::uint8_t address : {3, 7, 9}) sim::AddStandardModule(machine, address);
    }
};

// The editor reads 33 bytes at 0; a drive is also read 64 bytes at a time (the developer's
// long read of 0..191).
TEST_P(SimParameterBlockTest, HoldsABlockWithinItsListAndItsChecksum) {
    const ParameterBlockCase& c = GetParam();
    const ListRows list = ReadListTable(c.list);
    const Bytes block = Read8(*this, c.address, 0, 33);
    ASSERT_EQ(block.size(), 33u);
    EXPECT_EQ(block[32], ChecksumOfBlock(block));
    EXPECT_EQ(OutsideTheList(Bytes(block.begin(), block.begin() + 32), 0, list, c.tighter), "");

    if (c.address != 1 && c.address != 9) return;
    Bytes longRead;
    for (std::uint8_t address : {64, 128, 0}) {
        const Bytes part = Read8(*this, c.address, address, 64);
        longRead.insert(address == 0 ? longRead.begin() : longRead.end(), part.begin(), part.end());
    }
    ASSERT_EQ(longRead.size(), 192u);
    EXPECT_EQ(Bytes(longRead.begin(), longRead.begin() + 33), block);
    EXPECT_EQ(OutsideTheList(Bytes(longRead.begin() + 33, longRead.end()), 33, list), "");
    EXPECT_GT(
        std::count_if(longRead.begin() + 64, longRead.end(), [](std::uint8_t b) { return b != 0; }),
        64);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SimParameterBlockTest,
    ::testing::Values(
        ParameterBlockCase{"DriveOfType0", 0, 1, "fahrmodul", {}},
        ParameterBlockCase{"DriveOfVariant0OnType1", 1, 1, "fahrmodul", kVariant0Drive},
        ParameterBlockCase{"AsynchronousDriveOfType3", 3, 1, "fahrmodul_dozodoz",
                           kAsynchronousDrive},
        ParameterBlockCase{"CleanModule1", 0, 2, "cleanmodul", {}},
        ParameterBlockCase{"CleanModule2", 0, 3, "cleanmodul", {}},
        ParameterBlockCase{"LiftModule1", 0, 4, "hubmodul", {}},
        ParameterBlockCase{"LiftModule2", 3, 5, "hubmodul", {}},
        ParameterBlockCase{"AccessoryModule", 2, 6, "zubehoermodul", {}},
        ParameterBlockCase{"Charger", 1, 7, "lademodul", {}},
        ParameterBlockCase{"ServiceModule", 0, 8, "servicemodul", {}},
        ParameterBlockCase{"SecondDriveOfType0", 0, 9, "fahrmodul", {}},
        ParameterBlockCase{"SecondDriveOfVariant0OnType2", 2, 9, "fahrmodul", kVariant0Drive},
        ParameterBlockCase{"SecondAsynchronousDrive", 3, 9, "fahrmodul_dozodoz",
                           kAsynchronousDrive}),
    testsupport::FallName());

// Where a head row lies in EEPROM bytes 4..24: a whole byte, one bit of it, or (layout B row 10)
// bits 4..5 as a number.
struct Place {
    int byte;
    int bit = -1;  // -1 whole byte, 45 bits 4..5
};
using Layout = std::map<int, Place>;

const Layout kLayoutA{{0, {7}},   {1, {4}},     {2, {6, 0}},  {3, {8}},   {4, {19}},    {5, {21}},
                      {6, {20}},  {7, {13}},    {8, {6, 2}},  {9, {9}},   {10, {10}},   {11, {11}},
                      {12, {12}}, {13, {6, 1}}, {14, {6, 3}}, {15, {14}}, {16, {6, 4}}, {17, {15}},
                      {18, {16}}, {19, {17}},   {20, {18}},   {21, {22}}, {22, {23}},   {23, {24}},
                      {30, {5}},  {31, {6}}};
const Layout kLayoutB{{0, {7}},   {1, {9}},   {2, {10}},   {3, {6, 0}}, {4, {8}},      {5, {19}},
                      {6, {21}},  {7, {20}},  {8, {6, 1}}, {9, {6, 3}}, {10, {5, 45}}, {11, {6, 4}},
                      {12, {4}},  {13, {11}}, {14, {12}},  {15, {13}},  {16, {14}},    {17, {15}},
                      {18, {16}}, {19, {17}}, {20, {18}},  {21, {22}},  {22, {23}},    {23, {24}},
                      {30, {5}},  {31, {6}}};

Bytes TableRows(const Bytes& eeprom, const Layout& layout) {
    Bytes rows(32, 0);
    for (const auto& [row, place] : layout) {
        const std::uint8_t byte = eeprom[place.byte - 4];
        if (place.bit == 45) {
            rows[row] = (byte >> 4) & 3;
        } else if (place.bit >= 0) {
            rows[row] = (byte >> place.bit) & 1;
        } else {
            rows[row] = byte;
        }
    }
    return rows;
}

struct HeadEepromCase {
    int machineType;
    const char* list;
    const Layout* layout;
};

void PrintTo(const HeadEepromCase& c, std::ostream* out) { *out << "Type" << c.machineType; }

class SimHeadEepromTest : public SimMachineTest,
                          public ::testing::WithParamInterface<HeadEepromCase> {
protected:
    SimHeadEepromTest() : SimMachineTest({}, sim::Family::Standard, GetParam().machineType) {}
};

TEST_P(SimHeadEepromTest, HoldsBytes4To24WithinTheListOfItsLayout) {
    const HeadEepromCase& c = GetParam();
    const Bytes eeprom = Read8(*this, 0, 4, 21);
    ASSERT_EQ(eeprom.size(), 21u);
    const Bytes rows = TableRows(eeprom, *c.layout);
    EXPECT_EQ(OutsideTheList(rows, 0, ReadListTable(c.list), kHeadLimits), "");
    // Some flag is set, so that the flag rows show something.
    EXPECT_NE(eeprom[2], 0);
}

INSTANTIATE_TEST_SUITE_P(Types, SimHeadEepromTest,
                         ::testing::Values(HeadEepromCase{0, "systemparameter_a", &kLayoutA},
                                           HeadEepromCase{1, "systemparameter_a", &kLayoutA},
                                           HeadEepromCase{2, "systemparameter_b", &kLayoutB},
                                           HeadEepromCase{3, "systemparameter_a", &kLayoutA}),
                         testsupport::FallName());

// Node 20, 16-bit address 973 (CD 03), nine bytes; the list describes the first.
TEST_F(SimMachineTest, HoldsTheOperatingValuesAtNode20) {
    EXPECT_EQ(Exchange(Frame("05 14 CD 03 09")), Frame("05 01"));
    const Bytes answer = Exchange(Frame("06"));
    ASSERT_EQ(answer.size(), 19u);
    EXPECT_EQ(Bytes(answer.begin() + 2, answer.begin() + 8), Hex("06 01 14 CD 03 09"));
    const Bytes values(answer.begin() + 8, answer.begin() + 17);
    EXPECT_EQ(OutsideTheList(values, 0, ReadListTable("betriebsparameter")), "");
    EXPECT_NE(values, Bytes(9, 0));  // the defaults are all zero
}

}  // namespace
}  // namespace simtest
