#pragma once
// The material and serial numbers a head controller keeps.
//
// As text, for the STM32 head (module 1) and the head node of the STM32 compact and Dravlon
// controllers: two objects, not memory, though their addresses overlap: 11 characters at 16-bit
// 640 (material number, "d.ddd-ddd.d") and 6 at 16-bit 645 (serial number). Each is read and
// written whole; another count at 640 or 645 is refused, and a write replaces its object only.
//
// In binary, the Dravlon head's 8-bit memory (the serial route): the serial number at 44..47,
// low byte first, and the material number at 105..108 in BCD, two digits a byte, most significant
// pair first. These are plain memory, written as the tool writes them.
#include <cstdint>
#include <string>

#include "sim/machine.h"

namespace sim {

inline constexpr std::uint16_t kMaterialNumberAddress = 640;
inline constexpr std::size_t kMaterialNumberBytes = 11;
inline constexpr std::uint16_t kSerialNumberAddress = 645;
inline constexpr std::size_t kSerialNumberBytes = 6;
inline constexpr std::uint8_t kDravlonSerialNumberAddress = 44;
inline constexpr std::uint8_t kDravlonMaterialNumberAddress = 105;

// What the head holds when it starts.
inline constexpr const char* kSampleMaterialNumber = "1.234-567.8";
inline constexpr const char* kSampleSerialNumber = "123456";

// The number's characters as bytes, and back.
Bytes NumberBytes(const std::string& text);
std::string NumberText(const Bytes& bytes);

// Binary and BCD forms of the Dravlon head (4 bytes each).
Bytes DravlonSerialBytes(std::uint32_t serial);
Bytes DravlonMaterialBytes(std::uint32_t eightDigits);

// Shows the two text objects at `node` (the numbers in the machine's state).
void InstallHeadNumbers(Machine& machine, std::uint8_t node);
// Writes the sample numbers into the Dravlon head's 8-bit memory at `node`.
void InstallDravlonSerialNumbers(Machine& machine, std::uint8_t node);

}  // namespace sim
