#pragma once
// The hard reset of the engine's state that a test window runs before it addresses a controller
// afresh, and again after a failed request: nothing pending and nothing in flight, the error,
// busy and abort counts cleared, offline, the answer watchdog off, the channel's buffers empty
// and the poll tick back at its resting 500 ms. The channel stays open; the main window and the
// machine data are not touched (unlike KommunikationZuruecksetzen).
//
// comm/ cannot reach the main window's timers, so the caller hands them in.
#include <cstdint>
#include <functional>

namespace state {
struct Programm;
}

namespace comm {

struct Enginetakte {
    std::function<void()> antwortWaechterAus;               // Timer1 off
    std::function<void()> kanalPufferLeeren;                // input and output buffer counts 0
    std::function<void(std::int32_t)> pollIntervallSetzen;  // Timer2's interval, in ms
};

void EngineHartZuruecksetzen(state::Programm& p, const Enginetakte& takte);

}  // namespace comm
