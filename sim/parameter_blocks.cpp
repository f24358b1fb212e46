#include "sim/parameter_blocks.h"

#include <stdexcept>
#include <string>

namespace sim {
namespace {

// The blocks, byte 0 first, 16 bytes a line. The comments name the bytes that differ from the
// factory defaults.
// clang-format off

// Acceleration 110, top reverse speed 100, brake delay 5, 500 hours until service (bytes 16, 17).
const Bytes kDrive1{110, 130, 168, 98, 50, 12, 125, 100, 70, 180,   0,  40,  45,   0,   5,  80,
                    244,   1, 199,  3, 94,  0,   0,   1,  1, 255, 255, 255, 255, 255, 255, 255};
// Acceleration 50, deceleration 60, emergency brake 20 (within the drive's own limits 5..200 and
// 6..40), cut-off temperature 80, pole pairs 4, slip 30.
const Bytes kAsynchronousDrive1{50, 60, 20, 0, 0, 0, 0, 0, 0, 0,  0, 0,  0, 0, 0, 80,
                                 0,  0,  0, 0, 0, 0, 0, 0, 0, 36, 0, 4, 30, 0, 0,  0};
// The second drive differs from the first in its acceleration.
const Bytes kDrive2{105, 130, 168, 98, 50, 12, 125, 100, 70, 180,   0,  40,  45,   0,   5,  80,
                    244,   1, 199,  3, 94,  0,   0,   1,  1, 255, 255, 255, 255, 255, 255, 255};
const Bytes kAsynchronousDrive2{55, 60, 20, 0, 0, 0, 0, 0, 0, 0,  0, 0,  0, 0, 0, 80,
                                 0,  0,  0, 0, 0, 0, 0, 0, 0, 36, 0, 4, 30, 0, 0,  0};
// Two brushes, brush pressure 60, 300 brush hours (bytes 12, 13), two pressure steps.
const Bytes kClean1{ 0,   2, 30,  0, 60, 1, 1, 1, 0, 0, 0, 30, 44, 1, 60, 1,
                    10, 100, 10, 40, 40, 2, 0, 0, 0, 0, 0,  0,  0, 0,  0, 0};
// Disc brush, brush current 35, overload time 20.
const Bytes kClean2{ 1, 0, 35,  0, 50, 0, 0, 0, 0, 0, 0, 30, 100, 0, 0, 0,
                    20, 0,  0, 40, 40, 4, 0, 0, 0, 0, 0,  0,   0, 0, 0, 0};
// Lift times 12 and 8.
const Bytes kLift1{ 12,  8, 100, 20, 100, 20, 5, 100, 10, 100, 20, 100, 30, 10, 10, 10,
                   100, 10,  18, 18,  50,  0, 0,   0,  0,   0,  0,   0,  0,  0,  0,  0};
// Lift time up 15, lift parameter 5 at 25.
const Bytes kLift2{ 15, 10, 100, 20, 100, 25, 5, 100, 10, 100, 20, 100, 30, 10, 10, 10,
                   100, 10,  18, 18,  50,  0, 0,   0,  0,   0,  0,   0,  0,  0,  0,  0};
// Add-on kit 3, pump time 90.
const Bytes kAccessory{3, 1, 90, 35, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                       0, 0,  0,  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
// Rated voltage 36 (a multiple of its step 12), charge current 20, top-up time 30.
const Bytes kCharger{1, 36, 20, 30, 220, 5, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                     0,  0,  0,  0,   0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
// Service values 0 and 1 at 5 and 2.
const Bytes kServiceModule{5, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                           0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

// Head EEPROM bytes 4..24. Layout A (types 0, 1, 3): byte 4 drive program, 5 flag byte, 6 flags
// (bit 0 seat switch, 1 flashing light, 2 water stop, 3 work light, 4 horn), 7 machine variant,
// 8 brush pressure, 9 start ramp, 10 brake ramp, 11 reverse max., 12 forward max., 13 tank
// temperature, 14 battery type, 15..18 spare, 19 vacuum run-on, 20 detergent, 21 water,
// 22 deep discharge, 23 warning level, 24 display language.
//
// Type 0: drive program 6 (which types 0 and 3 show as 5), seat switch and flashing light on,
// machine variant 3, display language 1.
const Bytes kHeadType0{6, 4, 0x07, 3, 30, 15, 40, 30, 50, 40, 7,
                       0, 0, 0, 0, 180, 155, 210, 100, 18, 1};
// Type 1: drive program 5, work light on, machine variant 2, vacuum run-on 150.
const Bytes kHeadType1{5, 4, 0x0C, 2, 30, 15, 40, 30, 50, 40, 7,
                       0, 0, 0, 0, 150, 155, 210, 100, 12, 0};
// Type 3: drive program 2, horn on, water 200.
const Bytes kHeadType3{2, 4, 0x14, 0, 30, 15, 40, 30, 50, 40, 7,
                       0, 0, 0, 0, 180, 155, 200, 100, 18, 0};
// Layout B (type 2): byte 4 drive program, 5 flag byte (bits 4..5 the number of side brooms),
// 6 flags (bit 0 seat switch, 1 flashing light, 3 horn, 4 work light), 7 machine variant,
// 8 vacuum run-on, 9 start ramp, 10 brake ramp, 11 reverse max., 12 forward max., 13 tank
// temperature, 14 battery type, 15..18 spare, 19 water, 20 brush pressure, 21 detergent,
// 22 spare, 23 deep discharge, 24 warning level.
//
// Drive program 3, two side brooms, seat switch and horn on, start ramp 25, tank temperature 45,
// battery type 3.
const Bytes kHeadType2{3, 0x2C, 0x09, 0, 30, 25, 5, 0, 0, 45, 3,
                       0, 0, 0, 0, 180, 155, 210, 0, 100, 12};
// Hour meter mode 1 (driving); the other bytes as the defaults.
const Bytes kOperatingValues{1, 0, 0, 0, 0, 0, 0, 0, 0};

// clang-format on

}  // namespace

Bytes SampleModuleBlock(std::uint8_t busAddress, std::uint8_t driveVariant) {
    const bool asynchronous = driveVariant == kAsynchronousDriveVariant;
    switch (busAddress) {
        case 1: return asynchronous ? kAsynchronousDrive1 : kDrive1;
        case 2: return kClean1;
        case 3: return kClean2;
        case 4: return kLift1;
        case 5: return kLift2;
        case 6: return kAccessory;
        case 7: return kCharger;
        case 8: return kServiceModule;
        case 9: return asynchronous ? kAsynchronousDrive2 : kDrive2;
        default: break;
    }
    throw std::invalid_argument("no parameter block at bus address " + std::to_string(busAddress));
}

Bytes SampleHeadEeprom(int machineType) {
    switch (machineType) {
        case 0: return kHeadType0;
        case 1: return kHeadType1;
        case 2: return kHeadType2;
        case 3: return kHeadType3;
        default: break;
    }
    throw std::invalid_argument("no head EEPROM of machine type " + std::to_string(machineType));
}

Bytes SampleOperatingValues() { return kOperatingValues; }

Bytes SampleDriveExtension() {
    Bytes extension(kDriveExtensionLength, 0);
    auto at = [&extension](std::size_t address) -> std::uint8_t& {
        return extension[address - kDriveExtensionAddress];
    };
    // Extended parameters 1..8, the signed speed limit -1500 (bytes 41, 42) and 1234 hours of
    // run time (bytes 44, 45).
    for (std::size_t i = 0; i < 8; ++i) at(33 + i) = static_cast<std::uint8_t>(11 * (i + 1));
    at(41) = 0x24;
    at(42) = 0xFA;
    at(44) = 0xD2;
    at(45) = 0x04;
    // Bytes 64..191 hold their own address, so a long read shows where each byte came from.
    for (std::size_t address = 64; address < 192; ++address)
        at(address) = static_cast<std::uint8_t>(address);
    return extension;
}

void InstallModuleBlock(Machine& machine, std::uint8_t busAddress, std::uint8_t driveVariant) {
    BusModule& module = machine.Module(busAddress);
    module.Write8(0, SampleModuleBlock(busAddress, driveVariant));
    module.KeepBlockChecksum(kParameterBlockLength);
    if (busAddress == 1 || busAddress == 9)
        module.Write8(kDriveExtensionAddress, SampleDriveExtension());
}

void InstallParameterBlocks(Machine& machine, int machineType) {
    const BusConfiguration& configuration = machine.State().identity.configuration;
    std::uint8_t driveVariant = 0;
    for (const ModuleSlot& slot : configuration.slots) {
        if (slot.address == 1) driveVariant = slot.variant;
    }
    for (const ModuleSlot& slot : configuration.slots) {
        if (slot.address >= 1 && slot.address <= 9)
            InstallModuleBlock(machine, slot.address, driveVariant);
    }
    machine.Module(kHeadNode).Write8(kHeadEepromAddress, SampleHeadEeprom(machineType));
    machine.Module(kOperatingValuesNode).Write16(kOperatingValuesAddress, SampleOperatingValues());
}

}  // namespace sim
