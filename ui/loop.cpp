#include "ui/loop.h"

#include <algorithm>
#include <deque>
#include <map>
#include <mutex>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <unordered_map>
#include <utility>
#include <vector>

namespace ui {

namespace {

// Longest sleep of one idle real-clock turn without an idle handler unless set otherwise, so
// that input from outside that does not call Wake() is still noticed soon.
constexpr std::int64_t kLongestIdleSleepMs = 50;

// Restores the nesting depth however the turn ends.
class DepthGuard {
public:
    explicit DepthGuard(int& depth) : depth_(depth) { ++depth_; }
    ~DepthGuard() { --depth_; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

private:
    int& depth_;
};

}  // namespace

struct Loop::Impl {
    struct TimerSlot {
        std::uint64_t serial;
        LoopTimer* timer;
    };
    struct Action {
        platform::CallbackId id;
        std::function<bool()> cond;
        std::function<void()> fn;
    };
    struct Watch {
        platform::CallbackId id;
        int fd;
        std::function<void()> fn;
        bool ready;
    };
    struct Posted {
        std::uint64_t seq;
        std::function<void()> fn;
    };
    // Something due in this turn: a timer (by serial) or a callback (by its key).
    struct Due {
        std::int64_t atMs;
        std::uint64_t order;
        bool isTimer;
        std::uint64_t ref;
    };
    // Per nesting depth, reused from turn to turn so that a turn allocates nothing.
    struct TurnScratch {
        std::vector<Due> due;
        std::vector<platform::CallbackId> actionIds;
    };
    using CallbackKey = std::pair<std::int64_t, platform::CallbackId>;

    std::vector<TimerSlot> timers;
    std::uint64_t nextTimerSerial = 0;
    // One counter orders timer arming and callback scheduling, and numbers callbacks and actions.
    std::uint64_t armCounter = 0;

    std::map<CallbackKey, std::function<void()>> callbacks;
    std::unordered_map<platform::CallbackId, std::int64_t> callbackTimes;
    std::vector<std::shared_ptr<Action>> actions;
    std::vector<Watch> watches;
    struct Check {
        platform::CallbackId id;
        std::shared_ptr<std::function<void()>> fn;  // alive while it runs, even if cancelled
    };
    std::vector<Check> idleChecks;
    std::vector<pollfd> pollSet;  // reused, so that looking at the descriptors allocates nothing
    // Post() may come from another thread.
    mutable std::mutex postMutex;
    std::deque<Posted> posted;
    std::uint64_t postCounter = 0;

    std::deque<TurnScratch> scratch;

    std::int64_t budgetEndMs = -1;
    std::int64_t longestIdleSleepMs = kLongestIdleSleepMs;
    std::function<void(std::int64_t)> idleHandler;
    bool watchesReported = false;  // the idle handler marks the ready watches

    // Wake() may come from another thread: it counts up this descriptor, on which the real
    // clock's wait sleeps beside the watched ones.
    int wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    std::mutex wakeMutex;
    std::function<void()> wakeHandler;

    ~Impl() {
        if (wakeFd >= 0) ::close(wakeFd);
    }

    // Marks the watches whose descriptor is readable or hung up; waits at most timeoutMs for one
    // of them or for Wake() (-1: until either comes). True when a watch became ready.
    bool PollWatches(int timeoutMs, bool withWake) {
        pollSet.clear();
        if (withWake && wakeFd >= 0) pollSet.push_back({wakeFd, POLLIN, 0});
        for (const Watch& w : watches) pollSet.push_back({w.fd, POLLIN, 0});
        if (pollSet.empty()) return false;
        int n = ::poll(pollSet.data(), pollSet.size(), timeoutMs);
        if (n <= 0) return false;
        bool ready = false;
        std::size_t i = 0;
        if (withWake && wakeFd >= 0) {
            if (pollSet[0].revents != 0) {
                std::uint64_t count = 0;
                (void)!::read(wakeFd, &count, sizeof count);
            }
            i = 1;
        }
        for (Watch& w : watches) {
            const short revents = pollSet[i++].revents;
            if ((revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) != 0) ready = w.ready = true;
        }
        return ready;
    }

