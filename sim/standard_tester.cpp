/*
 * Gives the standard controller its test functions and measured values. A code that arrives
 * through the tester's carryOut is checked against the machine type, noted, and then switches a
 * drive, moves a lift, counts a calibration or stops everything in the machine's TesterOutputs.
 * MoveStandardValues later reads those outputs to let the currents rise or fall, while lift
 * movements write their end switches into bit word 170 themselves. The machine type selects the
 * code tables throughout, because the same code can mean different things on type 2.
 */
#include "sim/standard_tester.h"

#include <algorithm>
#include <span>
#include <string>

#include "sim/modes.h"
#include "sim/test_mode_log.h"
#include "sim/value_motion.h"

namespace sim {
namespace {

constexpr std::uint8_t kTestMode = 235;
constexpr std::uint8_t kHello = 230;

// Frame, on code, off code. Frames 3 and 5 break the sequence (111/112 and 107/108), so a code
// cannot be computed from its frame and has to be looked up.
constexpr DriveCodes kStandardDrives[] = {
    {0, 101, 102},  {1, 103, 104},  {2, 105, 106},  {3, 111, 112},  {4, 109, 110},
    {5, 107, 108},  {6, 113, 114},  {7, 115, 116},  {8, 117, 118},  {9, 119, 120},
    {10, 121, 122}, {11, 123, 124}, {12, 125, 126}, {13, 127, 128},
};
// Type 2 uses 129..134 for frames 6..8, codes that mean calibration and lift 0 on the other types;
// its calibration is therefore 135. Frame 5 has no entry.
constexpr DriveCodes kDrivesType2[] = {
    {0, 101, 102},  {1, 103, 104},  {2, 105, 106},  {3, 107, 108},  {4, 109, 110},  {6, 129, 130},
    {7, 131, 132},  {8, 133, 134},  {9, 111, 112},  {10, 113, 114}, {11, 115, 116}, {12, 117, 118},
    {13, 119, 120}, {14, 121, 122}, {15, 123, 124}, {16, 125, 126}, {17, 127, 128},
};

constexpr std::uint8_t kCalibration = 129;
constexpr std::uint8_t kCalibrationType2 = 135;
constexpr std::uint8_t kFirstStandardLiftCode = 130;
constexpr int kStandardLifts = 3;
constexpr int kLiftCodes = 5;  // stop, up and down to the end switch, up and down in block mode
// Where each lift's end switches stand in the high byte of bit word 170.
constexpr int kStandardLiftBitShift[kStandardLifts] = {4, 2, 6};

bool HasLiftModules(int machineType) { return machineType != 2; }

std::span<const DriveCodes> DriveCodesOf(int machineType) {
    if (machineType == 2) return kDrivesType2;
    return kStandardDrives;
}

std::uint8_t CalibrationOf(int machineType) {
    return machineType == 2 ? kCalibrationType2 : kCalibration;
}

int MachineTypeOf(const Machine& machine) {
    return machine.State().identity.configuration.machineType;
}

// Accepts the codes that CarryOutTestFunction can act on for this type. With lifts, the range is
// 130..144: three lifts of five codes each.
bool IsTestFunction(int machineType, std::uint8_t code) {
    if (code == kAllOffCode || code == CalibrationOf(machineType)) return true;
    for (const DriveCodes& drive : DriveCodesOf(machineType)) {
        if (code == drive.on || code == drive.off) return true;
    }
    return HasLiftModules(machineType) && code >= kFirstStandardLiftCode &&
           code < kFirstStandardLiftCode + kStandardLifts * kLiftCodes;
}

// The end switches of the lifts into bit word 170; its other bits stay.
void ReportLiftEndsInBitWord(Machine& machine) {
    std::uint16_t word = machine.State().tester.ValueOf(kBitWord170);
    for (int l = 0; l < kStandardLifts; ++l) {
        // The table counts bits within the high byte, hence the 8: lift 0 lands on bits 12..13 of
        // the word.
        const int shift = 8 + kStandardLiftBitShift[l];
        const int end = machine.State().outputs.LiftOf(l).end;
        // Both bits are cleared before the new end is set, or an upper end (1) followed by a lower
        // end (2) would read as 3. With lift 0 at its upper end and the others at none, 0x0115
        // becomes 0x1115.
        word = static_cast<std::uint16_t>((word & ~(3 << shift)) | end << shift);
    }
    machine.State().tester.values[kBitWord170] = word;
}

// Starts the lift, reports the end switches at once and again when the travel time is over. A
// timer is not cancelled by later commands; it decides for itself whether it still applies.
void MoveLiftToEnd(Machine& machine, int lift, LiftMotion motion) {
    TesterOutputs& outputs = machine.State().outputs;
    outputs.MoveLift(lift, motion);
    ReportLiftEndsInBitWord(machine);
    const int journey = outputs.LiftOf(lift).journey;
    machine.Scheduler().After(kLiftTravelMs, [&machine, lift, motion, journey] {
        TesterOutputs& now = machine.State().outputs;
        const Lift& state = now.LiftOf(lift);
        // Up at 0 ms and down at 1000 ms leave two timers; the first finds another motion at 3000
        // ms and does nothing, the second reports the lower end at 4000 ms. The motion alone could
        // not tell up, stop, up from one unbroken journey, so the journey number is compared too.
        if (state.journey != journey || state.motion != motion) return;
        now.ReachEnd(lift);
        ReportLiftEndsInBitWord(machine);
    });
}

// Codes foreign to the type are dropped before the note, so they leave no trace in the log. Drives
// are searched before the lift arithmetic, which is how 130 on type 2 switches a drive off.
void CarryOutTestFunction(Machine& machine, int machineType, std::uint8_t code) {
    if (!IsTestFunction(machineType, code)) return;
    TesterOutputs& outputs = machine.State().outputs;
    outputs.Note("tester: code " + std::to_string(code));
    if (code == kAllOffCode) {
        outputs.AllDrivesOff();
        for (int l = 0; HasLiftModules(machineType) && l < kStandardLifts; ++l) outputs.StopLift(l);
        return;
    }
    if (code == CalibrationOf(machineType)) {
        ++outputs.calibrations;
        outputs.Note("tester: calibration started");
        return;
    }
    for (const DriveCodes& drive : DriveCodesOf(machineType)) {
        if (code == drive.on || code == drive.off) {
            outputs.SetDrive(drive.frame, code == drive.on);
            return;
        }
    }
    // Keeps the subtraction below from going negative.
    if (!HasLiftModules(machineType) || code < kFirstStandardLiftCode) return;
    const int lift = (code - kFirstStandardLiftCode) / kLiftCodes;
    if (lift >= kStandardLifts) return;
    // The quotient gives the lift and the remainder the action: 137 is 7 past the first code, so
    // lift 1, action 2, down. Block mode (3 and 4) moves the lift just as 1 and 2 do.
    switch ((code - kFirstStandardLiftCode) % kLiftCodes) {
        case 0: outputs.StopLift(lift); break;
        case 1:
        case 3: MoveLiftToEnd(machine, lift, LiftMotion::Up); break;
        default: MoveLiftToEnd(machine, lift, LiftMotion::Down); break;
    }
}

// Ties a value code to the output whose current it shows; `index` is a lift number when `lift` is
// set, otherwise a drive frame.
struct Current {
    std::uint8_t code;
    bool lift;
    int index;
};

// Codes 152, 168 and 169 all follow drive frame 0.
constexpr Current kCurrents[] = {{152, false, 0}, {168, false, 0}, {169, false, 0}, {153, false, 1},
                                 {154, true, 0},  {155, true, 1},  {156, true, 2},  {157, false, 6},
                                 {158, false, 7}, {159, false, 8}, {167, false, 11}};
constexpr Current kCurrentsType2[] = {
    {152, false, 0}, {153, false, 1}, {154, false, 2}, {155, false, 3}, {167, false, 6}};
// Per step a current gains 3 while its output runs and loses 9 when it does not: 0 to 60 takes 20
// steps, 60 back to 0 takes 7.
constexpr int kStandardCurrentRise = 3;
constexpr int kStandardCurrentTop = 60;

bool IsBitWord(std::uint8_t code) {
    return code == kBitWord170 || code == kBitWord171 || code == 188;
}

}  // namespace

std::map<std::uint8_t, std::uint16_t> SampleStandardValues(int machineType) {
    if (machineType == 2) {
        return {{150, 24350}, {151, 5},      {152, 0},     {153, 0},  {154, 0},
                {155, 0},     {160, 21},     {161, 33},    {163, 19}, {166, 175},
                {167, 0},     {170, 0x2013}, {171, 0x0115}};
    }
    return {{150, 24350}, {151, 12},   {152, 0},      {153, 0},    {154, 0},    {155, 0},
            {156, 0},     {157, 0},    {158, 0},      {159, 0},    {160, 22},   {161, 35},
            {162, 20},    {163, 18},   {164, 40},     {165, 25},   {166, 180},  {167, 0},
            {168, 0},     {169, 0},    {170, 0x0115}, {171, 0x29}, {173, 12},   {174, 14},
            {175, 3},     {176, 60},   {177, 55},     {178, 1200}, {179, 1180}, {180, 455},
            {181, 460},   {182, 2510}, {183, 0xFF88}, {184, 300},  {185, 1500}, {186, 65},
            {187, 1250},  {188, 1}};
}

void InstallStandardTester(Machine& machine, int machineType) {
    TesterValues& tester = machine.State().tester;
    // Replaces the whole map, so installing again puts every value back to its sample.
    tester.values = SampleStandardValues(machineType);
    tester.isTestFunction = [machineType](std::uint8_t code) {
        return IsTestFunction(machineType, code);
    };
    // The function is kept in the machine's own state and refers back to the machine, which must
    // therefore stay at its place in memory.
    tester.carryOut = [&machine, machineType](std::uint8_t code) {
        CarryOutTestFunction(machine, machineType, code);
    };
    LogTestModeChanges(machine, kTestMode);
    LogTestModeChanges(machine, kHello);
}

// Takes the type from the bus configuration, which must be filled in before the first step. The
// samples decide which codes are touched; the loop runs over its own copy while it writes the live
// values.
void MoveStandardValues(Machine& machine, int step) {
    const int machineType = MachineTypeOf(machine);
    const std::map<std::uint8_t, std::uint16_t> samples = SampleStandardValues(machineType);
    TesterValues& tester = machine.State().tester;
    const TesterOutputs& outputs = machine.State().outputs;
    // The two tables differ in length, so one branch is made a span explicitly to give both a
    // common type.
    const std::span<const Current> currents =
        machineType == 2 ? std::span<const Current>(kCurrentsType2) : kCurrents;
    for (const auto& [code, sample] : samples) {
        const auto current =
            std::find_if(currents.begin(), currents.end(),
                         [code = code](const Current& c) { return c.code == code; });
        if (current != currents.end()) {
            // A lift may have no entry in the map, and at() would throw then; count() is asked
            // first and a missing lift counts as stopped.
            const bool runs = current->lift
                                  ? machine.State().outputs.lifts.count(current->index) != 0 &&
                                        machine.State().outputs.lifts.at(current->index).motion !=
                                            LiftMotion::Stopped
                                  : outputs.DriveOn(current->index);
            const int now = tester.ValueOf(code);
            tester.values[code] = static_cast<std::uint16_t>(
                runs ? std::min(now + kStandardCurrentRise, kStandardCurrentTop)
                     : std::max(now - 3 * kStandardCurrentRise, 0));
            continue;
        }
        // Bit words would turn into nonsense inputs if they wandered. Samples with the top bit
        // set, such as 0xFF88 of code 183, also keep their value.
        if (IsBitWord(code) || sample >= 0x8000) continue;
        // Starts from the sample rather than the last value, so the motion cannot drift away over
        // many steps.
        tester.values[code] = Wander(sample, step, code, sample > 255 ? 0x7FFF : 0xFF);
    }
    // An input of bit word 171 changes every ten steps, the one of 188 every twenty.
    if (step % 10 == 0) {
        // Goes through the low eight bits in turn: step 30 flips bit 3, and step 80 is back at bit
        // 0.
        const int bit = (step / 10) % 8;
        tester.values[kBitWord171] =
            static_cast<std::uint16_t>(tester.ValueOf(kBitWord171) ^ (1 << bit));
    }
    // Type 2 has no value 188, and the assignment would create one.
    if (step % 20 == 0 && machineType != 2)
        tester.values[188] = static_cast<std::uint16_t>(tester.ValueOf(188) ^ 1);
}

}  // namespace sim
