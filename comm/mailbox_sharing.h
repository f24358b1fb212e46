#pragma once
// Sharing the one line. There is one line and one mailbox, and many windows; the mailbox holds
// one request at a time, with no queue and no owner, and a window that posts over another's
// pending request takes it away (the other's wait then finds it lost). So, while the line is
// busy (LeitungBelegt), nothing starts that would post over it:
//
// - A menu entry or toolbox icon that needs the machine does nothing: the busy step of the menu
//   dispatch asks LeitungBelegt, and every branch that needs the machine takes that step first.
// - An activation or a button that would post (a window's re-read on activation, a counter's
//   restore) does nothing either and leaves its window as it was.
// - Beschaeftigt is set by a window for the whole of a longer sequence; the pending request
//   covers a single one. The engine's own status poll (1, queued by the poll tick) is no pending
//   request, and neither is an empty mailbox between two steps of one window's run, which no
//   click can reach (the run does not yield there).
// - A window posts over its own pending request as it likes (a download's repeated block, a
//   tester's polling loop, code 0 taking a request back): the posting helpers do not judge.
//
// A request lost all the same (a window's wait finds its code gone: error 107 with KommAbbruch,
// mailbox_waiting.h) ends the link as a drop does: the next engine cycle drops the connection
// (engine_errors.h: offline shown, the other windows closed, the connection-lost message once
// where a drop shows it), so that the link is never shown online while every posting is refused.

namespace state {
struct Programm;
}

namespace comm {

// A request other than the engine's status poll waits in the mailbox or is in flight.
bool AnfrageAusstehend(const state::Programm& p);

// A window drives a sequence (Beschaeftigt) or a request is pending: a click that would post
// now does nothing.
bool LeitungBelegt(const state::Programm& p);

}  // namespace comm
