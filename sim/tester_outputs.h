#pragma once
// The outputs a machine's tester switches (drives, lifts, calibrations) and the log of what the
// tester told the machine. The machine keeps its outputs as they are when tester mode ends, so a
// tool that forgets to switch them off leaves them running, as a real machine does.
//
// Every tester command the machine takes and every output that changes is one log line;
// machine-sim prints them as they come (with or without --trace), tests read them.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace sim {

enum class LiftMotion { Stopped, Up, Down };

struct Lift {
    LiftMotion motion = LiftMotion::Stopped;
    // Where it stands: 0 between its ends, 1 at its upper end switch, 2 at its lower one.
    int end = 0;
    // Each start of a motion counts on, so an end-switch timer of an earlier motion is void.
    int journey = 0;
};

// A drive frame and the tester codes that switch it on and off.
struct DriveCodes {
    int frame;
    std::uint8_t on;
    std::uint8_t off;
};

struct TesterOutputs {
    bool testMode = false;            // a tester command came and no leave since
    std::map<int, bool> drives;       // by output index; a missing drive is off
    std::map<int, Lift> lifts;        // by lift index
    int calibrations = 0;             // calibration runs started
    std::string driveName = "drive";  // what the log calls an output it switches on and off
    std::vector<std::string> log;
    std::function<void(const std::string& line)> sink;

    bool DriveOn(int index) const {
        const auto it = drives.find(index);
        return it != drives.end() && it->second;
    }
    bool AnyDriveOn() const;
    bool AnyLiftMoving() const;
    const Lift& LiftOf(int index) { return lifts[index]; }

    void Note(const std::string& line);
    // Logs only a change.
    void SetDrive(int index, bool on);
    void AllDrivesOff();
    // Starts a lift moving (logged). It keeps the end it stands at when it moves towards it.
    void MoveLift(int index, LiftMotion motion);
    void StopLift(int index);
    // The moving lift's end switch closes; the motor runs on until it is told to stop.
    void ReachEnd(int index);
};

}  // namespace sim
