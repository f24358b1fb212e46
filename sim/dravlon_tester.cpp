/*
 * Keeps the controller's measured objects in the 16-bit memory of its head and turns tester codes
 * into switched outputs. A code arrives through the mode word tester, CarryOut looks it up for the
 * machine type, and TesterOutputs holds the result. For lifts, MoveLift also schedules the
 * arrival, and ReportLiftEnds copies the ends into the lift object. MoveDravlonValues reads the
 * same outputs on each step, so a drive switched on by a code shows as a rising current.
 */
#include "sim/dravlon_tester.h"

#include <algorithm>
#include <span>

#include "sim/identity.h"
#include "sim/mode_word_tester.h"
#include "sim/value_motion.h"

namespace sim {
namespace {

// Frame, code for on, code for off. Frame 5 has no entry, so no code switches it.
constexpr DriveCodes kDrives[] = {{0, 1, 2},   {1, 3, 4},   {2, 5, 6},   {3, 7, 8},  {4, 9, 10},
                                  {6, 20, 21}, {7, 22, 23}, {8, 24, 25}, {9, 26, 27}};
// Types 30 and 31 have no frame 2: 5 and 6 switch frame 3.
constexpr DriveCodes kDrivesT13[] = {{0, 1, 2},   {1, 3, 4},   {3, 5, 6},   {4, 9, 10},
                                     {6, 20, 21}, {7, 22, 23}, {8, 24, 25}, {9, 26, 27}};
constexpr std::uint8_t kAllDrivesOff = 100;
constexpr std::uint8_t kFirstLiftCode = 11;
constexpr int kLifts = 2;
constexpr int kLiftBitShift[kLifts] = {2, 0};

bool HasLifts(int machineType) { return machineType == 34 || machineType == 35; }

std::span<const DriveCodes> DrivesOf(int machineType) {
    if (machineType == 30 || machineType == 31) return kDrivesT13;
    return kDrives;
}

std::uint16_t Object16(std::uint8_t offset) {
    return static_cast<std::uint16_t>(kDravlonObjects16 + offset);
}

void ReportLiftEnds(Machine& machine) {
    BusModule& head = machine.Module(kDravlonHead);
    std::uint8_t bits = head.Read16(Object16(kDravlonLiftObject), 1)[0];
    for (int l = 0; l < kLifts; ++l) {
        // Each lift's two bits are cleared before its end is put in, and the upper four bits stay
        // as they were. Lift 0 at end 1 and lift 1 at end 2 give 4 | 2 = 6.
        const int end = machine.State().outputs.LiftOf(l).end;
        bits =
            static_cast<std::uint8_t>((bits & ~(3 << kLiftBitShift[l])) | end << kLiftBitShift[l]);
    }
    head.Write16(Object16(kDravlonLiftObject), {bits});
}

void MoveLift(Machine& machine, int lift, LiftMotion motion) {
    TesterOutputs& outputs = machine.State().outputs;
    outputs.MoveLift(lift, motion);
    ReportLiftEnds(machine);
    const int journey = outputs.LiftOf(lift).journey;
    machine.Scheduler().After(kDravlonLiftTravelMs, [&machine, lift, motion, journey] {
        TesterOutputs& now = machine.State().outputs;
        const Lift& state = now.LiftOf(lift);
        // Scheduled arrivals are not cancelled here, so an earlier one may still fire after the
        // lift was stopped or sent off again. It counts only if the journey number and the motion
        // are still those it started with.
        if (state.journey != journey || state.motion != motion) return;
        now.ReachEnd(lift);
        ReportLiftEnds(machine);
    });
}

// Returns false for a code the machine type does not have, such as 7 on type 30 or 11 on type 32.
bool CarryOut(Machine& machine, int machineType, std::uint8_t code) {
    TesterOutputs& outputs = machine.State().outputs;
    if (code == kAllDrivesOff) {
        outputs.AllDrivesOff();
        return true;
    }
    for (const DriveCodes& drive : DrivesOf(machineType)) {
        if (code == drive.on || code == drive.off) {
            outputs.SetDrive(drive.frame, code == drive.on);
            return true;
        }
    }
    if (!HasLifts(machineType) || code < kFirstLiftCode || code >= kFirstLiftCode + 3 * kLifts)
        return false;
    // Three codes per lift: 15 is 4 past the first, so the lift is 4 / 3 = 1 and the action 4 % 3
    // = 1, down.
    const int lift = (code - kFirstLiftCode) / 3;
    switch ((code - kFirstLiftCode) % 3) {
        case 0: MoveLift(machine, lift, LiftMotion::Up); break;
        case 1: MoveLift(machine, lift, LiftMotion::Down); break;
        default: outputs.StopLift(lift); break;
    }
    return true;
}

// The offset counts from kDravlonObjects16. A word also takes the byte at offset + 1, low byte
// first, which is why offset 2 has no entry of its own.
struct Object {
    std::uint8_t offset;
    bool word;
    std::uint16_t sample;
};

// Drive pedal (signed byte), battery (tenths of a volt), currents, speed, temperatures, operating
// state, the further values of types 34 and 35 and the objects of the type 33 screen.
constexpr Object kObjects[] = {{0, false, 5},   {1, true, 245},  {3, false, 2},  {4, false, 0},
                               {5, false, 0},   {6, false, 0},   {8, false, 25}, {9, false, 27},
                               {10, false, 30}, {11, false, 28}, {13, false, 1}, {14, false, 12},
                               {15, false, 7},  {22, false, 3},  {23, false, 4}, {24, false, 5},
                               {25, false, 0},  {26, false, 1},  {27, false, 0}};
constexpr std::uint8_t kBatteryOffset = 1;
constexpr std::uint8_t kCurrentOffsets[] = {4, 5};  // drive frames 0 and 1
constexpr int kCurrentRise = 2;
constexpr int kCurrentTop = 40;

}  // namespace

Bytes SampleDravlonObjects(int machineType) {
    Bytes bytes(kDravlonObjectBytes, 0);
    for (const Object& object : kObjects) {
        if (!HasLifts(machineType) && (object.offset == 14 || object.offset == 15)) continue;
        bytes[object.offset] = static_cast<std::uint8_t>(object.sample);
        if (object.word) bytes[object.offset + 1] = static_cast<std::uint8_t>(object.sample >> 8);
    }
    return bytes;
}

void InstallDravlonTester(Machine& machine, int machineType) {
    BusModule& head = machine.Module(kDravlonHead);
    head.Write16(kDravlonObjects16, SampleDravlonObjects(machineType));
    // The controller measures its battery in tenths of a volt, which the serial route reads at
    // 8-bit 129; the CAN route's object at 16-bit 257 carries it in whole volts.
    head.ShowLiveBlock(true, Object16(kBatteryOffset), 2, [&head] {
        // Takes the stored tenths, not the whole volts this block answers with; 245 becomes 24,
        // since the division drops the remainder.
        const Bytes tenths = head.Memory16(Object16(kBatteryOffset), 2);
        const int volts = (tenths[0] | tenths[1] << 8) / 10;
        return Bytes{static_cast<std::uint8_t>(volts), static_cast<std::uint8_t>(volts >> 8)};
    });
    // The route is asked for through a callback, so the 8-bit view can follow a greeting status
    // that changes after installation.
    head.ShowObjectsAt8(kDravlonObjects8, kDravlonObjects16, kDravlonObjectBytes, [&machine] {
        return machine.State().identity.greetingStatus != kGreetingWantsCanRoute;
    });
    InstallModeWordTester(machine, kDravlonHead, [machineType](Machine& m, std::uint8_t code) {
        return CarryOut(m, machineType, code);
    });
}

void MoveDravlonValues(Machine& machine, int step) {
    BusModule& head = machine.Module(kDravlonHead);
    const TesterOutputs& outputs = machine.State().outputs;
    for (const Object& object : kObjects) {
        const std::uint16_t at = Object16(object.offset);
        if (object.offset == 13 || object.offset >= 25) continue;  // states stay
        // Currents come before the zero-sample skip below, because their samples are 0. They step
        // from the value in memory: up by 2 to at most 40, 20 steps from 0, and down by 6 to at
        // least 0, 7 steps from 40.
        const auto current =
            std::find(std::begin(kCurrentOffsets), std::end(kCurrentOffsets), object.offset);
        if (current != std::end(kCurrentOffsets)) {
            // The position in kCurrentOffsets is the drive frame, so the order of that array
            // matters.
            const int drive = static_cast<int>(current - std::begin(kCurrentOffsets));
            const int now = head.Read16(at, 1)[0];
            const int next = outputs.DriveOn(drive) ? std::min(now + kCurrentRise, kCurrentTop)
                                                    : std::max(now - 3 * kCurrentRise, 0);
            head.Write16(at, {static_cast<std::uint8_t>(next)});
            continue;
        }
        if (object.sample == 0) continue;
        // Starts from the sample, not from the value in memory, so changes do not add up over the
        // steps.
        const std::uint16_t v =
            Wander(object.sample, step, object.offset, object.word ? 0xFFFF : 0x7F);
        if (object.word) {
            head.Write16(at, {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)});
        } else {
            head.Write16(at, {static_cast<std::uint8_t>(v)});
        }
    }
}

}  // namespace sim
