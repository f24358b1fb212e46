#pragma once
// The operating-hour counters, plain memory with a sample value in each place:
//
// - Standard head (module 0), 16-bit 512..520: the counter three times (minutes, hours low,
//   hours high); its copy in the clean module (module 2) at 8-bit 45..47, a little behind it.
// - STM32 head (module 1) and STM32 compact head (node 1): 16-bit 620..622, the same form.
// - Dravlon (three) and STM32 compact (four) live counters at 8-bit 110 + 4 i: seconds,
//   minutes, hours low, hours high.
#include <cstddef>
#include <cstdint>

#include "sim/family.h"
#include "sim/machine.h"

namespace sim {

inline constexpr std::uint8_t kStandardCounterModule = 0;
inline constexpr std::uint16_t kStandardCounterAddress = 512;  // copies at 512, 515 and 518
inline constexpr int kStandardCounterCopies = 3;
inline constexpr std::size_t kCounterLength = 3;
inline constexpr std::uint8_t kCleanmodulCounterModule = 2;
inline constexpr std::uint8_t kCleanmodulCounterAddress = 45;
inline constexpr std::uint8_t kStm32CounterModule = 1;
inline constexpr std::uint16_t kStm32CounterAddress = 620;
inline constexpr std::uint8_t kLiveCounterNode = 1;
inline constexpr std::uint8_t kLiveCounterAddress = 110;
inline constexpr std::size_t kLiveCounterLength = 4;

// Minutes, hours low, hours high.
Bytes SampleStm32HeadCounter();
Bytes SampleStm32CompactCounter();
// Four bytes per counter, three on a Dravlon and four on an STM32 compact controller; empty for
// the other families.
Bytes SampleLiveCounters(Family family);

// Seeds the counters of the family into an installed machine. The standard head's first copy
// and the clean module's copy are those the machine is installed with; the two further copies
// repeat the first.
void InstallHourCounters(Machine& machine, Family family);

// Takes a module of a standard machine off its bus configuration and out of the status answer
// while it keeps its memory and answers reads, as the clean module at 2 does for the counter
// archive of a machine whose configuration lacks it.
void LeaveOffBusConfiguration(Machine& machine, std::uint8_t busAddress);

}  // namespace sim
