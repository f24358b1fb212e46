#pragma once
// Going online, going offline and resetting the link.
//
//                          VerbindungTrennen           KommunikationZuruecksetzen
//   libraries shut down    before closing the channel  after closing the channel
//   poll tick (Timer2)     off                         keeps running at 500 ms
//   main window            laid out again              not laid out again
//   offline test mode      unchanged                   ended when the channel was open
//   Beschaeftigt, OnlineSitzung, ErkennungTimeout, ModulGeladen: cleared / unchanged
//   MaxBusyAnzeige         unchanged                   cleared
//
// All three leave KommAbbruch at 0, so that a new attempt can start. Errors of the channel are
// ignored step by step; a port that did not open is reported by the engine's first send.
// Each first ends a port search that runs, so it works on the port the search started from.
namespace state {
struct Programm;
}

namespace comm {

struct Enginekontext;
class Bytekanal;
class Hauptfensterdienste;

// Ends a running port search at once (comm/port_search.h): its probe ends, its channel closes,
// the port it started from is set back and it stores nothing. Nothing when no search runs.
void PortsucheBeenden(Enginekontext& e);

// Forgets the request in the mailbox and the telegram in flight, clears the error counts and the
// abort flag and marks the link offline: the common start of the three routines below. A
// probe pending then ends without an answer, so that the next answer is no probe's.
void AuftragUndTelegrammVergessen(state::Programm& p);

// Closes a link that failed (a port error, detection giving up): offline, nothing in flight,
// mode flags and the pending command cleared, watchdog off, channel closed.
void GescheitertenLinkSchliessen(state::Programm& p, Hauptfensterdienste& fenster,
                                 Bytekanal& kanal);

// Opens the channel and starts a connection in the standard set: Online 1 at once, the poll
// tick and the watchdog on, the hello 230 posted for the next cycle. With the channel already
// open, or in offline test mode, it goes offline instead.
void VerbindungAufbauen(Enginekontext& e);

// Closes the channel, shuts the library routes down and returns the main window to its offline
// state with a fresh layout.
void VerbindungTrennen(Enginekontext& e);

// Drops the link and clears the communication state without laying the window out again.
void KommunikationZuruecksetzen(Enginekontext& e);

// The family of a position of the family scroll bar (0..3 as they are, 4 is family 6).
int FamilieDerPosition(int position);

}  // namespace comm
