#pragma once
// The protocol engine: one object per program, bound to the main window. Its cycle runs from the
// main window's 1 ms timer Timer3 (and directly from the service-module update); it never waits
// for the machine and never runs inside itself, because it switches Timer3 off while it runs.
//
// One cycle: the 7-bit decision and the time stamps; Timer3 off; the library routes; reception;
// the port-search probe; checks and dispatch of a complete answer, the busy limit and the
// completion; the error handling (retry once, then drop); sending; clearing the configuration
// while offline; the status bar; Timer3 on; the connection-lost message.
#include "comm/engine_context.h"

namespace comm {

class Protokollengine {
public:
    explicit Protokollengine(const Engineanschluesse& anschluesse) : e_(anschluesse) {}
    Protokollengine(const Protokollengine&) = delete;
    Protokollengine& operator=(const Protokollengine&) = delete;

    void KommunikationsZyklus();

    // Timer1, the answer watchdog: no complete answer in time is error 101 (unless another
    // error is pending); the next cycle acts on it.
    void AntwortTimeoutSetzen();
    // Timer2, the poll tick.
    void PollTakt();
    // Timer4, the 1 s timer: both seconds counters one further.
    void SekundenZaehlen();

    void VerbindungAufbauen();
    void VerbindungTrennen();
    void KommunikationZuruecksetzen();

    // The answer handlers' view: the shared state, the window and the detection's routines.
    Kommunikationsumgebung& Umgebung() { return e_.umgebung; }
    // What the engine keeps to itself; the tests look at it and set up its cases there.
    const Engineintern& Intern() const { return e_.intern; }
    Engineintern& Intern() { return e_.intern; }

private:
    void ZeitNehmen();
    void KonfigurationLoeschen();

    Enginekontext e_;
};

}  // namespace comm
