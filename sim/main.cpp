// machine-sim: serves the simulated machine on a pseudo-terminal, linked as a COM port, so the
// service tool can be tried without a machine. Runs until SIGINT, SIGTERM or SIGHUP.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <poll.h>
#include <signal.h>
#include <stdexcept>
#include <string>
#include <sys/signalfd.h>
#include <unistd.h>
#include <vector>

#include "platform/clock.h"
#include "platform/host_env.h"
#include "sim/bus_traffic.h"
#include "sim/com_link.h"
#include "sim/family.h"
#include "sim/hybrid_tester.h"
#include "sim/machine.h"
#include "sim/pty_port.h"
#include "sim/sim_options.h"
#include "sim/value_motion.h"
#include "ui/loop.h"

namespace {

constexpr int kExitUsage = 2;
constexpr int kExitFailure = 1;

// SIGINT, SIGTERM and SIGHUP arrive as input on a descriptor, so the loop ends in an orderly way.
int BlockStopSignalsIntoFd() {
    // The signals must be blocked before the descriptor can deliver them; unblocked, their default
    // action would end the process at once. Returns -1 when signalfd fails, which the caller
    // checks.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGHUP);
    sigprocmask(SIG_BLOCK, &signals, nullptr);
    return signalfd(-1, &signals, SFD_NONBLOCK | SFD_CLOEXEC);
}

// Whole seconds are padded to eight columns and the rest to three digits, so trace lines align:
// 12345 ms gives 12.345 behind six spaces, and 5 ms gives 0.005.
std::string Timestamp(std::int64_t ms) {
    char text[32];
    std::snprintf(text, sizeof text, "%8lld.%03lld", static_cast<long long>(ms / 1000),
                  static_cast<long long>(ms % 1000));
    return text;
}

// The order of the locals matters: the link needs the port's slave path, and the machine keeps a
// reference to the loop, so the loop is declared first and destroyed later.
int Serve(const sim::SimOptions& options) {
    const int stopFd = BlockStopSignalsIntoFd();
    if (stopFd < 0) {
        std::perror("machine-sim: signalfd");
        return kExitFailure;
    }
    auto port = std::make_shared<sim::PtyPort>();
    const platform::HostEnv env =
        options.home ? platform::HostEnv(*options.home) : platform::HostEnv::FromEnvironment();
    sim::ComLink link(env, options.comPort, port->SlavePath());

    platform::RealClock clock;
    ui::Loop loop(clock);
    sim::Machine machine(loop, port);
    const int machineType = options.machineType.value_or(sim::DefaultMachineType(options.family));
    sim::InstallFamily(machine, options.family, machineType);
    sim::ApplyIdentificationOptions(options, machine.State().identity);
    // The hybrid's RAM map follows its software byte.
    if (options.family == sim::Family::Hybrid && options.software) sim::SeedHybridRam(machine);
    try {
        sim::ApplyBehaviourOptions(options, machine);
    } catch (const std::invalid_argument& error) {
        std::cerr << "machine-sim: " << error.what() << '\n';
        return kExitFailure;
    }
    if (options.flashDir) {
        // With an error_code the call reports failure without throwing, and a directory that
        // already exists counts as success.
        std::error_code error;
        std::filesystem::create_directories(*options.flashDir, error);
        if (error) {
            std::cerr << "machine-sim: cannot make " << *options.flashDir << ": " << error.message()
                      << '\n';
            return kExitFailure;
        }
    }
    // The libraries of the tool open this same port.
    machine.State().identity.route.quietMs = sim::kOneLineRouteQuietMs;
    // The request and answer logs serve tests and keep growing until cleared, which a simulator
    // left running does not need.
    machine.SetLogging(false);
    const std::int64_t startMs = clock.NowMs();
    auto print = [&](const std::string& line) {
        std::cout << Timestamp(clock.NowMs() - startMs) << ' ' << line << std::endl;
    };
    if (options.trace) machine.SetTrace(print);
    // What the tester switches shows with or without the trace.
    machine.State().outputs.sink = print;
    sim::StartValueMotion(machine, options.family);
    sim::StartBusTraffic(machine, options.family, options.busTelegramsPerSecond);

    // The loop's waiting happens here: one poll covers the stop descriptor at index 0 and the
    // port's entries behind it, so neither a signal nor a byte has to wait for the other's
    // timeout.
    loop.SetIdleHandler([&](std::int64_t maxWaitMs) {
        std::vector<pollfd> fds{{stopFd, POLLIN, 0}};
        port->AddPollFds(fds);
        // A negative wait means no timer is due, so poll blocks until input comes. Longer waits
        // are capped, which also keeps the cast to int in range: 90000 becomes 60000.
        const int timeout =
            maxWaitMs < 0 ? -1 : static_cast<int>(std::min<std::int64_t>(maxWaitMs, 60'000));
        // Zero is a timeout and a negative result a failed or interrupted poll; both hand control
        // back to the loop.
        if (poll(fds.data(), fds.size(), timeout) <= 0) return;
        if (fds[0].revents & POLLIN) {
            loop.RequestExit();
            return;
        }
        port->HandlePoll(&fds[1]);
    });

    std::cout << "machine-sim: " << sim::FamilyName(options.family) << " machine, type "
              << machineType << ", on " << port->SlavePath() << ", COM" << options.comPort << " at "
              << link.Path().string() << std::endl;
    try {
        // The loop has no end condition: a stop signal leads to ExitRequested, which leaves it.
        // Other exceptions pass through to main and end in exit code 1.
        for (;;) loop.DoEvents();
    } catch (const ui::ExitRequested&) {
    }
    std::cout << "machine-sim: stopped" << std::endl;
    close(stopFd);
    return 0;
}

}  // namespace

// Exit codes: 2 for options that cannot be parsed, 1 for a failure while setting up or running, 0
// for help and for an orderly stop.
int main(int argc, char** argv) {
    const sim::ParsedOptions parsed =
        sim::ParseSimOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.options) {
        std::cerr << "machine-sim: " << parsed.error << '\n' << sim::SimUsage();
        return kExitUsage;
    }
    if (parsed.options->help) {
        std::cout << sim::SimUsage();
        return 0;
    }
    try {
        return Serve(*parsed.options);
    } catch (const std::exception& error) {
        std::cerr << "machine-sim: " << error.what() << '\n';
        return kExitFailure;
    }
}
