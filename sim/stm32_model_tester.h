#pragma once
// What a T350K, T24KL or T470K head (sim/stm32_head_models.h) shows its model tester, and the
// outputs it switches.
//
// The head (node 1) answers 16-bit reads that start at its blocks, each an object of its own:
//   2000  26 bytes  analog values (bytes 14 and 15: the T470K's battery voltage in mV)
//   2020  8 bytes (11 on the T470K)  one byte per input
//   2040  40 bytes  equipment: bytes 0 and 1 the model's equipment bits, all set as the machine
//                   comes (T350K byte 0 bit 5, byte 1 bits 0..2; T24KL the dosing bit 1.1;
//                   T470K VKW 1.0, dosing 1.4, the node-10 function 1.6); on the T470K bytes
//                   8..19 the state of its outputs (1 on) and byte 16 lift 2 (1 up, 2 down)
// The modules answer 2-byte 8-bit reads at the addresses of their values, low byte first; the
// T470K's level (node 5, 56) high byte first. A T350K's drive (node 3) answers at the addresses
// of both its variants.
//
// A 16-bit write of 0, code at address 2 of a module is an output command; two zero bytes at
// 16-bit 2101..2104 of the head switch the head's own outputs, logged as module 1 with the
// address as the code. Two zero bytes at 2100 switch every output off and stop every lift. None
// of them ends the test mode.
#include <cstddef>
#include <cstdint>

#include "sim/machine.h"

namespace sim {

inline constexpr std::uint16_t kModelAnalogBlock = 2000;
inline constexpr std::size_t kModelAnalogBlockLength = 26;
inline constexpr std::uint16_t kModelDigitalBlock = 2020;
inline constexpr std::size_t kModelDigitalBlockLength = 8;
inline constexpr std::size_t kT470KDigitalBlockLength = 11;
inline constexpr std::uint16_t kModelEquipmentBlock = 2040;
inline constexpr std::size_t kModelEquipmentBlockLength = 40;
inline constexpr std::uint16_t kModelAllOffAddress = 2100;

// False (nothing installed) for a type of no model.
bool InstallStm32ModelTester(Machine& machine);

// The equipment block as the head reports it now.
Bytes ModelEquipmentBlock(Machine& machine);

// Takes equipment away (or gives it): byte 0 or 1 of the equipment block.
void SetModelEquipmentByte(Machine& machine, std::size_t byte, std::uint8_t value);

// One step of machine-sim's slow motion: the values wander about their samples, two inputs change
// now and then, the lift module's values (node 7) now and then show 250..255, and the T470K's
// level sweeps its whole range.
void MoveStm32ModelValues(Machine& machine, int step);

}  // namespace sim
