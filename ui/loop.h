#pragma once
// The message loop: timers, posted events, callbacks at a time, and DoEvents() for wait loops.
//
// One turn of DoEvents(): run the conditional actions whose condition holds, the events posted
// before the turn began, and every timer and callback that is due, in order of due time. When
// nothing ran, the real clock sleeps until the next due item or outside input; the virtual clock
// jumps straight to the next due item. A virtual-clock wait with nothing due at all can never
// end and throws WaitNeverEnds; passing the virtual-time budget throws BudgetExceeded. After
// RequestExit() every running and later DoEvents() throws ExitRequested, so nested waits unwind.
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/clock.h"
#include "platform/scheduler.h"

namespace ui {

struct ExitRequested : std::exception {
    const char* what() const noexcept override { return "program exit requested"; }
};
struct WaitNeverEnds : std::runtime_error {
    using std::runtime_error::runtime_error;
};
struct BudgetExceeded : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class LoopTimer;

class Loop final : public platform::Scheduler {
public:
    explicit Loop(platform::Clock& clock);
    ~Loop() override;
    Loop(const Loop&) = delete;
    Loop& operator=(const Loop&) = delete;

    const platform::Clock& clock() const override { return clock_; }

    // One turn (see above).
    void DoEvents();
    // Turns until pred() holds.
    void WaitUntil(const std::function<bool()>& pred);
    // Turns until the clock has reached NowMs() + ms.
    void WaitFor(std::int64_t ms);

    platform::CallbackId At(std::int64_t atMs, std::function<void()> fn) override;
    void Post(std::function<void()> fn) override;
    void Cancel(platform::CallbackId id) override;
    void Wake() override;

    // Scripted actions for tests (and for the system's own "as soon as" hooks): fn runs once, at
    // the start of the first turn in which cond() holds, inside whatever wait is running.
    platform::CallbackId When(std::function<bool()> cond, std::function<void()> fn);

    // Ending the program.
    void RequestExit();
    bool ExitIsRequested() const { return exitRequested_; }

    // Virtual clock only: a wait passing startOfBudget + ms fails loudly. 0 switches it off.
    void SetVirtualBudget(std::int64_t ms);

    // Real clock only: how the loop waits for outside input (the Qt front end processes its own
    // events here). Called with the longest time it may block, -1 for "until input arrives".
    // Also called once per turn with 0 so outside events are handled while code is busy.
    void SetIdleHandler(std::function<void(std::int64_t maxWaitMs)> fn);

    // Current nesting depth of DoEvents() (0 outside any wait).
    int Depth() const { return depth_; }

private:
    friend class LoopTimer;
    struct Impl;
    platform::Clock& clock_;
    std::unique_ptr<Impl> impl_;
    bool exitRequested_ = false;
    int depth_ = 0;
};

// A timer with classic semantics: Interval in ms, Enabled; enabling it or changing the interval
// of an enabled timer restarts the count; a disabled timer or one with interval 0 never fires;
// the handler may switch its own timer off and on.
class LoopTimer {
public:
    explicit LoopTimer(Loop& loop);
    ~LoopTimer();
    LoopTimer(const LoopTimer&) = delete;
    LoopTimer& operator=(const LoopTimer&) = delete;

    void SetInterval(std::int64_t ms);
    std::int64_t Interval() const { return interval_; }
    void SetEnabled(bool on);
    bool Enabled() const { return enabled_; }
    // Due time of the next tick, or -1 when the timer cannot fire.
    std::int64_t NextDue() const { return due_; }
    void SetHandler(std::function<void()> fn) { handler_ = std::move(fn); }

private:
    friend class Loop;
    void Rearm();
    Loop& loop_;
    std::function<void()> handler_;
    std::int64_t interval_ = 0;
    bool enabled_ = false;
    std::int64_t due_ = -1;
    std::uint64_t order_ = 0;
};

}  // namespace ui
