#pragma once
// What the platform layer needs of the message loop: the time, and callbacks at a time.
// The ui loop implements it; byte channels and the simulated machine deliver bytes through it.
#include <cstdint>
#include <functional>

#include "platform/clock.h"

namespace platform {

using CallbackId = std::uint64_t;

class Scheduler {
public:
    virtual ~Scheduler() = default;
    virtual const Clock& clock() const = 0;
    std::int64_t NowMs() const { return clock().NowMs(); }
    // Runs fn from the loop once NowMs() >= atMs (in order of time, then of scheduling).
    virtual CallbackId At(std::int64_t atMs, std::function<void()> fn) = 0;
    CallbackId After(std::int64_t delayMs, std::function<void()> fn) {
        return At(NowMs() + delayMs, std::move(fn));
    }
    // Runs fn on the next turn of the loop.
    virtual void Post(std::function<void()> fn) = 0;
    virtual void Cancel(CallbackId id) = 0;
    // Real program: something outside (a file descriptor, a thread) has input; wake the loop.
    virtual void Wake() {}
    // Runs fn once, from the loop, when fd turns readable or hung up; 0 when this scheduler
    // cannot watch descriptors. Cancel(id) ends the watch unfired.
    virtual CallbackId WatchReadable(int /*fd*/, std::function<void()> /*fn*/) { return 0; }
};

}  // namespace platform
