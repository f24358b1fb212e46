#pragma once
// Sending: the 7-bit decision at the start of every cycle, queueing the status poll, and the
// two send paths (standard set first, single-controller set second) of step 9.
#include <cstdint>

namespace state {
struct Programm;
}

namespace comm {

struct Enginekontext;

// The requests the engine sends while the link is not online: in the single-controller set
// every request (a communication test addresses the controller before any link), and in either
// set the identification, the safety sensor's status and the service-module update, which works
// without a connection. Any other request waits for a link that is not there, so the posting
// seam refuses it (mailbox_sharing.h).
bool OhneVerbindungSendbar(const state::Programm& p, std::uint8_t code);

// Requests use the 7-bit framing while the developer switch asks for it and no library route
// is wanted (the PC's code page is single-byte here). The first time, the main window gets the
// 7-bit icon.
void SiebenBitEntscheiden(Enginekontext& e);

// Step 9: queues the status poll when the standard set is idle on a poll tick, then sends the
// mailbox's code by the standard path or the single-controller path when its conditions hold.
// At most one telegram goes out per cycle.
void Senden(Enginekontext& e);

}  // namespace comm
