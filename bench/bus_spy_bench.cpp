// The bus monitor's capture against the simulated standard head on the line model at 38,400
// baud, a minute of program time with the head recording 100 telegrams a second. Run on purpose
// (zorvik_bench --benchmark_filter=BusSpy); the counters are the result:
//   cycle_ms      mean "Zeitzyklus:" (program time per snapshot)
//   line_ms       line time of a snapshot's three exchanges plus a poll tick each
//   cycle_ratio   cycle_ms / line_ms (at most 1.25)
//   overruns      snapshots that lost telegrams (none wanted)
//   cpu_share     processor time of the run / its program time (at most 0.05 without redraw,
//                 0.10 with redraw in the Qt view offscreen)
//   decode_us     processor time of one snapshot's decode and archive record
#include <benchmark/benchmark.h>

#include <ctime>
#include <filesystem>
#include <memory>
#include <random>

#include "bench/bench_support.h"
#include "comm/engine.h"
#include "diagnostics/diagnostics_windows.h"
#include "diagnostics/frm_bus_spy.h"
#include "platform/clock.h"
#include "platform/vendor/dlnex_stand_in.h"
#include "platform/vendor/port_name.h"
#include "platform/vendor/qtrv_stand_in.h"
#include "shell/application.h"
#include "state/programm.h"
#include "tests/support/install_tree.h"
#include "tests/support/simulated_machine.h"
#include "ui/app.h"
#include "ui/loop.h"

#ifdef ZORVIK_BENCH_QT
#include <QApplication>

#include "qtview/qt_view.h"
#endif

namespace {

constexpr std::int64_t kMitschnittMs = 60 * 1000;
constexpr std::int64_t kTelegrammAbstandMs = 10;  // 100 telegrams a second
constexpr int kRingAntwortBytes = 247;            // AA, 244, 240 ring bytes and more, checksum

double Prozessorzeit() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

#ifdef ZORVIK_BENCH_QT
QApplication& BusSpyQtAnwendung() {
    static int argc = 1;
    static char name[] = "zorvik_bench";
    static char* argv[] = {name, nullptr};
    static QApplication* a = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *a;
}
#endif

struct BusSpyStand {
    explicit BusSpyStand(bool qt) {
        std::random_device zufall;
        zuhause = std::filesystem::temp_directory_path() / ("zorvik_busspy_" + std::to_string(zufall()));
        std::filesystem::create_directories(zuhause);
        testsupport::InstallationsbaumKopieren(zuhause);
        loop.SetVirtualBudget(10 * kMitschnittMs);
#ifdef ZORVIK_BENCH_QT
        if (qt) {
            BusSpyQtAnwendung();
            view = std::make_unique<qtview::QtView>(app, platform::HostEnv(zuhause));
        }
#else
        (void)qt;
#endif
        app.SetScreenSize(15360, 11520);
        anwendung = std::make_unique<shell::Anwendung>(app, platform::HostEnv(zuhause), dlnex,
                                                       qtrv, shell::Hashkosten::Minimal());
        diagnostics::DiagnoseFensterRegistrieren(*anwendung);
        maschine.maschine.SetLogging(false);
        anwendung->Start();
        dlnex.DLNEX_DllInit(platform::vendor::ComPortName(1));
        anwendung->P().verbindung.CanAktiv = state::kWahr;
        anwendung->Verbindung().Engine().VerbindungAufbauen();
        loop.WaitUntil([this] {
            return anwendung->P().module.BuskonfigGueltig == state::kWahr &&
                   anwendung->P().postfach.Kommando == 0;
        });
    }
    ~BusSpyStand() {
#ifdef ZORVIK_BENCH_QT
        view.reset();
#endif
        anwendung.reset();
        std::error_code fehler;
        std::filesystem::remove_all(zuhause, fehler);
    }
    // The head records one telegram every 10 ms; the view catches up every 20 ms.
    void Verkehr() {
        loop.At(clock.NowMs() + kTelegrammAbstandMs, [this] {
            const auto n = static_cast<std::uint8_t>(gesendet++);
            maschine.maschine.State().busMonitor.Record(
                {static_cast<std::uint8_t>(0x81 + n % 8), 1, static_cast<std::uint8_t>(n % 6), n, 0, 0x5A});
            Verkehr();
        });
    }
    void Anzeigen() {
#ifdef ZORVIK_BENCH_QT
        if (!view) return;
        loop.At(clock.NowMs() + 20, [this] {
            view->Sync();
            QApplication::processEvents();
            Anzeigen();
        });
#endif
    }

