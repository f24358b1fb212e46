/*
 * Alters a standard machine that is already set up: its bus configuration and module memory, the
 * handler of the service-mode request, or the faults that wait for commit commands. The functions
 * look up slots, blocks and handlers that exist, so they belong after the family's installation. A
 * module added here gets its slot first, then its parameter block, and a condition in the status
 * answer only where the standard layout has bits for its address.
 */
#include "sim/standard_hooks.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "sim/checksum.h"
#include "sim/module_status.h"
#include "sim/parameter_blocks.h"

namespace sim {
namespace {

constexpr std::uint8_t kDriveAddress = 1;
constexpr std::uint8_t kSecondDriveAddress = 9;
constexpr std::uint8_t kWrite8Commit = 14;
constexpr std::uint8_t kWrite16Commit = 12;
constexpr std::uint8_t kHybridWriteCommit = 28;  // the hybrid controller's parameter write
constexpr std::uint8_t kServiceModeRequest = 231;

// The software versions the modules report, by bus address.
constexpr std::uint8_t kVersions[10] = {0, 0x21, 0x53, 0x53, 0x14, 0x14, 0x10, 0x12, 0x23, 0x21};

// The result points into the slots vector, so a push_back may invalidate it; it must be used up
// before a slot is added. It is null when the address is not on the bus.
const ModuleSlot* SlotAt(const BusConfiguration& configuration, std::uint8_t busAddress) {
    const auto it =
        std::find_if(configuration.slots.begin(), configuration.slots.end(),
                     [busAddress](const ModuleSlot& slot) { return slot.address == busAddress; });
    return it == configuration.slots.end() ? nullptr : &*it;
}

std::uint8_t DriveVariant(const BusConfiguration& configuration) {
    const ModuleSlot* drive = SlotAt(configuration, kDriveAddress);
    return drive ? drive->variant : 0;
}

}  // namespace

void AddStandardModule(Machine& machine, std::uint8_t busAddress) {
    // The range check also keeps the address a valid index into kVersions.
    if (busAddress < 1 || busAddress > 9)
        throw std::invalid_argument("no module of the standard set at bus address " +
                                    std::to_string(busAddress));
    BusConfiguration& configuration = machine.State().identity.configuration;
    // Asked before the capacity, so that adding a module twice to a full bus does nothing instead
    // of throwing.
    if (SlotAt(configuration, busAddress)) return;
    if (configuration.slots.size() >= kConfigurationSlots)
        throw std::invalid_argument("the bus configuration has no room for the module at " +
                                    std::to_string(busAddress));
    // Only the slot of the second drive takes over this variant, 0 if there is no drive at 1; the
    // block installer is given it for every address.
    const std::uint8_t driveVariant = DriveVariant(configuration);
    const std::uint8_t variant = busAddress == kSecondDriveAddress ? driveVariant : 0;
    configuration.slots.push_back({busAddress, variant, kVersions[busAddress]});
    InstallModuleBlock(machine, busAddress, driveVariant);
    if (StatusBitsOf(StatusLayout::Standard, busAddress))
        SetModuleCondition(machine, StatusLayout::Standard, busAddress, {});
}

void SpoilBlockChecksum(Machine& machine, std::uint8_t busAddress) {
    BusModule* module = machine.FindModule(busAddress);
    if (!module || !module->BlockLength())
        throw std::invalid_argument("no parameter block at bus address " +
                                    std::to_string(busAddress));
    const std::uint8_t length = *module->BlockLength();
    const std::uint8_t start = module->BlockStart();
    // The right checksum covers the `length` bytes from the block's start, and its own byte
    // follows them: start 16 and length 32 give byte 48. XOR with a nonzero constant changes any
    // value, so the stored byte is sure to differ.
    const std::uint8_t right = ChecksumOf(module->Read8(start, length), 0, length);
    module->Write8(static_cast<std::uint8_t>(start + length),
                   {static_cast<std::uint8_t>(right ^ 0x5A)});
}

void IgnoreServiceModeRequest(Machine& machine) {
    Machine::Handler request = machine.HandlerOf(kServiceModeRequest);
    if (!request) return;
    // The new handler holds a copy of the old one and passes its reply on with the effect emptied,
    // so the answer bytes stay as they were. Without a handler for 231 there is nothing to wrap.
    machine.SetHandler(kServiceModeRequest,
                       [request](const Request& heard) -> std::optional<Reply> {
                           std::optional<Reply> reply = request(heard);
                           if (reply) reply->effect = {};
                           return reply;
                       });
}

void LoseCommitSteps(Machine& machine, int times) {
    if (times == 0) return;
    // Each command gets a fault with its own count: times 2 loses two commits of 14, two of 12 and
    // two of 28.
    for (std::uint8_t commit : {kWrite8Commit, kWrite16Commit, kHybridWriteCommit})
        machine.InjectFault({.kind = FaultKind::Silent, .times = times, .command = commit});
}

}  // namespace sim
