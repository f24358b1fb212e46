// Firmware downloads against the simulated machine on the line model at 38,400 baud, on the
// virtual clock, from the first block to the acknowledged end block. The machine checks every
// block against the image instead of keeping it; a differing block fails the run. Run on
// purpose (zorvik_bench --benchmark_filter=Download); the counters are the result:
//   virtual_s   program time of the transfer
//   bound_s     what the transfer cannot undercut: the line time of its telegrams, and for the
//               paced head download one poll tick per telegram besides
//   ratio       virtual_s / bound_s (bar 1.25; the CAN service module's goal 1.10)
//   held_bytes  the largest growth of the live heap during the transfer (machine logs off)
//   held_ratio  held_bytes / the image's size (bar 3)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <malloc.h>
#include <memory>
#include <stdlib.h>
#include <string>

#include "firmware/image/firmware_image.h"
#include "bench/bench_support.h"
#include "firmware/firmware_windows.h"
#include "firmware/servicemodule/frm_servicemodul_update.h"
#include "firmware/standard/frm_software_update.h"
#include "platform/clock.h"
#include "platform/host_files.h"
#include "platform/vendor/dlnex_stand_in.h"
#include "platform/vendor/port_name.h"
#include "platform/vendor/qtrv_stand_in.h"
#include "shell/application.h"
#include "shell/frm_service.h"
#include "sim/boot_loader.h"
#include "state/programm.h"
#include "tests/support/install_tree.h"
#include "tests/support/simulated_machine.h"
#include "ui/loop.h"

namespace {

// A block telegram on the line: the request with its 66 payload bytes and the answer.
constexpr int kBlockTelegrammBytes = 76;

std::size_t LebenderHeap() { return mallinfo2().uordblks; }

// The program and a machine of a family on the line, the firmware windows registered.
struct FirmwarePruefstand {
    explicit FirmwarePruefstand(sim::Family familie)
        : maschine(loop, platform::LineModel{.enabled = true}, familie) {
        loop.SetVirtualBudget(0);
        maschine.maschine.SetLogging(false);
        // As in the real program: the libraries record no calls.
        dlnex.Log().SetRecording(false);
        qtrv.Log().SetRecording(false);
        anwendung = std::make_unique<shell::Anwendung>(app, platform::HostEnv(heim.Pfad()), dlnex,
                                                       qtrv, shell::Hashkosten::Minimal());
        firmware::FirmwareFensterRegistrieren(*anwendung);
        anwendung->Start();
        dlnex.DLNEX_DllInit(platform::vendor::ComPortName(1));
        anwendung->P().verbindung.CanAktiv = state::kWahr;
    }
    state::Programm& P() { return anwendung->P(); }
    bool Schreiben(const std::string& ordner, const std::string& name, const sim::Bytes& inhalt) {
        const std::filesystem::path ziel =
            std::filesystem::path(anwendung->HostPfad(P().pfade.MaschinendatenPfad)) / ordner;
        std::filesystem::create_directories(ziel);
        return platform::WriteFileAtomic(ziel / name, inhalt).ok();
    }

    // From the first block posted (212) to the acknowledged end block; the heap's largest growth.
    struct Messung {
        double sekunden = 0;
        std::size_t gehalten = 0;
    };
    template <class Starten>
    Messung Messen(int bloecke, Starten starten) {
        std::int64_t beginn = -1;
        std::int64_t ende = -1;
        const std::size_t basis = LebenderHeap();
        std::size_t spitze = basis;
        state::Kommandopostfach& post = P().postfach;
        // Runs in every turn of the loop and never holds.
        loop.When(
            [&] {
                spitze = std::max(spitze, LebenderHeap());
                if (beginn < 0 && post.Kommando == 212 && post.BlockNr == 0) beginn = clock.NowMs();
                // The last turn that still waits for the end block's answer.
                if (post.BlockNr == bloecke && post.BlockQuittiert != state::kWahr)
                    ende = clock.NowMs();
                return false;
            },
            [] {});
        starten();
        return {(ende - beginn) / 1000.0, spitze - basis};
    }

