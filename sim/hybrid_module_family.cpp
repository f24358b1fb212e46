// The hybrid module: a head (bus module 0; address 15 in its bus configuration) with modules at
// addresses 1..8 and 11..13, served in the standard command set. From its boot loader it greets
// with 11. The head and the modules hold their parameter blocks (hybrid_module_blocks.h). Its
// head takes the STM32 head's firmware images, so its boot loader checks blocks as that one's.
#include "sim/block_commands.h"
#include "sim/family.h"
#include "sim/hybrid_module_blocks.h"
#include "sim/module_status.h"

namespace sim {
namespace {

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
    // Head, hybrid module 1, drive modules 1 and 2, cleaning module 1, a charger at address 11
    // (no parameter list) and the service module.
    identity.configuration = {kFamilyCodeStandard,
                              0,
                              50,
                              {{kStandardHeadAddress, 0, 0x12},
                               {1, 0, 0x20},
                               {3, 0, 0x21},
                               {4, 0, 0x21},
                               {5, 0, 0x53},
                               {11, 0, 0x10},
                               {13, 0, 0x23}},
                              std::nullopt};
    machine.Module(kHybridHeadNode).Write16(kServiceCounterAddress, kServiceCounter);
    for (const ModuleSlot& slot : identity.configuration.slots) {
        if (slot.address != kStandardHeadAddress) machine.Module(slot.address);
    }
    InstallHybridModuleBlocks(machine);
    machine.State().blocks.region = Stm32HeadRegions(machine);
    ReportModulesReady(machine, StatusLayout::HybridModule);
}

}  // namespace sim
