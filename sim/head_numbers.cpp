/*
 * Converts material and serial numbers between text and the bytes a head holds, and installs the
 * samples in two ways. The text numbers live in the machine's state and are reached through
 * objects that read and replace them there; the binary and BCD forms are written straight into
 * 8-bit memory.
 */
#include "sim/head_numbers.h"

namespace sim {
namespace {

// The sample numbers as the Dravlon head holds them: 123456 and 1.234-567.8.
constexpr std::uint32_t kSampleDravlonSerial = 123456;
constexpr std::uint32_t kSampleDravlonMaterial = 12345678;

}  // namespace

Bytes NumberBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

std::string NumberText(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Low byte first: 123456 is 0x0001E240 and becomes 40 E2 01 00 in hex.
Bytes DravlonSerialBytes(std::uint32_t serial) {
    return {static_cast<std::uint8_t>(serial & 0xFF), static_cast<std::uint8_t>(serial >> 8 & 0xFF),
            static_cast<std::uint8_t>(serial >> 16 & 0xFF),
            static_cast<std::uint8_t>(serial >> 24 & 0xFF)};
}

Bytes DravlonMaterialBytes(std::uint32_t eightDigits) {
    Bytes bcd(4, 0);
    // Fills from the back, as the remainder yields the lowest pair first: 12345678 puts 0x78 into
    // byte 3, then 0x56, 0x34 and 0x12. Digits above the eighth are dropped.
    for (int pair = 3; pair >= 0; --pair) {
        const std::uint32_t twoDigits = eightDigits % 100;
        eightDigits /= 100;
        bcd[pair] = static_cast<std::uint8_t>(twoDigits / 10 << 4 | twoDigits % 10);
    }
    return bcd;
}

void InstallHeadNumbers(Machine& machine, std::uint8_t node) {
    MachineState& state = machine.State();
    state.materialNumber = NumberBytes(kSampleMaterialNumber);
    state.serialNumber = NumberBytes(kSampleSerialNumber);
    BusModule& head = machine.Module(node);
    // Each number is one object of its own length; the tool's writes replace it whole.
    struct TextNumber {
        std::uint16_t address;
        std::size_t bytes;
        Bytes MachineState::*held;
    };
    for (const TextNumber number :
         {TextNumber{kMaterialNumberAddress, kMaterialNumberBytes, &MachineState::materialNumber},
          TextNumber{kSerialNumberAddress, kSerialNumberBytes, &MachineState::serialNumber}}) {
        // The member pointer is copied because `number` ends with the loop, while the machine is
        // held by reference and must outlive these handlers.
        head.ShowObject(
            true, number.address,
            {number.bytes, true, [&machine, held = number.held] { return machine.State().*held; },
             [&machine, held = number.held](const Bytes& data) { machine.State().*held = data; }});
    }
}

void InstallDravlonSerialNumbers(Machine& machine, std::uint8_t node) {
    BusModule& head = machine.Module(node);
    head.Write8(kDravlonSerialNumberAddress, DravlonSerialBytes(kSampleDravlonSerial));
    head.Write8(kDravlonMaterialNumberAddress, DravlonMaterialBytes(kSampleDravlonMaterial));
}

}  // namespace sim
