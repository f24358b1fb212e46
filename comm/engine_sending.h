#pragma once
// Sending: the 7-bit decision at the start of every cycle, queueing the status poll, and the
// two send paths (standard set first, single-controller set second) of step 9.
namespace comm {

struct Enginekontext;

// Requests use the 7-bit framing while the developer switch asks for it and no library route
// is wanted (the PC's code page is single-byte here). The first time, the main window gets the
// 7-bit icon.
void SiebenBitEntscheiden(Enginekontext& e);

// Step 9: queues the status poll when the standard set is idle on a poll tick, then sends the
// mailbox's code by the standard path or the single-controller path when its conditions hold.
// At most one telegram goes out per cycle.
void Senden(Enginekontext& e);

}  // namespace comm
