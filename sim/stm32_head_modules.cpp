/*
 * Keeps what the head reports about each module: whether it is reached, has a configuration fault
 * or has an error. One table per head kind maps a module address to bit positions,
 * HeadModuleBitsOf looks them up, and the three setters change those bits in the machine's shared
 * headStatus. InstallHeadModules must run after the bus configuration is set and before any
 * setter, since it creates headStatus. The status poll sends the images one nibble per answer, so
 * a change shows only when its nibble comes round.
 */
#include "sim/stm32_head_modules.h"

#include <array>
#include <span>
#include <stdexcept>
#include <string>

namespace sim {
namespace {

constexpr int Bit(int byte, int bit) { return byte * 8 + bit; }

// The first row with a matching address wins, so an address may stand only once per table. The
// bits follow the field order of HeadModuleBits: communication, configuration fault, error, error
// index.
struct HeadModuleRow {
    std::uint8_t address;
    HeadModuleBits bits;
};

constexpr HeadModuleBits kHeadBits{kNoBit, kNoBit, Bit(0, 0), kNoBit};
// All fields keep their default kNoBit. With this row the lookup finds module 2, but the setters
// still throw for it.
constexpr HeadModuleBits kServiceModuleBits{};

// Module 10 reports the same bit in all three images; the others' error bits stand apart.
constexpr std::array kKind1{
    HeadModuleRow{1, kHeadBits},
    HeadModuleRow{2, kServiceModuleBits},
    HeadModuleRow{3, {Bit(0, 1), Bit(0, 1), Bit(0, 3), 3}},
    HeadModuleRow{4, {Bit(0, 2), Bit(0, 2), Bit(0, 4), 4}},
    HeadModuleRow{5, {Bit(0, 3), Bit(0, 3), Bit(0, 5), 5}},
    HeadModuleRow{6, {Bit(0, 4), Bit(0, 4), Bit(0, 6), 6}},
    HeadModuleRow{7, {Bit(0, 5), Bit(0, 5), Bit(0, 7), 7}},
    HeadModuleRow{8, {Bit(0, 6), Bit(0, 6), Bit(1, 0), 8}},
    HeadModuleRow{9, {Bit(0, 7), Bit(0, 7), Bit(1, 1), 9}},
    HeadModuleRow{10, {Bit(1, 2), Bit(1, 2), Bit(1, 2), 10}},
    HeadModuleRow{12, {Bit(2, 0), Bit(2, 0), Bit(1, 4), 12}},
};

// The battery head's lift module at 6 reports where kind 1's lift module at 7 does, its charger
// at 7 where kind 1's charger at 12 does.
constexpr std::array kKind2{
    HeadModuleRow{1, kHeadBits},
    HeadModuleRow{2, kServiceModuleBits},
    HeadModuleRow{3, {Bit(1, 0), Bit(1, 0), Bit(0, 3), 3}},
    HeadModuleRow{4, {Bit(1, 6), Bit(1, 6), Bit(0, 4), 4}},
    HeadModuleRow{5, {Bit(1, 7), Bit(1, 7), Bit(0, 5), 5}},
    HeadModuleRow{6, {Bit(0, 5), Bit(0, 5), Bit(0, 7), 7}},
    HeadModuleRow{7, {Bit(2, 0), Bit(2, 0), Bit(1, 4), 12}},
};

// Error bits and error indexes of modules 3 to 5 are the same on all three kinds; only the other
// two images place them differently.
constexpr std::array kKind3{
    HeadModuleRow{1, kHeadBits},
    HeadModuleRow{2, kServiceModuleBits},
    HeadModuleRow{3, {Bit(1, 5), Bit(1, 5), Bit(0, 3), 3}},
    HeadModuleRow{4, {Bit(1, 6), Bit(1, 6), Bit(0, 4), 4}},
    HeadModuleRow{5, {Bit(1, 7), Bit(1, 7), Bit(0, 5), 5}},
};

std::span<const HeadModuleRow> RowsOf(int headKind) {
    switch (headKind) {
        case 1: return kKind1;
        case 2: return kKind2;
        case 3: return kKind3;
        // An unknown kind gives an empty span, so HeadModuleBitsOf finds no row and returns
        // nothing.
        default: return {};
    }
}

// Software version 2.1 in bytes 0 and 1 (the version byte 0x21 of the bus configuration),
// hardware 3.4, boot loader 1.2, built on 14 November 2025 (day, month, year since 2000), and
// three bytes nobody reads.
const platform::Bytes kVersionBlock{2, 1, 3, 4, 1, 2, 14, 11, 25, 0, 0, 0};

template <std::size_t N>
void SetBit(std::array<std::uint8_t, N>& image, int bit, bool on) {
    // Bit 10 (1.2) lands in byte 1 with mask 0x04. A bit beyond the image makes at() throw instead
    // of writing past the array.
    std::uint8_t& byte = image.at(static_cast<std::size_t>(bit / 8));
    const auto mask = static_cast<std::uint8_t>(1u << (bit % 8));
    byte = static_cast<std::uint8_t>(on ? byte | mask : byte & ~mask);
}

Stm32HeadStatus& StatusOf(Machine& machine) {
    if (!machine.State().headStatus) throw std::invalid_argument("not an STM32 head");
    return *machine.State().headStatus;
}

// The member pointer chooses which of the bit numbers is wanted. An address without a row and a
// row with kNoBit end in the same exception.
int BitOf(Machine& machine, std::uint8_t address, int HeadModuleBits::*which) {
    const auto bits = HeadModuleBitsOf(machine.State().identity.configuration.headKind, address);
    if (!bits || (*bits).*which == kNoBit) {
        throw std::invalid_argument("the head reports no such bit for module " +
                                    std::to_string(address));
    }
    return (*bits).*which;
}

}  // namespace

std::optional<HeadModuleBits> HeadModuleBitsOf(int headKind, std::uint8_t address) {
    for (const HeadModuleRow& row : RowsOf(headKind)) {
        if (row.address == address) return row.bits;
    }
    return std::nullopt;
}

platform::Bytes HeadVersionBlock() { return kVersionBlock; }

void InstallHeadModules(Machine& machine) {
    MachineState& state = machine.State();
    Stm32HeadStatus status;
    for (const ModuleSlot& slot : state.identity.configuration.slots) {
        const auto bits = HeadModuleBitsOf(state.identity.configuration.headKind, slot.address);
        // The head and the service module have no communication bit and are skipped. A combustion
        // head with modules 3 to 5 gets bits 13, 14 and 15, so byte 1 starts as 0xE0.
        if (bits && bits->communication != kNoBit)
            SetBit(status.communication, bits->communication, true);
    }
    state.headStatus = status;
    machine.Module(kHeadVersionModule).Write16(kHeadVersionAddress, kVersionBlock);
}

void SetHeadModuleReached(Machine& machine, std::uint8_t address, bool reached) {
    const int bit = BitOf(machine, address, &HeadModuleBits::communication);
    SetBit(StatusOf(machine).communication, bit, reached);
}

void SetHeadModuleConfigurationFault(Machine& machine, std::uint8_t address, bool fault) {
    const int bit = BitOf(machine, address, &HeadModuleBits::configurationFault);
    // Despite the name of the image, a set bit in it means a fault, not a configured module.
    SetBit(StatusOf(machine).configured, bit, fault);
}

void SetHeadModuleError(Machine& machine, std::uint8_t address,
                        std::optional<std::uint8_t> number) {
    // BitOf comes first because it throws for a module without an error bit, before anything has
    // changed. It also proves that the row dereferenced below exists.
    const int bit = BitOf(machine, address, &HeadModuleBits::error);
    Stm32HeadStatus& status = StatusOf(machine);
    SetBit(status.errorActive, bit, number.has_value());
    const int index =
        HeadModuleBitsOf(machine.State().identity.configuration.headKind, address)->errorIndex;
    // The head has an error bit but no index. Without the kNoBit test, -1 would become a huge
    // index and at() would throw.
    if (number && index != kNoBit) status.errorNumber.at(static_cast<std::size_t>(index)) = *number;
}

}  // namespace sim
