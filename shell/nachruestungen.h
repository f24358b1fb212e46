#pragma once
// Routines of later parts of the tool that the shell already calls. Each is empty until the
// part that owns it binds it (the engine binds the communication cycle, the detection the
// computer-picture click, and so on); an empty hook is skipped, so the shell runs without them.
#include <functional>

namespace shell {

struct Nachruestungen {
    // --- timers of the main window ---
    std::function<void()> KommunikationsZyklus;  // Timer3: one cycle of the protocol engine
    std::function<void()> PollTakt;              // Timer2: the poll tick
    std::function<void()> AntwortTimeoutSetzen;  // Timer1: the answer watchdog fired
    std::function<void()> MaschinenbildZyklus;   // TimerZyklus: the next machine picture

    // --- link and modes ---
    // Drops the link (port closed, flags cleared); the family scroll bar calls it.
    std::function<void()> KommunikationZuruecksetzen;
    // The "Offline Testmode..." menu: toggles the offline test mode.
    std::function<void()> mnuofflinemode_Click;

    // --- clicks on the main window (the menus and tool icons are bound by the dispatch) ---
    std::function<void()> DisplayComputer_Click;  // the computer picture starts detection
    // The offline simulation: the family label, the state label and the status bar panels.
    std::function<void()> Steuerung_Click;
    std::function<void()> LabelSteuerung_Click;
    std::function<void()> sbrStatus_PanelClick;
    std::function<void()> sbrStatus_PanelDblClick;
};

inline void Aufrufen(const std::function<void()>& hook) {
    if (hook) {
        auto kopie = hook;  // the hook may rebind itself while it runs
        kopie();
    }
}

}  // namespace shell
