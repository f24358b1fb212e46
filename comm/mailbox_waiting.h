#pragma once
// Waiting for a posted request. The wait yields to the message loop, so the engine keeps
// working, and ends when the done flag is set, the connection is aborted (KommAbbruch) or made
// anew meanwhile (the link the wait began on has gone), the offline test mode is on, the
// caller's post was refused (mailbox_sharing.h), or the caller's own end condition holds (a
// window that closes names its close there: a request still in flight then settles before the
// window's closing steps post, so none of them overwrites it). Windows have no time-out of
// their own: the answer watchdog and the engine's error handling end every wait.
//
// A request that vanished from the mailbox (the mailbox holds none of the caller's codes) is
// lost: the wait sets error 107 and KommAbbruch itself.
#include <bitset>
#include <cstdint>
#include <functional>
#include <initializer_list>

#include "state/vb_types.h"

namespace state {
struct Programm;
}
namespace ui {
class Loop;
}

namespace comm {

// The mailbox codes that still belong to the caller's request.
class Kommandocodes {
public:
    // The code and every step the command table chains after it (7 -> 7, 8; 21 -> 21, 22, 23).
    static Kommandocodes MitFolgeschritten(std::uint8_t code);
    // Every code from `von` to `bis` (for example 11..14 while writing).
    static Kommandocodes Bereich(std::uint8_t von, std::uint8_t bis);
    static Kommandocodes Liste(std::initializer_list<std::uint8_t> codes);
    // No lost-request check: for waits on a mode flag, where the mailbox may hold anything.
    static Kommandocodes OhnePruefung() { return {}; }

    bool Pruefen() const { return codes_.any(); }
    bool Enthaelt(std::uint8_t code) const { return codes_.test(code); }

private:
    std::bitset<256> codes_;
};

struct Wartebedingung {
    Kommandocodes erlaubt;                  // codes the mailbox may hold while the wait runs
    const state::VbBool* fertig = nullptr;  // the done flag; set (-1) ends the wait; none: nullptr
    std::function<bool()> zusatzende;       // the caller's own end condition (none: empty)
};

enum class Warteergebnis {
    Fertig,            // the done flag is -1
    Abgewiesen,        // the caller's post was refused (link down, line held): nothing went out
    Abgebrochen,       // KommAbbruch is 1, or the link the wait began on was connected anew
    OfflineTestmodus,  // the offline test mode is on
    Zusatzende,        // the caller's end condition holds
    Verloren,          // the request was lost: KommFehler 107 and KommAbbruch 1 are set now
};

// Waits as described above, yielding with loop.DoEvents() between the tests. The tests run
// before the first yield, in the order of Warteergebnis. Do not wait on a request whose posting
// was refused as Unzulaessig: it never reached the mailbox and would count as lost.
Warteergebnis KommandoAbwarten(state::Programm& p, ui::Loop& loop, const Wartebedingung& bedingung);

}  // namespace comm
