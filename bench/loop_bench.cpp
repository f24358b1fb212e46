// Virtual turns per second of the message loop: the engine's 1 ms timer runs for hours of
// program time in tests, so a turn must stay cheap.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/clock.h"
#include "ui/loop.h"

namespace {

// One 1 ms timer alone: the cost of a bare turn.
void BM_VirtualTurnsWithOneMillisecondTimer(benchmark::State& state) {
    platform::VirtualClock clock;
    ui::Loop loop(clock);
    ui::LoopTimer engine(loop);
    std::int64_t cycles = 0;
    engine.SetInterval(1);
    engine.SetHandler([&] { ++cycles; });
    engine.SetEnabled(true);
    for (auto _ : state) loop.DoEvents();
    benchmark::DoNotOptimize(cycles);
    state.SetItemsProcessed(state.iterations());
    state.counters["virtual_s"] = static_cast<double>(clock.NowMs()) / 1000.0;
}
BENCHMARK(BM_VirtualTurnsWithOneMillisecondTimer);

// The main window's set: engine clock (switching itself off and on as the engine does), poll
// tick, watchdog, seconds counter and picture timer, plus scheduled byte deliveries.
void BM_VirtualTurnsWithMainWindowTimers(benchmark::State& state) {
    platform::VirtualClock clock;
    ui::Loop loop(clock);
    ui::LoopTimer engine(loop), poll(loop), watchdog(loop), seconds(loop), picture(loop);
    std::int64_t work = 0;
    engine.SetInterval(1);
    engine.SetHandler([&] {
        engine.SetEnabled(false);
        ++work;
        if (work % 50 == 0) loop.After(3, [&] { ++work; });
        engine.SetEnabled(true);
    });
    poll.SetInterval(500);
    poll.SetHandler([&] { ++work; });
    watchdog.SetInterval(2000);
    seconds.SetInterval(1000);
    seconds.SetHandler([&] { ++work; });
    picture.SetInterval(2000);
    picture.SetHandler([&] { ++work; });
    for (ui::LoopTimer* t : {&engine, &poll, &seconds, &picture}) t->SetEnabled(true);
    for (auto _ : state) loop.DoEvents();
    benchmark::DoNotOptimize(work);
    state.SetItemsProcessed(state.iterations());
    state.counters["virtual_s"] = static_cast<double>(clock.NowMs()) / 1000.0;
}
BENCHMARK(BM_VirtualTurnsWithMainWindowTimers);

}  // namespace
