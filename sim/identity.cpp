/*
 * Packs the configuration and identification of a controller into the data that its answers carry
 * after the status. The lengths are fixed: surplus slots or entries are cut off and missing ones
 * go out as zeros, so a reader can rely on positions.
 */
#include "sim/identity.h"

#include <algorithm>

namespace sim {

std::uint8_t Descriptor(const BusConfiguration& configuration, const ModuleSlot& slot) {
    // Variant 2 at address 15 gives 2 * 32 + 15 = 79 here, and 0x2F = 47 in the nibble form below.
    // Bits of either field beyond its mask are lost.
    if (configuration.familyCode == kFamilyCodeStm32Head) {
        return static_cast<std::uint8_t>((slot.variant & 0x07) * 32 + (slot.address & 0x1F));
    }
    return static_cast<std::uint8_t>((slot.variant & 0x0F) << 4 | (slot.address & 0x0F));
}

Bytes BusConfigurationData(const BusConfiguration& configuration) {
    Bytes data;
    data.reserve(25);
    // The count is not held to the ten slots that go out: twelve slots report 12 with ten pairs
    // following. Above 255 it stays at 255 instead of wrapping.
    data.push_back(configuration.reportedCount.value_or(
        static_cast<std::uint8_t>(std::min<std::size_t>(configuration.slots.size(), 255))));
    for (std::size_t i = 0; i < kConfigurationSlots; ++i) {
        if (i < configuration.slots.size()) {
            data.push_back(Descriptor(configuration, configuration.slots[i]));
            data.push_back(configuration.slots[i].version);
        } else {
            data.push_back(0);
            data.push_back(0);
        }
    }
    data.push_back(configuration.machineType);
    data.push_back(static_cast<std::uint8_t>((configuration.headKind & 0x0F) << 4 |
                                             (configuration.familyCode & 0x0F)));
    data.push_back(0);
    data.push_back(0);
    return data;
}

Bytes IdentificationData(const Identification& identification) {
    Bytes data(21, 0);
    // The fifth entry would fill bytes 17 to 20, and the compact trailer needs 19 and 20 of these.
    const std::size_t entries = identification.compact ? 4 : 5;
    for (std::size_t i = 0; i < entries && i < identification.entries.size(); ++i) {
        const IdentEntry& entry = identification.entries[i];
        data[1 + 4 * i] = entry.node;
        data[2 + 4 * i] = entry.moduleType;
        data[3 + 4 * i] = entry.machineCode;
        data[4 + 4 * i] = entry.version;
    }
    if (identification.compact) {
        data[19] = identification.compact->dVersion ? 1 : 0;  // answer position 23
        data[20] = identification.compact->headVersion;       // answer position 24
    }
    return data;
}

Bytes ServiceModuleBusyData(std::uint8_t serviceModuleVersion) {
    Bytes data(21, 0);
    data[0] = 1;                     // answer position 4: a service module answers
    data[4] = serviceModuleVersion;  // answer position 8
    return data;
}

}  // namespace sim
