/*
 * Simulates the output and lift tester of battery and combustion heads. A two-byte command written
 * to one of modules 3 to 6 is looked up in the code tables, the matching effects change the
 * machine's shared outputs, and the head's equipment block reports the result. Each 16-bit write
 * request first passes a fault handler, which can refuse it or leave it unanswered instead of
 * handing it on. InstallStm32HeadTester must create headTester before the live blocks and handlers
 * can be used, because they dereference it. MoveStm32HeadValues then varies the readings step by
 * step.
 */
#include "sim/stm32_head_tester.h"

#include <span>
#include <string>
#include <vector>

#include "sim/answers.h"
#include "sim/stm32_head_addons.h"
#include "sim/stm32_model_tester.h"
#include "sim/test_mode_log.h"
#include "sim/value_motion.h"

namespace sim {
namespace {

constexpr std::uint8_t kHeadTesterNode = 1;
constexpr std::uint8_t kHeadWrite16Request = 11;
constexpr std::uint8_t kHeadTestModeRequest = 235;
constexpr std::uint8_t kHeadHelloRequest = 230;
constexpr std::uint8_t kHeadRestartRequest = 228;
// Works as a wildcard in the tables: HeadRowFits accepts such a row for either kind. The tester is
// only installed for kinds 2 and 3, so 0 never stands for a real head here.
constexpr int kBothHeadKinds = 0;

enum class HeadTesterTarget { Output, Lift };
// AimUp and AimDown only store a direction; Go is what starts the lift in the stored direction.
enum class HeadTesterAction { On, Off, Up, Down, Stop, AimUp, AimDown, Go };

// One effect of one code. The target decides whether index is an output number or a lift number.
struct HeadOutputCode {
    int headKind;  // 2, 3 or both
    std::uint8_t node;
    std::uint8_t code;
    HeadTesterTarget target;
    int index;
    HeadTesterAction action;
};

// An output switched by one code for on and one for off (output 11 takes either of two).
struct HeadOutputRow {
    int headKind;
    std::uint8_t node;
    int output;
    std::uint8_t on;
    std::uint8_t off;
};
// clang-format off
constexpr HeadOutputRow kHeadOutputRows[] = {
    {kBothHeadKinds, 3, 0, 9, 10},  {kBothHeadKinds, 3, 1, 11, 12}, {kBothHeadKinds, 3, 13, 5, 6},
    {kBothHeadKinds, 4, 6, 21, 22}, {kBothHeadKinds, 4, 7, 19, 20}, {kBothHeadKinds, 4, 8, 14, 13},
    {kBothHeadKinds, 4, 9, 16, 15}, {kBothHeadKinds, 4, 10, 18, 17},
    {kBothHeadKinds, 4, 11, 23, 24}, {kBothHeadKinds, 4, 11, 25, 26},
    {kBothHeadKinds, 4, 12, 29, 30},
    {3, 4, 2, 1, 2}, {3, 4, 3, 3, 4}, {3, 4, 4, 7, 8}, {3, 4, 5, 5, 6},
    // Battery heads: module 6 carries output 4 (and lift 5, whose stop is the same 16).
    {2, 4, 2, 33, 34}, {2, 5, 3, 17, 18}, {2, 6, 4, 48, 16}, {2, 5, 5, 21, 22},
};
// clang-format on

// A lift with one code each for up, stop and down.
struct HeadLiftRow {
    // A 0 in up, stop or down means that the row has no code for that action.
    int headKind;
    std::uint8_t node;
    int lift;
    std::uint8_t up;
    std::uint8_t stop;
    std::uint8_t down;
};
// Lift 4 of a combustion head needs two rows because it has two stop codes: at module 4, code 10
// matches the first row and code 12 the second, and both stop the lift.
constexpr HeadLiftRow kHeadLiftRows[] = {
    {kBothHeadKinds, 5, 0, 9, 10, 11},
    {kBothHeadKinds, 5, 1, 1, 2, 3},
    {kBothHeadKinds, 5, 2, 5, 6, 7},
    {kBothHeadKinds, 5, 3, 13, 14, 15},
    {3, 5, 5, 17, 18, 19},
    {2, 6, 5, 26, 16, 25},
    // A combustion head's lift 4 stops with 10 after up and 12 after down.
    {3, 4, 4, 9, 10, 11},
    {3, 4, 4, 0, 12, 0},
};

// A battery head's lift 4: 7 and 8 set the way, 31 goes that way, 32 stops.
constexpr HeadOutputCode kBatteryLift4Codes[] = {
    {2, 4, 7, HeadTesterTarget::Lift, 4, HeadTesterAction::AimUp},
    {2, 4, 8, HeadTesterTarget::Lift, 4, HeadTesterAction::AimDown},
    {2, 4, 31, HeadTesterTarget::Lift, 4, HeadTesterAction::Go},
    {2, 4, 32, HeadTesterTarget::Lift, 4, HeadTesterAction::Stop},
};

bool HeadRowFits(int rowKind, std::uint8_t rowNode, int headKind, std::uint8_t node) {
    return (rowKind == kBothHeadKinds || rowKind == headKind) && rowNode == node;
}

// What a code at a module of a head kind does (several things for a shared code).
std::vector<HeadOutputCode> HeadCodeEffects(int headKind, std::uint8_t node, std::uint8_t code) {
    std::vector<HeadOutputCode> effects;
    const auto add = [&](HeadTesterTarget target, int index, HeadTesterAction action) {
        effects.push_back({headKind, node, code, target, index, action});
    };
    // The search goes on after a match because codes can be shared. On a battery head, code 16 at
    // module 6 switches output 4 off here and also stops lift 5 in the next loop.
    for (const HeadOutputRow& row : kHeadOutputRows) {
        if (!HeadRowFits(row.headKind, row.node, headKind, node)) continue;
        if (code == row.on) add(HeadTesterTarget::Output, row.output, HeadTesterAction::On);
        if (code == row.off) add(HeadTesterTarget::Output, row.output, HeadTesterAction::Off);
    }
    for (const HeadLiftRow& row : kHeadLiftRows) {
        // Code 0 has to be skipped, since 0 marks an empty field. Otherwise it would match the
        // second row of a combustion head's lift 4 as both up and down.
        if (!HeadRowFits(row.headKind, row.node, headKind, node) || code == 0) continue;
        if (code == row.up) add(HeadTesterTarget::Lift, row.lift, HeadTesterAction::Up);
        if (code == row.stop) add(HeadTesterTarget::Lift, row.lift, HeadTesterAction::Stop);
        if (code == row.down) add(HeadTesterTarget::Lift, row.lift, HeadTesterAction::Down);
    }
    for (const HeadOutputCode& row : kBatteryLift4Codes) {
        if (HeadRowFits(row.headKind, row.node, headKind, node) && row.code == code)
            effects.push_back(row);
    }
    return effects;
}

// Where the equipment block reports each output and lift.
struct HeadStateByte {
    std::size_t byte;
    HeadTesterTarget target;
    int index;
};
// Bytes 0 to 2 hold the presence bits. Bytes 3, 4, 7 and 8 appear neither there nor here, so
// HeadEquipmentBlock leaves them 0.
constexpr HeadStateByte kHeadStateBytes[] = {
    {5, HeadTesterTarget::Output, 0},   {6, HeadTesterTarget::Output, 13},
    {9, HeadTesterTarget::Output, 1},   {10, HeadTesterTarget::Output, 2},
    {11, HeadTesterTarget::Output, 3},  {12, HeadTesterTarget::Output, 4},
    {13, HeadTesterTarget::Output, 5},  {14, HeadTesterTarget::Output, 6},
    {15, HeadTesterTarget::Output, 7},  {16, HeadTesterTarget::Output, 8},
    {17, HeadTesterTarget::Output, 9},  {18, HeadTesterTarget::Output, 10},
    {19, HeadTesterTarget::Lift, 0},    {20, HeadTesterTarget::Lift, 1},
    {21, HeadTesterTarget::Lift, 2},    {22, HeadTesterTarget::Lift, 3},
    {23, HeadTesterTarget::Lift, 4},    {24, HeadTesterTarget::Lift, 5},
    {25, HeadTesterTarget::Output, 11}, {26, HeadTesterTarget::Output, 12},
};

// Each presence bit and the module it needs on each head kind (1: the head itself).
struct HeadPresenceBit {
    std::size_t byte;
    int bit;
    std::uint8_t combustionNode;
    std::uint8_t batteryNode;
};
constexpr HeadPresenceBit kHeadPresenceBits[] = {
    {0, 0, 5, 5}, {0, 1, 5, 5}, {0, 2, 5, 5}, {0, 3, 5, 5},  // lifts 0..3
    {0, 4, 4, 4}, {0, 5, 4, 5}, {0, 6, 4, 6}, {0, 7, 4, 5},  // outputs 2..5
    {1, 0, 1, 1},                                            // input 4
    {1, 1, 5, 6},                                            // lifts 4 and 5
    {1, 2, 1, 1},                                            // inputs 9 and 10
    {1, 3, 4, 4},                                            // output 6
    {1, 4, 4, 4}, {1, 5, 4, 4},                              // output 10; outputs 7..9
    {1, 6, 1, 1},                                            // the analog head value
    {2, 0, 4, 4}, {2, 1, 4, 4},                              // outputs 11, 12
};

// The modules' values (raw, as they go on the wire) by node and 8-bit address.
struct HeadModuleValue {
    std::uint8_t node;
    std::uint8_t address;
    std::uint16_t sample;
};
// Each value is served as two bytes, low byte first, from its address on. The position in this
// table also fixes the seed by which MoveStm32HeadValues varies the value, so inserting a row
// changes the movement of those after it.
constexpr HeadModuleValue kHeadModuleValues[] = {
    {3, 100, 1500}, {3, 102, 235}, {3, 104, 125},  {3, 106, 1800}, {3, 108, 2450}, {3, 112, 12},
    {3, 115, 25},   {3, 116, 30},  {3, 118, 2400}, {3, 120, 2380}, {4, 100, 42},   {4, 102, 18},
    {4, 104, 120},  {4, 106, 350}, {5, 100, 12},   {5, 102, 3},    {5, 103, 4},    {5, 105, 5},
    {5, 106, 6},    {5, 107, 7},   {5, 110, 380},  {5, 112, 360},  {5, 114, 410},  {5, 116, 390},
    {5, 118, 400},  {5, 122, 30},  {5, 124, 28},   {5, 126, 35},   {5, 128, 32},   {5, 130, 33},
    {5, 134, 1},    {5, 135, 2},   {5, 136, 1},    {5, 137, 0},    {5, 138, 1},
};

// Byte 20 is the value the tester shows; the others are there as a head has them.
const Bytes kSampleHeadAnalog{12, 0,  34, 0,  56, 0,  78, 0,  90,   0,  11, 0,  22,
                              0,  33, 0,  44, 0,  55, 0,  42, 0x11, 66, 0,  77, 0};
// Inputs 5 and 6 clear, 7 at 2 and 8 at 1: no lift looks stopped by its inputs.
const Bytes kSampleHeadDigital{7, 1, 0, 1, 1, 0, 0, 2, 1, 1, 0, 1, 2, 0, 0, 0, 0, 0, 0, 0};
// Positions in the digital block. Their samples are 0 or 1, so flipping the lowest bit keeps them
// within these two values.
constexpr int kTogglingHeadInputs[] = {1, 3, 9, 10};

int TesterHeadKind(const Machine& machine) {
    return machine.State().identity.configuration.headKind;
}

bool HeadHasNode(Machine& machine, std::uint8_t node) {
    return machine.FindModule(node) != nullptr;
}

// An output reports 1 when on and 0 when off; a lift reports 1 going up, 2 going down and 0 when
// stopped. A lift without an entry in the map counts as stopped.
std::uint8_t HeadStateOf(const TesterOutputs& outputs, const HeadStateByte& state) {
    if (state.target == HeadTesterTarget::Output) return outputs.DriveOn(state.index) ? 1 : 0;
    const auto lift = outputs.lifts.find(state.index);
    if (lift == outputs.lifts.end()) return 0;
    switch (lift->second.motion) {
        case LiftMotion::Up: return 1;
        case LiftMotion::Down: return 2;
        case LiftMotion::Stopped: break;
    }
    return 0;
}

constexpr std::size_t kHeadPresenceLength = 3;

Bytes HeadPresenceBytes(Machine& machine) {
    Bytes bytes(kHeadPresenceLength, 0);
    const bool battery = TesterHeadKind(machine) == 2;
    // A combustion head with modules 1 to 5 gets 0xFF, 0x7F, 0x03. A battery head with the same
    // modules but no module 6 lacks bit 0.6 (output 4) and bit 1.1 (lifts 4 and 5), which gives
    // 0xBF, 0x7D, 0x03.
    for (const HeadPresenceBit& p : kHeadPresenceBits) {
        if (HeadHasNode(machine, battery ? p.batteryNode : p.combustionNode))
            bytes[p.byte] = static_cast<std::uint8_t>(bytes[p.byte] | 1u << p.bit);
    }
    return bytes;
}

void CarryOutHeadCode(Machine& machine, const HeadOutputCode& code) {
    TesterOutputs& outputs = machine.State().outputs;
    Stm32HeadTesterState& tester = *machine.State().headTester;
    switch (code.action) {
        case HeadTesterAction::On: outputs.SetDrive(code.index, true); break;
        case HeadTesterAction::Off: outputs.SetDrive(code.index, false); break;
        case HeadTesterAction::Up: outputs.MoveLift(code.index, LiftMotion::Up); break;
        case HeadTesterAction::Down: outputs.MoveLift(code.index, LiftMotion::Down); break;
        case HeadTesterAction::Stop: outputs.StopLift(code.index); break;
        // Aiming changes only the stored direction, so a lift that is already moving keeps its
        // motion until the next Go. Codes 7 and then 31 at module 4 of a battery head therefore
        // send lift 4 up.
        case HeadTesterAction::AimUp: tester.lift4Up = true; break;
        case HeadTesterAction::AimDown: tester.lift4Up = false; break;
        case HeadTesterAction::Go:
            outputs.MoveLift(code.index, tester.lift4Up ? LiftMotion::Up : LiftMotion::Down);
            break;
    }
}

bool IsHeadOutputCommand(std::uint8_t module, bool sixteenBit, std::uint16_t address,
                         const Bytes& data) {
    // The size is tested before data[0] is read, so short or empty writes are simply no command.
    // The first byte must be 0; the second is the code.
    return module >= 3 && module <= 6 && sixteenBit && address == kOutputCommandAddress &&
           data.size() == 2 && data[0] == 0;
}

bool IsHeadAllOff(std::uint8_t module, bool sixteenBit, std::uint16_t address, const Bytes& data) {
    return module == kHeadTesterNode && sixteenBit && address == kHeadAllOffAddress &&
           data == Bytes{0, 0};
}

void OnHeadTesterWrite(Machine& machine, std::uint8_t module, bool sixteenBit,
                       std::uint16_t address, const Bytes& data) {
    TesterOutputs& outputs = machine.State().outputs;
    // The all-off write goes to module 1 and output commands go to modules 3 to 6, so one write
    // can never be both.
    if (IsHeadAllOff(module, sixteenBit, address, data)) {
        outputs.Note("tester: all outputs off (1100)");
        outputs.AllDrivesOff();
        // Only lifts with an entry are visited; the others already report 0.
        for (auto& [index, lift] : outputs.lifts) outputs.StopLift(index);
        return;
    }
    if (!IsHeadOutputCommand(module, sixteenBit, address, data)) return;
    const std::uint8_t code = data[1];
    outputs.Note("tester: module " + std::to_string(module) + " code " + std::to_string(code));
    // A code that no table knows is still noted above, but it has no effects and changes no
    // output.
    for (const HeadOutputCode& effect : HeadCodeEffects(TesterHeadKind(machine), module, code))
        CarryOutHeadCode(machine, effect);
}

// The first step of a 16-bit write: module, address (low, high), count, data.
struct HeadWriteStep {
    std::uint8_t module;
    std::uint16_t address;
    Bytes data;
};
std::optional<HeadWriteStep> HeadWriteStepOf(const Request& request) {
    // Module, two address bytes and the count must be there; the data itself may be empty. The
    // count is not compared with the number of bytes that follow.
    if (request.data.size() < 4) return std::nullopt;
    return HeadWriteStep{request.data[0],
                         static_cast<std::uint16_t>(request.data[1] | request.data[2] << 8),
                         Bytes(request.data.begin() + 4, request.data.end())};
}

// The faults reach the write before the machine takes it.
void InstallHeadTesterWriteFaults(Machine& machine) {
    // The handler installed so far is kept and called for every write that no fault catches, so
    // this has to run after that handler is in place.
    Machine::Handler before = machine.HandlerOf(kHeadWrite16Request);
    machine.SetHandler(kHeadWrite16Request,
                       [&machine, before](const Request& request) -> std::optional<Reply> {
                           const std::optional<HeadWriteStep> step = HeadWriteStepOf(request);
                           Stm32HeadTesterState& tester = *machine.State().headTester;
                           TesterOutputs& outputs = machine.State().outputs;
                           // Fires once: the armed time is cleared after use, so the next all-off
                           // write goes through. This write is not handed on, so the outputs keep
                           // their state.
                           if (step && tester.silenceAtAllOffMs &&
                               IsHeadAllOff(step->module, true, step->address, step->data)) {
                               outputs.Note("tester: all-off write unanswered, machine silent");
                               machine.GoSilent(*tester.silenceAtAllOffMs);
                               tester.silenceAtAllOffMs.reset();
                               return std::nullopt;
                           }
                           // Only output commands use up the count. Other 16-bit writes, the
                           // all-off write among them, pass without being refused or counted.
                           if (step && tester.refusedCommandsLeft > 0 &&
                               IsHeadOutputCommand(step->module, true, step->address, step->data)) {
                               --tester.refusedCommandsLeft;
                               outputs.Note("tester: module " + std::to_string(step->module) +
                                            " code " + std::to_string(step->data[1]) + " refused");
                               return Status(kHeadWrite16Request, kStatusRefused);
                           }
                           return before ? before(request) : std::nullopt;
                       });
}

}  // namespace

Bytes HeadEquipmentBlock(Machine& machine) {
    // The presence bytes are read from memory and not worked out from the modules again, so a
    // later write to these settings shows in the block.
    Bytes block = machine.Module(kHeadTesterNode).Read16(kHeadRouteEquipment, kHeadPresenceLength);
    block.resize(kHeadEquipmentBlockLength, 0);
    // The state bytes reach up to 26 and are written without a bounds check, so the block length
    // must stay above 26.
    for (const HeadStateByte& state : kHeadStateBytes)
        block[state.byte] = HeadStateOf(machine.State().outputs, state);
    return block;
}

void InstallStm32HeadTester(Machine& machine) {
    // These three stand before the returns below, so test mode changes are logged on every head
    // kind, also where no tester of this file is installed.
    LogTestModeChanges(machine, kHeadTestModeRequest);
    LogTestModeChanges(machine, kHeadHelloRequest);
    LogTestModeChanges(machine, kHeadRestartRequest);
    // When the model has a tester of its own, nothing below is set up. The head kind alone would
    // not tell, since the T24KL is also of kind 2.
    if (InstallStm32ModelTester(machine)) return;
    const int kind = TesterHeadKind(machine);
    if (kind != 2 && kind != 3) return;
    MachineState& state = machine.State();
    // Has to come before the callbacks and the fault handler below can run, as they dereference
    // headTester without a test.
    state.headTester.emplace();
    state.headTester->analog = kSampleHeadAnalog;
    state.headTester->digital = kSampleHeadDigital;
    for (const HeadModuleValue& value : kHeadModuleValues)
        state.headTester->moduleValues[{value.node, value.address}] = value.sample;
    state.outputs.driveName = "output";

    BusModule& head = machine.Module(kHeadTesterNode);
    head.ShowLiveBlock(true, kHeadAnalogBlock, kHeadAnalogBlockLength,
                       [&machine] { return machine.State().headTester->analog; });
    head.ShowLiveBlock(true, kHeadDigitalBlock, kHeadDigitalBlockLength,
                       [&machine] { return machine.State().headTester->digital; });
    head.ShowLiveBlock(true, kHeadEquipmentBlock, kHeadEquipmentBlockLength,
                       [&machine] { return HeadEquipmentBlock(machine); });
    // The presence bits are the head's equipment settings at 5..7, which the add-on window also
    // writes: set from the type's modules once, then they are memory like the rest.
    head.Write16(kHeadRouteEquipment, HeadPresenceBytes(machine));
    // The presence bytes just written lie in the range that the head block's checksum covers. The
    // head keeps that checksum as written, so it would no longer match without this call.
    RenewHeadChecksum(head);
    for (const HeadModuleValue& value : kHeadModuleValues) {
        BusModule* module = machine.FindModule(value.node);
        // The table covers modules 3 to 5; one that this machine lacks gets no live values.
        if (!module) continue;
        module->ShowLiveBlock(false, value.address, 2, [&machine, value] {
            const std::uint16_t raw =
                machine.State().headTester->moduleValues[{value.node, value.address}];
            // 1500 is 0x05DC and goes out as 0xDC, 0x05.
            return Bytes{static_cast<std::uint8_t>(raw), static_cast<std::uint8_t>(raw >> 8)};
        });
    }
    AddWriteObserver(state, [&machine](std::uint8_t module, bool sixteenBit, std::uint16_t address,
                                       const Bytes& data) {
        OnHeadTesterWrite(machine, module, sixteenBit, address, data);
    });
    InstallHeadTesterWriteFaults(machine);
}

void RefuseOutputCommands(Machine& machine, int count) {
    // Replaces what is left of an earlier count, and 0 ends the refusals. Without a headTester the
    // call does nothing.
    if (machine.State().headTester) machine.State().headTester->refusedCommandsLeft = count;
}

void SilenceAtAllOff(Machine& machine, std::int64_t forMs) {
    // Stays armed until the next all-off write, however many other writes come before it. Without
    // a headTester the call does nothing.
    if (machine.State().headTester) machine.State().headTester->silenceAtAllOffMs = forMs;
}

void MoveStm32HeadValues(Machine& machine, int step) {
    // Called before the test below, so the model testers' values move even when there is no
    // headTester.
    MoveStm32ModelValues(machine, step);
    if (!machine.State().headTester) return;
    Stm32HeadTesterState& tester = *machine.State().headTester;
    int seed = 0;
    for (const HeadModuleValue& value : kHeadModuleValues) {
        // The limit follows the sample: 235 may go up to 0xFF, 1500 up to 0x7FFF. The new value
        // comes from the sample and the step, not from the previous value, and each reading has
        // its own seed.
        const std::uint16_t top = value.sample > 255 ? 0x7FFF : 0xFF;
        tester.moduleValues[{value.node, value.address}] = Wander(value.sample, step, ++seed, top);
    }
    // Only even bytes move; the odd ones, such as the 0x11 in byte 21, keep their value. The
    // sample is indexed by the size of the live block, so that block must not grow longer than the
    // sample.
    for (std::size_t i = 0; i < tester.analog.size(); i += 2)
        tester.analog[i] =
            static_cast<std::uint8_t>(Wander(kSampleHeadAnalog[i], step, ++seed, 0xFF));
    // One input flips every ten steps, in turn: step 10 flips input 3, step 20 input 9, step 30
    // input 10 and step 40 input 1. Each input thus changes once in 40 steps.
    if (step % 10 == 0) {
        const int input = kTogglingHeadInputs[(step / 10) % std::size(kTogglingHeadInputs)];
        tester.digital[static_cast<std::size_t>(input)] ^= 1;
    }
}

}  // namespace sim
