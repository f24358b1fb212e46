/*
 * Applies the tester's commands to the stored drives and lifts and logs what changed. Log lines go
 * through Note, which appends them and then calls the sink if one is set. AllDrivesOff works
 * through SetDrive, and MoveLift hands a Stopped motion to StopLift.
 */
#include "sim/tester_outputs.h"

#include <algorithm>

namespace sim {
namespace {

const char* MotionName(LiftMotion motion) {
    switch (motion) {
        case LiftMotion::Up: return "up";
        case LiftMotion::Down: return "down";
        case LiftMotion::Stopped: break;
    }
    return "stopped";
}

}  // namespace

bool TesterOutputs::AnyDriveOn() const {
    return std::any_of(drives.begin(), drives.end(), [](const auto& d) { return d.second; });
}

bool TesterOutputs::AnyLiftMoving() const {
    return std::any_of(lifts.begin(), lifts.end(),
                       [](const auto& l) { return l.second.motion != LiftMotion::Stopped; });
}

void TesterOutputs::Note(const std::string& line) {
    log.push_back(line);
    if (sink) sink(line);
}

void TesterOutputs::SetDrive(int index, bool on) {
    // A drive missing from the map reads as off, so switching it off adds no entry and logs
    // nothing.
    if (DriveOn(index) == on) return;
    drives[index] = on;
    Note("tester: " + driveName + " " + std::to_string(index) + (on ? " on" : " off"));
}

void TesterOutputs::AllDrivesOff() {
    for (auto& [index, on] : drives) {
        // SetDrive assigns to a key that already exists, so the loop over the map stays valid.
        if (on) SetDrive(index, false);
    }
}

void TesterOutputs::MoveLift(int index, LiftMotion motion) {
    Lift& lift = lifts[index];
    if (motion == LiftMotion::Stopped) {
        StopLift(index);
        return;
    }
    // Counts before the early return: a repeated command in the same direction is a new journey,
    // though it logs nothing.
    ++lift.journey;
    if (lift.motion == motion) return;
    lift.motion = motion;
    const int target = motion == LiftMotion::Up ? 1 : 2;
    // Moving up from the upper end keeps 1, and ReachEnd then logs nothing; moving down from it
    // sets 0.
    if (lift.end != target) lift.end = 0;
    Note("tester: lift " + std::to_string(index) + " moves " + MotionName(motion));
}

void TesterOutputs::StopLift(int index) {
    Lift& lift = lifts[index];
    ++lift.journey;
    if (lift.motion == LiftMotion::Stopped) return;
    lift.motion = LiftMotion::Stopped;
    Note("tester: lift " + std::to_string(index) + " stopped");
}

void TesterOutputs::ReachEnd(int index) {
    Lift& lift = lifts[index];
    if (lift.motion == LiftMotion::Stopped) return;
    const int end = lift.motion == LiftMotion::Up ? 1 : 2;
    if (lift.end == end) return;
    lift.end = end;
    Note("tester: lift " + std::to_string(index) + " at its " + (end == 1 ? "upper" : "lower") +
         " end switch");
}

}  // namespace sim