    benchsupport::Zuhause heim;
    platform::VirtualClock clock;
    ui::Loop loop{clock};
    ui::App app{loop};
    testsupport::Simulierte maschine;
    platform::vendor::DlnexStandIn dlnex{
        [this](int) -> std::shared_ptr<platform::ByteEndpoint> { return maschine.enden.first; }};
    platform::vendor::QtrvStandIn qtrv{
        [this](int) -> std::shared_ptr<platform::ByteEndpoint> { return maschine.enden.first; }};
    std::unique_ptr<shell::Anwendung> anwendung;
};

// The sum an image of the kind carries, as the converter writes it (a download refuses a
// damaged image unless asked).
void SummeEintragen(firmware::Abbildart art, sim::Bytes& bild) {
    (void)firmware::PruefsummeEintragen(firmware::FuerAbbild(firmware::RegelnVon(art), bild), bild);
}

// An image of `groesse` bytes with a pattern that differs from block to block.
sim::Bytes Muster(std::size_t groesse) {
    sim::Bytes b(groesse);
    for (std::size_t i = 0; i < groesse; ++i)
        b[i] = static_cast<std::uint8_t>((i * 7 + i / 64) & 0xFF);
    return b;
}

void Berichten(benchmark::State& state, const FirmwarePruefstand::Messung& m, double grenzeS,
               std::size_t bildBytes) {
    state.counters["virtual_s"] = m.sekunden;
    state.counters["bound_s"] = grenzeS;
    state.counters["ratio"] = m.sekunden / grenzeS;
    state.counters["held_bytes"] = static_cast<double>(m.gehalten);
    state.counters["held_ratio"] = static_cast<double>(m.gehalten) / static_cast<double>(bildBytes);
}

// The CAN service module's whole image: 2,048 blocks and the end block, unpaced.
void BM_DownloadServicemodulCan(benchmark::State& state) {
    for (auto _ : state) {
        FirmwarePruefstand s(sim::Family::ServiceModule);
        s.maschine.maschine.State().serviceModuleCan = true;
        sim::Bytes bild = Muster(0x20000);
        std::copy(firmware::kServiceCanText.begin(), firmware::kServiceCanText.end(),
                  bild.begin() + firmware::kServiceCanTextOffset);
        SummeEintragen(firmware::Abbildart::ServiceCan, bild);
        sim::FlashImage& flash =
            s.maschine.maschine.State().bootLoader.Flash(sim::FlashTarget::Head);
        flash.ExpectOnly(bild, 0);
        if (!s.Schreiben("module/servicemodul/firmware/can", "bench.PIC", bild)) {
            state.SkipWithError("cannot write the image");
            return;
        }
        auto& f = s.anwendung->Fenster<firmware::frmServicemodulUpdate>();
        f.Show();
        f.TypServmodulCan.ClickByUser();
        f.UpdateFile.ClickItem(f.UpdateFile.FindItem("bench.PIC"));
        const FirmwarePruefstand::Messung m = s.Messen(2048, [&] { f.start.ClickByUser(); });
        if (!flash.EndBlockTaken() || flash.DifferingBlocks() != 0) {
            state.SkipWithError("the module's flash differs from the image");
            return;
        }
        Berichten(state, m, 2049 * kBlockTelegrammBytes * benchsupport::kByteS, bild.size());
    }
}
BENCHMARK(BM_DownloadServicemodulCan)->Unit(benchmark::kMillisecond)->Iterations(1);

// The long head image through a one-step boot loader (1,833 telegrams of 212), paced by the
// 50 ms poll tick after each answer.
void BM_DownloadKopfCpuLang(benchmark::State& state) {
    for (auto _ : state) {
        FirmwarePruefstand s(sim::Family::Standard);
        s.maschine.maschine.State().oneStepBootLoader = true;
        sim::Bytes bild = Muster(0x20000);
        bild[firmware::kHeadPicEndByteOffset] = 0xDF;
        SummeEintragen(firmware::Abbildart::HeadPic, bild);
        sim::FlashImage& flash =
            s.maschine.maschine.State().bootLoader.Flash(sim::FlashTarget::Head);
        flash.ExpectOnly(sim::Bytes(bild.begin() + 0x1600, bild.begin() + 0x1E000), 88);
        if (!s.Schreiben("Modul_PIC18/tv260_470/firmware", "bench.PIC", bild)) {
            state.SkipWithError("cannot write the image");
            return;
        }
        s.anwendung->Fenster<shell::frmService>().DisplayComputer[0].ClickByUser();
        s.loop.WaitUntil([&] {
            return s.P().module.BuskonfigGueltig == state::kWahr && s.P().postfach.Kommando == 0;
        });
        auto& f = s.anwendung->Fenster<firmware::frmSoftwareUpdate>();
        f.Show();
        f.Maschinentyp.SelectItemByUser(0);
        f.UpdateFile.ClickItem(f.UpdateFile.FindItem("bench.PIC"));
        const FirmwarePruefstand::Messung m = s.Messen(1832, [&] { f.start.ClickByUser(); });
        if (!flash.EndBlockTaken() || flash.DifferingBlocks() != 0) {
            state.SkipWithError("the head's flash differs from the image");
            return;
        }
        Berichten(state, m, 1833 * (kBlockTelegrammBytes * benchsupport::kByteS + 0.050),
                  bild.size());
    }
}
BENCHMARK(BM_DownloadKopfCpuLang)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
