#pragma once
// Reception, the probe of the port search, and the checks and dispatch of an answer: steps 4 to
// 7 of the engine cycle.
#include "state/vb_types.h"

namespace state {
struct Programm;
}

namespace comm {

struct Enginekontext;
class Hauptfensterdienste;

// The first part of step 4: once the request has left the output buffer, starts the answer
// watchdog (SendePufferLeer). False when the port failed (the error handling has acted).
bool AusgabeLeerPruefen(Enginekontext& e);

// Step 4: starts the answer watchdog once the request has left the output buffer; discards
// input while nothing is awaited; otherwise takes a complete answer into EmpfangsPuffer
// (start byte checked: error 103).
void Empfangen(Enginekontext& e);

// Step 5, while a probe of the port search is pending: ends the probe at its first answer or
// error with PortSucheAntwort -1 (start byte, checksum and echo right) or 0.
void SondeAuswerten(Enginekontext& e);

// Ends the pending probe with `ergebnis` as its result: the request and the telegram in flight
// are forgotten, the watchdog and the poll tick stop. Also where a search ends from outside.
void SondeBeenden(state::Programm& p, Hauptfensterdienste& fenster, state::VbBool ergebnis);

// Steps 6 and 7: checksum (102) and echo (105) of a complete answer, the dispatch to its
// command's handling, the busy limit, and the completion that restarts the poll tick.
void AntwortPruefenUndAuswerten(Enginekontext& e);

}  // namespace comm
