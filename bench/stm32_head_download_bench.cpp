// The STM32 head's 512 KB image through the head update: the real program on the virtual clock
// against the simulated STM32 head on the line model at 38,400 baud, every page sent, from the
// first block posted to the acknowledged end block. Run on purpose
// (zorvik_bench --benchmark_filter=Stm32HeadDownload); the counters are the result:
//   telegrams   block telegrams on the line in that time (210 and 211 are two per block)
//   virtual_s   program time of the transfer
//   line_s      the time those telegrams and their answers occupy the line
//   bound_s     line_s and one poll tick per telegram (the engine restarts its tick after every
//               answer): what the transfer cannot undercut
//   ratio_line  virtual_s / line_s
//   ratio       virtual_s / bound_s; above 1.25 the run reports an error
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "firmware/image/firmware_image.h"
#include "bench/bench_support.h"
#include "firmware/firmware_windows.h"
#include "firmware/stm32head/stm32_head_update.h"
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

namespace fs = std::filesystem;

constexpr std::size_t kKopfbildBytes = 0x80000;
constexpr std::size_t kBereich = 0x5000;
constexpr int kBloecke = 7872;    // block addresses 320..0x1FFF; then the end block
constexpr int kAntwortBytes = 5;  // AA, length, echo, status, checksum
constexpr int kGruppeT470K = 1;   // in the hub's list

enum class Weg { Seriell, ZweiteBibliothek };

