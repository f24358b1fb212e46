#pragma once
// The tester of the Dravlon controller (head node 1): its objects, by offset, at 16-bit 256 +
// offset and, on the serial route (a hello answered with 1), also at 8-bit 128 + offset; on the
// CAN route the 8-bit addresses keep their parameter bytes. The battery voltage (offset 1) is kept
// in tenths of a volt, as the 8-bit address reads it; a 16-bit read there answers whole volts, as
// the CAN route carries it. Its outputs switch through the mode word: [64, code] with the codes
// of drive frames 0..9 (on / off: 1/2, 3/4, 5/6, 7/8 (types 30 and 31: 5/6), 9/10, -, 20/21,
// 22/23, 24/25, 26/27), the lifts of types 34 and 35 (lift 0 up 11, down 12, stop 13; lift 1 14,
// 15, 16) and 100, every drive off (the lifts keep moving).
// A lift reaches its end after kDravlonLiftTravelMs and reports it in object 16 (lift 0 bits
// 2..3, lift 1 bits 0..1: 1 upper end, 2 lower end); its motor runs on until it is stopped.
#include <cstdint>

#include "sim/machine.h"

namespace sim {

inline constexpr std::uint8_t kDravlonHead = 1;
inline constexpr std::uint8_t kDravlonObjects8 = 128;
inline constexpr std::uint16_t kDravlonObjects16 = 256;
inline constexpr std::size_t kDravlonObjectBytes = 30;  // offsets 0..27 and the byte after
inline constexpr std::uint8_t kDravlonLiftObject = 16;
inline constexpr std::int64_t kDravlonLiftTravelMs = 3000;

// The objects of a fresh machine of the type, kDravlonObjectBytes bytes from offset 0.
Bytes SampleDravlonObjects(int machineType);

void InstallDravlonTester(Machine& machine, int machineType);

// One step of machine-sim's slow motion: objects wander about their samples, the currents at
// offsets 4 and 5 rise while drive frames 0 and 1 run.
void MoveDravlonValues(Machine& machine, int step);

}  // namespace sim
