/*
 * Simulates the STM32 compact controller's tester directly in the head's 16-bit memory, where its
 * measured values lie. Installation writes the samples there and registers a handler that turns
 * mode-word codes into drive switches in TesterOutputs. Each motion step then reads those outputs
 * and writes new values into the same memory.
 */
#include "sim/stm32_compact_tester.h"

#include <algorithm>

#include "sim/mode_word_tester.h"
#include "sim/value_motion.h"

namespace sim {
namespace {

constexpr std::uint8_t kFirstDriveCode = 10;
constexpr std::uint8_t kLastDriveCode = 17;

// `word` tells whether the value takes two bytes, low byte first, or one.
struct Value {
    std::uint16_t address;
    bool word;
    std::uint16_t sample;
};

// Address, width and sample value of the seventeen values.
constexpr Value kValues[] = {
    {256, true, 0},   {258, false, 3},    {259, true, 0},     {261, false, 25},  {262, true, 245},
    {264, false, 12}, {265, true, 1500},  {267, true, 241},   {269, true, 230},  {271, true, 215},
    {273, false, 85}, {275, true, 24100}, {277, true, 12050}, {279, true, 5000}, {281, false, 7},
    {282, false, 42}, {283, false, 1},
};
const Bytes kSampleInputBytes{1, 0, 1, 0};

constexpr std::uint16_t kDriveCurrentRise = 7;   // per step while the drive runs
constexpr std::uint16_t kDriveCurrentTop = 180;  // 18.0 A

// The width matters because values lie side by side: two bytes written for the one at 258 would
// overwrite the low byte of the current at 259.
void Put(BusModule& head, const Value& value, std::uint16_t v) {
    if (value.word) {
        head.Write16(value.address,
                     {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)});
    } else {
        head.Write16(value.address, {static_cast<std::uint8_t>(v)});
    }
}

bool IsCurrent(std::uint16_t address) {
    return std::find(std::begin(kStm32CompactDriveCurrents), std::end(kStm32CompactDriveCurrents),
                     address) != std::end(kStm32CompactDriveCurrents);
}

}  // namespace

Bytes SampleStm32CompactValues() {
    // 300 + 4 - 256 makes 48 bytes; those that no value or input fills, such as 284..299, stay
    // zero.
    Bytes bytes(kStm32CompactInputs + kSampleInputBytes.size() - kStm32CompactValues, 0);
    for (const Value& value : kValues) {
        const std::size_t at = value.address - kStm32CompactValues;
        bytes[at] = static_cast<std::uint8_t>(value.sample);
        // The sample 24100 (0x5E24) at address 275 becomes 0x24 at index 19 and 0x5E at index 20.
        if (value.word) bytes[at + 1] = static_cast<std::uint8_t>(value.sample >> 8);
    }
    std::copy(kSampleInputBytes.begin(), kSampleInputBytes.end(),
              bytes.begin() + (kStm32CompactInputs - kStm32CompactValues));
    return bytes;
}

void InstallStm32CompactTester(Machine& machine) {
    machine.Module(kStm32CompactHead).Write16(kStm32CompactValues, SampleStm32CompactValues());
    InstallModeWordTester(machine, kStm32CompactHead, [](Machine& m, std::uint8_t code) {
        // False tells the caller that the code is none of the drive codes. Among them an even
        // offset means on and an odd one off: 15 has offset 5, so drive 2 goes off.
        if (code < kFirstDriveCode || code > kLastDriveCode) return false;
        const int offset = code - kFirstDriveCode;
        m.State().outputs.SetDrive(offset / 2, offset % 2 == 0);
        return true;
    });
}

void MoveStm32CompactValues(Machine& machine, int step) {
    BusModule& head = machine.Module(kStm32CompactHead);
    const TesterOutputs& outputs = machine.State().outputs;
    for (const Value& value : kValues) {
        if (IsCurrent(value.address)) {
            const int drive = value.address == kStm32CompactDriveCurrents[0] ? 0 : 1;
            // The current continues from what the memory holds, unlike the other values, which
            // start from their sample at each step. Reading two bytes is right because both
            // current addresses hold words.
            const Bytes now = head.Read16(value.address, 2);
            const int current = now[0] | now[1] << 8;
            // Rises by 7 up to 180 in 26 steps and falls by 21 back to 0 in 9. The explicit int is
            // needed because the sum is an int and the top a 16-bit constant.
            const int next = outputs.DriveOn(drive)
                                 ? std::min<int>(current + kDriveCurrentRise, kDriveCurrentTop)
                                 : std::max(current - 3 * kDriveCurrentRise, 0);
            Put(head, value, static_cast<std::uint16_t>(next));
            continue;
        }
        Put(head, value, Wander(value.sample, step, value.address, value.word ? 0xFFFF : 0xFF));
    }
    // One input changes every ten steps.
    if (step % 10 == 0) {
        // Step 20 flips the input at 302; with four inputs in turn, each one changes every 40
        // steps.
        const std::uint16_t input =
            static_cast<std::uint16_t>(kStm32CompactInputs + (step / 10) % 4);
        head.Write16(input, {static_cast<std::uint8_t>(head.Read16(input, 1)[0] ^ 1)});
    }
}

}  // namespace sim
