#pragma once
// What the hybrid controller (head node 128) shows its tester in the 16-bit space of the head,
// which names words of its RAM (a read of two bytes at a answers the word at a): the status word
// at address 0 (bit 11: the outputs may be switched off), the word at 1548, and
// the RAM words of one of two address maps, chosen by the head's software byte (19 or 25; any
// other byte reads the map of 25):
//
//   map   values of slots 0..8                                      control  output  inputs
//   19    33420 32804 32838 33419 33431 33445 33412 32853 33410     32810    32826   32803
//   25    33356 32859 32834 33355 33367 33381 33348 32850 33346     32803    32804   32857
//
// The controller obeys the output bits (0, 1, 2, 9, 10, 11) only while bit 15 of the control
// word is set. Each write of the control word, the output word or the word at 1548 is logged,
// and so is each output that starts or stops.
#include <cstdint>
#include <vector>

#include "sim/machine.h"

namespace sim {

inline constexpr std::uint8_t kHybridTesterHead = 128;
inline constexpr std::uint16_t kHybridStatusWord = 0;
inline constexpr std::uint16_t kHybridWord1548 = 1548;
inline constexpr std::uint16_t kHybridStatusBit11 = 0x0800;
inline constexpr std::uint16_t kHybridControlBit15 = 0x8000;

struct HybridAddressMap {
    std::uint16_t values[9];
    std::uint16_t control;
    std::uint16_t output;
    std::uint16_t inputs;
};

// By the head's software byte.
const HybridAddressMap& HybridMapOf(std::uint8_t software);
const HybridAddressMap& HybridMapOf(const Machine& machine);

// A 16-bit word of the head, low byte first.
std::uint16_t HybridWord(Machine& machine, std::uint16_t address);
void SetHybridWord(Machine& machine, std::uint16_t address, std::uint16_t value);

// Puts the sample words of the map the software byte chooses into the head (again after a
// change of the software byte): status word bit 11 set, control and output word 0.
void SeedHybridRam(Machine& machine);
void InstallHybridTester(Machine& machine);

// One step of machine-sim's slow motion: the values wander about their samples, an input bit
// changes now and then, and the values of slots 3 and 4 rise while output bits 1 and 0 run.
void MoveHybridValues(Machine& machine, int step);

}  // namespace sim
