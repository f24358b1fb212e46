#include "sim/addon_kits.h"

#include <stdexcept>
#include <string>

#include "sim/parameter_blocks.h"
#include "sim/parameter_words.h"
#include "sim/single_controller_blocks.h"

namespace sim {
namespace {

constexpr std::uint8_t kAddonDriveModule = 1;
constexpr std::uint8_t kAddonCleanModule = 2;
constexpr std::uint8_t kDosingByte = 18;  // of the clean module
// Type 10's type nibble may be 0, so its word 32 can hold the drive variant 80 whole.
constexpr int kHybridTypeWithoutTypeWord = 10;

// The bytes a standard type holds beyond its parameter blocks, so that every kit row finds its
// choice. The head bits come with the head's bytes (parameter_blocks.cpp):
//   type 0  head 6 = 0x07: beacon on, no dosing, no low-noise; drive (variant 1) byte 6 = 125,
//           byte 2 = 168: the drive's first choice; dosing byte 0;
//   type 1  head 6 = 0x0C: dosing on; drive bytes 11, 12 = 40, 73: the drive's first choice;
//           dosing byte 1;
//   type 2  head 5 = 0x2C: side broom bits 5, 4 = 1, 0 and the filter fitted; head 6 = 0x09:
//           the filter's first choice, which clean byte 18 = 2 goes with;
//   type 3  head 6 = 0x14: low-noise on; asynchronous drive byte 25 = 36 and byte 0 = 50, below
//           the first speed (6000 / 36); dosing byte 0.
struct KitByte {
    int machineType;
    std::uint8_t module;
    std::uint8_t address;
    std::uint8_t value;
};

constexpr KitByte kStandardKitBytes[] = {
    {0, kAddonCleanModule, kDosingByte, 0},  //
    {1, kAddonDriveModule, 11, 40},          //
    {1, kAddonDriveModule, 12, 73},          //
    {1, kAddonCleanModule, kDosingByte, 1},  //
    {2, kAddonCleanModule, kDosingByte, 2},  //
    {3, kAddonCleanModule, kDosingByte, 0},
};

// Capacity-like values within the limits of the editor's rows for these words.
constexpr std::array<std::uint16_t, 6> kHybridBatteryWords{240, 236, 1400, 282, 90, 15};

constexpr std::array<std::uint8_t, 15> kCompact20BatteryAddresses{24, 25, 26, 27, 28, 29, 32, 34,
                                                                  35, 36, 38, 39, 40, 41, 43};
constexpr std::array<std::uint8_t, 15> kCompact21BatteryAddresses{33, 34, 35, 36, 37, 38, 41, 42,
                                                                  43, 44, 45, 46, 47, 48, 50};

Bytes LowHigh(std::uint16_t word) {
    return {static_cast<std::uint8_t>(word & 0xFF), static_cast<std::uint8_t>(word >> 8)};
}

}  // namespace

std::array<std::uint16_t, 6> SampleHybridBatteryWords() { return kHybridBatteryWords; }

const std::array<std::uint8_t, 15>& CompactBatteryAddresses(int machineType) {
    switch (machineType) {
        case 20: return kCompact20BatteryAddresses;
        case 21: return kCompact21BatteryAddresses;
        default: break;
    }
    throw std::invalid_argument("no battery values on machine type " + std::to_string(machineType));
}

std::array<std::uint8_t, 15> SampleCompactBatteryValues(int machineType) {
    const Bytes area = SampleCompactArea(machineType);
    std::array<std::uint8_t, 15> values{};
    const auto& addresses = CompactBatteryAddresses(machineType);
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = area[addresses[i] - kSingleBlockAddress];
    return values;
}

void InstallStandardAddonKits(Machine& machine, int machineType) {
    for (const KitByte& kit : kStandardKitBytes) {
        if (kit.machineType != machineType) continue;
        if (BusModule* module = machine.FindModule(kit.module))
            module->Write8(kit.address, {kit.value});
    }
}

void InstallHybridAddonWords(Machine& machine, int machineType) {
    BusModule& head = machine.Module(kHybridNode);
    for (std::size_t i = 0; i < kHybridBatteryWords.size(); ++i) {
        const auto word = static_cast<std::uint16_t>(kHybridBatteryWord + i);
        head.Write8(LowByteOfWord(word), LowHigh(kHybridBatteryWords[i]));
    }
    if (machineType == kHybridTypeWithoutTypeWord)
        head.Write8(LowByteOfWord(kHybridDriveVariantWord), LowHigh(kHybridDriveVariant));
}

void SetHybridDriveWords(Machine& machine, std::uint8_t variant) {
    BusModule& head = machine.Module(kHybridNode);
    head.Write8(LowByteOfWord(kHybridDriveWord), LowHigh(kHybridDriveValue));
    head.Write8(LowByteOfWord(kHybridDriveVariantWord), {variant});
}

void SetCompactCorrection(Machine& machine, std::uint8_t value) {
    machine.Module(kSingleHeadNode).Write8(kCompactCorrectionAddress, {value});
}

}  // namespace sim
