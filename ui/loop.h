#pragma once
// The message loop: timers, posted events, callbacks at a time, and DoEvents() for wait loops.
//
// One turn of DoEvents(): run the conditional actions whose condition holds, the events posted
// before the turn began, and every timer and callback that is due, in order of due time. When
// nothing ran, the real clock sleeps until the next due item or outside input; the virtual clock
// jumps straight to the next due item. A virtual-clock turn with nothing to run and nothing due
// at all belongs to a wait that can never end and throws WaitNeverEnds (a lone DoEvents() used as
// a yield too: in the program some timer always runs); passing the virtual-time budget throws
// BudgetExceeded. After RequestExit() every running and later DoEvents() throws ExitRequested,
// so nested waits unwind.
//
// Re-entrancy: any handler may call DoEvents() (or a wait) again, to any depth. A timer is
// re-armed before its handler runs, so a timer that is still enabled fires again from a nested
// DoEvents() while its own handler is still running, as the classic toolkit does; code that must
// not be re-entered switches its own timer off first. Events posted before a turn stay visible to
// nested turns: a handler that waits sees the events queued behind it, as a nested message pump
// does. Post(), Wake() and RequestExit() may be called from another thread; a post from another
// thread wakes the loop (on the virtual clock the test must make sure a turn is still waiting
// for it).
//
// Descriptors: a watched descriptor that turns readable (or hangs up) is outside input like a
// post. Every turn looks at the watched descriptors without waiting (or hears of them from the
// front end, see SetWatchesReported), and the real clock's wait sleeps on them beside its
// wake-up, so input ends the wait at once instead of at the next timer.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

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
    // Turns until the clock has reached NowMs() + ms (the end of the wait counts as a due item,
    // so a virtual-clock wait jumps there).
    void WaitFor(std::int64_t ms);

    platform::CallbackId At(std::int64_t atMs, std::function<void()> fn) override;
    void Post(std::function<void()> fn) override;
    void Cancel(platform::CallbackId id) override;
    void Wake() override;

    // fn runs once, in the first turn that finds fd readable or hung up; the watch then ends.
    // Cancel(id) ends it unfired. A front end that waits in its own event processing (the idle
    // handler) must end that wait when one of WatchedDescriptors() turns readable.
    platform::CallbackId WatchReadable(int fd, std::function<void()> fn) override;
    std::vector<int> WatchedDescriptors() const;

    // Items run so far (actions, posts, watches, timer ticks, callbacks), counted as each
    // begins: code that runs as one of them can tell whether anything else ran since.
    std::uint64_t ItemsRun() const { return itemsRun_; }
    // check runs once in every turn: after the turn's work, or, in a turn with nothing to run,
    // before the loop sleeps (or moves the virtual clock on). It may make a timer due at once,
    // which then runs without a sleep before it. Cancel(id) removes it.
    platform::CallbackId BeforeIdle(std::function<void()> check);

    // Scripted actions for tests (and for the system's own "as soon as" hooks): fn runs once, at
    // the start of the first turn in which cond() holds, inside whatever wait is running.
    platform::CallbackId When(std::function<bool()> cond, std::function<void()> fn);

    // Ending the program.
    void RequestExit();
    bool ExitIsRequested() const { return exitRequested_.load(); }

    // Virtual clock only: a wait passing startOfBudget + ms fails loudly. 0 switches it off.
    void SetVirtualBudget(std::int64_t ms);

    // Real clock only: how the loop waits for outside input (the Qt front end processes its own
    // events here). Called with the longest time it may block, -1 for "until input arrives".
    // Also called with 0 at the start of a turn that has work to run, so outside events are
    // handled while code is busy, except right after a turn that ended in such a wait.
    void SetIdleHandler(std::function<void(std::int64_t maxWaitMs)> fn);
    // Real clock only: a front end whose idle handler watches WatchedDescriptors() in its own
    // wait reports each one it finds readable (or hung up) with MarkReadable(); the turns then
    // do not look at the descriptors themselves, which costs a system call a turn. Every turn
    // either follows the handler's last call or calls it, so no input waits longer for it.
    // SetIdleHandler(nullptr) ends the reporting.
    void SetWatchesReported(bool on);
    void MarkReadable(int fd);
    // Real clock only: called by Wake() (from any thread) so that a front end blocking in its own
    // event processing returns at once.
    void SetWakeHandler(std::function<void()> fn);
    // Real clock without an idle handler: the longest sleep of an idle turn (50 ms unless set),
    // so that outside input that neither calls Wake() nor is watched (a condition on another
    // thread's work) is still noticed soon. A test of the wait itself sets it long, so that only
    // a watched descriptor or Wake() can end a sleep early.
    void SetLongestIdleSleep(std::int64_t ms);

    // Current nesting depth of DoEvents() (0 outside any wait).
    int Depth() const { return depth_; }

private:
    friend class LoopTimer;
    struct Impl;
    void ThrowIfExitRequested() const;
    bool TurnHasWork() const;
    bool RunReadyActions();
    bool RunPostedEvents(std::uint64_t lastPostedBeforeTurn);
    bool RunDueItems();
    bool RunReadyWatches();
    void RunIdleChecks();
    bool FireTimer(std::uint64_t serial);
    bool RunCallback(std::int64_t atMs, platform::CallbackId id);
    std::int64_t NextDueMs() const;
    void AdvanceVirtualClock();
    void WaitForInput();
    std::uint64_t RegisterTimer(LoopTimer* timer);
    void UnregisterTimer(std::uint64_t serial);
    std::uint64_t NextArmOrder();

    platform::Clock& clock_;
    platform::VirtualClock* virtualClock_;  // null on the real clock
    std::unique_ptr<Impl> impl_;
    std::atomic<bool> exitRequested_{false};
    int depth_ = 0;
    std::uint64_t itemsRun_ = 0;
    // The millisecond in which a turn last ended in the idle handler's wait (-1: none yet).
    std::int64_t outsideEventsTakenMs_ = -1;
    const std::thread::id loopThread_ = std::this_thread::get_id();  // the one that built it
};

// A timer with classic semantics: Interval in ms, Enabled. Setting Enabled to true restarts the
// count, even when the timer already runs; so does setting the interval of an enabled timer (to
// any value, the same one included). A disabled timer or one with interval 0 (or less) never
// fires. The handler may switch its own timer off and on, replace its handler or destroy the
// timer. A timer may outlive its loop (it then never fires).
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
    // The next tick is due at once (the next turn runs it); the ticks after it keep the
    // interval. A timer that cannot fire stays quiet.
    void FireNow();
    void SetHandler(std::function<void()> fn) {
        handler_ = std::make_shared<std::function<void()>>(std::move(fn));
    }

private:
    friend class Loop;
    void Rearm();
    Loop* loop_;  // null once the loop is gone
    std::uint64_t serial_ = 0;
    // Shared so that the running handler stays alive when it replaces itself or its timer dies.
    std::shared_ptr<std::function<void()>> handler_;
    std::int64_t interval_ = 0;
    bool enabled_ = false;
    std::int64_t due_ = -1;
    std::uint64_t order_ = 0;
};

}  // namespace ui
