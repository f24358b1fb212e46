// The single controllers (hybrid, compact, Dravlon and STM32 compact controllers): one head node
// that identifies itself to 250/251 and is served in the single-controller command set. The
// Dravlon and STM32 compact controllers greet with 51: they want the CAN route.
#include <stdexcept>

#include "sim/addon_kits.h"
#include "sim/dravlon_battery_blocks.h"
#include "sim/dravlon_tester.h"
#include "sim/family.h"
#include "sim/head_numbers.h"
#include "sim/hybrid_tester.h"
#include "sim/parameter_words.h"
#include "sim/single_controller_blocks.h"
#include "sim/stm32_compact_tester.h"
#include "sim/stm32_head_addons.h"
#include "sim/stm32_head_blocks.h"

namespace sim {
namespace {

constexpr std::uint8_t kHybridHead = 128;
constexpr std::uint8_t kCompactHead = 1;
constexpr std::uint8_t kHybridTypeAddress =
    49;  // high nibble: 0 or 1 type 10, 2 type 11, 3 type 12
constexpr std::uint8_t kModuleTypeController = 10;
constexpr std::uint8_t kModuleTypeStm32Compact = 13;
// The T310F's charger module: node 2, module type 7, machine code 1.
constexpr std::uint8_t kDravlonChargerNode = 2;
constexpr std::uint8_t kModuleTypeCharger = 7;
constexpr std::uint8_t kChargerMachineCode = 1;
// The service counter of a fresh Dravlon head: at 8-bit 122 the hours since the last service
// (300) and the service interval in force (500), at 126 the interval its serial parameter list
// names (500) and at 139 the one its CAN parameter list names (1000), each low byte first. The
// two lists' values differ, so that the copy to 122 shows which one was read.
constexpr std::uint8_t kDravlonCounterAddress = 122;
constexpr std::uint8_t kDravlonSerialIntervalAddress = 126;
constexpr std::uint8_t kDravlonCanIntervalAddress = 139;
const Bytes kDravlonCounter{0x2C, 0x01, 0xF4, 0x01};
const Bytes kDravlonSerialInterval{0xF4, 0x01};
const Bytes kDravlonCanInterval{0xE8, 0x03};

std::uint8_t DravlonMachineCode(int machineType) {
    switch (machineType) {
        case 30: return 8;
        case 31: return 9;
        case 32: return 10;
        case 34: return 11;
        case 35: return 12;
        default: throw std::invalid_argument("not a Dravlon machine type");
    }
}

std::uint8_t HybridTypeByte(int machineType) {
    return static_cast<std::uint8_t>((machineType - 9) << 4 | 0x05);
}

}  // namespace

void InstallSingleControllerFamily(Machine& machine, Family family, int machineType) {
    Identity& identity = machine.State().identity;
    identity.identificationStatus = 1;
    switch (family) {
        case Family::Hybrid: {
            InstallSingleControllerCommandSet(machine, kHybridHead);
            identity.greetingStatus = 1;
            // The module type is not evaluated for the hybrid head; 0x19 is a version that has
            // a service mode.
            identity.identification = {{{kHybridHead, 1, 0, 0x19}}, std::nullopt};
            // The parameter block; word 30, the reference of the scaled words, is never 0.
            InstallSingleControllerBlock(machine, family, machineType);
            machine.Module(kHybridHead).Write8(kHybridTypeAddress, {HybridTypeByte(machineType)});
            InstallParameterWordAccess(machine, machineType);
            InstallHybridAddonWords(machine, machineType);
            InstallHybridTester(machine);
            break;
        }
        case Family::Compact:
            InstallSingleControllerCommandSet(machine, kCompactHead);
            identity.greetingStatus = 1;
            identity.identification = {{{kCompactHead, kModuleTypeController,
                                         static_cast<std::uint8_t>(machineType - 20), 0x38}},
                                       CompactTrailer{false, 0x38}};
            InstallSingleControllerBlock(machine, family, machineType);
            break;
        case Family::Dravlon: {
            InstallSingleControllerCommandSet(machine, kCompactHead);
            identity.greetingStatus = 51;
            const std::uint8_t code = DravlonMachineCode(machineType);
            identity.identification = {{{kCompactHead, kModuleTypeController, code, 0x21}},
                                       std::nullopt};
            InstallSingleControllerBlock(machine, family, machineType);
            machine.State().moduleBootLoader.incompleteIdentifiesWithCodeZero = true;
            BusModule& head = machine.Module(kCompactHead);
            head.Write8(kDravlonCounterAddress, kDravlonCounter);
            head.Write8(kDravlonSerialIntervalAddress, kDravlonSerialInterval);
            head.Write8(kDravlonCanIntervalAddress, kDravlonCanInterval);
            InstallDravlonTester(machine, machineType);
            InstallDravlonBatteryBlocks(machine, machineType);
            InstallHeadNumbers(machine, kCompactHead);
            InstallDravlonSerialNumbers(machine, kCompactHead);
            if (machineType == 35) {  // controller and charger module
                identity.identification.entries.push_back(
                    {kDravlonChargerNode, kModuleTypeCharger, kChargerMachineCode, 0x35});
                InstallDravlonChargerBlock(machine);
            }
            break;
        }
        case Family::Stm32Compact:
            InstallSingleControllerCommandSet(machine, kCompactHead);
            identity.greetingStatus = 51;
            identity.identification = {{{kCompactHead, kModuleTypeStm32Compact, 1, 0x10}},
                                       std::nullopt};
            machine.State().moduleBootLoader.incompleteIdentifiesWithCodeZero = true;
            InstallSingleControllerBlock(machine, family, machineType);
            InstallStm32CompactTester(machine);
            InstallStm32CompactAddons(machine);
            InstallHeadNumbers(machine, kCompactHead);
            break;
        default: throw std::invalid_argument("not a single-controller family");
    }
}

void NameSingleControllerType(Machine& machine, Family family, int machineType) {
    std::vector<IdentEntry>& entries = machine.State().identity.identification.entries;
    switch (family) {
        case Family::Hybrid:
            machine.Module(kHybridHead).Write8(kHybridTypeAddress, {HybridTypeByte(machineType)});
            break;
        case Family::Dravlon: entries.front().machineCode = DravlonMachineCode(machineType); break;
        default: throw std::invalid_argument("the family's answers name no machine type");
    }
}

}  // namespace sim
