#pragma once
// The tester of the STM32 compact controller: its values are bytes 256..303 of the head's 16-bit
// space (seventeen values from 256 to 283, words low byte first, four inputs at 300..303), its
// four drives are switched through the mode word: [64, 10 + 2 d] drive d on, [64, 11 + 2 d] off.
#include <cstdint>

#include "sim/machine.h"

namespace sim {

inline constexpr std::uint8_t kStm32CompactHead = 1;
inline constexpr std::uint16_t kStm32CompactValues = 256;
inline constexpr std::uint16_t kStm32CompactInputs = 300;
inline constexpr int kStm32CompactDrives = 4;
// The words that carry the currents of drives 0 and 1.
inline constexpr std::uint16_t kStm32CompactDriveCurrents[] = {256, 259};

// The sample values of a fresh machine (bytes 256..303).
Bytes SampleStm32CompactValues();

void InstallStm32CompactTester(Machine& machine);

// One step of the slow motion machine-sim shows: the values wander about their sample values,
// the inputs change now and then, the currents rise while their drive is on and fall when off.
void MoveStm32CompactValues(Machine& machine, int step);

}  // namespace sim
