#pragma once
// Our own addition beside a library's entry points: it tells a sleeping caller that answer
// bytes have arrived, so the caller need not ask the library every few milliseconds, and that
// the port the library works on went away, which its entry points cannot say (a read there
// only answers "no byte").
#include <functional>

namespace platform::vendor {

class InputNotice {
public:
    virtual ~InputNotice() = default;
    // Input arriving from now on runs `notice` once, from the loop. False when the library
    // cannot promise that (not started, input already waits, it works on its own meanwhile).
    virtual bool NotifyOnInput(std::function<void()> notice) = 0;
    // The port went away (an adapter pulled, the far end of the line closed) and every byte it
    // delivered has been read: the caller's last call failed, as a run-time error of the real
    // library would. A hang-up is told through the notice above like an arrival.
    virtual bool PortLost() const = 0;
};

}  // namespace platform::vendor
