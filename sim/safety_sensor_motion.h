#pragma once
// A live safety sensor for machine-sim: after each answer to its status request (41) the module
// moves on, so that a readout shows changing values. The collective status alternates 1 and 2;
// each sensor's distance step runs between 0 and 31 and back at its own speed (1, 2, 1 and 3
// steps an answer); bit 6 of sensor 1 (its error) is set in every eighth answer and clear in the
// others. The status bits 7 and 5 of the sensor bytes stay as they are.
//
// The motion runs on answers, not on time, so it is the same on the virtual clock and on a real
// line. Freezing it (SafetySensorMotion::frozen, machine-sim --still-sensor) leaves the bytes as
// they stand.
#include <array>
#include <cstdint>

#include "sim/machine.h"

namespace sim {

inline constexpr int kSensorErrorEvery = 8;
inline constexpr std::uint8_t kSensorStepMask = 0x1F;
inline constexpr std::uint8_t kSensorErrorBit = 0x40;
inline constexpr std::array<int, 4> kSensorSpeeds{1, 2, 1, 3};

// The bytes after one more answer.
void MoveSafetySensor(std::array<std::uint8_t, 5>& status, SafetySensorMotion& motion);
// Wraps the sensor's status handler so that every answer that goes out moves the sensor on.
void InstallSafetySensorMotion(Machine& machine);

}  // namespace sim
