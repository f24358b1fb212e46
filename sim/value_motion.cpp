/*
 * Moves a family's tester values through a scheduler callback that does one step and then
 * schedules the next, carrying the step number along. Wander keeps no state: it works out a value
 * from the sample, the step and the seed.
 */
#include "sim/value_motion.h"

#include <algorithm>
#include <cstdlib>

#include "sim/dravlon_tester.h"
#include "sim/hybrid_tester.h"
#include "sim/standard_tester.h"
#include "sim/stm32_compact_tester.h"
#include "sim/stm32_head_tester.h"

namespace sim {
namespace {

constexpr int kPeriodSteps = 40;

void Step(Machine& machine, Family family, int step) {
    switch (family) {
        case Family::Stm32Compact: MoveStm32CompactValues(machine, step); break;
        case Family::Standard: MoveStandardValues(machine, step); break;
        case Family::Dravlon: MoveDravlonValues(machine, step); break;
        case Family::Hybrid: MoveHybridValues(machine, step); break;
        case Family::Stm32Head: MoveStm32HeadValues(machine, step); break;
        default: return;
    }
}

void ScheduleStep(Machine& machine, Family family, int step) {
    machine.Scheduler().After(kValueMotionStepMs, [&machine, family, step] {
        Step(machine, family, step);
        ScheduleStep(machine, family, step + 1);
    });
}

}  // namespace

std::uint16_t Wander(std::uint16_t sample, int step, int seed, std::uint16_t top) {
    // A sample below 25 would divide to 0 and stand still, so it gets 1.
    const int amplitude = std::max(1, sample / 25);
    const int phase = (step + seed * 7) % kPeriodSteps;
    // Triangle from -amplitude to +amplitude and back over one period.
    const int half = kPeriodSteps / 2;
    const int rise = phase < half ? phase : kPeriodSteps - phase;
    // Sample 1000 has amplitude 40: phase 0 gives -40, phase 10 gives 0, phase 20 gives +40 and
    // phase 30 gives 0 again.
    const int offset = (2 * rise - half) * amplitude / half;
    // Clamped as int before the cast, so a sum below 0 becomes 0 instead of wrapping to a large
    // value.
    return static_cast<std::uint16_t>(std::clamp(sample + offset, 0, static_cast<int>(top)));
}

void StartValueMotion(Machine& machine, Family family) { ScheduleStep(machine, family, 1); }

}  // namespace sim