    std::filesystem::path zuhause;
    platform::VirtualClock clock;
    ui::Loop loop{clock};
    ui::App app{loop};
    testsupport::Simulierte maschine{loop, platform::LineModel{.enabled = true},
                                     sim::Family::Standard, 1};
    platform::vendor::DlnexStandIn dlnex{
        [this](int) -> std::shared_ptr<platform::ByteEndpoint> { return maschine.enden.first; }};
    platform::vendor::QtrvStandIn qtrv{nullptr};
#ifdef ZORVIK_BENCH_QT
    std::unique_ptr<qtview::QtView> view;
#endif
    std::unique_ptr<shell::Anwendung> anwendung;
    long gesendet = 0;
};

void Mitschneiden(benchmark::State& state, bool neuZeichnen, bool qt) {
    for (auto _ : state) {
        BusSpyStand s(qt);
        diagnostics::BusSpy& w = s.anwendung->Fenster<diagnostics::BusSpy>();
        w.Show();
        w.StopTrigger[diagnostics::kOnlineAktualisierung].SetValue(neuZeichnen ? 1 : 0);
        s.Verkehr();
        s.Anzeigen();
        s.maschine.maschine.SetLogging(true);
        s.maschine.maschine.ClearLogs();
        const std::int64_t start = s.clock.NowMs();
        s.loop.At(start + kMitschnittMs, [&w] { w.Stopbutton.ClickByUser(); });
        const double cpuStart = Prozessorzeit();
        w.Start.ClickByUser();
        const double cpu = Prozessorzeit() - cpuStart;
        const double programmMs = static_cast<double>(s.clock.NowMs() - start);
        // The request bytes of the first snapshot's three exchanges.
        int anfrageBytes = 0;
        int austausche = 0;
        for (const auto& r : s.maschine.maschine.Requests()) {
            if (r.command < comm::KommandoBusmonitorBlock1 || r.command > comm::KommandoBusmonitorBlock3) continue;
            anfrageBytes += static_cast<int>(r.raw.size());
            if (++austausche == 3) break;
        }
        const double leitungMs =
            (anfrageBytes + 3 * kRingAntwortBytes) * benchsupport::kByteMs + 3.0;
        const double zyklusMs = programmMs / std::max(1, w.ZyklusZaehler());
        state.counters["cycle_ms"] = zyklusMs;
        state.counters["line_ms"] = leitungMs;
        state.counters["cycle_ratio"] = zyklusMs / leitungMs;
        state.counters["overruns"] = w.UeberlaufZaehler();
        state.counters["cpu_share"] = cpu / (programmMs / 1000.0);
    }
}

void BM_BusSpyMitschnitt(benchmark::State& state) { Mitschneiden(state, false, false); }
BENCHMARK(BM_BusSpyMitschnitt)->Iterations(1)->Unit(benchmark::kMillisecond);

#ifdef ZORVIK_BENCH_QT
void BM_BusSpyMitschnittNeuZeichnenQt(benchmark::State& state) { Mitschneiden(state, true, true); }
BENCHMARK(BM_BusSpyMitschnittNeuZeichnenQt)->Iterations(1)->Unit(benchmark::kMillisecond);
#endif

// One snapshot's decode and its archive record, as the capture does them.
void BM_BusSpyDekodierenUndArchivieren(benchmark::State& state) {
    std::array<std::uint8_t, diagnostics::kRingLaenge> ring{};
    for (std::size_t i = 0; i < ring.size(); ++i) ring[i] = static_cast<std::uint8_t>(i * 37 + 0x81);
    diagnostics::Busmonumfeld umfeld;
    umfeld.trigger[diagnostics::kStopKommando] = true;
    diagnostics::Ringzellen zellen;
    std::size_t bytes = 0;
    for (auto _ : state) {
        diagnostics::Markenstand marken;
        diagnostics::Dekodieren(diagnostics::Busmonregel::Standard, umfeld, ring, zellen, marken);
        bytes += diagnostics::Archivsatz(ring, 299, 599, false).size();
        benchmark::DoNotOptimize(zellen);
    }
    benchmark::DoNotOptimize(bytes);
}
BENCHMARK(BM_BusSpyDekodierenUndArchivieren)->Unit(benchmark::kMicrosecond);

}  // namespace
