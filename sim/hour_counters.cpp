#include "sim/hour_counters.h"

#include <algorithm>

#include "sim/module_status.h"

namespace sim {

// Each counter differs from the others, so a person sees which one a window shows.
Bytes SampleStm32HeadCounter() { return {17, 0x29, 0x09}; }    // 2345 h 17 min
Bytes SampleStm32CompactCounter() { return {8, 0xF0, 0x05}; }  // 1520 h 8 min

Bytes SampleLiveCounters(Family family) {
    switch (family) {
        case Family::Dravlon:
            return {30, 15, 0x16, 0x05,   // drive motor 1302 h 15 min 30 s
                    12, 0,  0xD1, 0x03,   // brush 977 h 0 min 12 s
                    7,  59, 0x08, 0x05};  // turbine 1288 h 59 min 7 s
        case Family::Stm32Compact:
            return {41, 8,  0xDE, 0x05,   // drive motor 1502 h 8 min 41 s
                    5,  30, 0xA3, 0x04,   // brush 1187 h 30 min 5 s
                    59, 2,  0x82, 0x05,   // turbine 1410 h 2 min 59 s
                    12, 45, 0x60, 0x00};  // water pump 96 h 45 min 12 s
        default: return {};
    }
}

void InstallHourCounters(Machine& machine, Family family) {
    switch (family) {
        case Family::Standard: {
            BusModule& head = machine.Module(kStandardCounterModule);
            const Bytes counter = head.Read16(kStandardCounterAddress, kCounterLength);
            for (int copy = 1; copy < kStandardCounterCopies; ++copy)
                head.Write16(
                    static_cast<std::uint16_t>(kStandardCounterAddress + copy * kCounterLength),
                    counter);
            break;
        }
        case Family::Stm32Head:
            machine.Module(kStm32CounterModule)
                .Write16(kStm32CounterAddress, SampleStm32HeadCounter());
            break;
        case Family::Stm32Compact:
            machine.Module(kLiveCounterNode)
                .Write16(kStm32CounterAddress, SampleStm32CompactCounter());
            machine.Module(kLiveCounterNode)
                .Write8(kLiveCounterAddress, SampleLiveCounters(family));
            break;
        case Family::Dravlon:
            machine.Module(kLiveCounterNode)
                .Write8(kLiveCounterAddress, SampleLiveCounters(family));
            break;
        default: break;
    }
}

void LeaveOffBusConfiguration(Machine& machine, std::uint8_t busAddress) {
    auto& slots = machine.State().identity.configuration.slots;
    slots.erase(
        std::remove_if(slots.begin(), slots.end(),
                       [busAddress](const ModuleSlot& slot) { return slot.address == busAddress; }),
        slots.end());
    if (StatusBitsOf(StatusLayout::Standard, busAddress))
        SetModuleCondition(machine, StatusLayout::Standard, busAddress, {.ready = false});
}

}  // namespace sim
