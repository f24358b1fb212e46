#pragma once
// The real program against machine-sim on a pseudo-terminal linked as COM1 (or the port its
// arguments name, given here too), in real time: the simulator as a child process, and a program
// with its libraries carried over the same port, as the real program runs. Every wait of a test
// using it is bounded.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/vendor/dlnex_stand_in.h"
#include "platform/vendor/qtrv_stand_in.h"
#include "platform/vendor/serial_route.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/machine_sim_process.h"

namespace endtoend {

struct EchtesProgramm {
    explicit EchtesProgramm(const std::vector<std::string>& simArgs, int comPort = 1)
        : sim(Vorbereitet(zuhause), simArgs, zuhause.path() / "machine-sim.txt") {
        bereit = sim.WaitForComLink(comPort);
        app.SetScreenSize(15360, 11520);
    }
    static const std::filesystem::path& Vorbereitet(TempFolder& z) {
        testsupport::InstallationsbaumKopieren(z);
        return z.path();
    }
    void Starten() { anwendung.Start(); }
    // Should a wait never end, the request ends as on a lost link `ms` from now.
    platform::CallbackId NotbremseSetzen(std::int64_t ms) {
        return schleife.At(uhr.NowMs() + ms, [this] { anwendung.P().postfach.KommAbbruch = 1; });
    }

    TempFolder zuhause;
    testsupport::SimProcess sim;
    bool bereit = false;
    platform::RealClock uhr;
    ui::Loop schleife{uhr};
    ui::App app{schleife};
    platform::HostEnv env{zuhause.path()};
    platform::vendor::DlnexStandIn dlnex{platform::vendor::SerialEndpointFactory(env, &schleife), uhr,
                                         env};
    platform::vendor::QtrvStandIn qtrv{platform::vendor::SerialEndpointFactory(env, &schleife)};
    shell::Anwendung anwendung{app, env, dlnex, qtrv, shell::Hashkosten::Minimal()};
};

// The samples `scripts/run --simulated-machine FAMILY` lays into the home before the tool starts.
inline bool BeispieleSchreiben(const std::filesystem::path& zuhause, const std::string& familie) {
    const std::string befehl = std::string("python3 '") + ZORVIK_SOURCE_DIR +
                               "/tools/make-firmware-samples/make_firmware_samples.py' --home '" +
                               zuhause.string() + "' " + familie;
    return std::system(befehl.c_str()) == 0;
}

}  // namespace endtoend
