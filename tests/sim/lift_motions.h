#pragma once
// The three lift motions in one letter each, for the testers' tables of cases.
#include "sim/tester_outputs.h"

namespace simtest {

inline constexpr sim::LiftMotion S = sim::LiftMotion::Stopped;
inline constexpr sim::LiftMotion U = sim::LiftMotion::Up;
inline constexpr sim::LiftMotion D = sim::LiftMotion::Down;

}  // namespace simtest
