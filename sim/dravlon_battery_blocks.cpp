/*
 * Plays the battery side of the controller by hooking into its head module: WindowAnswer answers
 * reads of the window, and NoteBatteryWrites watches the writes. The two meet in
 * DravlonBatteryState, where a write selects a type or stores a block and later reads count down
 * the delay and show it. InstallDravlonBatteryBlocks creates that state, so it has to run before
 * the delay is set or the state is asked for.
 */
#include "sim/dravlon_battery_blocks.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "sim/checksum.h"
#include "sim/single_controller_blocks.h"

namespace sim {
namespace {

constexpr std::size_t kDravlonBlockBytes = 60;  // name area 16, values 44
constexpr std::size_t kDravlonNameBytes = 16;
constexpr std::size_t kDravlonIdNameBytes = 14;
constexpr int kDravlonValueCount = 22;
constexpr std::uint8_t kDravlonIdSoftware = 37;  // the ID tables come after this software byte
constexpr int kDravlonIdType = 35;

bool DravlonIdForm(const Machine& machine, int machineType) {
    const auto& entries = machine.State().identity.identification.entries;
    // Strictly above: software 37 still uses plain names unless the type is 35. An empty
    // identification list counts as old software.
    const bool newSoftware = !entries.empty() && entries.front().version > kDravlonIdSoftware;
    return newSoftware || machineType == kDravlonIdType;
}

// The extra term brings in a type code that lies outside the summed bytes, as both write routes
// need; the window passes 0.
std::uint8_t SumChecksum(const Bytes& bytes, std::size_t end, std::uint32_t extra) {
    std::uint32_t sum = extra;
    for (std::size_t i = 0; i < end; ++i) sum += bytes[i];
    return ChecksumOfSum(sum);
}

Bytes WindowAnswer(Machine& machine, int machineType) {
    DravlonBatteryState& state = DravlonBattery(machine);
    BusModule& head = machine.Module(kSingleHeadNode);
    const std::uint8_t present = head.Read8(kDravlonTypeAddress, 1)[0];
    std::uint8_t shown = present;
    if (state.selectedType) {
        shown = *state.selectedType;
        // An emptied delay is checked on every read, so it holds back even a type already
        // selected. Otherwise each read uses up one: with a delay of 2, selecting type 5 gives
        // 255, 255, then 5 in byte 1.
        if (!state.readsBeforeShown) {
            shown = kDravlonFetching;
        } else if (state.readsLeft > 0) {
            --state.readsLeft;
            shown = kDravlonFetching;
        }
    }
    Bytes answer(kDravlonWindowLength, 0);
    answer[0] = state.selectedType.value_or(present);
    answer[1] = shown;
    // While fetching, bytes 2..61 stay zero, and the checksum covers them that way.
    if (shown != kDravlonFetching) {
        const auto stored = state.storedBlocks.find(shown);
        const Bytes block = stored != state.storedBlocks.end()
                                ? stored->second
                                : SampleDravlonBatteryBlock(shown, DravlonIdForm(machine, machineType));
        std::copy(block.begin(), block.end(), answer.begin() + 2);
    }
    answer[62] = static_cast<std::uint8_t>(SumChecksum(answer, 62, 0) + (state.spoilChecksum ? 1 : 0));
    return answer;
}

void NoteBatteryWrites(Machine& machine, std::uint8_t module, bool sixteenBit,
                       std::uint16_t address, const Bytes& data) {
    if (module != kSingleHeadNode) return;
    DravlonBatteryState& state = DravlonBattery(machine);
    if (!sixteenBit && address == kDravlonBlockWindow && data.size() == 1) {
        state.selectedType = data[0];
        state.readsLeft = state.readsBeforeShown.value_or(0);
    } else if (!sixteenBit && address == kDravlonSerialBlockAddress &&
               data.size() == kDravlonSerialBlockLength) {
        const std::uint8_t type = data[kDravlonSerialBlockLength - 1];
        const bool right = data[kDravlonBlockBytes] == SumChecksum(data, kDravlonBlockBytes, type);
        state.serialWrites.push_back({data, right});
        state.storedBlocks[type] = Bytes(data.begin(), data.begin() + kDravlonBlockBytes);
    } else if (sixteenBit && address == kDravlonCanTailAddress &&
               data.size() == kDravlonCanBlockLength - kDravlonCanTailAddress + kDravlonCanBlockAddress) {
        // The tail is 71 - 576 + 512 = 7 bytes; the unsigned arithmetic wraps on the way and still
        // gives 7. The whole block is read back from memory, so the 64 bytes at 512 must have been
        // written before. It is only recorded, not added to the stored blocks the window shows.
        const Bytes block =
            machine.Module(kSingleHeadNode).Read16(kDravlonCanBlockAddress, kDravlonCanBlockLength);
        const std::uint8_t type = block[kDravlonCanBlockLength - 1];
        const bool right = block[kDravlonCanBlockLength - 2] ==
                           SumChecksum(block, kDravlonCanBlockLength - 2, type);
        state.canWrites.push_back({block, right});
    }
}

}  // namespace

std::uint8_t DravlonBrushAddress(int machineType, bool canRoute) {
    return canRoute || machineType >= 34 ? 86 : 80;
}

std::uint8_t DravlonDisplayModeAddress(int machineType) { return machineType == 35 ? 84 : 93; }

Bytes SampleDravlonBatteryBlock(std::uint8_t typeCode, bool idForm) {
    Bytes block(kDravlonBlockBytes, ' ');
    const std::string name = "SAMPLE DRAV " + std::to_string(typeCode);
    std::copy(name.begin(), name.end(), block.begin());
    if (idForm) {
        // The ID takes the last two name bytes: code 3 gives 1003, stored as 0xEB, 0x03.
        const int id = 1000 + typeCode;
        block[kDravlonIdNameBytes] = static_cast<std::uint8_t>(id & 0xFF);
        block[kDravlonIdNameBytes + 1] = static_cast<std::uint8_t>(id >> 8);
    }
    for (int i = 1; i <= kDravlonValueCount; ++i) {
        // Type code 3 gives value 1 = 13 at bytes 16 and 17, up to value 22 = 223 at bytes 58 and
        // 59, the end of the block.
        const int value = 10 * i + typeCode;
        const std::size_t at = kDravlonNameBytes + 2 * (i - 1);
        block[at] = static_cast<std::uint8_t>(value & 0xFF);
        block[at + 1] = static_cast<std::uint8_t>(value >> 8);
    }
    return block;
}

DravlonBatteryState& DravlonBattery(Machine& machine) {
    if (!machine.State().dravlonBattery)
        throw std::logic_error("this machine keeps no Dravlon battery blocks");
    return *machine.State().dravlonBattery;
}

// A new count applies from the next selection, which loads readsLeft from it.
void SetDravlonBlockDelay(Machine& machine, std::optional<int> reads) {
    DravlonBattery(machine).readsBeforeShown = reads;
}

void InstallDravlonBatteryBlocks(Machine& machine, int machineType) {
    machine.State().dravlonBattery.emplace();
    BusModule& head = machine.Module(kSingleHeadNode);
    head.Write8(kDravlonTypeAddress, {kDravlonPresentType});
    // Both routes' addresses are filled, since the route is not known here: 80 and 86 on type 32,
    // 86 twice on type 34.
    head.Write8(DravlonBrushAddress(machineType, false), {kDravlonBrushType});
    head.Write8(DravlonBrushAddress(machineType, true), {kDravlonBrushType});
    head.Write8(DravlonDisplayModeAddress(machineType), {kDravlonDisplayMode});
    // Both callbacks hold the machine by reference, so it must outlive them and stay at its
    // address.
    head.ShowLiveBlock(false, kDravlonBlockWindow, kDravlonWindowLength,
                       [&machine, machineType] { return WindowAnswer(machine, machineType); });
    AddWriteObserver(machine.State(), [&machine](std::uint8_t module, bool sixteenBit,
                                                 std::uint16_t address, const Bytes& data) {
        NoteBatteryWrites(machine, module, sixteenBit, address, data);
    });
}

}  // namespace sim
