#pragma once
// The protocol engine: one object per program, bound to the main window. Its cycle runs from the
// main window's timer Timer3 (and directly from the service-module update), every millisecond
// while it has work and asleep while it waits (engine_context.h); it never waits for the machine
// and never runs inside itself, because it switches Timer3 off while it runs.
//
// One cycle: the 7-bit decision and the time stamps; Timer3 off; the library routes; reception;
// the port-search probe; checks and dispatch of a complete answer, the busy limit and the
// completion; the error handling (retry once, then drop); sending; clearing the configuration
// while offline; the status bar; Timer3 on; the connection-lost message.
#include <cstdint>

#include "comm/engine_context.h"
#include "platform/scheduler.h"

namespace ui {
class Loop;
}

namespace comm {

class Protokollengine {
public:
    explicit Protokollengine(const Engineanschluesse& anschluesse);
    ~Protokollengine();
    Protokollengine(const Protokollengine&) = delete;
    Protokollengine& operator=(const Protokollengine&) = delete;

    void KommunikationsZyklus();
    // Cycles run so far: how often the engine woke, for whoever judges its rest.
    std::uint64_t ZyklenGelaufen() const { return zyklen_; }

    // Timer1, the answer watchdog: no complete answer in time is error 101 (unless another
    // error is pending); the next cycle acts on it.
    void AntwortTimeoutSetzen();
    // Timer2, the poll tick.
    void PollTakt();
    // Timer4, the 1 s timer: both seconds counters one further.
    void SekundenZaehlen();

    void VerbindungAufbauen();
    // A single controller's connect has gone online by its own steps, not through
    // VerbindungAufbauen: its link is a session as any other, and a drop of it is told.
    void SitzungEroeffnen();
    void VerbindungTrennen();
    void KommunikationZuruecksetzen();
    // A port search that runs ends before anything else takes the line (comm/port_search.h).
    void PortsucheBeenden();
    bool PortsucheLaeuft() const;

    // The answer handlers' view: the shared state, the window and the detection's routines.
    Kommunikationsumgebung& Umgebung() { return e_.umgebung; }
    // What the engine keeps to itself; the tests look at it and set up its cases there.
    const Engineintern& Intern() const { return e_.intern; }
    Engineintern& Intern() { return e_.intern; }

private:
    void ZeitNehmen();
    void KonfigurationLoeschen();
    // Timer3's interval after a cycle: short while there is work, asleep while the engine waits.
    std::int32_t NaechstesIntervall();
    // A sleeping engine runs a cycle in the next turn.
    void Wecken();
    // At rest, or the rest of an answer awaited: nothing but input or other work moves it on
    // (engine_sleep_rules.h).
    bool DarfSchlafen() const;
    // Before the loop may sleep: a sleeping engine that has something to do runs now.
    void VorDemSchlafen();
    // A window's handler waits in the loop below this cycle: in the offline test mode its step
    // loop goes on at the pace of the engine's cycles.
    bool FensterWartet();

    Enginekontext e_;
    ui::Loop& loop_;
    platform::CallbackId schlafPruefung_ = 0;
    std::uint64_t arbeitBeiZyklusende_ = 0;  // the loop's item count when the last cycle ended
    std::int32_t schlafMs_ = 0;              // the interval of the sleep armed last, 0: none
    std::uint64_t zyklen_ = 0;
};

}  // namespace comm
