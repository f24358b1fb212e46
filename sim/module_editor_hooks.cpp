/*
 * Changes a simulated machine directly in its state, without going through bus commands. Adding a
 * module or changing a drive keeps several places in step: the slots of the bus configuration, the
 * module's block in memory and, for an added module, the status bits. The functions first tell an
 * STM32 head from a hybrid module by the configuration, since the two take different blocks and
 * status layouts. The write hooks at the end wrap the machine's write observer, so they stack on
 * whatever was installed before.
 */
#include "sim/module_editor_hooks.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>

#include "sim/checksum.h"
#include "sim/hybrid_module_blocks.h"
#include "sim/module_status.h"
#include "sim/stm32_head_addons.h"
#include "sim/stm32_head_blocks.h"
#include "sim/stm32_head_modules.h"

namespace sim {
namespace {

constexpr std::uint8_t kHybridModuleType = 50;
constexpr std::uint8_t kHybridModule1Address = 1;
constexpr std::uint8_t kDrive = 3;
constexpr std::uint8_t kSecondDrive = 4;

constexpr std::uint8_t kKind2LiftModule = 6;
constexpr std::uint8_t kLiftModuleVersion = 0x12;

// Software versions of modules put on the bus, by class-1 address 3..12.
constexpr std::uint8_t kKind1Versions[10] = {0x14, 0x14, 0x53, 0x53, 0x12,
                                             0x12, 0x12, 0x10, 0x10, 0x10};

// Software versions of the hybrid module's modules, by address 1..13.
constexpr std::uint8_t kHybridModuleVersions[13] = {0x20, 0x20, 0x21, 0x21, 0x53, 0x53, 0x12,
                                                    0x12, 0x10, 0x10, 0x10, 0x10, 0x23};

bool IsStm32Head(const Machine& machine) {
    return machine.State().identity.configuration.familyCode == kFamilyCodeStm32Head;
}

// The machine type alone is not enough: it counts as a hybrid module only together with the
// standard family code.
bool IsHybridModule(const Machine& machine) {
    const BusConfiguration& configuration = machine.State().identity.configuration;
    return configuration.familyCode == kFamilyCodeStandard &&
           configuration.machineType == kHybridModuleType;
}

// Gives the first slot with the address, or null. The pointer leads into the slots vector, so it
// must not be used after a slot was added.
ModuleSlot* SlotAt(BusConfiguration& configuration, std::uint8_t address) {
    const auto it =
        std::find_if(configuration.slots.begin(), configuration.slots.end(),
                     [address](const ModuleSlot& slot) { return slot.address == address; });
    return it == configuration.slots.end() ? nullptr : &*it;
}

}  // namespace

void AddHeadModule(Machine& machine, std::uint8_t address) {
    if (!IsStm32Head(machine)) throw std::invalid_argument("not an STM32 head machine");
    BusConfiguration& configuration = machine.State().identity.configuration;
    // Comes before the test for room, so asking again for a present module does not throw even
    // when the configuration is full.
    if (SlotAt(configuration, address)) return;
    if (configuration.slots.size() >= kConfigurationSlots)
        throw std::invalid_argument("the bus configuration has no room for the module at " +
                                    std::to_string(address));
    const ModuleSlot* drive = SlotAt(configuration, kDrive);
    // Only the second drive inherits a variant, and only when a drive sits at 3; other modules get
    // 0. The value is copied here because push_back below may move the slots.
    const std::uint8_t variant = address == kSecondDrive && drive ? drive->variant : 0;
    // Throws for a module without parameters, before anything changed.
    const Bytes block = SampleHeadModuleBlock(configuration.headKind, address, variant);
    std::uint8_t version = 0x10;
    if (configuration.headKind == 1 && address >= 3 && address <= 12) {
        // The table starts at address 3, so address 5 reads entry 2, version 0x53.
        version = kKind1Versions[address - 3];
    } else if (configuration.headKind == 2 && address == kKind2LiftModule) {
        version = kLiftModuleVersion;  // the lift module of class 1
    }
    configuration.slots.push_back({address, variant, version});
    InstallHeadModuleBlock(machine, configuration.headKind, address, variant);
    // A module without a communication bit has nothing to show as reached, so the status images
    // are left alone for it.
    const auto bits = HeadModuleBitsOf(configuration.headKind, address);
    if (bits && bits->communication != kNoBit) SetHeadModuleReached(machine, address, true);
}

void SetDriveVariant(Machine& machine, std::uint8_t variant) {
    BusConfiguration& configuration = machine.State().identity.configuration;
    if (IsHybridModule(machine)) {
        // Without a slot for hybrid module 1 the call does nothing, whereas an unfit machine
        // throws further down.
        if (ModuleSlot* slot = SlotAt(configuration, kHybridModule1Address))
            slot->variant = variant;
        return;
    }
    if (!IsStm32Head(machine)) throw std::invalid_argument("no drive variants on this machine");
    for (std::uint8_t address : {kDrive, kSecondDrive}) {
        ModuleSlot* slot = SlotAt(configuration, address);
        // A head may have one drive or none; a missing one is skipped, not added.
        if (!slot) continue;
        slot->variant = variant;
        // The block depends on the variant, so it is installed again to match what the slot now
        // reports.
        InstallHeadModuleBlock(machine, configuration.headKind, address, variant);
    }
}

void SetDriveVariantAt(Machine& machine, std::uint8_t address, std::uint8_t variant) {
    BusConfiguration& configuration = machine.State().identity.configuration;
    const bool hybridModule = IsHybridModule(machine);
    if (!hybridModule && !IsStm32Head(machine))
        throw std::invalid_argument("no drive variants on this machine");
    const bool drive = address == kDrive || address == kSecondDrive;
    // Address 1 counts as a drive on a hybrid module only; on an STM32 head it throws.
    if (!drive && !(hybridModule && address == kHybridModule1Address))
        throw std::invalid_argument("no drive variant at bus address " + std::to_string(address));
    ModuleSlot* slot = SlotAt(configuration, address);
    // Both are needed: a hybrid module added when the configuration was full is in memory but has
    // no slot, so its variant cannot be set.
    if (!slot || !machine.FindModule(address))
        throw std::invalid_argument("no module at bus address " + std::to_string(address));
    slot->variant = variant;
    if (!hybridModule) InstallHeadModuleBlock(machine, configuration.headKind, address, variant);
}

void AddHybridModule(Machine& machine, std::uint8_t address) {
    if (!IsHybridModule(machine)) throw std::invalid_argument("not a hybrid-module machine");
    if (address < 1 || address > kHighestHybridModuleAddress)
        throw std::invalid_argument("no module of the hybrid module at bus address " +
                                    std::to_string(address));
    // Looks in memory and not in the slots, because a module may be present without a slot.
    if (machine.FindModule(address)) return;
    BusConfiguration& configuration = machine.State().identity.configuration;
    // A full configuration is no error here, unlike in AddHeadModule: the block and status below
    // are still set.
    if (configuration.slots.size() < kConfigurationSlots)
        configuration.slots.push_back({address, 0, kHybridModuleVersions[address - 1]});
    InstallHybridModuleBlock(machine, address);
    // The default condition is ready without faults. Addresses 9 to 13 are in the layout with
    // empty masks, so they pass without a change to the status bytes.
    SetModuleCondition(machine, StatusLayout::HybridModule, address, {});
}

void AddEveryHybridModule(Machine& machine) {
    for (std::uint8_t address = 1; address <= kHighestHybridModuleAddress; ++address)
        AddHybridModule(machine, address);
}

void SpoilHeadChecksum(Machine& machine) {
    std::uint8_t node = 0;
    if (IsStm32Head(machine)) {
        node = kStm32HeadNode;
    } else if (IsHybridModule(machine)) {
        node = kHybridHeadNode;
    } else {
        throw std::invalid_argument("no head block on this machine");
    }
    BusModule& head = machine.Module(node);
    // Worked out from the present bytes instead of altering the stored checksum, so a second call
    // does not undo the first.
    const std::uint8_t right =
        ChecksumOf(head.Read16(0, kHeadChecksumAddress), 0, kHeadChecksumAddress);
    // XOR with a value other than 0 always changes the byte: 0x10 becomes 0x4A.
    head.Write16(kHeadChecksumAddress, {static_cast<std::uint8_t>(right ^ 0x5A)});
}

void AfterWrites(Machine& machine, int writes, std::function<void()> action) {
    // A std::function can be copied, and the shared pointer makes all copies count down the same
    // number.
    auto left = std::make_shared<int>(writes);
    WriteObserver before = machine.State().onWrite;
    machine.State().onWrite = [before, left, action = std::move(action)](
                                  std::uint8_t module, bool sixteenBit, std::uint16_t address,
                                  const Bytes& data) {
        if (before) before(module, sixteenBit, address, data);
        // With 3 writes the count goes 2, 1, 0 and the action runs on the third; at 0 the first
        // test stops it from running again. A start value of 0 or less never runs it.
        if (*left > 0 && --*left == 0) action();
    };
}

void ArmFaultAfterWrites(Machine& machine, int writes, const Fault& fault) {
    // The fault is captured by value, so the caller's object may be gone by the time it is
    // injected.
    AfterWrites(machine, writes, [&machine, fault] { machine.InjectFault(fault); });
}

}  // namespace sim
