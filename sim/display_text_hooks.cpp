/*
 * Patches a machine so that it looks like a different head. The two version setters go from family
 * to bus address to configuration slot and write through the reference they get back, so the
 * change lands in the machine's own state. The mode hook instead replaces the handler installed
 * for its command.
 */
#include "sim/display_text_hooks.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "sim/answers.h"
#include "sim/stm32_head_blocks.h"

namespace sim {
namespace {

constexpr std::uint8_t kDisplayTextModeRequest = 232;

// Where a family's head and service module stand in its bus configuration.
struct HeadSlotAddresses {
    Family family;
    std::uint8_t head;
    std::uint8_t serviceModule;
};

constexpr HeadSlotAddresses kHeadSlotAddresses[] = {
    {Family::Standard, kStandardHeadAddress, 8},
    {Family::HybridModule, kStandardHeadAddress, 13},
    {Family::Stm32Head, kStm32HeadNode, 2},
};

const HeadSlotAddresses& AddressesOf(Family family) {
    const auto* it =
        std::find_if(std::begin(kHeadSlotAddresses), std::end(kHeadSlotAddresses),
                     [family](const HeadSlotAddresses& entry) { return entry.family == family; });
    // A family missing from the table throws rather than falling back to another entry, so a
    // version can't end up in the wrong slot.
    if (it == std::end(kHeadSlotAddresses))
        throw std::invalid_argument("the " + std::string(FamilyName(family)) +
                                    " family has no head of the standard set");
    return *it;
}

ModuleSlot& ConfigurationSlot(Machine& machine, std::uint8_t address) {
    auto& slots = machine.State().identity.configuration.slots;
    const auto it = std::find_if(slots.begin(), slots.end(), [address](const ModuleSlot& slot) {
        return slot.address == address;
    });
    if (it == slots.end())
        throw std::invalid_argument("no module at bus address " + std::to_string(address));
    return *it;
}

}  // namespace

void SetHeadVersion(Machine& machine, Family family, std::uint8_t version) {
    ConfigurationSlot(machine, AddressesOf(family).head).version = version;
}

void SetServiceModuleVersion(Machine& machine, Family family, std::uint8_t version) {
    ConfigurationSlot(machine, AddressesOf(family).serviceModule).version = version;
    Identity& identity = machine.State().identity;
    // Replaced only where a version is already set. The slot is written first, so a missing module
    // throws before this field changes.
    if (identity.serviceModuleVersion) identity.serviceModuleVersion = version;
}

void IgnoreDisplayTextModeRequests(Machine& machine) {
    machine.SetHandler(kDisplayTextModeRequest, [](const Request& request) -> std::optional<Reply> {
        // A request with data gets no reply; an empty one is acknowledged without touching the
        // machine's mode.
        if (!request.data.empty()) return std::nullopt;
        return Done(kDisplayTextModeRequest);
    });
}

}  // namespace sim
