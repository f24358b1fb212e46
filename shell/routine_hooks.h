#pragma once
// Routines that the shell and the detection already call but whose owner is not built yet. Each
// is empty until its owner binds it, and an empty hook is skipped, so the program runs without
// them. The commit that builds an owner calls its routine directly and deletes the hook here.
#include <functional>

namespace shell {

struct Nachruestungen {
    // The next machine picture (TimerZyklus; detection after a connect or disconnect).
    std::function<void()> MaschinenbildZyklus;
    // Toggles the offline test mode (the family scroll bar leaves it; the developer's online
    // simulation toggles it from the computer picture).
    std::function<void()> mnuofflinemode_Click;
};

inline void Aufrufen(const std::function<void()>& hook) {
    if (hook) {
        auto kopie = hook;  // the hook may rebind itself while it runs
        kopie();
    }
}

}  // namespace shell
