#pragma once
// The slow motion of a machine's tester values in machine-sim, so that a person watching the
// tester sees live values: a step every half second moves each value a little about its sample
// value and lets the currents of running outputs rise. Tests set the values themselves and
// start no motion, except to try the motion itself.
#include <cstdint>

#include "sim/family.h"
#include "sim/machine.h"

namespace sim {

inline constexpr std::int64_t kValueMotionStepMs = 500;

// `sample` moved along a slow triangle of a few percent (at least 1), shifted by `seed` so that
// values do not move in step; kept within 0..top.
std::uint16_t Wander(std::uint16_t sample, int step, int seed, std::uint16_t top);

// Steps the values of the family's tester for as long as the machine lives (the scheduler's
// callbacks must not outlive it: machine-sim runs both to the end).
void StartValueMotion(Machine& machine, Family family);

}  // namespace sim
