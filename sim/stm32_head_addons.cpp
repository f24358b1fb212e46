/*
 * Adds the battery and equipment data of the add-on kits to STM32 machines whose modules and
 * blocks already exist. For the head family it writes the type code and the charger block, then
 * registers a write observer that keeps the head block's checksum in step with small writes.
 * Removing a module later undoes its slot, its memory and its reported communication together.
 */
#include "sim/stm32_head_addons.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "sim/checksum.h"
#include "sim/parameter_blocks.h"
#include "sim/single_controller_blocks.h"
#include "sim/stm32_head_blocks.h"
#include "sim/stm32_head_modules.h"

namespace sim {
namespace {

constexpr std::uint8_t kChargerKeptByte24 = 77;
constexpr std::uint8_t kChargerKeptByte31 = 99;
constexpr std::uint16_t kChargerTypeCode = 4;
constexpr std::size_t kChargerTypeCodeByte = 25;
constexpr std::uint8_t kStandardChargerAddress = 7;  // its block serves the STM32 chargers

Bytes WordBytes(std::uint16_t value) {
    return {static_cast<std::uint8_t>(value & 0xFF), static_cast<std::uint8_t>(value >> 8)};
}

// The sum is formed in std::size_t, so an address near 65535 does not wrap around. Five bytes from
// 5 lie within 5..9, six do not, and an empty write never does.
bool Within(std::uint16_t address, std::size_t count, std::uint16_t from, std::size_t length) {
    return count > 0 && address >= from && address + count <= from + length;
}

}  // namespace

// Sums bytes 0..262 and stores the result at 263. That address lies outside both ranges the
// observer below watches, so this write cannot set off another renewal.
void RenewHeadChecksum(BusModule& head) {
    const Bytes block = head.Read16(0, kHeadChecksumAddress);
    head.Write16(kHeadChecksumAddress, {ChecksumOf(block, 0, block.size())});
}

Bytes SampleChargerBatteryBlock() {
    // Borrows the standard charger's block, cuts it to 32 bytes and then overwrites the bytes that
    // differ; the type code 4 becomes 4, 0 at bytes 25 and 26.
    Bytes block = SampleModuleBlock(kStandardChargerAddress, 0);
    block.resize(kChargerBatteryLength);
    block[24] = kChargerKeptByte24;
    const Bytes code = WordBytes(kChargerTypeCode);
    std::copy(code.begin(), code.end(), block.begin() + kChargerTypeCodeByte);
    block[31] = kChargerKeptByte31;
    return block;
}

void InstallStm32HeadAddons(Machine& machine, int machineType) {
    const int headKind = machine.State().identity.configuration.headKind;
    BusModule& head = machine.Module(kStm32HeadNode);
    if (machineType == 170 || machineType == 171) {
        head.Write16(kT470KTypeCodeAddress, WordBytes(kT470KTypeCode));
        // Called by hand because the observer that would do it is registered only further down.
        RenewHeadChecksum(head);
    }
    // The address depends on the head kind, and a kind may have none; a charger that is not on the
    // bus gets no block.
    const std::optional<std::uint8_t> charger = Stm32ChargerAddress(headKind);
    if (charger && machine.FindModule(*charger))
        machine.Module(*charger).Write8(kChargerBatteryAddress, SampleChargerBatteryBlock());
    AddWriteObserver(machine.State(), [&machine](std::uint8_t module, bool sixteenBit,
                                                 std::uint16_t address, const Bytes& data) {
        if (module != kStm32HeadNode || !sixteenBit) return;
        // A write that reaches beyond these ranges is left alone, so a whole block keeps the
        // checksum byte it was sent with.
        if (Within(address, data.size(), kHeadAddonAddress, kHeadAddonLength) ||
            Within(address, data.size(), kT470KTypeCodeAddress, 2))
            RenewHeadChecksum(machine.Module(kStm32HeadNode));
    });
}

void InstallStm32CompactAddons(Machine& machine) {
    machine.Module(kSingleHeadNode)
        .Write16(kStm32CompactTypeCodeAddress, WordBytes(kStm32CompactTypeCode));
}

void RemoveHeadModule(Machine& machine, std::uint8_t address) {
    BusConfiguration& configuration = machine.State().identity.configuration;
    const auto slot =
        std::find_if(configuration.slots.begin(), configuration.slots.end(),
                     [address](const ModuleSlot& each) { return each.address == address; });
    // Checked before anything changes, so a refused call leaves the machine as it was.
    if (address == kStm32HeadNode || slot == configuration.slots.end())
        throw std::invalid_argument("no module to take off the bus at " + std::to_string(address));
    configuration.slots.erase(slot);
    machine.RemoveModule(address);
    const auto bits = HeadModuleBitsOf(configuration.headKind, address);
    // Some modules have no communication bit in this head kind's status; for them there is nothing
    // to report.
    if (bits && bits->communication != kNoBit) SetHeadModuleReached(machine, address, false);
}

}  // namespace sim
