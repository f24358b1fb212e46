#pragma once
// Sharing the one line. There is one line and one mailbox, and many windows; the mailbox holds
// one request at a time. The posting seam keeps the rule itself, so that no window has to
// remember it:
//
// - The seam knows whose code posts: the window whose event or handler runs now
//   (ui::App::RunningForm, ui/window_code.h). It notes the window that posted the pending
//   request (AnfrageVon) and the window whose sequence holds the line (BeschaeftigtVon, taken
//   with LeitungBelegen for the whole of a longer run).
// - A post is refused at once, as a failure its caller sees (mailbox_posting.h), while the link
//   is not online (outside the offline test mode, where nothing is posted anyway), and while
//   another window holds the line: its sequence holds Beschaeftigt, or its request other than
//   the engine's status poll is pending. The holder posts over its own request as before (a
//   download's repeated block, a tester's polling loop, code 0 taking a request back), but not
//   from an event that runs inside its own wait for that request (a second click, a timer tick
//   of the window): that code runs deeper than the wait (ui::App::RunningDepth) and is refused
//   as busy, as another window's post is.
// - A refused post ends the poster's next wait at once (mailbox_waiting.h), so it never counts
//   as lost and never takes another window's answer for its own.
// - The engine's status poll and the link routines (connect, detection, port search) write the
//   mailbox in comm/ themselves and keep their own rights.
// - A menu entry or toolbox icon that needs the machine does nothing while the line is held
//   (LeitungBelegt, the menu dispatch's busy step), and neither do the mode switches.
//
// A request lost all the same (a window's wait finds its code gone: error 107 with KommAbbruch,
// mailbox_waiting.h) ends the link as a drop does: the next engine cycle drops the connection
// (engine_errors.h), so that the link is never shown online while every posting is refused.

#include <cstddef>
#include <cstdint>

namespace state {
struct Programm;
}
namespace ui {
class Form;
}

namespace comm {

// A request other than the engine's status poll waits in the mailbox or is in flight.
bool AnfrageAusstehend(const state::Programm& p);

// A window drives a sequence (Beschaeftigt) or a request is pending: a click that would post
// now does nothing.
bool LeitungBelegt(const state::Programm& p);

// The window whose code runs now and so posts (nullptr outside any window's code).
const ui::Form* PostendesFenster(const state::Programm& p);

// The line is held by a window other than `fenster` (its sequence or its pending request), or by
// `fenster`'s own handler that waits for its pending request below the code that runs now.
bool LeitungBelegtFuer(const state::Programm& p, const ui::Form* fenster);

// How deep window code runs now (0 outside any window's code).
std::size_t CodeTiefe(const state::Programm& p);

// Why a window may not post `code` now; Frei when it may.
enum class Leitungsurteil {
    Frei,           // online (or offline test mode) and the line is not another window's
    NichtOnline,    // the link is down and the engine sends no such request without one
    AndererFenster  // another window holds the line
};
Leitungsurteil LeitungFuer(const state::Programm& p, const ui::Form* fenster, std::uint8_t code);

// The running window's sequence takes the line for the whole of a longer run (Beschaeftigt):
// no status poll, the menus idle, other windows' posts refused. False, and nothing changed,
// when another window holds it.
bool LeitungBelegen(state::Programm& p);

// Gives back what LeitungBelegen took. A window that does not hold the line changes nothing.
void LeitungFreigeben(state::Programm& p);

// Sets or gives back the line as `belegt` says (a tester whose pace decides it).
void LeitungBelegtSetzen(state::Programm& p, bool belegt);

}  // namespace comm
