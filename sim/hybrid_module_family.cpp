// The hybrid module: a head (bus module 0; address 15 in its bus configuration) with modules at
// addresses 1..8 and 11..13, served in the standard command set. From its boot loader it greets
// with 11.
#include "sim/family.h"
#include "sim/module_status.h"

namespace sim {
namespace {

constexpr std::uint8_t kHeadAddress = 15;
constexpr std::uint8_t kHeadModule = 0;
// Word 30 of hybrid module 1's word area (words from address 64 on): a divisor of the module,
// never 0 in a machine.
constexpr std::uint8_t kHybridModule1 = 1;
constexpr std::uint8_t kWord30Address = 64 + 2 * 30;
// The service counter a fresh machine holds at 16-bit 600: hours since the last service (300)
// and the service interval (500), each low byte first.
constexpr std::uint16_t kServiceCounterAddress = 600;
const Bytes kServiceCounter{0x2C, 0x01, 0xF4, 0x01};

}  // namespace

void InstallHybridModuleFamily(Machine& machine) {
    InstallStandardCommandSet(machine);
    Identity& identity = machine.State().identity;
    identity.greetingStatus = 1;
    identity.bootGreetingStatus = 11;
    identity.identificationStatus = 20;
    // Head, drive module, cleaning module 1 and a module at address 11.
    identity.configuration = {kFamilyCodeStandard,
                              0,
                              50,
                              {{kHeadAddress, 0, 0x12}, {1, 0, 0x20}, {5, 0, 0x53}, {11, 0, 0x10}},
                              std::nullopt};
    machine.Module(kHeadModule).Write16(kServiceCounterAddress, kServiceCounter);
    for (const ModuleSlot& slot : identity.configuration.slots) {
        if (slot.address != kHeadAddress) machine.Module(slot.address);
    }
    machine.Module(kHybridModule1).Write8(kWord30Address, {100, 0});
    ReportModulesReady(machine, StatusLayout::HybridModule);
}

}  // namespace sim
