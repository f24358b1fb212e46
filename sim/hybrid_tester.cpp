/*
 * Gives a tester the controller words it reads and writes, and turns its control and output words
 * into drives. InstallHybridTester seeds the words and then watches writes; a write of the control
 * or output word sets the drives again through ApplyOutputs. MoveHybridValues reads those drives
 * back, so what the tester switches shows in the values of slots 3 and 4. The address map is
 * looked up afresh at each use from the version of the first identification entry. After that byte
 * changes, SeedHybridRam has to run again, since the words of the other map have not been filled
 * by the first seeding.
 */
#include "sim/hybrid_tester.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "sim/value_motion.h"

namespace sim {
namespace {

constexpr HybridAddressMap kMap19{
    {33420, 32804, 32838, 33419, 33431, 33445, 33412, 32853, 33410}, 32810, 32826, 32803};
constexpr HybridAddressMap kMap25{
    {33356, 32859, 32834, 33355, 33367, 33381, 33348, 32850, 33346}, 32803, 32804, 32857};
constexpr std::uint8_t kSoftware19 = 19;

// Slots 0..8: battery (hundredths), values in tenths, the slots 3 and 4 that follow outputs,
// one in 14/10000 (1000: 1.4), a whole number and a plain one.
constexpr std::uint16_t kSampleValues[9] = {2430, 125, 215, 0, 0, 1250, 1000, 42, 17};
constexpr std::uint16_t kSampleInputs = 0x0C23;
constexpr int kOutputBits[] = {0, 1, 2, 9, 10, 11};
// Slots 3 and 4 rise while output bits 1 and 0 run.
constexpr int kRisingSlots[2] = {3, 4};
constexpr int kRisingBits[2] = {1, 0};
constexpr int kRise = 15;
constexpr int kTop = 300;

// Without any entry the answer is 0, which HybridMapOf sends to the map of 25.
std::uint8_t SoftwareOf(const Machine& machine) {
    const auto& entries = machine.State().identity.identification.entries;
    return entries.empty() ? 0 : entries.front().version;
}

std::string Hex4(std::uint16_t word) {
    char text[8];
    std::snprintf(text, sizeof text, "%04X", word);
    return text;
}

// The outputs as the controller drives them: the output bits while bit 15 is set.
void ApplyOutputs(Machine& machine) {
    const HybridAddressMap& map = HybridMapOf(machine);
    const bool enabled = HybridWord(machine, map.control) & kHybridControlBit15;
    const std::uint16_t output = HybridWord(machine, map.output);
    // Bits outside the list get no drive. With control 0x8000 and output 0x0203, bits 0, 1 and 9
    // run; control 0 stops all six while the output word keeps its bits.
    for (int bit : kOutputBits)
        machine.State().outputs.SetDrive(bit, enabled && (output >> bit & 1));
}

// Low byte first: 34 12 gives 0x1234. A last byte without a partner counts as the low byte, with 0
// above it; `at` itself must lie inside the data.
std::uint16_t WordIn(const Bytes& data, std::size_t at) {
    return static_cast<std::uint16_t>(data[at] | (at + 1 < data.size() ? data[at + 1] << 8 : 0));
}

}  // namespace

const HybridAddressMap& HybridMapOf(std::uint8_t software) {
    return software == kSoftware19 ? kMap19 : kMap25;
}

const HybridAddressMap& HybridMapOf(const Machine& machine) {
    return HybridMapOf(SoftwareOf(machine));
}

std::uint16_t HybridWord(Machine& machine, std::uint16_t address) {
    const Bytes bytes = machine.Module(kHybridTesterHead).Read16(address, 2);
    return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}

void SetHybridWord(Machine& machine, std::uint16_t address, std::uint16_t value) {
    machine.Module(kHybridTesterHead)
        .Write16(address,
                 {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8)});
}

void SeedHybridRam(Machine& machine) {
    const HybridAddressMap& map = HybridMapOf(machine);
    SetHybridWord(machine, kHybridStatusWord, kHybridStatusBit11);
    for (int slot = 0; slot < 9; ++slot)
        SetHybridWord(machine, map.values[slot], kSampleValues[slot]);
    SetHybridWord(machine, map.inputs, kSampleInputs);
    SetHybridWord(machine, map.control, 0);
    SetHybridWord(machine, map.output, 0);
}

void InstallHybridTester(Machine& machine) {
    // Comes before the seeding: the maps hold full words at neighbouring addresses, such as 33419
    // and 33420, which would overlap if addresses counted bytes.
    machine.Module(kHybridTesterHead).AddressWords16();
    SeedHybridRam(machine);
    machine.State().outputs.driveName = "output bit";
    AddWriteObserver(machine.State(), [&machine](std::uint8_t module, bool sixteenBit,
                                                 std::uint16_t address, const Bytes& data) {
        if (module != kHybridTesterHead || !sixteenBit) return;
        const HybridAddressMap& map = HybridMapOf(machine);
        TesterOutputs& outputs = machine.State().outputs;
        bool words = false;
        for (std::size_t i = 0; i < data.size(); i += 2) {
            const std::uint16_t at = static_cast<std::uint16_t>(address + i);
            const std::string value = Hex4(WordIn(data, i));
            if (at == map.control) {
                outputs.Note("tester: control word " + value);
                words = true;
            } else if (at == map.output) {
                outputs.Note("tester: output word " + value);
                words = true;
            } else if (at == kHybridWord1548) {
                outputs.Note("tester: word at 1548 " + value);
            }
        }
        // Done once after the whole write, so a write that covers both words gives one change of
        // the drives. ApplyOutputs reads the words back from the head, so the new bytes must
        // already be stored when the observer runs.
        if (words) ApplyOutputs(machine);
    });
}

void MoveHybridValues(Machine& machine, int step) {
    const HybridAddressMap& map = HybridMapOf(machine);
    const TesterOutputs& outputs = machine.State().outputs;
    for (int slot = 0; slot < 9; ++slot) {
        const auto rising = std::find(std::begin(kRisingSlots), std::end(kRisingSlots), slot);
        if (rising != std::end(kRisingSlots)) {
            const int bit = kRisingBits[rising - std::begin(kRisingSlots)];
            const int now = static_cast<std::int16_t>(HybridWord(machine, map.values[slot]));
            // Falls three times as fast as it rises: 0 to 300 takes 20 steps of 15, and 300 to 0
            // takes 7 steps of 45. The limits catch the last step, so 290 goes to 300 and 40 goes
            // to 0.
            const int next =
                outputs.DriveOn(bit) ? std::min(now + kRise, kTop) : std::max(now - 3 * kRise, 0);
            SetHybridWord(machine, map.values[slot], static_cast<std::uint16_t>(next));
            continue;
        }
        // Starts from the sample, not from the stored word, so a value written from outside lasts
        // only until the next step.
        SetHybridWord(machine, map.values[slot], Wander(kSampleValues[slot], step, slot, 0x7FFF));
    }
    // Steps 0, 10, 20 and so on flip one bit each, and step 70 starts again with bit 0. From the
    // sample 0x0C23, step 0 gives 0x0C22 and step 10 gives 0x0C2A. The step must not be negative,
    // as it would index before the table.
    if (step % 10 == 0) {
        const int bits[] = {0, 3, 5, 7, 10, 11, 12};
        const int bit = bits[(step / 10) % 7];
        SetHybridWord(machine, map.inputs,
                      static_cast<std::uint16_t>(HybridWord(machine, map.inputs) ^ (1 << bit)));
    }
}

}  // namespace sim
