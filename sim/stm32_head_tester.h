#pragma once
// What an STM32 head machine of head kind 2 (battery) or 3 (combustion) shows its head-module
// tester, and the outputs it switches.
//
// The head (node 1) answers 16-bit reads that start at its blocks, each an object of its own:
//   1000  26 bytes  analog values (byte 20 the one the tester shows)
//   1020  20 bytes  input states
//   1040  40 bytes  equipment: bytes 0..2 presence bits, 5..26 the state of each output (1 on)
//                   and lift (1 up, 2 down, 0 stopped), the rest 0
//   5     6 bytes   the presence bits again, for the second library's route (the parameter
//                   block stays in the memory under them for every other read)
// A presence bit is set for every output and lift whose module the machine has. The modules 3,
// 4 and 5 answer 2-byte 8-bit reads at the addresses of their values.
//
// A 16-bit write of 0, code at address 2 of module 3..6 is an output command: the code of the
// head kind switches an output or moves a lift (a battery head's lift 4: 7 or 8 set the way, 31
// goes, 32 stops; code 16 at module 6 stops lift 5 and switches output 4 off). Two zero bytes at
// 16-bit 1100 of the head switch every output off and stop every lift; the test mode stays. 230
// ends the test mode and leaves the outputs as they are. Each command, the all-off and each
// change of the test mode is a line of the tester log.
#include <cstdint>

#include "sim/machine.h"

namespace sim {

inline constexpr std::uint16_t kHeadAnalogBlock = 1000;
inline constexpr std::size_t kHeadAnalogBlockLength = 26;
inline constexpr std::uint16_t kHeadDigitalBlock = 1020;
inline constexpr std::size_t kHeadDigitalBlockLength = 20;
inline constexpr std::uint16_t kHeadEquipmentBlock = 1040;
inline constexpr std::size_t kHeadEquipmentBlockLength = 40;
inline constexpr std::uint16_t kHeadRouteEquipment = 5;
inline constexpr std::size_t kHeadRouteEquipmentLength = 6;
inline constexpr std::uint16_t kHeadAllOffAddress = 1100;
inline constexpr std::uint16_t kOutputCommandAddress = 2;

// The model types get their model tester (sim/stm32_model_tester.h) instead.
void InstallStm32HeadTester(Machine& machine);

// The equipment block as the head reports it now.
Bytes HeadEquipmentBlock(Machine& machine);

// Faults: the next `count` output commands are refused (their first step answered 3, nothing
// switched); the all-off write at 1100 and everything after it go unanswered and are not carried
// out, for `forMs` (0: until the silence is ended).
void RefuseOutputCommands(Machine& machine, int count);
void SilenceAtAllOff(Machine& machine, std::int64_t forMs);

// One step of machine-sim's slow motion: the values wander about their samples and an input
// changes now and then.
void MoveStm32HeadValues(Machine& machine, int step);

}  // namespace sim
