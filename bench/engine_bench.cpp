// The engine's pace against the simulated machine on the line model at 38,400 baud with the poll
// tick at 1 ms: virtual time per exchange next to the pure line time of the bytes exchanged.
// Run on purpose (zorvik_bench --benchmark_filter=Engine); the counters are the result:
//   virtual_ms  program time per exchange
//   line_ms     time the request and answer bytes occupy the line (10 bits per byte)
//   ratio       virtual_ms / line_ms
// The wall-clock time is what simulating the exchanges costs on this computer.
#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "bench/bench_support.h"
#include "comm/channel_routes.h"
#include "comm/command_codes.h"
#include "comm/engine.h"
#include "comm/mailbox_posting.h"
#include "platform/clock.h"
#include "platform/vendor/dlnex_stand_in.h"
#include "platform/vendor/qtrv_stand_in.h"
#include "sim/modes.h"
#include "tests/support/engine_harness.h"
#include "tests/support/recorded_routines.h"
#include "ui/form_factory.h"
#include "ui/loop.h"

namespace {

constexpr int kAustausche = 1000;

// The engine, its window and a standard machine on the line, online with the poll tick at 1 ms.
struct EnginePruefstand {
    EnginePruefstand() {
        enginetest::TextePlatzhalter(p);
        fenster->kanal = &kanal;
        enginetest::EngineTimerBinden(*fenster, engine);
        fenster->Show();
        fenster->Timer3.SetEnabled(true);
        maschine.maschine.SetLogging(false);
        engine.VerbindungAufbauen();
        loop.WaitUntil(
            [&] { return p.module.BuskonfigGueltig == state::kWahr && p.postfach.Kommando == 0; });
        fenster->Timer2.SetInterval(1);
    }

    platform::VirtualClock clock;
    ui::Loop loop{clock};
    ui::App app{loop};
    std::unique_ptr<state::Programm> programm = std::make_unique<state::Programm>();
    state::Programm& p = *programm;
    std::unique_ptr<enginetest::Testhauptfenster> fenster =
        ui::MakeForm<enginetest::Testhauptfenster>(app, p);
    testsupport::Simulierte maschine{loop, platform::LineModel{.enabled = true},
                                     sim::Family::Standard, std::nullopt};
    enginetest::EndpunktBauteil bauteil{maschine.enden.first};
    platform::vendor::DlnexStandIn dlnex{nullptr};
    platform::vendor::QtrvStandIn qtrv{nullptr};
    comm::Kanalrouten kanal{p, bauteil, dlnex, qtrv};
    enginetest::Testmeldungen meldungen{loop};
    testsupport::AufgezeichneteRoutinen routinen;
    comm::Protokollengine engine{
        comm::Engineanschluesse{p, *fenster, kanal, meldungen, dlnex, qtrv, routinen, clock, loop}};
};

void Berichten(benchmark::State& state, double virtuellMs, int anfrageBytes, int antwortBytes) {
    const double leitungMs = (anfrageBytes + antwortBytes) * benchsupport::kByteMs;
    state.counters["virtual_ms"] = virtuellMs / kAustausche;
    state.counters["line_ms"] = leitungMs;
    state.counters["ratio"] = virtuellMs / kAustausche / leitungMs;
}

// 1,000 status polls: AA 01 01 53 out, nine bytes back.
void BM_EngineStatusPolls(benchmark::State& state) {
    for (auto _ : state) {
        EnginePruefstand s;
        const std::int16_t vorher = s.p.postfach.KommFehler;
        int beantwortet = 0;
        bool warGesendet = false;
        const std::int64_t start = s.clock.NowMs();
        s.loop.WaitUntil([&] {
            const bool gesendet = state::Gesetzt(s.p.protokoll.TelegrammGesendet);
            if (warGesendet && !gesendet) ++beantwortet;
            warGesendet = gesendet;
            return beantwortet == kAustausche;
        });
        if (s.p.postfach.KommFehler != vorher || s.p.verbindung.Online != 1)
            state.SkipWithError("the connection failed");
        Berichten(state, static_cast<double>(s.clock.NowMs() - start), 4, 9);
    }
}
BENCHMARK(BM_EngineStatusPolls)->Iterations(1)->Unit(benchmark::kMillisecond);

// 1,000 one-step firmware blocks 212 (66 payload bytes, 71 bytes out) and their
// acknowledgements (5 bytes), posted one after the other as a download window does. The machine
// takes 212 only in its one-step boot loader and only its head's blocks in order (from 88 on),
// so it is put there after the connect; a refused block or a wait past the budget ends the run.
constexpr int kErsterKopfblockPic = 88;
constexpr std::int64_t kBlockbudgetMs = 10 * 60 * 1000;

void BM_EngineBlockTelegrams(benchmark::State& state) {
    for (auto _ : state) {
        EnginePruefstand s;
        s.maschine.maschine.State().oneStepBootLoader = true;
        sim::mode::EnterBootLoader(s.maschine.maschine);
        s.p.postfach.Beschaeftigt = state::kWahr;  // no status polls between the blocks
        s.loop.SetVirtualBudget(kBlockbudgetMs);
        const std::int64_t start = s.clock.NowMs();
        std::array<std::uint8_t, 66> block{};
        try {
            for (int i = 0; i < kAustausche; ++i) {
                const int adresse = kErsterKopfblockPic + i;
                block[0] = static_cast<std::uint8_t>(adresse & 0xFF);
                block[1] = static_cast<std::uint8_t>(adresse >> 8);
                for (std::size_t b = 2; b < block.size(); ++b)
                    block[b] = static_cast<std::uint8_t>(b + static_cast<std::size_t>(i));
                if (comm::BlockPosten(s.p, comm::KommandoFirmwareblock, adresse, block) !=
                    comm::Postergebnis::Gepostet) {
                    state.SkipWithError("the block was not posted");
                    break;
                }
                s.loop.WaitUntil([&] {
                    return state::Gesetzt(s.p.postfach.BlockQuittiert) ||
                           state::Gesetzt(s.p.postfach.BlockAbgelehnt) ||
                           s.p.postfach.KommAbbruch == 1;
                });
                if (!state::Gesetzt(s.p.postfach.BlockQuittiert)) {
                    state.SkipWithError("the machine refused a block or the connection failed");
                    break;
                }
            }
        } catch (const ui::BudgetExceeded&) {
            state.SkipWithError("the blocks took longer than the budget");
        }
        Berichten(state, static_cast<double>(s.clock.NowMs() - start), 71, 5);
    }
}
BENCHMARK(BM_EngineBlockTelegrams)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
