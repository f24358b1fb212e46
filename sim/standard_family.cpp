// The standard controller: a head CPU (bus module 0; address 15 in its bus configuration) with
// bus modules at addresses 1..9, served in the standard command set. Each module holds its
// parameter block, the head its system parameters, node 20 the operating values
// (parameter_blocks.h).
#include <vector>

#include "sim/addon_kits.h"
#include "sim/developer_cells.h"
#include "sim/family.h"
#include "sim/module_status.h"
#include "sim/parameter_blocks.h"
#include "sim/standard_tester.h"

namespace sim {
namespace {

constexpr std::uint8_t kStandardHeadModule = 0;
constexpr std::uint8_t kServiceModuleAddress = 8;
constexpr std::uint8_t kCleaningModuleAddress = 2;

// The counters a fresh machine holds: the head's operating hours at 16-bit 512 (minutes, hours
// low, hours high: 1234 h 56 min), its service counter at 16-bit 561 (three 16-bit values, none
// of them zero) and the cleaning module's backup of the hours at 8-bit 45 (1224 h 12 min).
constexpr std::uint16_t kOperatingHoursAddress = 512;
constexpr std::uint16_t kStandardServiceCounterAddress = 561;
constexpr std::uint8_t kBackupHoursAddress = 45;
const Bytes kOperatingHours{56, 0xD2, 0x04};
const Bytes kStandardServiceCounter{0xF4, 0x01, 0xC8, 0x00, 0x2C, 0x01};
const Bytes kBackupHours{12, 0xC8, 0x04};

// The drive module's variant: 1 on type 0, 2 (asynchronous drive) on type 3.
std::uint8_t DriveVariantOf(int machineType) {
    switch (machineType) {
        case 0: return 1;
        case 3: return 2;
        default: return 0;
    }
}

// The head names the asynchronous drive (variant 2) as its drive module does, so that the two
// agree on a type 3.
std::uint8_t HeadVariantOf(int machineType) { return DriveVariantOf(machineType) == 2 ? 2 : 0; }

// Head, accessory module, drive module, cleaning module 1, service module, and the lift modules
// as far as the type has them.
std::vector<ModuleSlot> SlotsOfType(int machineType) {
    std::vector<ModuleSlot> slots{{kStandardHeadAddress, HeadVariantOf(machineType), 0x35},
                                  {6, 0, 0x10},
                                  {1, DriveVariantOf(machineType), 0x21},
                                  {2, 0, 0x53},
                                  {kServiceModuleAddress, 0, 0x23}};
    if (machineType != 2) slots.push_back({4, 0, 0x14});
    if (machineType == 0 || machineType == 3) slots.push_back({5, 0, 0x14});
    return slots;
}

}  // namespace

void InstallStandardFamily(Machine& machine, int machineType) {
    InstallStandardCommandSet(machine);
    Identity& identity = machine.State().identity;
    identity.greetingStatus = 1;
    identity.identificationStatus = 20;  // no identification: that is the single controllers'
    identity.configuration = {kFamilyCodeStandard, 0, static_cast<std::uint8_t>(machineType),
                              SlotsOfType(machineType), std::nullopt};
    BusModule& head = machine.Module(kStandardHeadModule);
    head.Write16(kOperatingHoursAddress, kOperatingHours);
    head.Write16(kStandardServiceCounterAddress, kStandardServiceCounter);
    for (const ModuleSlot& slot : identity.configuration.slots) {
        if (slot.address != kStandardHeadAddress) machine.Module(slot.address);
        // The service module answers the identification's second step, busy, with its version.
        if (slot.address == kServiceModuleAddress) identity.serviceModuleVersion = slot.version;
    }
    InstallParameterBlocks(machine, machineType);
    InstallStandardAddonKits(machine, machineType);
    machine.Module(kCleaningModuleAddress).Write8(kBackupHoursAddress, kBackupHours);
    ReportModulesReady(machine, StatusLayout::Standard);
    InstallStandardTester(machine, machineType);
    InstallDisplayCells(machine);
}

}  // namespace sim
