#include "sim/single_controller_blocks.h"

#include <algorithm>
#include <stdexcept>

#include "sim/checksum.h"

namespace sim {
namespace {

// clang-format off

// Words 0..40 as their list describes them (10..13, 31 and 32 scaled by word 30 = 100, so at most
// 10; word 20 signed, -250; word 40 has the offset -500); words 41..77 have no description.
const std::uint16_t kHybridWords[78] = {
    1200,  800,  450, 3000,   25,   60,  150, 9000,   10,  500,   // 0..9
       5,    7,    8,   10,   40, 2500,    0,  768,  100,  200,   // 10..19
   65286, 1500,  300,   75,    0, 4000,   12,  333,    7, 2000,   // 20..29
     100,    4,    6,  250, 5000,   64,  128,  900,    1, 10000,  // 30..39
     250,   41,   42,   43,   44,   45,   46,   47,   48,   49,   // 40..49
      50,   51,   52,   53,   54,   55,   56,   57,   58,   59,   // 50..59
      60,   61,   62,   63,   64,   65,   66,   67,   68,   69,   // 60..69
      70,   71,   72,   73,   74,   75,   76,   77};              // 70..77

// The built-in defaults of type 20 with byte 0 at 12, the temperature (byte 5, offset -10) at 30
// and byte 20 at 14.
const Bytes kCompact20Block{12, 100,  45,  30,  12,  30,  15,  10,
                           110, 123, 130, 136, 140, 158,   7,   0,
                            84, 180, 185, 236,  14,  18, 216,  18,
                            72,  12,  27, 170,  10,   9,   0,   0};
// The built-in defaults of type 21 with byte 0 at 11, the temperature at 70 and byte 30 at 20.
const Bytes kCompact21Block{11, 100,  60,   9, 100,  70,  10,  84,
                            64,  15,  23,  12,  70,  15,  15,  30,
                            10, 110, 125, 132, 137, 148, 158,   7,
                             0, 128, 182, 230,  10, 216,  20,  72,
                            12,  90, 176,   5,   9,  10,  13,  80,
                            60, 100};

// clang-format on

Bytes WithChecksum(Bytes block, std::size_t index) {
    block[index] = ChecksumOf(block, 0, index);
    return block;
}

// The bytes after a compact block, Dravlon and STM32 compact bytes without a description: each
// holds its own index, so a read shows where each byte came from.
void FillWithIndex(Bytes& block, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) block[i] = static_cast<std::uint8_t>(i);
}

}  // namespace

std::size_t CompactAreaLength(int machineType) {
    switch (machineType) {
        case 20: return 66;
        case 21: return 85;
        default: break;
    }
    throw std::invalid_argument("not a compact machine type");
}

std::uint8_t CompactChecksumIndex(int machineType) {
    switch (machineType) {
        case 20: return 32;
        case 21: return 42;
        default: break;
    }
    throw std::invalid_argument("not a compact machine type");
}

Bytes SampleHybridBlock() {
    Bytes block;
    for (const std::uint16_t word : kHybridWords) {
        block.push_back(static_cast<std::uint8_t>(word & 0xFF));
        block.push_back(static_cast<std::uint8_t>(word >> 8));
    }
    return block;
}

Bytes SampleCompactArea(int machineType) {
    const std::uint8_t checksumIndex = CompactChecksumIndex(machineType);
    Bytes area(CompactAreaLength(machineType), 0);
    const Bytes& block = machineType == 20 ? kCompact20Block : kCompact21Block;
    std::copy(block.begin(), block.end(), area.begin());
    FillWithIndex(area, checksumIndex + 1u, area.size());
    return WithChecksum(area, checksumIndex);
}

Bytes SampleDravlonBlock() {
    Bytes block(kDravlonBlockLength, 0);
    FillWithIndex(block, 0, block.size());
    // Rows 0..31: ten and steps of five.
    for (std::size_t i = 0; i < kDravlonChecksumIndex; ++i)
        block[i] = static_cast<std::uint8_t>(10 + 5 * i);
    block[kDravlonChecksumIndex] = 0;
    // Row 40, unsigned 32 bits (read only): 3600 s of operation.
    const Bytes operatingTime{0x10, 0x0E, 0x00, 0x00};
    std::copy(operatingTime.begin(), operatingTime.end(), block.begin() + 40);
    // Row 48, signed 32 bits with the offset -100: the raw value 150.
    const Bytes correction{150, 0, 0, 0};
    std::copy(correction.begin(), correction.end(), block.begin() + 48);
    // Rows 176..191 (the CAN list's own values): 100 and steps of three.
    for (std::size_t i = 176; i < 192; ++i)
        block[i] = static_cast<std::uint8_t>(100 + 3 * (i - 176));
    return block;
}

Bytes SampleStm32CompactBlock() {
    Bytes block(kStm32CompactBlockLength, 0);
    FillWithIndex(block, 0, block.size());
    block[0] = 3;  // machine variant (0..20)
    for (std::size_t i = 1; i < 30; ++i) block[i] = static_cast<std::uint8_t>(40 + 2 * i);
    block[30] = 0xF4;  // the service interval, 500 h
    block[31] = 0x01;
    return block;
}

void InstallSingleControllerBlock(Machine& machine, Family family, int machineType) {
    switch (family) {
        case Family::Hybrid:
            machine.Module(kHybridNode).Write8(kSingleBlockAddress, SampleHybridBlock());
            return;
        case Family::Compact: {
            BusModule& head = machine.Module(kSingleHeadNode);
            head.Write8(kSingleBlockAddress, SampleCompactArea(machineType));
            head.KeepBlockChecksum(CompactChecksumIndex(machineType), kSingleBlockAddress);
            if (machineType == 21) head.Write8(kCompactUnreadAddress, {kCompactUnreadValue});
            return;
        }
        case Family::Dravlon: {
            BusModule& head = machine.Module(kSingleHeadNode);
            head.ShareLow16With8();
            head.Write8(kSingleBlockAddress, SampleDravlonBlock());
            head.KeepBlockChecksum(kDravlonChecksumIndex, kSingleBlockAddress);
            return;
        }
        case Family::Stm32Compact: {
            BusModule& head = machine.Module(kSingleHeadNode);
            head.ShareLow16With8();
            head.Write8(kSingleBlockAddress, SampleStm32CompactBlock());
            head.KeepBlockChecksum(kStm32CompactChecksumIndex, kSingleBlockAddress);
            return;
        }
        default: break;
    }
    throw std::invalid_argument("not a single-controller family");
}

}  // namespace sim
