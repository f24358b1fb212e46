#pragma once
// Turns of a real-clock message loop until a condition holds, for tests that talk to a machine
// on a pseudo-terminal: the limit only keeps a broken run from hanging, it measures nothing.
#include <chrono>

#include "ui/loop.h"

namespace testsupport {

// Loop turns until `cond` holds; false once `limit` of real time has passed without it.
template <typename Cond>
bool TurnsUntil(ui::Loop& loop, Cond cond, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!cond()) {
        if (std::chrono::steady_clock::now() > end) return false;
        loop.DoEvents();
    }
    return true;
}

}  // namespace testsupport
