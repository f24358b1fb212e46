#pragma once
// Our own addition beside a library's entry points: it tells a sleeping caller that answer
// bytes have arrived, so the caller need not ask the library every few milliseconds.
#include <functional>

namespace platform::vendor {

class InputNotice {
public:
    virtual ~InputNotice() = default;
    // Input arriving from now on runs `notice` once, from the loop. False when the library
    // cannot promise that (not started, input already waits, it works on its own meanwhile).
    virtual bool NotifyOnInput(std::function<void()> notice) = 0;
};

}  // namespace platform::vendor
