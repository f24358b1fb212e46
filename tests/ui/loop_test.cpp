#include "ui/loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

#include "tests/support/virtual_loop.h"

namespace {

using ui::LoopTimer;
using Times = std::vector<std::int64_t>;

class LoopTest : public VirtualLoopTest {
protected:
    // "what@time/depth", so a log shows both the order and the wait each step ran in.
    void Note(const std::string& what) {
        log.push_back(what + "@" + std::to_string(Now()) + "/" + std::to_string(loop.Depth()));
    }
    std::vector<std::string> log;
};

TEST_F(LoopTest, TimerFiresEveryIntervalCountedFromEnabling) {
    Times fires;
    LoopTimer timer(loop);
    timer.SetHandler([&] { fires.push_back(Now()); });
    timer.SetInterval(100);
    clock.Advance(7);
    timer.SetEnabled(true);
    EXPECT_EQ(timer.NextDue(), 107);

    loop.WaitFor(330);

    EXPECT_EQ(fires, (Times{107, 207, 307}));
}

// What a change 50 ms after enabling a 100 ms timer does to its ticks.
struct ChangeCase {
    const char* name;
    std::function<void(LoopTimer&)> change;
    Times expected;
};

TEST_F(LoopTest, ChangesRestartOrStopTheTimer) {
    const std::vector<ChangeCase> cases = {
        {"untouched", [](LoopTimer&) {}, {100, 200, 300}},
        {"enabled again", [](LoopTimer& t) { t.SetEnabled(true); }, {150, 250}},
        {"interval changed", [](LoopTimer& t) { t.SetInterval(80); }, {130, 210, 290}},
        {"same interval set", [](LoopTimer& t) { t.SetInterval(100); }, {150, 250}},
        {"disabled", [](LoopTimer& t) { t.SetEnabled(false); }, {}},
        {"interval 0", [](LoopTimer& t) { t.SetInterval(0); }, {}},
        {"off and on",
         [](LoopTimer& t) {
             t.SetEnabled(false);
             t.SetEnabled(true);
         },
         {150, 250}},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        platform::VirtualClock caseClock;
        ui::Loop caseLoop(caseClock);
        Times fires;
        LoopTimer timer(caseLoop);
        timer.SetHandler([&] { fires.push_back(caseClock.NowMs()); });
        timer.SetInterval(100);
        timer.SetEnabled(true);
        caseLoop.At(50, [&] { c.change(timer); });
        caseLoop.WaitFor(320);
        EXPECT_EQ(fires, c.expected);
    }
}

TEST_F(LoopTest, IntervalOnlyStartsAnEnabledTimer) {
    Times enabledFires, disabledFires;
    LoopTimer enabledAtZero(loop), disabled(loop);
    enabledAtZero.SetHandler([&] { enabledFires.push_back(Now()); });
    disabled.SetHandler([&] { disabledFires.push_back(Now()); });
    enabledAtZero.SetEnabled(true);  // interval still 0: cannot fire
    disabled.SetInterval(10);
    EXPECT_EQ(enabledAtZero.NextDue(), -1);

    loop.At(50, [&] {
        enabledAtZero.SetInterval(40);
        disabled.SetInterval(20);
    });
    loop.WaitFor(140);

    EXPECT_EQ(enabledFires, (Times{90, 130}));
    EXPECT_TRUE(disabledFires.empty());
    EXPECT_EQ(disabled.NextDue(), -1);
}

TEST_F(LoopTest, HandlerThatDisablesItsTimerFiresOnce) {
    int fires = 0;
    LoopTimer timer(loop);
    timer.SetInterval(100);
    timer.SetHandler([&] {
        ++fires;
        timer.SetEnabled(false);
    });
    timer.SetEnabled(true);
    loop.WaitFor(1000);
    EXPECT_EQ(fires, 1);
    EXPECT_FALSE(timer.Enabled());
}

TEST_F(LoopTest, DueItemsRunByTimeThenOrderOfArming) {
    LoopTimer a(loop), b(loop);
    a.SetInterval(100);
    b.SetInterval(100);
    a.SetHandler([&] {
        Note("a");
        a.SetEnabled(false);
    });
    b.SetHandler([&] {
        Note("b");
        b.SetEnabled(false);
    });
    loop.At(100, [&] { Note("first callback"); });
    b.SetEnabled(true);
    a.SetEnabled(true);
    loop.At(60, [&] { Note("earlier"); });
    loop.At(100, [&] { Note("last callback"); });

    loop.WaitFor(200);

    EXPECT_EQ(log, (std::vector<std::string>{"earlier@60/1", "first callback@100/1", "b@100/1",
                                             "a@100/1", "last callback@100/1"}));
}

TEST_F(LoopTest, EarlierHandlerInTheSameTurnCanStopOrRestartALaterTimer) {
    LoopTimer stopper(loop), stopped(loop), restarter(loop), restarted(loop);
    for (LoopTimer* t : {&stopper, &stopped, &restarter, &restarted}) t->SetInterval(100);
    stopper.SetHandler([&] {
        Note("stopper");
        stopper.SetEnabled(false);
        stopped.SetEnabled(false);
    });
    stopped.SetHandler([&] { Note("stopped"); });
    restarter.SetHandler([&] {
        Note("restarter");
        restarter.SetEnabled(false);
        restarted.SetEnabled(true);
    });
    restarted.SetHandler([&] {
        Note("restarted");
        restarted.SetEnabled(false);
    });
    for (LoopTimer* t : {&stopper, &stopped, &restarter, &restarted}) t->SetEnabled(true);

    loop.WaitFor(300);

    EXPECT_EQ(log,
              (std::vector<std::string>{"stopper@100/1", "restarter@100/1", "restarted@200/1"}));
}

TEST_F(LoopTest, TurnRunsActionsThenEarlierPostsThenDueItems) {
    loop.At(0, [&] { Note("due"); });
    loop.Post([&] {
        Note("posted");
        loop.Post([&] { Note("posted during the turn"); });
    });
    loop.When([] { return true; }, [&] { Note("when"); });

    loop.DoEvents();
    EXPECT_EQ(log, (std::vector<std::string>{"when@0/1", "posted@0/1", "due@0/1"}));

    loop.DoEvents();
    EXPECT_EQ(log.back(), "posted during the turn@0/1");
}

TEST_F(LoopTest, PostedEventsBehindAWaitingHandlerRunInsideItsWait) {
    bool answered = false;
    loop.Post([&] {
        Note("click");
        loop.WaitUntil([&] { return answered; });
        Note("click done");
    });
    loop.Post([&] {
        Note("answer");
        answered = true;
    });
    loop.DoEvents();
    EXPECT_EQ(log, (std::vector<std::string>{"click@0/1", "answer@0/2", "click done@0/1"}));
}

// A timer handler opens a modal window (wait 1); a click in it shows a message box (wait 2); a
// step inside the box waits again (wait 3). Scripted actions drive all of it from inside.
TEST_F(LoopTest, ThreeNestedWaitsRunInOrder) {
    bool modalOpen = false, boxOpen = false, done = false;
    LoopTimer timer(loop);
    timer.SetInterval(100);
    timer.SetHandler([&] {
        timer.SetEnabled(false);
        Note("timer");
        modalOpen = true;
        loop.WaitUntil([&] { return !modalOpen; });
        Note("modal closed");
        done = true;
    });
    timer.SetEnabled(true);
    loop.At(150, [&] {
        Note("click");
        boxOpen = true;
        loop.WaitUntil([&] { return !boxOpen; });
        Note("box closed");
    });
    loop.When([&] { return boxOpen; }, [&] { Note("box shown"); });
    loop.At(170, [&] {
        Note("inner");
        loop.WaitFor(20);
        Note("inner done");
    });
    loop.At(180, [&] { Note("tick in inner wait"); });
    loop.At(200, [&] {
        Note("ok");
        boxOpen = false;
    });
    loop.At(300, [&] {
        Note("close");
        modalOpen = false;
    });

    loop.WaitUntil([&] { return done; });

    EXPECT_EQ(log, (std::vector<std::string>{"timer@100/1", "click@150/2", "box shown@150/3",
                                             "inner@170/3", "tick in inner wait@180/4",
                                             "inner done@190/3", "ok@200/3", "box closed@200/2",
                                             "close@300/2", "modal closed@300/1"}));
    EXPECT_EQ(loop.Depth(), 0);
}

// The classic behaviour: an enabled timer fires again from a wait inside its own handler. Code
// that must not be re-entered switches its timer off while it runs, as the engine does.
TEST_F(LoopTest, TimerReentersFromItsOwnWaitUnlessItSwitchesItselfOff) {
    for (bool selfProtecting : {false, true}) {
        SCOPED_TRACE(selfProtecting ? "switches itself off" : "stays enabled");
        platform::VirtualClock caseClock;
        ui::Loop caseLoop(caseClock);
        LoopTimer timer(caseLoop);
        int running = 0, deepest = 0;
        Times starts;
        timer.SetInterval(10);
        timer.SetHandler([&] {
            if (selfProtecting) timer.SetEnabled(false);
            starts.push_back(caseClock.NowMs());
            deepest = std::max(deepest, ++running);
            if (starts.size() == 1) caseLoop.WaitFor(35);
            --running;
            if (selfProtecting) timer.SetEnabled(true);
        });
        timer.SetEnabled(true);
        caseLoop.WaitFor(60);
        if (selfProtecting) {
            EXPECT_EQ(deepest, 1);
            EXPECT_EQ(starts, (Times{10, 55}));
        } else {
            EXPECT_EQ(deepest, 2);
            EXPECT_EQ(starts, (Times{10, 20, 30, 40, 50, 60}));
        }
    }
}

TEST_F(LoopTest, WaitWithNothingDueThrowsInsteadOfHanging) {
    struct Case {
        const char* name;
        std::function<void(ui::Loop&, LoopTimer&)> setup;
    };
    const std::vector<Case> cases = {
        {"empty loop", [](ui::Loop&, LoopTimer&) {}},
        {"disabled timer", [](ui::Loop&, LoopTimer& t) { t.SetInterval(5); }},
        {"interval 0", [](ui::Loop&, LoopTimer& t) { t.SetEnabled(true); }},
        {"condition never holds",
         [](ui::Loop& l, LoopTimer&) { l.When([] { return false; }, [] {}); }},
        {"cancelled callback", [](ui::Loop& l, LoopTimer&) { l.Cancel(l.At(50, [] {})); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::VirtualClock caseClock(1000);
        ui::Loop caseLoop(caseClock);
        LoopTimer timer(caseLoop);
        c.setup(caseLoop, timer);
        EXPECT_THROW(caseLoop.WaitUntil([] { return false; }), ui::WaitNeverEnds);
        EXPECT_EQ(caseClock.NowMs(), 1000);
        EXPECT_EQ(caseLoop.Depth(), 0);
    }
}

TEST_F(LoopTest, WaitPastTheBudgetThrows) {
    LoopTimer engineClock(loop);
    engineClock.SetInterval(1);
    engineClock.SetEnabled(true);
    EXPECT_THROW(loop.WaitUntil([] { return false; }), ui::BudgetExceeded);
    EXPECT_EQ(Now(), kBudgetMs);

    // A wait that would end beyond the budget fails at once and leaves the clock where it is.
    engineClock.SetEnabled(false);
    EXPECT_THROW(loop.WaitFor(1), ui::BudgetExceeded);
    EXPECT_EQ(Now(), kBudgetMs);
}

TEST_F(LoopTest, ExitRequestUnwindsEveryWaitAndStaysInForce) {
    std::vector<std::string> unwound;
    struct Unwinding {
        std::vector<std::string>& record;
        std::string name;
        ~Unwinding() { record.push_back(name); }
    };
    bool ranAfterExit = false;
    loop.At(10, [&] {
        Unwinding guard{unwound, "wait 1"};
        loop.WaitFor(1000);
    });
    loop.At(20, [&] {
        Unwinding guard{unwound, "wait 2"};
        loop.WaitUntil([] { return false; });
    });
    loop.At(30, [&] {
        Unwinding guard{unwound, "wait 3"};
        loop.RequestExit();
        loop.WaitFor(5);
    });
    loop.At(30, [&] { ranAfterExit = true; });  // same turn, behind the exit request

    EXPECT_THROW(loop.WaitFor(2000), ui::ExitRequested);

    EXPECT_EQ(unwound, (std::vector<std::string>{"wait 3", "wait 2", "wait 1"}));
    EXPECT_FALSE(ranAfterExit);
    EXPECT_EQ(loop.Depth(), 0);
    EXPECT_TRUE(loop.ExitIsRequested());
    EXPECT_THROW(loop.DoEvents(), ui::ExitRequested);
    EXPECT_THROW(loop.WaitFor(10), ui::ExitRequested);
    EXPECT_EQ(loop.Depth(), 0);
}

TEST_F(LoopTest, HandlerExceptionLeavesTheLoopUsable) {
    int attempts = 0;
    loop.At(10, [&] {
        loop.At(20, [&] {
            ++attempts;
            throw std::runtime_error("handler failed");
        });
        loop.WaitFor(100);
    });
    EXPECT_THROW(loop.WaitFor(50), std::runtime_error);
    EXPECT_EQ(loop.Depth(), 0);

    loop.WaitFor(100);
    EXPECT_EQ(attempts, 1);
    EXPECT_EQ(Now(), 120);
}

TEST_F(LoopTest, CancelledActionsNeverRun) {
    bool ran = false;
    const auto at = loop.At(10, [&] { ran = true; });
    const auto when = loop.When([] { return true; }, [&] { ran = true; });
    loop.Cancel(at);
    loop.Cancel(when);
    loop.Cancel(at);  // twice is harmless
    loop.WaitFor(20);
    EXPECT_FALSE(ran);
}

TEST_F(LoopTest, TimerDestroyedByAHandlerDoesNotFire) {
    auto victim = std::make_unique<LoopTimer>(loop);
    auto selfDestroying = std::make_unique<LoopTimer>(loop);
    int victimFires = 0, selfFires = 0;
    LoopTimer killer(loop);
    killer.SetInterval(100);
    killer.SetHandler([&] {
        killer.SetEnabled(false);
        victim.reset();
    });
    victim->SetInterval(100);
    victim->SetHandler([&] { ++victimFires; });
    selfDestroying->SetInterval(50);
    selfDestroying->SetHandler([&] {
        ++selfFires;
        selfDestroying.reset();
    });
    killer.SetEnabled(true);
    victim->SetEnabled(true);
    selfDestroying->SetEnabled(true);

    loop.WaitFor(300);

    EXPECT_EQ(victimFires, 0);
    EXPECT_EQ(selfFires, 1);
}

TEST(LoopLifetimeTest, TimerOutlivesItsLoop) {
    platform::VirtualClock clock;
    auto loop = std::make_unique<ui::Loop>(clock);
    LoopTimer timer(*loop);
    timer.SetInterval(10);
    timer.SetEnabled(true);
    EXPECT_EQ(timer.NextDue(), 10);
    loop.reset();
    timer.SetEnabled(true);  // no loop to run it: it cannot fire
    EXPECT_EQ(timer.NextDue(), -1);
}

TEST_F(LoopTest, FireNowMakesTheNextTickDueAtOnceAndKeepsTheInterval) {
    Times fires;
    LoopTimer timer(loop);
    timer.SetHandler([&] { fires.push_back(Now()); });
    timer.SetInterval(100);
    timer.SetEnabled(true);
    loop.At(30, [&] { timer.FireNow(); });
    LoopTimer stopped(loop);
    stopped.SetInterval(100);
    stopped.SetHandler([&] { fires.push_back(-1); });
    stopped.FireNow();  // not enabled: stays quiet

    loop.WaitFor(250);

    EXPECT_EQ(fires, (Times{30, 130, 230}));
}

// A sleeping timer woken by the idle check: after other work ran (counted by ItemsRun), and for
// a flag that code set before it waited, without any loop work.
TEST_F(LoopTest, IdleCheckRunsBeforeTheClockMovesAndCanWakeATimerAtOnce) {
    Times fires;
    LoopTimer sleeper(loop);
    std::uint64_t seen = loop.ItemsRun();
    sleeper.SetInterval(1000);
    sleeper.SetHandler([&] {
        fires.push_back(Now());
        seen = loop.ItemsRun();
    });
    sleeper.SetEnabled(true);
    bool flag = false;
    const auto id = loop.BeforeIdle([&] {
        if (loop.ItemsRun() != seen || std::exchange(flag, false)) sleeper.FireNow();
    });
    loop.At(30, [] {});

    loop.WaitUntil([&] { return !fires.empty(); });
    clock.Advance(20);  // time passes in code that runs no loop work
    flag = true;
    loop.WaitUntil([&] { return fires.size() == 2; });
    loop.Cancel(id);
    loop.At(60, [] {});
    loop.WaitUntil([&] { return fires.size() == 3; });

    EXPECT_EQ(fires, (Times{30, 50, 1050}));
}

// A pipe stands for the serial port: its read end is watched, the test writes the far end.
class Pipe {
public:
    Pipe() { EXPECT_EQ(::pipe(fds_), 0); }
    ~Pipe() {
        ::close(fds_[0]);
        ::close(fds_[1]);
    }
    int ReadEnd() const { return fds_[0]; }
    void Write() const { EXPECT_EQ(::write(fds_[1], "x", 1), 1); }

private:
    int fds_[2] = {-1, -1};
};

TEST_F(LoopTest, WatchedDescriptorRunsItsWatchOnceInATurnAfterItTurnsReadable) {
    Pipe pipe;
    Pipe cancelled;
    int runs = 0;
    loop.WatchReadable(pipe.ReadEnd(), [&] {
        Note("readable");
        ++runs;
    });
    const auto id = loop.WatchReadable(cancelled.ReadEnd(), [&] { Note("cancelled ran"); });
    EXPECT_EQ(loop.WatchedDescriptors(), (std::vector<int>{pipe.ReadEnd(), cancelled.ReadEnd()}));
    loop.Cancel(id);
    loop.At(20, [&] {
        pipe.Write();
        cancelled.Write();
    });

    loop.WaitFor(10);
    EXPECT_EQ(runs, 0);  // nothing to read yet
    loop.WaitFor(30);

    // Once, although the byte was never read: a watch ends when it runs.
    EXPECT_EQ(log, (std::vector<std::string>{"readable@20/1"}));
    EXPECT_TRUE(loop.WatchedDescriptors().empty());
}

// The byte comes 20 ms into a sleep that nothing else ends for 5 s: the watch must run before
// the item due then. The sleep's usual 50 ms bound is lifted, since with it every sleep ends
// soon anyway and a wait deaf to the descriptor would pass unseen.
TEST(RealLoopTest, WatchedDescriptorEndsASleepingWait) {
    platform::RealClock clock;
    ui::Loop loop(clock);
    loop.SetLongestIdleSleep(60000);
    Pipe pipe;
    bool ran = false, sleptToTheEnd = false;
    loop.At(clock.NowMs() + 5000, [&] { sleptToTheEnd = true; });
    loop.WatchReadable(pipe.ReadEnd(), [&] { ran = true; });
    std::thread writer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        pipe.Write();
    });
    int turns = 0;
    loop.WaitUntil([&] { return ++turns, ran; });
    writer.join();

    EXPECT_FALSE(sleptToTheEnd) << "only the end of the sleep woke the loop";
    EXPECT_LE(turns, 5) << "the loop spun instead of sleeping";
}

TEST_F(LoopTest, TickCountWrapsToZero) {
    clock.SetTickOffset((std::int64_t{1} << 32) - 2);
    std::vector<std::uint32_t> ticks;
    LoopTimer timer(loop);
    timer.SetInterval(1);
    timer.SetHandler([&] { ticks.push_back(clock.TickCount()); });
    timer.SetEnabled(true);
    const std::uint32_t start = clock.TickCount();

    loop.WaitFor(4);

    EXPECT_EQ(ticks, (std::vector<std::uint32_t>{0xFFFFFFFFu, 0u, 1u, 2u}));
    EXPECT_EQ(static_cast<std::uint32_t>(clock.TickCount() - start), 4u);
}

// Real clock: an idle turn hands the front end the time until the next due item instead of
// spinning; a sleep of exactly that long is enough to reach it.
TEST(RealLoopTest, IdleHandlerGetsTheTimeUntilTheNextDueItem) {
    platform::RealClock clock;
    ui::Loop loop(clock);
    LoopTimer timer(loop);
    bool fired = false;
    timer.SetInterval(30);
    timer.SetHandler([&] { fired = true; });
    Times waits;
    loop.SetIdleHandler([&](std::int64_t maxWaitMs) {
        if (maxWaitMs == 0) return;
        waits.push_back(maxWaitMs);
        std::this_thread::sleep_for(std::chrono::milliseconds(maxWaitMs));
    });
    timer.SetEnabled(true);

    loop.WaitUntil([&] { return fired; });

    ASSERT_FALSE(waits.empty());
    for (std::int64_t w : waits) {
        EXPECT_GT(w, 0);
        EXPECT_LE(w, 30);
    }
    EXPECT_LE(waits.size(), 5u);  // each idle turn slept; a spinning loop would count hundreds
}

// Real clock: the front end is asked for its events once per wake-up, not twice: a turn with
// nothing to run takes them in its wait, and the turns right after a wait have them fresh, also
// when the timer that ended the wait starts another one at once (the poll tick starts the
// engine's cycle so). With the engine's 1 ms tick a second pass would double every wake-up's cost.
TEST(RealLoopTest, OutsideEventsAreTakenOncePerWakeUp) {
    for (const bool startsAnother : {false, true}) {
        SCOPED_TRACE(startsAnother ? "a timer that starts another at once" : "one timer");
        platform::RealClock clock;
        ui::Loop loop(clock);
        LoopTimer timer(loop), started(loop);
        int fired = 0;
        int startedFired = 0;
        timer.SetInterval(2);
        timer.SetHandler([&] {
            ++fired;
            if (startsAnother) started.FireNow();
        });
        started.SetInterval(1000);
        started.SetEnabled(true);
        started.SetHandler([&] { ++startedFired; });
        Times calls;
        loop.SetIdleHandler([&](std::int64_t maxWaitMs) {
            calls.push_back(maxWaitMs);
            if (maxWaitMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(maxWaitMs));
        });
        bool postedRan = false;
        loop.Post([&] { postedRan = true; });
        timer.SetEnabled(true);

        loop.WaitUntil([&] { return fired >= 10 && startedFired >= (startsAnother ? 9 : 0); });

        ASSERT_TRUE(postedRan);
        ASSERT_GE(calls.size(), 10u);
        // The first turn has work (the posted event) and did not follow a wait: events first.
        EXPECT_EQ(calls.front(), 0);
        // After it every call is a wait; a wait computed as 0 (its timer fell due on the way
        // there) may happen now and then, while a second pass per wake-up gives one per turn.
        const auto zeroPasses = std::count(calls.begin() + 1, calls.end(), 0);
        EXPECT_LE(zeroPasses, 2) << "of " << calls.size() << " calls";
    }
}

// Real clock, a front end that watches the descriptors in its own wait: the turns take its word
// for which turned readable and spend no system call of their own on them; without a front end
// they look themselves again.
TEST(RealLoopTest, ReportedWatchesRunWhenTheFrontEndReportsThem) {
    platform::RealClock clock;
    ui::Loop loop(clock);
    int fds[2] = {-1, -1};
    ASSERT_EQ(::pipe(fds), 0);
    ASSERT_EQ(::write(fds[1], "x", 1), 1);  // readable from the start
    bool report = false;
    loop.SetIdleHandler([&](std::int64_t) {
        if (report) loop.MarkReadable(fds[0]);
    });
    loop.SetWatchesReported(true);
    bool ran = false;
    loop.WatchReadable(fds[0], [&] { ran = true; });
    auto busyTurn = [&] {
        loop.Post([] {});
        loop.DoEvents();
    };
    for (int i = 0; i < 3; ++i) busyTurn();
    EXPECT_FALSE(ran) << "a turn looked at the descriptor itself";
    report = true;
    busyTurn();
    EXPECT_TRUE(ran) << "the reported descriptor's watch did not run in the turn";

    loop.SetIdleHandler(nullptr);
    bool ranAgain = false;
    loop.WatchReadable(fds[0], [&] { ranAgain = true; });
    busyTurn();
    EXPECT_TRUE(ranAgain) << "without a front end the turns must look themselves";
    ::close(fds[0]);
    ::close(fds[1]);
}

TEST(RealLoopTest, ExitRequestFromAnotherThreadEndsASleepingWait) {
    platform::RealClock clock;
    ui::Loop loop(clock);
    std::thread requester([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        loop.RequestExit();
    });
    EXPECT_THROW(loop.WaitUntil([] { return false; }), ui::ExitRequested);
    requester.join();
    EXPECT_EQ(loop.Depth(), 0);
}

TEST(RealLoopTest, PostsFromAnotherThreadWakeTheLoopAndRunOnItInOrder) {
    platform::RealClock clock;
    ui::Loop loop(clock);
    // A front end that sleeps until it is woken; a sleep that ends unwoken is a lost wake-up.
    std::mutex mutex;
    std::condition_variable signal;
    bool woken = false;
    bool sleptUnwoken = false;
    loop.SetWakeHandler([&] {
        {
            std::lock_guard lock(mutex);
            woken = true;
        }
        signal.notify_all();
    });
    loop.SetIdleHandler([&](std::int64_t maxWaitMs) {
        if (maxWaitMs == 0) return;
        std::unique_lock lock(mutex);
        if (!signal.wait_for(lock, std::chrono::seconds(10), [&] { return woken; }))
            sleptUnwoken = true;
        woken = false;
    });

    constexpr int kEvents = 200;
    std::vector<int> ran;
    std::vector<std::thread::id> threads;
    std::thread poster([&] {
        for (int i = 0; i < kEvents; ++i) {
            loop.Post([&, i] {
                ran.push_back(i);
                threads.push_back(std::this_thread::get_id());
            });
        }
    });
    loop.WaitUntil([&] { return ran.size() == kEvents; });
    poster.join();

    EXPECT_FALSE(sleptUnwoken);
    for (int i = 0; i < kEvents; ++i) EXPECT_EQ(ran[i], i);
    for (const std::thread::id id : threads) EXPECT_EQ(id, std::this_thread::get_id());
}

}  // namespace
