// The Dravlon power module's firmware download: the real program on the virtual clock against
// the simulated controller on the line model at 38,400 baud, a 128 KB image, over the cable and
// through the CAN library. Measured from the first block to the end block, less the wait after
// the first block (the controller erases meanwhile). Run on purpose
// (zorvik_bench --benchmark_filter=DravlonDownload); the counters are the result:
//   telegrams    block telegrams from the first block to the end block
//   virtual_s    program time of those telegrams, the first-block wait left out
//   virtual_ms   program time per block telegram
//   line_ms      time a block and its answer occupy the line (71 + 5 bytes, 10 bits per byte)
//   ratio        virtual_ms / line_ms
//   ratio_tick   virtual_ms / (line_ms + the 30 ms tick)
// The cable route waits one poll tick after every answer: above 1.25 x (line + tick) it reports
// an error. The library sends the next block as soon as the answer is in: above 1.25 x line.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/bench_support.h"
#include "firmware/firmware_windows.h"
#include "firmware/single_controller/frm_dravlonsoftwaredownload.h"
#include "platform/host_files.h"
#include "platform/vendor/dlnex_stand_in.h"
#include "platform/vendor/qtrv_stand_in.h"
#include "shell/application.h"
#include "shell/frm_service.h"
#include "sim/module_boot_loader.h"
#include "sim/single_controller_hooks.h"
#include "state/programm.h"
#include "tests/support/install_tree.h"
#include "tests/support/port_board.h"
#include "tests/support/simulated_machine.h"
#include "ui/app.h"
#include "ui/loop.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kBildBytes = 128 * 1024;
constexpr int kErsterBlock = 1024;
constexpr int kEndblock = 0xAAAA;

// The program connected to a T13N over the cable or, when the controller asks for it, over the
// CAN library on the same line; the image in the route's folder.
struct Pruefstand {
    explicit Pruefstand(bool bibliothek) {
        app.SetScreenSize(15360, 11520);
        if (!bibliothek) sim::AskForNoRoute(maschine.maschine);
        firmware::FirmwareFensterRegistrieren(anwendung);
        anwendung.Start();
        shell::frmService& haupt = anwendung.Fenster<shell::frmService>();
        haupt.Kanal().SeriellSetzen(ports);
        ports.Anschliessen(1, maschine.WerkzeugEnde());
        ports.SetCommPort(1);
        haupt.VScroll.SetValue(3);
        haupt.DisplayComputer[0].ClickByUser();
        loop.WaitUntil([this] { return P().verbindung.Online == 1 && P().postfach.Kommando == 0; });
        const fs::path ordner =
            fs::path(anwendung.HostPfad(P().pfade.MaschinendatenPfad)) /
            (bibliothek ? "dravlon/t13n/firmware/CAN" : "dravlon/t13n/firmware");
        fs::create_directories(ordner);
        bild = benchsupport::Muster(kBildBytes, 5);
        geschrieben = platform::WriteFileAtomic(ordner / "bench.L_hex", bild).ok();
        maschine.maschine.SetLogging(true);
        maschine.maschine.ClearLogs();
    }
    state::Programm& P() { return anwendung.P(); }

    benchsupport::Zuhause zuhause;
    platform::VirtualClock clock;
    ui::Loop loop{clock};
    ui::App app{loop};
    testsupport::Simulierte maschine{loop, platform::LineModel{.enabled = true},
                                     sim::Family::Dravlon, 30};
    testsupport::Portfeld ports;
    platform::vendor::DlnexStandIn dlnex{
        [this](int) -> std::shared_ptr<platform::ByteEndpoint> { return maschine.WerkzeugEnde(); },
        clock, platform::HostEnv(zuhause.Pfad())};
    platform::vendor::QtrvStandIn qtrv{
        [](int) -> std::shared_ptr<platform::ByteEndpoint> { return nullptr; }};
    shell::Anwendung anwendung{app, platform::HostEnv(zuhause.Pfad()), dlnex, qtrv,
                               shell::Hashkosten::Minimal()};
    platform::Bytes bild;
    bool geschrieben = false;
};

void Messen(benchmark::State& state, bool bibliothek) {
    for (auto _ : state) {
        Pruefstand s(bibliothek);
        if (s.P().verbindung.Online != 1 ||
            state::Gesetzt(s.P().verbindung.CanAktiv) != bibliothek) {
            state.SkipWithError("the controller did not connect on the route asked for");
            return;
        }
        if (!s.geschrieben) {
            state.SkipWithError("cannot write the image");
            return;
        }
        auto& f = s.anwendung.Fenster<firmware::dravlonSoftwaredownload>();
        f.Show();
        f.Leistungsmodul.ClickByUser();
        f.UpdateFile.ClickItem(f.UpdateFile.FindItem("bench.L_hex"));
        f.start.ClickByUser();

        const sim::Machine& m = s.maschine.maschine;
        const std::int64_t erster = benchsupport::Zeitpunkt(m, kErsterBlock);
        const std::int64_t zweiter = benchsupport::Zeitpunkt(m, kErsterBlock + 1);
        const std::int64_t ende = benchsupport::Zeitpunkt(m, kEndblock);
        int telegramme = 0;
        for (const auto& q : m.Requests())
            telegramme += q.command == 212 && q.atMs >= erster && q.atMs <= ende ? 1 : 0;
        const platform::Bytes flash =
            sim::NodeFlash(s.maschine.maschine, 1, 2).Read(kErsterBlock * 64, s.bild.size());
        if (erster < 0 || zweiter <= erster || ende <= zweiter || flash != s.bild) {
            state.SkipWithError("the download did not complete with the image in the flash");
            return;
        }
        // The first block's period holds the wait; the periods from the second block on are
        // the transfer's own.
        const int perioden = telegramme - 2;
        const double virtuell = static_cast<double>(ende - zweiter);
        const double jeTelegramm = virtuell / perioden;
        state.counters["telegrams"] = telegramme;
        state.counters["virtual_s"] = virtuell / 1000.0;
        state.counters["virtual_ms"] = jeTelegramm;
        state.counters["line_ms"] = benchsupport::kBlockLeitungMs;
        state.counters["ratio"] = jeTelegramm / benchsupport::kBlockLeitungMs;
        state.counters["ratio_tick"] =
            jeTelegramm / (benchsupport::kBlockLeitungMs + benchsupport::kTaktMs);
        const double schranke = bibliothek ? benchsupport::kBlockLeitungMs
                                           : benchsupport::kBlockLeitungMs + benchsupport::kTaktMs;
        if (jeTelegramm / schranke > 1.25) {
            state.SkipWithError(bibliothek ? "slower than 1.25 x line time per telegram"
                                           : "slower than 1.25 x (line time + one tick) per "
                                             "telegram");
        }
    }
}

void BM_DravlonDownloadPowerModuleSerial(benchmark::State& state) { Messen(state, false); }
BENCHMARK(BM_DravlonDownloadPowerModuleSerial)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_DravlonDownloadPowerModuleLibrary(benchmark::State& state) { Messen(state, true); }
BENCHMARK(BM_DravlonDownloadPowerModuleLibrary)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
