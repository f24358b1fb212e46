#pragma once
// What the developer's test inputs reach on a head of the standard set (standard, hybrid module,
// STM32 head): the settings of the 128 x 128 graphic display in three one-byte cells at 16-bit
// 54..56 of module 0 (contrast, bias 0x50..0x57, regulator resistor ratio 0x20..0x27), and on an
// STM32 head one sample word at 16-bit 2048 of each of the modules 1, 3, 4 and 5 that is on the
// bus, so that an absolute read shows which module answered.
//
// The cells are plain memory: what the tool writes there is what the next read shows.
#include <cstdint>

#include "sim/machine.h"

namespace sim {

inline constexpr std::uint8_t kDisplayCellsModule = 0;
inline constexpr std::uint16_t kDisplayCellsAddress = 54;
// Contrast 32, bias 0x53 ("BIAS_8"), resistor ratio 0x27 (7.2).
const Bytes kSampleDisplayCells{32, 0x53, 0x27};

inline constexpr std::uint16_t kSampleWordAddress = 2048;  // beyond the head's block
struct SampleWord {
    std::uint8_t module;
    Bytes bytes;  // low byte first
};
// The head's word reads FF0A: its high byte needs two digits, its low byte a leading zero.
const SampleWord kStm32SampleWords[] = {
    {1, {0x0A, 0xFF}}, {3, {0x03, 0x30}}, {4, {0x04, 0x40}}, {5, {0x05, 0x50}}};

// Module 0 (added where the family has none) with the sample display cells.
void InstallDisplayCells(Machine& machine);
// The sample words of the STM32 head's modules; a module the type has not is left out.
void InstallStm32SampleWords(Machine& machine);

}  // namespace sim
