// The STM32 head CPU: bus module 1 is the head, the other modules sit at their own addresses.
// It greets with 50 (it wants the second library's route), 12 from its boot loader, and reports
// its modules' states one nibble per status answer.
#include <vector>

#include "sim/answers.h"
#include "sim/block_commands.h"
#include "sim/developer_cells.h"
#include "sim/family.h"
#include "sim/head_numbers.h"
#include "sim/rfid_tag.h"
#include "sim/stm32_head_addons.h"
#include "sim/stm32_head_blocks.h"
#include "sim/stm32_head_models.h"
#include "sim/stm32_head_modules.h"
#include "sim/stm32_head_tester.h"

namespace sim {
namespace {

constexpr std::uint8_t kHeadModule = 1;
// The service counter a fresh head holds at 16-bit 600 (three bytes, none of them zero).
constexpr std::uint16_t kStm32ServiceCounterAddress = 600;
const Bytes kStm32ServiceCounter{0x2C, 0x01, 0x07};
// Two zero bytes at 16-bit 700 load the head's EEPROM defaults; at 16-bit 405 they start the
// copy of an RFID key tag, which the machine's display then guides.
constexpr std::uint16_t kEepromDefaultsAddress = 700;
constexpr std::uint16_t kRfidCopyAddress = 405;
const Bytes kTwoZeros{0, 0};

// 1: T350K and T470K heads; 2: battery heads (the battery machines of 100..115, and the T24KL);
// 3: combustion heads (the others of 99..115).
int HeadKindOf(int machineType) {
    if (const std::optional<HeadModel> model = HeadModelOf(machineType))
        return HeadKindOfModel(*model);
    switch (machineType) {
        case 102:
        case 103:
        case 106:
        case 107:
        case 110:
        case 111: return 2;
        default: return 3;
    }
}

// The modules of a combustion head (the bus-monitor names: 1 head, 2 service module, then drive,
// cleaning and lift modules); a battery head of the medium types adds its lift module 6 and its
// charger 7 by type, and the models list their own.
std::vector<ModuleSlot> CombustionSlots() {
    return {{kHeadModule, 0, 0x21}, {2, 0, 0x23}, {3, 0, 0x14}, {4, 0, 0x15}, {5, 0, 0x12}};
}

// The battery machines of the medium types and the modules they have beyond nodes 1..5.
struct BatteryMediumType {
    int machineType;
    bool liftModule6;
    bool charger7;
};
constexpr BatteryMediumType kBatteryMediumTypes[] = {
    {102, false, false}, {103, false, true}, {106, true, false},
    {107, true, true},   {110, true, false}, {111, true, true},
};
constexpr ModuleSlot kBatteryLiftModule6{6, 0, 0x12};
constexpr ModuleSlot kBatteryCharger7{7, 0, 0x10};

std::vector<ModuleSlot> Stm32SlotsOfType(int machineType) {
    if (HeadModelOf(machineType)) return ModelSlotsOf(machineType);
    for (const BatteryMediumType& type : kBatteryMediumTypes) {
        if (type.machineType != machineType) continue;
        std::vector<ModuleSlot> slots = CombustionSlots();
        if (type.liftModule6) slots.push_back(kBatteryLiftModule6);
        if (type.charger7) slots.push_back(kBatteryCharger7);
        return slots;
    }
    return CombustionSlots();
}

std::uint8_t Nibble(const Stm32HeadStatus& status, int n) {
    const std::uint8_t* table = n < 6    ? status.communication.data()
                                : n < 12 ? status.configured.data()
                                         : status.errorActive.data();
    const std::uint8_t byte = table[(n % 6) / 2];
    return n % 2 == 0 ? byte & 0x0F : byte >> 4;
}

void InstallHeadStatusPoll(Machine& machine) {
    machine.SetHandler(1, [&machine](const Request& request) -> std::optional<Reply> {
        if (!request.data.empty() || !machine.State().headStatus) return std::nullopt;
        const Stm32HeadStatus& status = *machine.State().headStatus;
        const int n = status.nextNibble;
        const int m = status.nextError;
        const std::uint8_t error = status.errorNumber[m];
        Bytes payload{1,
                      machine.StatB(0),
                      machine.StatB(1),
                      static_cast<std::uint8_t>(n << 4 | Nibble(status, n)),
                      static_cast<std::uint8_t>(m << 4 | (error & 0x0F)),
                      static_cast<std::uint8_t>(m << 4 | error >> 4)};
        return Reply(std::move(payload), [&machine] {
            Stm32HeadStatus& next = *machine.State().headStatus;
            next.nextNibble = (next.nextNibble + 1) % 16;
            next.nextError = (next.nextError + 1) % 16;
        });
    });
}

}  // namespace

void InstallStm32HeadFamily(Machine& machine, int machineType) {
    InstallStandardCommandSet(machine);
    MachineState& state = machine.State();
    state.identity.greetingStatus = 50;
    state.identity.bootGreetingStatus = 12;
    state.identity.identificationStatus = 20;
    const int headKind = HeadKindOf(machineType);
    state.identity.configuration = {kFamilyCodeStm32Head, static_cast<std::uint8_t>(headKind),
                                    static_cast<std::uint8_t>(machineType),
                                    Stm32SlotsOfType(machineType), std::nullopt};
    for (const ModuleSlot& slot : state.identity.configuration.slots) machine.Module(slot.address);
    machine.Module(kHeadModule).Write16(kStm32ServiceCounterAddress, kStm32ServiceCounter);

    InstallHeadModules(machine);
    InstallHeadStatusPoll(machine);
    InstallStm32HeadBlocks(machine);
    state.blocks.region = Stm32HeadRegions(machine);
    // Two zero bytes at the addresses of the EEPROM defaults and of the tag copy are commands,
    // which the head counts. The charger records what the editor writes at its 16-bit address 2.
    const std::optional<std::uint8_t> charger = Stm32ChargerAddress(headKind);
    state.onWrite = [&machine, charger](std::uint8_t module, bool sixteenBit, std::uint16_t address,
                                        const Bytes& data) {
        if (charger && module == *charger && sixteenBit && address == kChargerFollowUpAddress)
            machine.State().chargerFollowUps.push_back(data);
        if (module != kHeadModule || !sixteenBit || data != kTwoZeros) return;
        MachineState& head = machine.State();
        if (address == kEepromDefaultsAddress) ++head.eepromDefaultsLoads;
        if (address == kRfidCopyAddress) ++head.rfidTagCopies;
    };
    InstallStm32HeadAddons(machine, machineType);
    InstallStm32HeadTester(machine);
    InstallRfidTag(machine, kHeadModule);
    InstallHeadNumbers(machine, kHeadModule);
    InstallDisplayCells(machine);
    InstallStm32SampleWords(machine);
}

}  // namespace sim