// The program connected to an STM32 head over the serial route (the head greets with 1) or the
// second library's route (it asks for it); the head's boot loader takes 212 in one step or
// 210 and 211.
struct KopfPruefstand {
    KopfPruefstand(Weg weg, bool einschritt)
        : maschine(loop, platform::LineModel{.enabled = true}, sim::Family::Stm32Head) {
        loop.SetVirtualBudget(0);
        sim::MachineState& s = maschine.maschine.State();
        if (weg == Weg::ZweiteBibliothek) {
            s.identity.route.quietMs = 3000;
        } else {
            s.identity.greetingStatus = 1;
        }
        s.oneStepBootLoader = einschritt;
        anwendung = std::make_unique<shell::Anwendung>(app, platform::HostEnv(heim.Pfad()), dlnex,
                                                       qtrv, shell::Hashkosten::Minimal());
        firmware::FirmwareFensterRegistrieren(*anwendung);
        anwendung->Start();
        dlnex.DLNEX_DllInit(platform::vendor::ComPortName(1));
        P().verbindung.CanAktiv = state::kWahr;
        anwendung->Fenster<shell::frmService>().DisplayComputer[0].ClickByUser();
        loop.WaitUntil([this] {
            return P().module.BuskonfigGueltig == state::kWahr && P().postfach.Kommando == 0;
        });
        verbunden = P().verbindung.Online == 1 &&
                    state::Gesetzt(P().verbindung.QtrvGewuenscht) == (weg == Weg::ZweiteBibliothek);
        // The version rule lets a later image through: over the second route address 2 reports
        // 80, over the serial route the supervisor loads without the switch image.
        P().module.ModulVersionNachAdresse[2] = 80;
        P().shell.SupervisorAktiv = weg == Weg::Seriell ? state::kWahr : state::kFalsch;
        maschine.maschine.SetLogging(true);
        maschine.maschine.ClearLogs();
    }
    state::Programm& P() { return anwendung->P(); }
    bool Schreiben(const std::string& ordner, const std::string& name, const sim::Bytes& inhalt) {
        const fs::path ziel = fs::path(anwendung->HostPfad(P().pfade.MaschinendatenPfad)) / ordner;
        fs::create_directories(ziel);
        return platform::WriteFileAtomic(ziel / name, inhalt).ok();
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
    bool verbunden = false;
};

// Every page holds code; the head version 5.0 at 0x7FFF0.
sim::Bytes Bild() {
    sim::Bytes b(kKopfbildBytes, 0xFF);
    for (std::size_t i = kBereich; i < kKopfbildBytes; ++i)
        b[i] = static_cast<std::uint8_t>((i * 7 + i / 64) & 0xFF);
    b[0x7FFF0] = 5;
    b[0x7FFF1] = 0;
    // The sum as the converter writes it: a download refuses a damaged image unless asked.
    const firmware::Abbildregeln regeln = firmware::RegelnVon(firmware::Abbildart::HeadStm32);
    (void)firmware::PruefsummeEintragen(firmware::FuerAbbild(regeln, b), b);
    return b;
}

void Messen(benchmark::State& state, Weg weg, bool einschritt, double taktS) {
    for (auto _ : state) {
        KopfPruefstand s(weg, einschritt);
        if (!s.verbunden) {
            state.SkipWithError("the head did not connect on the route asked for");
            return;
        }
        const sim::Bytes bild = Bild();
        if (!s.Schreiben("Modul_STM32/T470K/firmware", "bench.PIC", bild)) {
            state.SkipWithError("cannot write the image");
            return;
        }
        auto& f = s.anwendung->Fenster<firmware::M_KopfSTM32_SoftwareUpdate>();
        f.Show();
        f.Maschinentyp.SelectItemByUser(kGruppeT470K);
        f.UpdateFile.ClickItem(f.UpdateFile.FindItem("bench.PIC"));

        const int befehl = einschritt ? 212 : 210;
        std::int64_t beginn = -1;
        std::int64_t ende = -1;
        state::Kommandopostfach& post = s.P().postfach;
        // Runs in every turn of the loop and never holds.
        s.loop.When(
            [&] {
                if (beginn < 0 && post.Kommando == befehl && post.BlockNr == 0)
                    beginn = s.clock.NowMs();
                // The last turn that still waits for the end block's answer.
                if (post.BlockNr == kBloecke && post.BlockQuittiert != state::kWahr)
                    ende = s.clock.NowMs();
                return false;
            },
            [] {});
        f.start.ClickByUser();

        const sim::FlashImage& flash =
            s.maschine.maschine.State().bootLoader.Flash(sim::FlashTarget::Head);
        if (beginn < 0 || ende <= beginn || !flash.EndBlockTaken() ||
            flash.Read(kBereich, kKopfbildBytes - kBereich) !=
                sim::Bytes(bild.begin() + kBereich, bild.end())) {
            state.SkipWithError("the head's flash differs from the image");
            return;
        }
        int telegramme = 0;
        double leitungS = 0;
        for (const auto& q : s.maschine.maschine.Requests()) {
            if (q.command < 210 || q.command > 212 || q.atMs < beginn || q.atMs > ende) continue;
            ++telegramme;
            leitungS += static_cast<double>(q.raw.size() + kAntwortBytes) * benchsupport::kByteS;
        }
        const double virtuellS = static_cast<double>(ende - beginn) / 1000.0;
        const double grenzeS = leitungS + telegramme * taktS;
        state.counters["telegrams"] = telegramme;
        state.counters["virtual_s"] = virtuellS;
        state.counters["line_s"] = leitungS;
        state.counters["bound_s"] = grenzeS;
        state.counters["ratio_line"] = virtuellS / leitungS;
        state.counters["ratio"] = virtuellS / grenzeS;
        if (virtuellS / grenzeS > 1.25)
            state.SkipWithError("slower than 1.25 x (line time + one tick) per telegram");
    }
}

void BM_Stm32HeadDownload212Serial(benchmark::State& state) {
    Messen(state, Weg::Seriell, true, 0.050);
}
BENCHMARK(BM_Stm32HeadDownload212Serial)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Stm32HeadDownload212SecondLibrary(benchmark::State& state) {
    Messen(state, Weg::ZweiteBibliothek, true, 0.005);
}
BENCHMARK(BM_Stm32HeadDownload212SecondLibrary)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Stm32HeadDownload210Serial(benchmark::State& state) {
    Messen(state, Weg::Seriell, false, 0.050);
}
BENCHMARK(BM_Stm32HeadDownload210Serial)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
