// The service module, connected in place of a machine. It answers only its two update requests
// and the block command: 236 puts it into the update of its boot loader (blocks 0..71), 234 into
// that of its application (72..1011); the kind with CAN takes its whole image (0..2047) in either.
// After an end block it restarts, silent for the restart time, and leaves its update mode.
#include "sim/answers.h"
#include "sim/block_commands.h"
#include "sim/family.h"

namespace sim {
namespace {

constexpr std::uint8_t kApplicationUpdate = 234;
constexpr std::uint8_t kBootLoaderUpdate = 236;
constexpr std::uint8_t kBlock = 212;
constexpr std::uint32_t kBootLoaderLast = 71;
constexpr std::uint32_t kApplicationLast = 1011;
constexpr std::uint32_t kCanLast = 2047;
// Under the 6 s the tool waits after the boot loader's pass.
constexpr std::int64_t kRestartMs = 3000;

void InstallUpdateRequest(Machine& machine, std::uint8_t command, ServiceModuleMode mode) {
    machine.SetHandler(
        command, [&machine, command, mode](const Request& request) -> std::optional<Reply> {
            if (!request.data.empty()) return std::nullopt;
            if (mode == ServiceModuleMode::BootLoader &&
                machine.State().serviceModuleIgnoresBootUpdate)
                return std::nullopt;
            return Done(command, [&machine, mode] { machine.State().serviceModuleMode = mode; });
        });
}

std::optional<BlockRegion> RegionOf(Machine& machine) {
    MachineState& state = machine.State();
    auto restart = [&machine] {
        machine.GoSilent(machine.State().blocks.restartMs);
        machine.State().serviceModuleMode = ServiceModuleMode::None;
    };
    switch (state.serviceModuleMode) {
        case ServiceModuleMode::None: return std::nullopt;
        case ServiceModuleMode::BootLoader:
            if (!state.serviceModuleCan)
                return MakeRegion(FlashTarget::Head, 0, kBootLoaderLast, "servicemodule.bin",
                                  restart);
            break;
        case ServiceModuleMode::Application:
            if (!state.serviceModuleCan)
                return MakeRegion(FlashTarget::Head, kBootLoaderLast + 1, kApplicationLast,
                                  "servicemodule.bin", restart);
            break;
    }
    return MakeRegion(FlashTarget::Head, 0, kCanLast, "servicemodule.bin", restart);
}

}  // namespace

void InstallServiceModule(Machine& machine) {
    InstallUpdateRequest(machine, kApplicationUpdate, ServiceModuleMode::Application);
    InstallUpdateRequest(machine, kBootLoaderUpdate, ServiceModuleMode::BootLoader);
    InstallSingleControllerBlockCommands(machine);
    machine.SetHandler(213, {});
    machine.SetHandler(202, {});
    BlockChecks& checks = machine.State().blocks;
    checks.region = [&machine](std::uint8_t command) -> std::optional<BlockRegion> {
        if (command != kBlock) return std::nullopt;
        return RegionOf(machine);
    };
    checks.commands = {kBlock};
    checks.restartMs = kRestartMs;
}

}  // namespace sim
