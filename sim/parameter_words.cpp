/*
 * Maps parameter addresses to offsets in the head's 256 bytes and installs the commands that use
 * them. Both write commands and the read share ParameterWordByte as their address mapping, so one
 * rule bounds them all.
 */
#include "sim/parameter_words.h"

#include "sim/memory_commands.h"

namespace sim {
namespace {

constexpr std::size_t kMemory8Size = 256;
constexpr int kFirstTypeWithWordWrites = 11;
constexpr std::uint8_t kParameterRead = 25;
constexpr std::uint8_t kParameterReadResult = 26;
constexpr std::uint8_t kParameterWrite = 27;
constexpr std::uint8_t kParameterWriteCommit = 28;
constexpr std::uint8_t kByteWrite = 13;
constexpr std::uint8_t kByteWriteCommit = 14;

}  // namespace

std::optional<std::uint8_t> ParameterWordByte(std::uint16_t address, std::size_t count) {
    // Word 20 becomes byte 2 * 20 - 16 = 24, while address 10 stays 10.
    const std::size_t first =
        address < kFirstParameterWord ? address : 2u * address - kFirstParameterWord;
    // Word 135 starts at byte 254, so two bytes just fit and three are refused.
    if (first + count > kMemory8Size) return std::nullopt;
    return static_cast<std::uint8_t>(first);
}

std::uint8_t LowByteOfWord(std::uint16_t word) {
    return static_cast<std::uint8_t>(2 * word - kFirstParameterWord);
}

void InstallParameterWordAccess(Machine& machine, int machineType) {
    InstallRead8(machine, kParameterRead, kParameterReadResult, ParameterWordByte);
    InstallWrite8(machine, kParameterWrite, kParameterWriteCommit, ParameterWordByte);
    if (machineType >= kFirstTypeWithWordWrites)
        InstallWrite8(machine, kByteWrite, kByteWriteCommit, ParameterWordByte);
}

}  // namespace sim
