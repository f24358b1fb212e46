/*
 * Installs the head's requests that consist of a command byte alone: mode changes, the service
 * module's update modes, loading the EEPROM defaults and the end of a download. They all go
 * through one helper, which acknowledges the request and hands the state change over as the
 * reply's effect. A busy or refused answer therefore changes neither modes nor counters. The
 * installers are separate so that a controller can be given just the requests it knows.
 */
#include "sim/mode_commands.h"

#include "sim/answers.h"
#include "sim/modes.h"
#include "sim/module_boot_loader.h"

namespace sim {
namespace {

constexpr std::uint8_t kService = 231;
constexpr std::uint8_t kDisplayText = 232;
constexpr std::uint8_t kBootLoader = 233;
constexpr std::uint8_t kServiceModuleApplication = 234;
constexpr std::uint8_t kTest = 235;
constexpr std::uint8_t kServiceModuleBootLoader = 236;
constexpr std::uint8_t kRestart = 228;
constexpr std::uint8_t kEepromRequest = 9;
constexpr std::uint8_t kEepromResult = 10;
constexpr std::uint8_t kDownloadEnd = 254;

// A one-byte request whose acknowledgement carries `change`.
void InstallSimple(Machine& machine, std::uint8_t command, std::function<void()> change) {
    // Data behind the command byte makes the request malformed, and it gets no answer.
    machine.SetHandler(command, [command, change](const Request& request) -> std::optional<Reply> {
        if (!request.data.empty()) return std::nullopt;
        return Done(command, change);
    });
}

}  // namespace

void InstallHeadModeRequests(Machine& machine) {
    InstallSimple(machine, kService, [&machine] { mode::Enter(machine, mode::kService); });
    InstallSimple(machine, kDisplayText, [&machine] { mode::Enter(machine, mode::kDisplayText); });
    InstallSimple(machine, kTest, [&machine] { mode::Enter(machine, mode::kTest); });
    InstallSimple(machine, kRestart, [&machine] { mode::Enter(machine, mode::kNormal); });
    InstallBootLoaderRequest(machine);
    // This and the next request only record which update mode was asked for; the head's own mode
    // is not entered anew.
    InstallSimple(machine, kServiceModuleApplication, [&machine] {
        machine.State().serviceModuleMode = ServiceModuleMode::Application;
    });
    InstallSimple(machine, kServiceModuleBootLoader, [&machine] {
        machine.State().serviceModuleMode = ServiceModuleMode::BootLoader;
    });
}

void InstallEepromDefaults(Machine& machine) {
    // Loading takes the head a while: it answers 10 busy meanwhile, as many times as the state
    // says (a busy fault on 10, armed by each acknowledged 9; a test may also arm one itself).
    InstallSimple(machine, kEepromRequest, [&machine] {
        MachineState& state = machine.State();
        ++state.eepromDefaultsLoads;
        // With the state at 3, an acknowledged 9 makes the next three requests of 10 busy and the
        // fourth done. At 0 no fault is armed, and 10 succeeds at once.
        if (state.eepromLoadingBusyAnswers > 0) {
            machine.InjectFault({.kind = FaultKind::AnswerBusy,
                                 .times = state.eepromLoadingBusyAnswers,
                                 .command = kEepromResult});
        }
    });
    // The result request changes nothing and does not check that a 9 came before it.
    InstallSimple(machine, kEepromResult, {});
}

void InstallBootLoaderRequest(Machine& machine) {
    InstallSimple(machine, kBootLoader, [&machine] { mode::EnterBootLoader(machine); });
}

void InstallDownloadEnd(Machine& machine) {
    InstallSimple(machine, kDownloadEnd, [&machine] {
        ++machine.State().downloadEnds;
        EndDownloads(machine);
    });
}

}  // namespace sim
