#pragma once
// Error counting and the connection-lost recovery: the busy limit after an answer, retry or
// drop after a failed cycle, the port errors of the channel calls, and the connection-lost
// message.
namespace comm {

struct Enginekontext;

// After an evaluated answer: recomputes MaxBusy (and QtrvSuche) from the poll interval and
// raises error 106 when the pending request has been answered busy too often.
void BusyGrenzeAnwenden(Enginekontext& e);

// Tests the serial component's error of the channel call just made. On an error runs the port
// handling (Online 0, request dropped, channel closed; error 8018 shows message (32, 1) and
// waits until it is closed), then sets error 110 with FehlerZaehler 2, and returns true.
bool PortFehlerBehandelt(Enginekontext& e);

// Step 8 of the cycle: the first failed cycle is retried, the second drops the connection.
void FehlerBehandeln(Enginekontext& e);

// Step 13 of the cycle: once per connection that was opened by going online, message (37, 1)
// after a drop; it closes itself after about 8 seconds.
void VerbindungVerlorenMelden(Enginekontext& e);

}  // namespace comm
