// The real-clock loop runs Qt: it blocks in Qt's dispatcher while nothing is due, and wakes for
// a due timer or for Wake() from another thread.
#include <chrono>
#include <thread>
#include <unistd.h>

#include <vector>

#include "qt_fixture.h"
#include "qtview/qt_loop_driver.h"

namespace {

TEST_F(QtViewTest, IdleLoopSleepsUntilTheNextTimerInsteadOfSpinning) {
    Turn();  // the platform's own start-up events
    ui::LoopTimer timer(loop);
    bool fired = false;
    timer.SetHandler([&] {
        fired = true;
        timer.SetEnabled(false);
    });
    timer.SetInterval(200);
    timer.SetEnabled(true);
    const std::int64_t due = timer.NextDue();
    int turns = 0;
    while (!fired) {
        loop.DoEvents();
        ++turns;
    }
    EXPECT_GE(clock.NowMs(), due);
    // A loop that polled instead of blocking would turn thousands of times in 200 ms.
    EXPECT_LE(turns, 20);
}

TEST_F(QtViewTest, ExitRequestFromAnotherThreadWakesABlockedLoop) {
    Turn();
    // Nothing is due for 10 s: without a wake-up the loop would sleep that long.
    loop.At(clock.NowMs() + 10000, [] {});
    const std::int64_t start = clock.NowMs();
    std::thread other([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        loop.RequestExit();
    });
    EXPECT_THROW(
        {
            for (;;) loop.DoEvents();
        },
        ui::ExitRequested);
    other.join();
    EXPECT_LT(clock.NowMs() - start, 5000);
}

TEST_F(QtViewTest, WatchedDescriptorWakesABlockedLoop) {
    Turn();
    int fds[2] = {-1, -1};
    ASSERT_EQ(::pipe(fds), 0);
    // Nothing is due for 10 s: only the descriptor can end the wait sooner.
    loop.At(clock.NowMs() + 10000, [] {});
    bool ran = false;
    loop.WatchReadable(fds[0], [&] { ran = true; });
    const std::int64_t start = clock.NowMs();
    std::thread other([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        EXPECT_EQ(::write(fds[1], "x", 1), 1);
    });
    while (!ran) loop.DoEvents();
    other.join();
    EXPECT_LT(clock.NowMs() - start, 5000);
    ::close(fds[0]);
    ::close(fds[1]);
}

// The windows follow the model before and after every long wait, however recent the last sync;
// while turns of busy code and short waits follow each other they follow it about twenty times
// a second, which nobody can tell from every turn and which a polling window would otherwise
// pay for at every answer.
TEST(QtLoopDriverTest, SyncsAroundALongWaitAndAtTheirPaceBetweenBusyTurnsAndShortWaits) {
    TestApplication();
    platform::RealClock clock;
    ui::Loop loop(clock);
    std::vector<std::int64_t> syncs;
    qtview::QtLoopDriver driver(loop, [&] { syncs.push_back(clock.NowMs()); });

    const std::int64_t start = clock.NowMs();
    for (int i = 0; i < 300; ++i) {
        loop.Post([] {});
        loop.DoEvents();
    }
    const std::int64_t took = clock.NowMs() - start;
    EXPECT_LE(static_cast<std::int64_t>(syncs.size()),
              took / qtview::QtLoopDriver::kSyncIntervalMs + 2)
        << "300 busy turns in " << took << " ms";

    // A poll's exchanges: waits that end within kShortWaitMs (a pause, an answer's timeout that
    // the answer cuts short). The windows follow the model once a wait, not on both sides.
    syncs.clear();
    constexpr int kShortWaits = 5;
    constexpr std::int64_t kShortMs = 60;
    static_assert(kShortMs > qtview::QtLoopDriver::kSyncIntervalMs &&
                  kShortMs <= qtview::QtLoopDriver::kShortWaitMs);
    for (int i = 0; i < kShortWaits; ++i) loop.WaitFor(kShortMs);
    EXPECT_GE(static_cast<int>(syncs.size()), kShortWaits) << "a short wait left unshown";
    EXPECT_LE(static_cast<int>(syncs.size()), kShortWaits + 1);

    syncs.clear();
    constexpr std::int64_t kWaitMs = 150;
    bool due = false;
    const std::int64_t waitStart = clock.NowMs();
    loop.At(waitStart + kWaitMs, [&] { due = true; });
    while (!due) loop.DoEvents();
    ASSERT_FALSE(syncs.empty());
    EXPECT_LT(syncs.front(), waitStart + kWaitMs) << "no sync before the wait";
    EXPECT_GE(syncs.back(), waitStart + kWaitMs / 2) << "no sync after the wait";
}

}  // namespace
