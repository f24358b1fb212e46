#pragma once
// Hands an answer to the handling of the command it belongs to.
//
// The line between this and the engine cycle: the engine receives the answer into
// EmpfangsPuffer, restores the normal request after the 7-bit framing, checks start byte,
// checksum and command echo, sets ZeitAntwort and clears KommandoFertig; only an answer that
// passed all that comes here. Afterwards the engine clears KommandoGesendet, applies the busy
// limit, completes the cycle and runs the error handling on whatever KommFehler, FehlerZaehler
// and NichtErlaubt the handling left.
#include "comm/answer_services.h"

namespace comm {

// Evaluates the answer in EmpfangsPuffer by KommandoGesendet, the mailbox code that was sent
// (so 5 and 29 share one handling, as do 6 and 30). A code the table does not know gives
// error 107 with FehlerZaehler 2.
void AntwortAuswerten(Kommunikationsumgebung& u);

}  // namespace comm
