#pragma once
// When the engine may sleep: what a cycle would find to do, read from the shared state alone.
// The engine asks before it arms Timer3 and before the loop sleeps (engine_cycle.cpp).
//
// Work for a cycle is a tick's request to build, an error or a refusal to act on, a probe, a
// library route to start or (its port closed) to leave, or a request that is still leaving. An
// error left pending while the link is dropped is none: the error handling acts only while
// KommAbbruch is 0, so a dropped link rests until the technician connects again.
#include <cstdint>

namespace state {
struct Programm;
}

namespace comm {

// Nothing but outside events can move the engine on: at rest; a poll tick pending with nothing
// posted where no status poll follows from it (a single controller, whose command set has none,
// no link, or the offline test mode); or a request whose answer is awaited after it has left
// the output.
bool EngineDarfSchlafen(const state::Programm& p, std::int32_t pollIntervall);

// A request is still leaving the output and nothing else waits for a cycle: its answer, the end
// of its line time or a flag moves the engine on.
bool EngineSendetNoch(const state::Programm& p);

// Nothing in flight, nothing due: where the channel cannot tell of input, a cycle may wait for
// the poll tick. A window that paces its requests faster than a resting cycle keeps the engine
// at every millisecond, since the tick's wake-up would cost each request a millisecond.
bool EngineRuht(const state::Programm& p, std::int32_t pollIntervall);

// The poll tick would find its flag already set, with nothing posted or in flight and no status
// poll to follow (a single controller, no link, or the offline test mode): the tick can rest
// until the next request leaves, whose answer starts it again.
bool PolltaktEntbehrlich(const state::Programm& p);

// The offline test mode with nothing due: nothing is sent, so only the loop's own work (a click
// on the status bar, the seconds tick) changes what a cycle shows, also where the channel cannot
// tell of input (a closed port). The engine may sleep then as long as no window's step loop goes
// on at the pace of its cycles.
bool OfflineTestmodusRuht(const state::Programm& p, std::int32_t pollIntervall);

}  // namespace comm
