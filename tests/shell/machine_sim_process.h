#pragma once
// The real program against machine-sim on a pseudo-terminal linked as COM1, in real time: the
// simulator as a child process, and a program with its libraries carried over the same port,
// as the real program runs. Every wait of a test using it is bounded.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <thread>

#include "platform/vendor/dlnex_stand_in.h"
#include "platform/vendor/qtrv_stand_in.h"
#include "platform/vendor/serial_route.h"
#include "tests/shell/shell_fixture.h"

extern char** environ;

namespace endtoend {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

class MaschinenSimulator {
public:
    MaschinenSimulator(const fs::path& home, const std::vector<std::string>& args) {
        std::vector<std::string> env{"ZORVIK_HOME=" + home.string()};
        for (char** e = environ; *e; ++e) {
            if (std::string(*e).rfind("ZORVIK_HOME=", 0) != 0) env.emplace_back(*e);
        }
        std::vector<std::string> argv{ZORVIK_MACHINE_SIM};
        argv.insert(argv.end(), args.begin(), args.end());
        const std::string ausgabe = (home / "machine-sim.txt").string();
        posix_spawn_file_actions_t aktionen;
        posix_spawn_file_actions_init(&aktionen);
        posix_spawn_file_actions_addopen(&aktionen, 1, ausgabe.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&aktionen, 1, 2);
        if (posix_spawn(&pid_, argv[0].c_str(), &aktionen, nullptr, Zeiger(argv).data(),
                        Zeiger(env).data()) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&aktionen);
    }
    ~MaschinenSimulator() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    bool Gestartet() const { return pid_ > 0; }

private:
    static std::vector<char*> Zeiger(std::vector<std::string>& texte) {
        std::vector<char*> z;
        for (auto& t : texte) z.push_back(t.data());
        z.push_back(nullptr);
        return z;
    }
    pid_t pid_ = -1;
};

// The program with its libraries carried over the same port, as the real program runs.
struct EchtesProgramm {
    explicit EchtesProgramm(const std::vector<std::string>& simArgs)
        : sim(Vorbereitet(zuhause), simArgs) {
        const fs::path link = zuhause.path() / "dosdevices" / "com1";
        const auto ende = std::chrono::steady_clock::now() + 5s;
        while (!fs::is_symlink(link) && std::chrono::steady_clock::now() < ende)
            std::this_thread::sleep_for(10ms);
        bereit = sim.Gestartet() && fs::is_symlink(link);
        app.SetScreenSize(15360, 11520);
    }
    static const fs::path& Vorbereitet(const TempFolder& z) {
        fs::copy(fs::path(ZORVIK_SOURCE_DIR) / "data" / "drive_c", z.path() / "drive_c",
                 fs::copy_options::recursive);
        return z.path();
    }
    void Starten() { anwendung.Start(); }

    TempFolder zuhause;
    MaschinenSimulator sim;
    bool bereit = false;
    platform::RealClock uhr;
    ui::Loop schleife{uhr};
    ui::App app{schleife};
    platform::HostEnv env{zuhause.path()};
    platform::vendor::DlnexStandIn dlnex{platform::vendor::SerialEndpointFactory(env)};
    platform::vendor::QtrvStandIn qtrv{platform::vendor::SerialEndpointFactory(env)};
    shell::Anwendung anwendung{app, env, dlnex, qtrv, shell::Hashkosten::Minimal()};
};

}  // namespace endtoend
