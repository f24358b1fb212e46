/*
 * Installs the handlers through which a machine tells who it is. The handlers read
 * MachineState::identity at the time of each request, so a later change of the identity shows in
 * the next answer. The two-step queries keep no memory of their first step: the result command
 * answers even if the request command never came. The hello alone changes state, namely the route
 * bookkeeping and, through its effect, the mode.
 */
#include "sim/identity_commands.h"

#include "sim/answers.h"
#include "sim/modes.h"

namespace sim {
namespace {

constexpr std::uint8_t kGreeting = 230;
constexpr std::uint8_t kConfigurationRequest = 15;
constexpr std::uint8_t kConfigurationResult = 16;
constexpr std::uint8_t kIdentificationRequest = 250;
constexpr std::uint8_t kIdentificationResult = 251;

// Puts echo and status in front, where Machine::Serve expects them when it replaces the status at
// index 1.
Reply WithData(std::uint8_t echo, std::uint8_t status, const Bytes& data) {
    Bytes payload{echo, status};
    payload.insert(payload.end(), data.begin(), data.end());
    return payload;
}

}  // namespace

void InstallGreeting(Machine& machine, bool returnsToNormal) {
    machine.SetHandler(
        kGreeting, [&machine, returnsToNormal](const Request& request) -> std::optional<Reply> {
            if (!request.data.empty()) return std::nullopt;
            Identity& identity = machine.State().identity;
            // Leaves before the route logic, so a boot loader hello neither asks for the route nor
            // changes the mode. With a boot status of 0 the normal path below answers.
            if (mode::InBootLoader(machine) && identity.bootGreetingStatus != 0)
                return Status(kGreeting, identity.bootGreetingStatus);
            std::uint8_t status = identity.greetingStatus;
            if (status == kGreetingWantsQtrvRoute || status == kGreetingWantsCanRoute) {
                RouteState& route = identity.route;
                // With quietMs 3000, a hello at 0 ms gets the route status, one at 1000 ms is
                // acknowledged, and one at 5000 ms gets the route status again if nothing was
                // heard in between. Machine::Serve notes the time of other requests too, so these
                // also keep the route alive.
                if (route.quietMs > 0) {
                    // Heard over the route only while the tool keeps talking after the answer.
                    if (route.asked && request.atMs - route.lastHeardMs >= route.quietMs)
                        route.asked = false;
                    // Takes the old mark before setting it; the other way round, the very first
                    // hello would count as heard over the route.
                    route.reached = route.asked;
                    route.asked = true;
                }
                if (route.reached) status = kStatusDone;
            }
            // The mode change waits in the effect, so a hello answered with a fault status leaves
            // the mode alone. The boot loader is checked again because a machine without a boot
            // status gets here from it too.
            return Status(kGreeting, status, [&machine, returnsToNormal] {
                if (returnsToNormal && !mode::InBootLoader(machine))
                    mode::Enter(machine, mode::kNormal);
            });
        });
}

void InstallBusConfiguration(Machine& machine) {
    machine.SetHandler(kConfigurationRequest, [](const Request& request) -> std::optional<Reply> {
        if (!request.data.empty()) return std::nullopt;
        return Done(kConfigurationRequest);
    });
    machine.SetHandler(
        kConfigurationResult, [&machine](const Request& request) -> std::optional<Reply> {
            if (!request.data.empty()) return std::nullopt;
            return WithData(kConfigurationResult, kStatusDone,
                            BusConfigurationData(machine.State().identity.configuration));
        });
}

void InstallIdentification(Machine& machine) {
    machine.SetHandler(
        kIdentificationRequest, [&machine](const Request& request) -> std::optional<Reply> {
            if (!request.data.empty()) return std::nullopt;
            return Status(kIdentificationRequest, machine.State().identity.identificationStatus);
        });
    machine.SetHandler(
        kIdentificationResult, [&machine](const Request& request) -> std::optional<Reply> {
            if (!request.data.empty()) return std::nullopt;
            const Identity& identity = machine.State().identity;
            // Comes first, so a service module answers even when the machine itself has no
            // identification to give.
            if (identity.serviceModuleVersion) {
                return WithData(kIdentificationResult, kStatusBusy,
                                ServiceModuleBusyData(*identity.serviceModuleVersion));
            }
            // A machine without an identification has nothing to say to the second step either.
            if (identity.identificationStatus != kStatusDone) return std::nullopt;
            // A node whose firmware stage has not ended answers from its boot loader.
            Identification identification = identity.identification;
            const ModuleBootLoader& loader = machine.State().moduleBootLoader;
            // Changes only the copy; the stored identity keeps its versions, and they show again
            // once the node is no longer listed as incomplete.
            for (IdentEntry& entry : identification.entries) {
                if (loader.incomplete.count(entry.node) == 0) continue;
                entry.version = 0;
                if (loader.incompleteIdentifiesWithCodeZero) entry.machineCode = 0;
            }
            return WithData(kIdentificationResult, kStatusDone, IdentificationData(identification));
        });
}

}  // namespace sim
