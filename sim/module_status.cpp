/*
 * Translates module addresses into masks for status bytes 2 to 4 and sets those bytes in the
 * machine. Both setters get their masks from StatusBitsOf, which picks the table of the layout.
 * ReportModulesReady rewrites the three bytes whole, while SetModuleCondition changes one module's
 * bits and keeps the rest.
 */
#include "sim/module_status.h"

#include <array>
#include <stdexcept>
#include <string>

namespace sim {
namespace {

struct Row {
    std::uint8_t address;
    ModuleStatusBits bits;
};

// Head 15: only its error bit. Addresses 7 and 9 (second drive module) share bit 7; the service
// module 8 has none.
constexpr std::array kStandard{
    Row{15, {0, 0, 0x01}},      Row{1, {0x02, 0x02, 0x02}}, Row{2, {0x04, 0x04, 0x04}},
    Row{3, {0x08, 0x08, 0x08}}, Row{4, {0x10, 0x10, 0x10}}, Row{5, {0x20, 0x20, 0x20}},
    Row{6, {0x40, 0x40, 0x40}}, Row{7, {0x80, 0x80, 0x80}}, Row{8, {0, 0, 0}},
    Row{9, {0x80, 0x80, 0x80}},
};

// The error bits sit one place above the ready bits, up to bit 7, which address 8 shares with 7.
// The accessory modules, the chargers and the service module have no bits.
constexpr std::array kHybridModule{
    Row{15, {0, 0, 0x01}},      Row{1, {0x01, 0x01, 0x02}}, Row{2, {0x02, 0x02, 0x04}},
    Row{3, {0x04, 0x04, 0x08}}, Row{4, {0x08, 0x08, 0x10}}, Row{5, {0x10, 0x10, 0x20}},
    Row{6, {0x20, 0x20, 0x40}}, Row{7, {0x40, 0x40, 0x80}}, Row{8, {0x80, 0x80, 0x80}},
    Row{9, {0, 0, 0}},          Row{10, {0, 0, 0}},         Row{11, {0, 0, 0}},
    Row{12, {0, 0, 0}},         Row{13, {0, 0, 0}},
};

// A template because the two tables differ in length. An address with empty masks is still found,
// which callers can tell from an unknown one.
template <std::size_t N>
std::optional<ModuleStatusBits> Find(const std::array<Row, N>& rows, std::uint8_t address) {
    for (const Row& row : rows) {
        if (row.address == address) return row.bits;
    }
    return std::nullopt;
}

}  // namespace

std::optional<ModuleStatusBits> StatusBitsOf(StatusLayout layout, std::uint8_t address) {
    return layout == StatusLayout::Standard ? Find(kStandard, address)
                                            : Find(kHybridModule, address);
}

void ReportModulesReady(Machine& machine, StatusLayout layout) {
    std::uint8_t ready = 0;
    for (const ModuleSlot& slot : machine.State().identity.configuration.slots) {
        // Slots the layout does not know are skipped. In the standard layout, slots 15, 1 and 3
        // give 0x00, 0x02 and 0x08, together 0x0A.
        if (const auto bits = StatusBitsOf(layout, slot.address)) ready |= bits->ready;
    }
    machine.SetStatB(2, ready);
    machine.SetStatB(3, 0);
    machine.SetStatB(4, 0);
}

void SetModuleCondition(Machine& machine, StatusLayout layout, std::uint8_t address,
                        ModuleCondition condition) {
    const auto bits = StatusBitsOf(layout, address);
    // Thrown before the first byte is touched, so a bad address leaves the status as it was.
    if (!bits) throw std::invalid_argument("no status bits for module " + std::to_string(address));
    const auto apply = [&machine](int index, std::uint8_t mask, bool on) {
        const std::uint8_t byte = machine.StatB(index);
        // A mask of 0 leaves the byte unchanged either way. With a shared bit the last call wins:
        // clearing ready for standard module 9 also clears it for 7.
        machine.SetStatB(index, static_cast<std::uint8_t>(on ? byte | mask : byte & ~mask));
    };
    apply(2, bits->ready, condition.ready);
    apply(3, bits->communicationFault, condition.communicationFault);
    apply(4, bits->error, condition.error);
}

}  // namespace sim
