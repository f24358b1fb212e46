#include "sim/hybrid_module_blocks.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "sim/checksum.h"
#include "sim/developer_cells.h"
#include "sim/parameter_blocks.h"
#include "sim/stm32_head_blocks.h"

namespace sim {
namespace {

constexpr std::size_t kWordAreaEnd = 192;  // words 0..63

// clang-format off

// Head bytes 0..31: ten settings, a word of 10000 (bytes 10, 11), twenty settings.
const Bytes kHeadStart{1, 4, 30, 60, 90, 15, 40, 30, 50, 40, 0x10, 0x27, 12, 14, 16, 18,
                       20, 22, 24, 26, 28, 30, 32, 34, 36, 38, 40, 42, 44, 46, 48, 50};
// Hybrid module 1: acceleration 50, deceleration 60, emergency brake 20 (within 5..200 and 6..40
// as the computed rows of its asynchronous variant want them), cut-off temperature 80 (byte 15,
// not 0), divisor 36 (byte 25), rows 27 and 28 at 18 and 30.
const Bytes kHybridModule1{50, 60, 20, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 80,
                            1,  2,  3,  4,  5,  6,  7,  8,  9, 36, 10, 18,  30,   0,   0,  0};

// clang-format on

Bytes WithChecksum(Bytes start) {
    start.push_back(ChecksumOf(start, 0, kParameterBlockLength));
    return start;
}

// Words 0..63 from address 64: 100 + 10 × the word's number (word 30, a divisor, is 400).
void PutWordArea(Bytes& block) {
    for (std::size_t word = 0; kHybridWordArea + 2 * word < kWordAreaEnd; ++word) {
        const unsigned value = 100 + 10 * word;
        block[kHybridWordArea + 2 * word] = static_cast<std::uint8_t>(value & 0xFF);
        block[kHybridWordArea + 2 * word + 1] = static_cast<std::uint8_t>(value >> 8);
    }
}

bool HoldsWords(std::uint8_t address) { return address == 1 || address == 2; }

Bytes StartOf(std::uint8_t address) {
    switch (address) {
        case 1:                                   // hybrid module 1
        case 2: return kHybridModule1;            // hybrid module 2, its twin
        case 3: return SampleModuleBlock(1, 0);   // drive
        case 4: return SampleModuleBlock(9, 0);   // second drive
        case 5: return SampleModuleBlock(2, 0);   // clean module 1
        case 6: return SampleModuleBlock(3, 0);   // clean module 2
        case 7: return SampleModuleBlock(4, 0);   // lift module 1
        case 8: return SampleModuleBlock(5, 0);   // lift module 2
        case 9:                                   // accessory module 1
        case 10: return SampleModuleBlock(6, 0);  // accessory module 2
        case 11:                                  // charger (no list)
        case 12: return SampleModuleBlock(7, 0);  // second charger
        case 13: return SampleModuleBlock(8, 0);  // service module
        default: break;
    }
    throw std::invalid_argument("no parameters in hybrid-module module " + std::to_string(address));
}

}  // namespace

Bytes SampleHybridHeadBlock() {
    Bytes block = kHeadStart;
    for (std::size_t address = block.size(); address < kHeadBlockLength - 1; ++address)
        block.push_back(static_cast<std::uint8_t>(address));
    // The graphic display's settings lie inside the block.
    std::copy(kSampleDisplayCells.begin(), kSampleDisplayCells.end(),
              block.begin() + kDisplayCellsAddress);
    block.push_back(ChecksumOf(block, 0, block.size()));
    return block;
}

Bytes SampleHybridModuleBlock(std::uint8_t address) {
    Bytes block = WithChecksum(StartOf(address));
    const Bytes extension = SampleModuleExtension();
    block.insert(block.end(), extension.begin(), extension.end());
    if (HoldsWords(address)) PutWordArea(block);
    return block;
}

void InstallHybridModuleBlock(Machine& machine, std::uint8_t address) {
    BusModule& module = machine.Module(address);
    module.Write8(0, SampleHybridModuleBlock(address));
    module.KeepBlockChecksum(kParameterBlockLength);
}

void InstallHybridModuleBlocks(Machine& machine) {
    BusModule& head = machine.Module(kHybridHeadNode);
    head.ShareLow16With8();
    head.Write16(0, SampleHybridHeadBlock());
    for (const ModuleSlot& slot : machine.State().identity.configuration.slots) {
        if (slot.address != kStandardHeadAddress) InstallHybridModuleBlock(machine, slot.address);
    }
}

}  // namespace sim
