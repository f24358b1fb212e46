#pragma once
// The test functions of the standard controller (types 0 to 3), reached with 100/101 in test mode
// (235 ... 230) and read back with 150/151:
//   types 0, 1, 3  drive frames 0..13 with their on and off codes (101/102 ... 127/128),
//                  129 the gas-pedal calibration, lift l = 0..2 with 130 + 5 l + offset
//                  (0 stop, 1 up and 2 down to the end switch, 3 up and 4 down in block mode);
//   type 2         drive frames 0..17 (101/102 ... 127/128, frames 6..8 129/130 ... 133/134),
//                  135 the calibration, no lifts;
//   100            everything off: every drive and every lift.
// A lift that moves reaches its end switch after kLiftTravelMs and reports it in the high byte
// of bit word 170 (lift 0 bits 4..5, lift 1 bits 2..3, lift 2 bits 6..7: 1 upper end, 2 lower
// end); its motor runs on until it is stopped. Leaving test mode leaves every output as it is.
#include <cstdint>
#include <map>

#include "sim/machine.h"

namespace sim {

inline constexpr std::int64_t kLiftTravelMs = 3000;
inline constexpr std::uint8_t kAllOffCode = 100;
inline constexpr std::uint8_t kBitWord170 = 170;
inline constexpr std::uint8_t kBitWord171 = 171;

// The values a fresh machine answers to 150/151, by value code, as they go on the wire (code 186
// carries its offset of 40: 65 is 25 °C).
std::map<std::uint8_t, std::uint16_t> SampleStandardValues(int machineType);

void InstallStandardTester(Machine& machine, int machineType);

// One step of machine-sim's slow motion: values wander about their samples, an input bit changes
// now and then, the currents rise while their output runs and fall when it stops.
void MoveStandardValues(Machine& machine, int step);

}  // namespace sim
