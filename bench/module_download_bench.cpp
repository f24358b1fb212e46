// The hybrid firmware download's pace: the real program on the virtual clock against the
// simulated hybrid controller on the line model at 38,400 baud, a 6,144-byte boot loader and a
// 64 KB firmware. Measured from the first boot-loader block to the acknowledged end block of the
// firmware, less the wait after the first firmware block. Run on purpose
// (zorvik_bench --benchmark_filter=ModuleDownload); the counters are the result:
//   telegrams    block telegrams in that time
//   virtual_ms   program time per block telegram
//   line_ms      time a block and its answer occupy the line (71 + 5 bytes, 10 bits per byte)
//   ratio        virtual_ms / line_ms (the engine waits one poll tick after every answer)
//   ratio_tick   virtual_ms / (line_ms + the 30 ms tick); above 1.25 the run reports an error
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/bench_support.h"
#include "firmware/firmware_windows.h"
#include "firmware/single_controller/frm_hybridsoftwaredownload.h"
#include "platform/host_files.h"
#include "platform/vendor/dlnex_stand_in.h"
#include "platform/vendor/port_name.h"
#include "platform/vendor/qtrv_stand_in.h"
#include "shell/application.h"
#include "shell/frm_service.h"
#include "state/programm.h"
#include "tests/support/install_tree.h"
#include "tests/support/simulated_machine.h"
#include "ui/app.h"
#include "ui/loop.h"

namespace {

namespace fs = std::filesystem;

struct HybridPruefstand {
    HybridPruefstand() {
        app.SetScreenSize(15360, 11520);
        maschine.maschine.SetLogging(true);
        firmware::FirmwareFensterRegistrieren(anwendung);
        anwendung.Start();
        anwendung.Fenster<shell::frmService>().VScroll.SetValue(1);
        dlnex.DLNEX_DllInit(platform::vendor::ComPortName(1));
        anwendung.P().verbindung.CanAktiv = state::kWahr;
        anwendung.Fenster<shell::frmService>().DisplayComputer[0].ClickByUser();
        const fs::path daten = anwendung.HostPfad(anwendung.P().pfade.MaschinendatenPfad);
        fs::create_directories(daten / "hybrid/t23k/firmware");
        (void)platform::WriteFileAtomic(daten / "hybrid/bootloader_II.hex",
                                        benchsupport::Muster(6144, 3));
        (void)platform::WriteFileAtomic(daten / "hybrid/t23k/firmware/sample.hex",
                                        benchsupport::Muster(65536, 9));
        maschine.maschine.ClearLogs();
    }

    benchsupport::Zuhause zuhause;
    platform::VirtualClock clock;
    ui::Loop loop{clock};
    ui::App app{loop};
    testsupport::Simulierte maschine{loop, platform::LineModel{.enabled = true},
                                     sim::Family::Hybrid, 10};
    platform::vendor::DlnexStandIn dlnex{
        [this](int) -> std::shared_ptr<platform::ByteEndpoint> { return maschine.enden.first; }};
    platform::vendor::QtrvStandIn qtrv{
        [](int) -> std::shared_ptr<platform::ByteEndpoint> { return nullptr; }};
    shell::Anwendung anwendung{app, platform::HostEnv(zuhause.Pfad()), dlnex, qtrv,
                               shell::Hashkosten::Minimal()};
};

void BM_ModuleDownloadHybridFirmware(benchmark::State& state) {
    for (auto _ : state) {
        HybridPruefstand s;
        firmware::hybridsoftwaredownload& f =
            s.anwendung.Fenster<firmware::hybridsoftwaredownload>();
        f.Show();
        f.UpdateFile.ClickItem(f.UpdateFile.FindItem("sample.hex"));
        std::int64_t ende = -1;
        s.loop.When([&f] { return f.Schritt() == 11; }, [&] { ende = s.clock.NowMs(); });
        f.start.ClickByUser();
        const std::int64_t erster = benchsupport::Zeitpunkt(s.maschine.maschine, 0);
        const std::int64_t warten = benchsupport::Zeitpunkt(s.maschine.maschine, 1025) -
                                    benchsupport::Zeitpunkt(s.maschine.maschine, 1024);
        int telegramme = 0;
        for (const auto& q : s.maschine.maschine.Requests())
            telegramme += q.command == 212 && q.atMs <= ende ? 1 : 0;
        if (erster < 0 || ende < 0 || warten <= 0) {
            state.SkipWithError("the download did not complete");
            return;
        }
        // The wait goes together with the one block period it ends.
        const double virtuell = static_cast<double>(ende - erster - warten);
        const double jeTelegramm = virtuell / (telegramme - 1);
        state.counters["telegrams"] = telegramme;
        state.counters["virtual_ms"] = jeTelegramm;
        state.counters["line_ms"] = benchsupport::kBlockLeitungMs;
        state.counters["ratio"] = jeTelegramm / benchsupport::kBlockLeitungMs;
        state.counters["ratio_tick"] =
            jeTelegramm / (benchsupport::kBlockLeitungMs + benchsupport::kTaktMs);
        if (jeTelegramm / (benchsupport::kBlockLeitungMs + benchsupport::kTaktMs) > 1.25)
            state.SkipWithError("slower than 1.25 x (line time + one tick) per telegram");
    }
}
BENCHMARK(BM_ModuleDownloadHybridFirmware)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