    LoopTimer* FindTimer(std::uint64_t serial) const {
        for (const TimerSlot& slot : timers)
            if (slot.serial == serial) return slot.timer;
        return nullptr;
    }
    TurnScratch& ScratchFor(int depth) {
        while (static_cast<int>(scratch.size()) < depth) scratch.emplace_back();
        return scratch[static_cast<std::size_t>(depth - 1)];
    }
};

Loop::Loop(platform::Clock& clock)
    : clock_(clock),
      virtualClock_(dynamic_cast<platform::VirtualClock*>(&clock)),
      impl_(std::make_unique<Impl>()) {}

Loop::~Loop() {
    for (const Impl::TimerSlot& slot : impl_->timers) slot.timer->loop_ = nullptr;
}

void Loop::ThrowIfExitRequested() const {
    if (exitRequested_.load()) throw ExitRequested();
}

void Loop::DoEvents() {
    ThrowIfExitRequested();
    DepthGuard depthGuard(depth_);
    Impl& m = *impl_;
    const bool real = virtualClock_ == nullptr;

    // Outside events are taken before the turn's own work, but no more often than needed: the
    // turns in the millisecond a wait ended have them fresh (the timer that ended the wait may
    // start another at once, as the poll tick starts the engine's cycle), and a turn with
    // nothing to run ends in a wait that takes them anyway. With the engine's 1 ms tick an extra
    // pass would double every wake-up.
    const bool eventsFresh = outsideEventsTakenMs_ == clock_.NowMs();
    if (real && m.idleHandler && !eventsFresh && TurnHasWork()) {
        m.idleHandler(0);
        ThrowIfExitRequested();
    }
    std::uint64_t lastPostedBeforeTurn = 0;
    {
        std::lock_guard lock(m.postMutex);
        lastPostedBeforeTurn = m.postCounter;
    }

    bool ran = RunReadyActions();
    ran = RunPostedEvents(lastPostedBeforeTurn) || ran;
    ran = RunReadyWatches() || ran;
    if (!real && !ran) {
        RunIdleChecks();  // before the virtual clock moves on
        AdvanceVirtualClock();
    }
    ran = RunDueItems() || ran;
    if (real || ran) RunIdleChecks();
    if (real && !ran) WaitForInput();
}

void Loop::RunIdleChecks() {
    Impl& m = *impl_;
    for (std::size_t i = 0; i < m.idleChecks.size(); ++i) {
        const std::shared_ptr<std::function<void()>> fn = m.idleChecks[i].fn;
        (*fn)();
        ThrowIfExitRequested();
    }
}

bool Loop::TurnHasWork() const {
    const Impl& m = *impl_;
    if (!m.actions.empty()) return true;  // their conditions may hold after outside events
    {
        std::lock_guard lock(m.postMutex);
        if (!m.posted.empty()) return true;
    }
    const std::int64_t next = NextDueMs();
    return next >= 0 && next <= clock_.NowMs();
}

bool Loop::RunReadyActions() {
    Impl& m = *impl_;
    if (m.actions.empty()) return false;
    // Only actions that existed when the turn began; a nested turn may run or cancel some.
    std::vector<platform::CallbackId>& ids = m.ScratchFor(depth_).actionIds;
    ids.clear();
    for (const auto& action : m.actions) ids.push_back(action->id);

    bool ran = false;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const platform::CallbackId id = ids[i];
        auto it = std::find_if(m.actions.begin(), m.actions.end(),
                               [id](const auto& a) { return a->id == id; });
        if (it == m.actions.end()) continue;
        std::shared_ptr<Impl::Action> action = *it;  // stays alive while its condition runs
        if (!action->cond()) continue;
        it = std::find(m.actions.begin(), m.actions.end(), action);
        if (it == m.actions.end()) continue;
        m.actions.erase(it);
        ++itemsRun_;
        action->fn();
        ran = true;
        ThrowIfExitRequested();
    }
    return ran;
}

bool Loop::RunPostedEvents(std::uint64_t lastPostedBeforeTurn) {
    Impl& m = *impl_;
    bool ran = false;
    // Taken from the shared queue one by one, so a handler that waits lets the events behind it
    // run inside its wait.
    for (;;) {
        std::function<void()> fn;
        {
            std::lock_guard lock(m.postMutex);
            if (m.posted.empty() || m.posted.front().seq > lastPostedBeforeTurn) break;
            fn = std::move(m.posted.front().fn);
            m.posted.pop_front();
        }
        ++itemsRun_;
        fn();
        ran = true;
        ThrowIfExitRequested();
    }
    return ran;
}

bool Loop::RunReadyWatches() {
    Impl& m = *impl_;
    if (m.watches.empty()) return false;
    if (!m.watchesReported) m.PollWatches(0, false);
    bool ran = false;
    // A watch runs once; its handler may add or cancel watches, so search again after each.
    for (;;) {
        auto it = std::find_if(m.watches.begin(), m.watches.end(),
                               [](const Impl::Watch& w) { return w.ready; });
        if (it == m.watches.end()) break;
        std::function<void()> fn = std::move(it->fn);
        m.watches.erase(it);
        ++itemsRun_;
        if (fn) fn();
        ran = true;
        ThrowIfExitRequested();
    }
    return ran;
}

bool Loop::RunDueItems() {
    Impl& m = *impl_;
    const std::int64_t now = clock_.NowMs();
    std::vector<Impl::Due>& due = m.ScratchFor(depth_).due;
    due.clear();
    for (const Impl::TimerSlot& slot : m.timers) {
        const LoopTimer& t = *slot.timer;
        if (t.enabled_ && t.due_ >= 0 && t.due_ <= now)
            due.push_back({t.due_, t.order_, true, slot.serial});
    }
    for (auto it = m.callbacks.begin(); it != m.callbacks.end() && it->first.first <= now; ++it)
        due.push_back({it->first.first, it->first.second, false, it->first.second});
    if (due.size() > 1) {
        std::sort(due.begin(), due.end(), [](const Impl::Due& a, const Impl::Due& b) {
            return a.atMs != b.atMs ? a.atMs < b.atMs : a.order < b.order;
        });
    }

    bool ran = false;
    // Nested turns use their own scratch, so this list stays intact while handlers run.
    for (std::size_t i = 0; i < due.size(); ++i) {
        const Impl::Due item = due[i];
        const bool itemRan = item.isTimer ? FireTimer(item.ref) : RunCallback(item.atMs, item.ref);
        if (itemRan) {
            ran = true;
            ThrowIfExitRequested();
        }
    }
    return ran;
}

bool Loop::FireTimer(std::uint64_t serial) {
    LoopTimer* timer = impl_->FindTimer(serial);
    // An earlier handler of this turn (or a nested turn) may have disabled, restarted or
    // already fired it, or destroyed it.
    if (timer == nullptr || !timer->enabled_ || timer->due_ < 0) return false;
    const std::int64_t now = clock_.NowMs();
    if (timer->due_ > now) return false;
    // Re-armed before the handler runs, so a handler that disables its timer wins.
    timer->Rearm();
    ++itemsRun_;
    std::shared_ptr<std::function<void()>> handler = timer->handler_;
    if (handler && *handler) (*handler)();
    return true;
}

bool Loop::RunCallback(std::int64_t atMs, platform::CallbackId id) {
    Impl& m = *impl_;
    auto it = m.callbacks.find({atMs, id});
    if (it == m.callbacks.end()) return false;  // cancelled, or run by a nested turn
    std::function<void()> fn = std::move(it->second);
    m.callbacks.erase(it);
    m.callbackTimes.erase(id);
    ++itemsRun_;
    if (fn) fn();
    return true;
}

std::int64_t Loop::NextDueMs() const {
    const Impl& m = *impl_;
    std::int64_t next = -1;
    for (const Impl::TimerSlot& slot : m.timers) {
        const LoopTimer& t = *slot.timer;
        if (t.enabled_ && t.due_ >= 0 && (next < 0 || t.due_ < next)) next = t.due_;
    }
    if (!m.callbacks.empty()) {
        const std::int64_t at = m.callbacks.begin()->first.first;
        if (next < 0 || at < next) next = at;
    }
    return next;
}

void Loop::AdvanceVirtualClock() {
    const std::int64_t now = clock_.NowMs();
    const std::int64_t next = NextDueMs();
    if (next < 0) {
        throw WaitNeverEnds("virtual clock at " + std::to_string(now) +
                            " ms: nothing is due or pending, the wait can never end (depth " +
                            std::to_string(depth_) + ")");
    }
    if (next <= now) return;
    if (impl_->budgetEndMs >= 0 && next > impl_->budgetEndMs) {
        throw BudgetExceeded("virtual-time budget ends at " + std::to_string(impl_->budgetEndMs) +
                             " ms; the next due item is at " + std::to_string(next) + " ms");
    }
    virtualClock_->AdvanceTo(next);
}

void Loop::WaitForInput() {
    Impl& m = *impl_;
    std::int64_t maxWaitMs = -1;
    bool postWaits = false;
    {
        std::lock_guard lock(m.postMutex);
        postWaits = !m.posted.empty();
    }
    if (postWaits) {
        maxWaitMs = 0;
    } else if (const std::int64_t next = NextDueMs(); next >= 0) {
        maxWaitMs = std::max<std::int64_t>(0, next - clock_.NowMs());
    }
    if (m.idleHandler) {
        m.idleHandler(maxWaitMs);
        outsideEventsTakenMs_ = clock_.NowMs();
    } else if (maxWaitMs != 0) {
        const std::int64_t longest = m.longestIdleSleepMs;
        const std::int64_t sleepMs = maxWaitMs < 0 ? longest : std::min(maxWaitMs, longest);
        // A watched descriptor's input runs in the next turn.
        m.PollWatches(static_cast<int>(sleepMs), true);
    }
    ThrowIfExitRequested();
}

void Loop::WaitUntil(const std::function<bool()>& pred) {
    while (!pred()) DoEvents();
}

void Loop::WaitFor(std::int64_t ms) {
    const std::int64_t until = clock_.NowMs() + ms;
    if (clock_.NowMs() >= until) return;
    // The end of the wait is itself due, so the virtual clock jumps there and the real clock
    // sleeps no longer than needed.
    struct CancelOnExit {
        Loop& loop;
        platform::CallbackId id;
        ~CancelOnExit() { loop.Cancel(id); }
    } endOfWait{*this, At(until, [] {})};
    while (clock_.NowMs() < until) DoEvents();
}

platform::CallbackId Loop::At(std::int64_t atMs, std::function<void()> fn) {
    Impl& m = *impl_;
    const platform::CallbackId id = ++m.armCounter;
    m.callbacks.emplace(Impl::CallbackKey{atMs, id}, std::move(fn));
    m.callbackTimes.emplace(id, atMs);
    return id;
}

void Loop::Post(std::function<void()> fn) {
    Impl& m = *impl_;
    {
        std::lock_guard lock(m.postMutex);
        m.posted.push_back({++m.postCounter, std::move(fn)});
    }
    // The loop's own thread is not asleep while it posts.
    if (std::this_thread::get_id() != loopThread_) Wake();
}

platform::CallbackId Loop::WatchReadable(int fd, std::function<void()> fn) {
    Impl& m = *impl_;
    const platform::CallbackId id = ++m.armCounter;
    m.watches.push_back({id, fd, std::move(fn), false});
    return id;
}

std::vector<int> Loop::WatchedDescriptors() const {
    std::vector<int> fds;
    for (const Impl::Watch& w : impl_->watches) fds.push_back(w.fd);
    return fds;
}

platform::CallbackId Loop::BeforeIdle(std::function<void()> check) {
    Impl& m = *impl_;
    const platform::CallbackId id = ++m.armCounter;
    m.idleChecks.push_back({id, std::make_shared<std::function<void()>>(std::move(check))});
    return id;
}

platform::CallbackId Loop::When(std::function<bool()> cond, std::function<void()> fn) {
    Impl& m = *impl_;
    const platform::CallbackId id = ++m.armCounter;
    m.actions.push_back(
        std::make_shared<Impl::Action>(Impl::Action{id, std::move(cond), std::move(fn)}));
    return id;
}

void Loop::Cancel(platform::CallbackId id) {
    Impl& m = *impl_;
    if (auto it = m.callbackTimes.find(id); it != m.callbackTimes.end()) {
        m.callbacks.erase({it->second, id});
        m.callbackTimes.erase(it);
        return;
    }
    auto action = std::find_if(m.actions.begin(), m.actions.end(),
                               [id](const auto& a) { return a->id == id; });
    if (action != m.actions.end()) {
        m.actions.erase(action);
        return;
    }
    std::erase_if(m.watches, [id](const Impl::Watch& w) { return w.id == id; });
    std::erase_if(m.idleChecks, [id](const Impl::Check& c) { return c.id == id; });
}

void Loop::Wake() {
    Impl& m = *impl_;
    std::function<void()> handler;
    {
        std::lock_guard lock(m.wakeMutex);
        handler = m.wakeHandler;
    }
    if (m.wakeFd >= 0) {
        const std::uint64_t one = 1;
        (void)!::write(m.wakeFd, &one, sizeof one);
    }
    if (handler) handler();
}

void Loop::RequestExit() {
    exitRequested_.store(true);
    Wake();
}

void Loop::SetVirtualBudget(std::int64_t ms) {
    impl_->budgetEndMs = ms > 0 ? clock_.NowMs() + ms : -1;
}

void Loop::SetIdleHandler(std::function<void(std::int64_t maxWaitMs)> fn) {
    if (!fn) impl_->watchesReported = false;
    impl_->idleHandler = std::move(fn);
}

void Loop::SetWatchesReported(bool on) { impl_->watchesReported = on && impl_->idleHandler; }

void Loop::MarkReadable(int fd) {
    for (Impl::Watch& w : impl_->watches)
        if (w.fd == fd) w.ready = true;
}

void Loop::SetLongestIdleSleep(std::int64_t ms) { impl_->longestIdleSleepMs = ms; }

void Loop::SetWakeHandler(std::function<void()> fn) {
    std::lock_guard lock(impl_->wakeMutex);
    impl_->wakeHandler = std::move(fn);
}

std::uint64_t Loop::RegisterTimer(LoopTimer* timer) {
    const std::uint64_t serial = ++impl_->nextTimerSerial;
    impl_->timers.push_back({serial, timer});
    return serial;
}

void Loop::UnregisterTimer(std::uint64_t serial) {
    auto& timers = impl_->timers;
    timers.erase(std::remove_if(timers.begin(), timers.end(),
                                [serial](const Impl::TimerSlot& s) { return s.serial == serial; }),
                 timers.end());
}

std::uint64_t Loop::NextArmOrder() { return ++impl_->armCounter; }

// --- LoopTimer ---

LoopTimer::LoopTimer(Loop& loop) : loop_(&loop), serial_(loop.RegisterTimer(this)) {}

LoopTimer::~LoopTimer() {
    if (loop_ != nullptr) loop_->UnregisterTimer(serial_);
}

void LoopTimer::SetInterval(std::int64_t ms) {
    interval_ = ms;
    if (enabled_) Rearm();
}

void LoopTimer::SetEnabled(bool on) {
    enabled_ = on;
    if (on) {
        Rearm();
    } else {
        due_ = -1;
    }
}

void LoopTimer::FireNow() {
    if (loop_ == nullptr || !enabled_ || interval_ <= 0) return;
    due_ = loop_->NowMs();
    order_ = loop_->NextArmOrder();
}

void LoopTimer::Rearm() {
    if (loop_ == nullptr || !enabled_ || interval_ <= 0) {
        due_ = -1;
        return;
    }
    due_ = loop_->NowMs() + interval_;
    order_ = loop_->NextArmOrder();
}

}  // namespace ui
