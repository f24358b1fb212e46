#pragma once
// The hybrid controller numbers its parameters as 16-bit words in one memory with its bytes:
// word w (16 on) is the head's 8-bit bytes 2w - 16 (low) and 2w - 15 (high), so word 16 starts
// at byte 16 and the type byte at 49 is word 32's high byte. Its parameter commands 25 (read)
// and 27 (write) take a word number and a count of bytes: 64 bytes from 16 are words 16..47.
// Addresses below 16 are the command bytes and stay byte-addressed. Types 11 and 12 also take a
// write with 13 at 16 or more as words; 7 and a type 10's 13 stay byte-addressed.
#include <cstdint>
#include <optional>

#include "sim/machine.h"

namespace sim {

inline constexpr std::uint16_t kFirstParameterWord = 16;

// The first byte of `count` bytes from parameter address `address`, or nothing when they do not
// all lie in the 8-bit memory.
std::optional<std::uint8_t> ParameterWordByte(std::uint16_t address, std::size_t count);

// The 8-bit byte that holds the low byte of word `word` (16..135).
std::uint8_t LowByteOfWord(std::uint16_t word);

// Installs 25/26 and 27/28 over the word view, and 13/14 as well for types 11 and 12.
void InstallParameterWordAccess(Machine& machine, int machineType);

}  // namespace sim
