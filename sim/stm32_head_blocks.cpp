#include "sim/stm32_head_blocks.h"

#include <stdexcept>
#include <string>

#include "sim/checksum.h"
#include "sim/parameter_blocks.h"

namespace sim {
namespace {

// clang-format off

// Head bytes 0..31: machine variant 2, drive program 3, service interval 500 h (bytes 2, 3),
// display language 1, vacuum run-on 15.0 s, tank temperature 60 °C (raw 80), tilt limit -15.0°
// (bytes 8, 9, signed), horn on, no flashing light, head parameters 1..20.
const Bytes kStm32HeadStart{
    2, 3, 0xF4, 0x01, 1, 150, 80, 0, 0x6A, 0xFF, 1, 0, 10, 20, 30, 40,
    50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150, 160, 170, 180, 190, 200};

// The MFM modules of head kinds 2 and 3: bytes 0..23 settings, 24 and 25 a word (hours, max.
// 5000), 26 one more setting.
const Bytes kMfmDrive{60, 80, 120, 100, 40, 30, 20, 10, 5, 1, 0, 2, 3, 4, 5, 6,
                      7, 8, 9, 10, 11, 12, 13, 14, 0xDC, 0x05, 1, 0, 0, 0, 0, 0};
const Bytes kMfmClean{1, 2, 35, 60, 20, 10, 0, 1, 0, 1, 0, 30, 44, 1, 60, 1,
                      10, 100, 10, 40, 40, 2, 0, 0, 0x2C, 0x01, 2, 0, 0, 0, 0, 0};
const Bytes kMfmLift{12, 8, 100, 20, 100, 20, 5, 100, 10, 100, 20, 100, 30, 10, 10, 10,
                     100, 10, 18, 18, 50, 0, 0, 0, 0xE8, 0x03, 3, 0, 0, 0, 0, 0};
const Bytes kMfmPower{90, 45, 30, 200, 15, 25, 35, 45, 55, 65, 75, 85, 95, 105, 115, 125,
                      0, 1, 0, 1, 2, 3, 4, 5, 0xD0, 0x07, 4, 0, 0, 0, 0, 0};
// The T310F's charger: rated voltage 24 (a multiple of its step 12), charge current 15.
const Bytes kTceCharger{1, 24, 15, 30, 220, 5, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                        0,  0,  0,  0,   0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

// clang-format on

// The standard set's module whose block a class-1 module shares (its lists are the same).
std::uint8_t StandardAddressOfKind1(std::uint8_t address) {
    switch (address) {
        case 3: return 1;   // drive
        case 4: return 9;   // second drive
        case 5: return 2;   // clean module 1
        case 6: return 3;   // clean module 2
        case 7: return 4;   // lift module 1
        case 8:             // lift module 2
        case 9: return 5;   // lift module 3 (not offered by the editor)
        case 10: return 6;  // accessory module
        case 11:            // a charger without a list
        case 12: return 7;  // charger
        default: return 0;
    }
}

Bytes StartOf(int headKind, std::uint8_t address, std::uint8_t driveVariant) {
    if (headKind == 1) {
        const std::uint8_t standard = StandardAddressOfKind1(address);
        if (standard != 0) {
            // The dual permanent-magnet drive uses the standard drive's list.
            const std::uint8_t variant = driveVariant == kAsynchronousDrive ? driveVariant : 0;
            return SampleModuleBlock(standard, variant);
        }
    } else if (headKind == 2) {
        switch (address) {
            case 3: return kMfmDrive;
            case 4: return kMfmClean;
            case 5: return kMfmLift;
            case 6: return SampleModuleBlock(4, 0);  // lift module
            case 7: return SampleModuleBlock(7, 0);  // charger
            default: break;
        }
    } else if (headKind == 3) {
        switch (address) {
            case 3: return kMfmPower;
            case 4: return kMfmClean;
            case 5: return kMfmLift;
            default: break;
        }
    }
    throw std::invalid_argument("no parameters in module " + std::to_string(address) +
                                " of head kind " + std::to_string(headKind));
}

Bytes WithChecksumAndExtension(Bytes start, std::size_t length) {
    start.push_back(ChecksumOf(start, 0, kParameterBlockLength));
    const Bytes extension = SampleModuleExtension();
    start.insert(start.end(), extension.begin(), extension.end());
    start.resize(length);
    return start;
}

}  // namespace

Bytes SampleModuleExtension() {
    Bytes extension = SampleDriveExtension();  // 33..191
    for (std::size_t address = 192; address < kModuleBlockLength; ++address)
        extension.push_back(static_cast<std::uint8_t>(address));
    return extension;
}

Bytes SampleStm32HeadBlock() {
    Bytes block = kStm32HeadStart;
    // Bytes 32..262 hold their own address (low byte).
    for (std::size_t address = block.size(); address < kHeadBlockLength - 1; ++address)
        block.push_back(static_cast<std::uint8_t>(address));
    block.push_back(ChecksumOf(block, 0, block.size()));
    return block;
}

Bytes SampleHeadModuleBlock(int headKind, std::uint8_t address, std::uint8_t driveVariant) {
    return WithChecksumAndExtension(StartOf(headKind, address, driveVariant), kModuleBlockLength);
}

Bytes SampleDravlonChargerBlock() {
    return WithChecksumAndExtension(kTceCharger, kT310FChargerLength);
}

void InstallHeadModuleBlock(Machine& machine, int headKind, std::uint8_t address,
                            std::uint8_t driveVariant) {
    BusModule& module = machine.Module(address);
    module.Write8(0, SampleHeadModuleBlock(headKind, address, driveVariant));
    module.KeepBlockChecksum(kParameterBlockLength);
}

void InstallStm32HeadBlocks(Machine& machine) {
    const BusConfiguration& configuration = machine.State().identity.configuration;
    machine.Module(kStm32HeadNode).Write16(0, SampleStm32HeadBlock());
    for (const ModuleSlot& slot : configuration.slots) {
        if (slot.address == kStm32HeadNode || slot.address == 2) continue;  // 2: service module
        InstallHeadModuleBlock(machine, configuration.headKind, slot.address, slot.variant);
    }
}

void InstallDravlonChargerBlock(Machine& machine) {
    BusModule& charger = machine.Module(kT310FChargerNode);
    charger.Write8(kT310FChargerStart, SampleDravlonChargerBlock());
    charger.KeepBlockChecksum(kParameterBlockLength, kT310FChargerStart);
}

std::optional<std::uint8_t> Stm32ChargerAddress(int headKind) {
    switch (headKind) {
        case 1: return 12;
        case 2: return 7;
        default: return std::nullopt;
    }
}

}  // namespace sim
