#pragma once
// The hard reset of the engine's state that a test window runs before it addresses a controller
// afresh, and again after a failed request: nothing pending and nothing in flight, the error,
// busy and abort counts cleared, offline, the answer watchdog off, the channel's buffers empty
// and the poll tick back at its resting 500 ms. The channel stays open; the main window and the
// machine data are not touched (unlike KommunikationZuruecksetzen).
//
// After the test the link goes on where it stood: VerbindungFortsetzen puts a link that was online
// when the window took it over online again, in the standard command set, so that the idle poll
// tick's status poll and other windows' requests go out again. A link that was lost meanwhile
// (channel closed) stays offline.
//
// A window that closes a port it opened itself first forgets the telegram on the line
// (TelegrammVergessen): the engine would otherwise await its answer on a closed port, which is
// a port error with its message.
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

// Nothing in flight: the in-flight and answer flags cleared, the answer watchdog off. The
// mailbox and the link are not touched.
void TelegrammVergessen(state::Programm& p, const Enginetakte& takte);

// `warOnline`: Online was 1 before the first reset; `kanalOffen`: the channel is still open.
void VerbindungFortsetzen(state::Programm& p, bool warOnline, bool kanalOffen,
                          const Enginetakte& takte);

}  // namespace comm
