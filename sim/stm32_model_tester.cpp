/*
 * Plays the tester side of a model head from constant tables whose rows are picked by the
 * machine's model. Installation copies the samples into the machine's tester state and registers
 * callbacks that answer each read from that state, plus an observer for writes. The observer turns
 * a matching write into a node and a code, logs it and switches the shared outputs and lifts,
 * which the T470K's equipment block reports back. The motion step rewrites the values between
 * reads. Installation has to come first: without its state the equipment block can't be built, and
 * setting equipment or moving values does nothing.
 */
#include "sim/stm32_model_tester.h"

#include <optional>
#include <string>

#include "sim/stm32_head_models.h"
#include "sim/value_motion.h"

namespace sim {
namespace {

constexpr std::uint8_t kModelHeadNode = 1;
constexpr std::uint16_t kModelCommandAddress = 2;
// Lies below every code a write can carry (0..255 from a module, 2101..2104 from the head), so it
// never matches. 0 could not serve here: it is the real off code of T350K node 12 and T24KL node
// 7.
constexpr int kModelNoCode = -1;  // an output with no off code: only the all-off ends it

using M = HeadModel;

// An output and its on and off codes (head outputs: the head address as the code). An output
// two codes switch has a row for each.
struct ModelOutputRow {
    HeadModel model;
    std::uint8_t node;
    int output;
    int on;
    int off;
};
// clang-format off
constexpr ModelOutputRow kModelOutputRows[] = {
    {M::T350K, 5, 0, 11, 12},   {M::T350K, 5, 1, 5, 6},    {M::T350K, 5, 2, 7, 8},
    {M::T350K, 5, 3, 9, 10},    {M::T350K, 1, 4, 2101, 2102},
    {M::T350K, 7, 5, 48, 16},   {M::T350K, 8, 5, 48, 16},  {M::T350K, 5, 7, 18, 19},
    {M::T350K, 12, 8, 4, 0},    {M::T350K, 1, 9, 2103, kModelNoCode},
    {M::T350K, 1, 10, 2104, kModelNoCode},
    {M::T24KL, 4, 0, 33, 34},   {M::T24KL, 4, 0, 31, 32},  {M::T24KL, 4, 1, 21, 22},
    {M::T24KL, 4, 2, 17, 18},   {M::T24KL, 4, 2, 15, 16},  {M::T24KL, 4, 3, 7, 8},
    {M::T24KL, 4, 3, 13, 14},   {M::T24KL, 1, 4, 2101, 2102},
    {M::T24KL, 4, 5, 11, 12},   {M::T24KL, 7, 6, 4, 0},    {M::T24KL, 1, 7, 2103, kModelNoCode},
    {M::T470K, 5, 0, 11, 12},   {M::T470K, 5, 1, 5, 6},    {M::T470K, 5, 2, 7, 8},
    {M::T470K, 5, 3, 9, 10},    {M::T470K, 1, 4, 2101, 2102},
    {M::T470K, 6, 5, 3, 4},     {M::T470K, 6, 6, 1, 2},    {M::T470K, 8, 6, 48, 16},
    {M::T470K, 6, 7, 5, 6},     {M::T470K, 6, 8, 7, 8},    {M::T470K, 10, 15, 68, 64},
};
// clang-format on

// A lift with its codes; a T24KL lift stops with a code of its own after each way.
struct ModelLiftRow {
    HeadModel model;
    std::uint8_t node;
    int lift;
    int up;
    int down;
    int stop;
    // Equal to stop where the lift has a single stop code. Either code stops the lift whichever
    // way it is moving.
    int stopAfterDown;
};
constexpr ModelLiftRow kModelLiftRows[] = {
    {M::T350K, 7, 0, 20, 24, 16, 16}, {M::T350K, 7, 1, 17, 18, 16, 16},
    {M::T350K, 8, 2, 20, 24, 16, 16}, {M::T24KL, 5, 0, 1, 3, 2, 4},
    {M::T24KL, 5, 1, 9, 11, 10, 12},  {M::T470K, 7, 0, 20, 24, 16, 16},
    {M::T470K, 7, 1, 17, 18, 16, 16}, {M::T470K, 8, 2, 20, 24, 16, 16},
};

// The equipment bits a model's head sets when it has everything.
struct ModelEquipmentBit {
    HeadModel model;
    std::size_t byte;
    int bit;
};
constexpr ModelEquipmentBit kModelEquipmentBits[] = {
    {M::T350K, 0, 5}, {M::T350K, 1, 0}, {M::T350K, 1, 1}, {M::T350K, 1, 2},
    {M::T24KL, 1, 1}, {M::T470K, 1, 0}, {M::T470K, 1, 4}, {M::T470K, 1, 6},
};
constexpr std::uint8_t kT470KVkwBits = 0x03;  // byte 1: VKW or SparVKW

// Where the T470K's equipment block reports its outputs (output 6: byte 12 with VKW or SparVKW,
// else byte 11) and lift 2.
struct ModelStateByte {
    std::size_t byte;
    int output;
};
// Pairs of block byte and output number. Outputs 5, 7 and 8 of the T470K have no byte here, and
// output 6 is left out because its byte depends on the equipment.
constexpr ModelStateByte kT470KStateBytes[] = {{14, 0}, {15, 1}, {8, 2},
                                               {9, 3},  {10, 4}, {19, 15}};
constexpr std::size_t kT470KOutput6Byte = 11;
constexpr std::size_t kT470KOutput6VkwByte = 12;
constexpr std::size_t kT470KLift2Byte = 16;
constexpr int kT470KLift2 = 2;

// The modules' values (as numbers) by node and 8-bit address.
struct ModelValueRow {
    HeadModel model;
    std::uint8_t node;
    std::uint8_t address;
    std::uint16_t sample;
};
// clang-format off
constexpr ModelValueRow kModelValueRows[] = {
    // T350K drive: addresses of variant 3, then those of the others.
    {M::T350K, 3, 108, 2450}, {M::T350K, 3, 130, 35},  {M::T350K, 3, 116, 42},
    {M::T350K, 3, 118, 37},   {M::T350K, 3, 129, 12},  {M::T350K, 3, 128, 3},
    {M::T350K, 3, 54, 2410},  {M::T350K, 3, 60, 33},   {M::T350K, 3, 50, 40},
    {M::T350K, 3, 62, 2},
    {M::T350K, 5, 70, 24},    {M::T350K, 5, 50, 12},   {M::T350K, 5, 51, 8},
    {M::T350K, 5, 52, 6},     {M::T350K, 5, 56, 1234}, {M::T350K, 5, 58, 45},
    {M::T350K, 5, 104, 3},
    {M::T350K, 7, 52, 30},    {M::T350K, 7, 51, 40},   {M::T350K, 7, 50, 48},
    {M::T350K, 7, 53, 1},     {M::T350K, 8, 52, 28},   {M::T350K, 8, 50, 44},
    {M::T350K, 8, 53, 1},
    {M::T24KL, 3, 108, 1500}, {M::T24KL, 3, 122, 55},  {M::T24KL, 3, 100, 235},
    {M::T24KL, 4, 114, 35},   {M::T24KL, 4, 110, 42},  {M::T24KL, 4, 102, 38},
    {M::T24KL, 5, 122, 120},  {M::T24KL, 5, 126, 118},
    {M::T470K, 3, 108, 2400}, {M::T470K, 3, 110, 2380}, {M::T470K, 3, 126, 128},
    {M::T470K, 3, 112, 125},  {M::T470K, 3, 131, 300},  {M::T470K, 3, 118, 1550},
    {M::T470K, 3, 120, 1800}, {M::T470K, 3, 122, 2500}, {M::T470K, 3, 128, 60},
    {M::T470K, 3, 106, 1},    {M::T470K, 3, 197, 2},    {M::T470K, 3, 105, 3},
    {M::T470K, 5, 70, 24},    {M::T470K, 5, 50, 12},    {M::T470K, 5, 51, 8},
    {M::T470K, 5, 52, 6},     {M::T470K, 5, 53, 9},     {M::T470K, 5, 100, 1},
    {M::T470K, 5, 101, 2},    {M::T470K, 5, 103, 4},    {M::T470K, 5, 56, 400},
    {M::T470K, 5, 66, 10},    {M::T470K, 5, 58, 45},
    {M::T470K, 6, 51, 20},    {M::T470K, 6, 52, 21},    {M::T470K, 6, 53, 22},
    {M::T470K, 6, 103, 5},    {M::T470K, 6, 58, 46},
    {M::T470K, 7, 52, 30},    {M::T470K, 7, 51, 40},    {M::T470K, 7, 50, 48},
    {M::T470K, 7, 53, 1},     {M::T470K, 8, 52, 28},    {M::T470K, 8, 50, 44},
    {M::T470K, 8, 53, 1},     {M::T470K, 10, 55, 7},
};
// clang-format on

// The T470K's level: a word high byte first, swept over the range of its level table.
constexpr std::uint8_t kT470KLevelNode = 5;
constexpr std::uint8_t kT470KLevelAddress = 56;
constexpr int kT470KLevelLow = 150;
constexpr int kT470KLevelSpan = 620;
constexpr int kT470KLevelStep = 13;
// The lift module's values that clip at 250; now and then it shows 250..255 there.
constexpr std::uint8_t kModelLiftValueNode = 7;
constexpr std::uint8_t kModelClippedAddresses[] = {50, 51, 52};
constexpr int kModelClipEvery = 12;
constexpr std::uint8_t kModelClipFirst = 250;
constexpr int kModelClipValues = 6;

// Bytes 14 and 15: 24.5 V; the others are there as a head has them.
const Bytes kModelSampleAnalog{12, 0, 34, 0, 56, 0, 78, 0, 90, 0,  11, 0, 22,
                               0,  0xB4, 0x5F, 44, 0, 55, 0, 42, 0, 66, 0, 77, 0};
// Input 0 a number, 1 a key position, then switches, the lifts' inputs stopped.
const Bytes kModelSampleDigital{7, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0};
// Inputs 0 and 1 are not switches, so the motion leaves them alone. Both inputs here lie within
// the shorter 8-byte block, so they exist on every model.
constexpr std::size_t kModelTogglingInputs[] = {2, 3};
constexpr int kModelToggleEvery = 10;

// Dereferences without a check, so it may only be called for a machine type that has a model.
// Installation does its own lookup for that reason.
HeadModel ModelOf(const Machine& machine) {
    return *HeadModelOf(machine.State().identity.configuration.machineType);
}

// Needs an installed tester; callers that may run without one test modelTester first.
Stm32ModelTesterState& ModelState(Machine& machine) { return *machine.State().modelTester; }

// Used both to cut the sample and to announce the block, so the two lengths agree. The sample
// holds 11 bytes, the longest case.
std::size_t DigitalLengthOf(HeadModel model) {
    return model == M::T470K ? kT470KDigitalBlockLength : kModelDigitalBlockLength;
}

// The model has to be part of the test: the T350K has a value at node 5, address 56 too, and that
// one goes out low byte first.
bool IsT470KLevel(HeadModel model, std::uint8_t node, std::uint8_t address) {
    return model == M::T470K && node == kT470KLevelNode && address == kT470KLevelAddress;
}

std::uint8_t ModelLiftState(TesterOutputs& outputs, int lift) {
    switch (outputs.LiftOf(lift).motion) {
        case LiftMotion::Up: return 1;
        case LiftMotion::Down: return 2;
        case LiftMotion::Stopped: break;
    }
    return 0;
}

// A write that is a model's command: (node, code), the head's addresses as codes.
std::optional<std::pair<std::uint8_t, int>> ModelCommandOf(std::uint8_t module, bool sixteenBit,
                                                            std::uint16_t address,
                                                            const Bytes& data) {
    // The first data byte must be 0 for a module and for the head alike; any other write is no
    // command and leaves no log line.
    if (!sixteenBit || data.size() != 2 || data[0] != 0) return std::nullopt;
    if (module == kModelHeadNode) {
        // The head's code is its address, so both data bytes must be 0. A write of 0, 0 at 2102
        // gives (1, 2102), while 2100 is kept out because it is the all-off.
        if (data[1] != 0 || address <= kModelAllOffAddress || address > kModelAllOffAddress + 4)
            return std::nullopt;
        return std::pair{module, static_cast<int>(address)};
    }
    if (address != kModelCommandAddress) return std::nullopt;
    return std::pair{module, static_cast<int>(data[1])};
}

// Goes through every row without stopping at the first match, since one code can act on several
// things. Code 16 at node 7 of a T350K switches output 5 off and stops lifts 0 and 1. A code found
// in no row changes nothing, though the caller has already logged it.
void CarryOutModelCommand(Machine& machine, std::uint8_t node, int code) {
    const HeadModel model = ModelOf(machine);
    TesterOutputs& outputs = machine.State().outputs;
    for (const ModelOutputRow& row : kModelOutputRows) {
        if (row.model != model || row.node != node) continue;
        // An output with two rows can be switched on by one pair and off by the other: a T24KL's
        // output 0, switched on by 33, goes off with 34 or 32.
        if (code == row.on) outputs.SetDrive(row.output, true);
        if (code == row.off) outputs.SetDrive(row.output, false);
    }
    for (const ModelLiftRow& row : kModelLiftRows) {
        if (row.model != model || row.node != node) continue;
        if (code == row.up) outputs.MoveLift(row.lift, LiftMotion::Up);
        if (code == row.down) outputs.MoveLift(row.lift, LiftMotion::Down);
        if (code == row.stop || code == row.stopAfterDown) outputs.StopLift(row.lift);
    }
}

void OnModelTesterWrite(Machine& machine, std::uint8_t module, bool sixteenBit,
                        std::uint16_t address, const Bytes& data) {
    TesterOutputs& outputs = machine.State().outputs;
    // Only exactly two zero bytes count as the all-off. Other data at this address falls through
    // to ModelCommandOf, which refuses it.
    if (module == kModelHeadNode && sixteenBit && address == kModelAllOffAddress &&
        data == Bytes{0, 0}) {
        outputs.Note("tester: all outputs off (2100)");
        outputs.AllDrivesOff();
        for (auto& [index, lift] : outputs.lifts) outputs.StopLift(index);
        return;
    }
    const auto command = ModelCommandOf(module, sixteenBit, address, data);
    if (!command) return;
    outputs.Note("tester: module " + std::to_string(command->first) + " code " +
                 std::to_string(command->second));
    CarryOutModelCommand(machine, command->first, command->second);
}

Bytes ModelValueBytes(Machine& machine, HeadModel model, std::uint8_t node, std::uint8_t address) {
    // A sample of 2450 (0x0992) leaves as 0x92, 0x09; a T470K level of 400 (0x0190) leaves as
    // 0x01, 0x90.
    const std::uint16_t value = ModelState(machine).moduleValues[{node, address}];
    const auto low = static_cast<std::uint8_t>(value);
    const auto high = static_cast<std::uint8_t>(value >> 8);
    if (IsT470KLevel(model, node, address)) return {high, low};
    return {low, high};
}

}  // namespace

Bytes ModelEquipmentBlock(Machine& machine) {
    const Stm32ModelTesterState& state = ModelState(machine);
    Bytes block(kModelEquipmentBlockLength, 0);
    block[0] = state.equipment[0];
    block[1] = state.equipment[1];
    // The other models report only their equipment bits; the rest of their block stays 0.
    if (ModelOf(machine) != M::T470K) return block;
    TesterOutputs& outputs = machine.State().outputs;
    for (const ModelStateByte& at : kT470KStateBytes)
        block[at.byte] = outputs.DriveOn(at.output) ? 1 : 0;
    // Either of the two bits is enough. As installed, byte 1 of a T470K is 0x51, so output 6 shows
    // in byte 12 and byte 11 stays 0; with 0x50 it is the other way round.
    const bool vkw = (state.equipment[1] & kT470KVkwBits) != 0;
    block[vkw ? kT470KOutput6VkwByte : kT470KOutput6Byte] = outputs.DriveOn(6) ? 1 : 0;
    block[kT470KLift2Byte] = ModelLiftState(outputs, kT470KLift2);
    return block;
}

void SetModelEquipmentByte(Machine& machine, std::size_t byte, std::uint8_t value) {
    // The block is built anew for each read, so the change shows in the next one. The index is
    // checked by at(), so a byte outside the stored equipment throws.
    if (machine.State().modelTester) ModelState(machine).equipment.at(byte) = value;
}

bool InstallStm32ModelTester(Machine& machine) {
    const std::optional<HeadModel> found =
        HeadModelOf(machine.State().identity.configuration.machineType);
    if (!found) return false;
    const HeadModel model = *found;
    MachineState& state = machine.State();
    Stm32ModelTesterState& tester = state.modelTester.emplace();
    tester.analog = kModelSampleAnalog;
    tester.digital = Bytes(kModelSampleDigital.begin(),
                           kModelSampleDigital.begin() +
                               static_cast<std::ptrdiff_t>(DigitalLengthOf(model)));
    // Bits of the same byte are joined: a T350K ends with 0x20 in byte 0 and 0x07 in byte 1, a
    // T24KL with 0x02 in byte 1.
    for (const ModelEquipmentBit& bit : kModelEquipmentBits) {
        if (bit.model == model)
            tester.equipment[bit.byte] = static_cast<std::uint8_t>(tester.equipment[bit.byte] |
                                                                   1u << bit.bit);
    }
    // Values are stored for every row of the model, even where the machine lacks the module; only
    // the live blocks below depend on the module being there.
    for (const ModelValueRow& row : kModelValueRows) {
        if (row.model == model) tester.moduleValues[{row.node, row.address}] = row.sample;
    }
    state.outputs.driveName = "output";

    BusModule& head = machine.Module(kModelHeadNode);
    // The callback keeps a reference to the machine and looks the state up at each read, so motion
    // steps show at once. The machine must therefore stay in place for as long as its modules can
    // be read.
    head.ShowLiveBlock(true, kModelAnalogBlock, kModelAnalogBlockLength,
                       [&machine] { return ModelState(machine).analog; });
    head.ShowLiveBlock(true, kModelDigitalBlock, DigitalLengthOf(model),
                       [&machine] { return ModelState(machine).digital; });
    head.ShowLiveBlock(true, kModelEquipmentBlock, kModelEquipmentBlockLength,
                       [&machine] { return ModelEquipmentBlock(machine); });
    for (const ModelValueRow& row : kModelValueRows) {
        // Rows of other models and of modules this machine does not have are skipped, so no block
        // is registered for them.
        BusModule* module = row.model == model ? machine.FindModule(row.node) : nullptr;
        if (!module) continue;
        // The model and the row are captured by value, as both are locals that end before the
        // first read.
        module->ShowLiveBlock(false, row.address, 2, [&machine, model, row] {
            return ModelValueBytes(machine, model, row.node, row.address);
        });
    }
    AddWriteObserver(state, [&machine](std::uint8_t module, bool sixteenBit, std::uint16_t address,
                                       const Bytes& data) {
        OnModelTesterWrite(machine, module, sixteenBit, address, data);
    });
    return true;
}

void MoveStm32ModelValues(Machine& machine, int step) {
    if (!machine.State().modelTester) return;
    const HeadModel model = ModelOf(machine);
    Stm32ModelTesterState& tester = ModelState(machine);
    int seed = 0;
    for (const ModelValueRow& row : kModelValueRows) {
        if (row.model != model) continue;
        // Values that start within one byte get a one-byte limit, larger ones 0x7FFF. The wander
        // starts from the table's sample, not from the last value, so a clipped value does not
        // carry over into the next step.
        const std::uint16_t top = row.sample > 255 ? 0x7FFF : 0xFF;
        tester.moduleValues[{row.node, row.address}] = Wander(row.sample, step, ++seed, top);
    }
    // Has to follow the wander, which would overwrite it. Step 12 shows 251, step 60 shows 255 and
    // step 72 starts again at 250.
    if (step % kModelClipEvery == 0) {
        const auto clipped = static_cast<std::uint16_t>(
            kModelClipFirst + (step / kModelClipEvery) % kModelClipValues);
        for (const std::uint8_t address : kModelClippedAddresses) {
            // Looks the entry up instead of creating it, because a T24KL has no values at node 7.
            const auto at = tester.moduleValues.find({kModelLiftValueNode, address});
            if (at != tester.moduleValues.end()) at->second = clipped;
        }
    }
    if (model == M::T470K) {
        // Replaces the wandered level with a sweep from 150 to 769. Step 47 gives 150 + 611 = 761,
        // step 48 wraps to 150 + 4 = 154. As 13 and 620 share no factor, every level in the range
        // is reached.
        tester.moduleValues[{kT470KLevelNode, kT470KLevelAddress}] = static_cast<std::uint16_t>(
            kT470KLevelLow + (step * kT470KLevelStep) % kT470KLevelSpan);
    }
    // Only the even bytes move. Byte 15 stays 0x5F, which holds the voltage between 24.320 and
    // 24.575 V while its low byte wanders.
    for (std::size_t i = 0; i < tester.analog.size(); i += 2) {
        tester.analog[i] =
            static_cast<std::uint8_t>(Wander(kModelSampleAnalog[i], step, ++seed, 0xFF));
    }
    if (step % kModelToggleEvery == 0) {
        // The two inputs take turns: step 10 flips input 3, step 20 flips input 2, so each one
        // changes every 20 steps.
        const std::size_t input =
            kModelTogglingInputs[(step / kModelToggleEvery) % std::size(kModelTogglingInputs)];
        tester.digital[input] ^= 1;
    }
}

}  // namespace sim
