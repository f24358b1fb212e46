#pragma once
// What an STM32 head reports about its modules in the status images of its status answer, by head
// kind (1: T350K and T470K, 2: battery heads, 3: combustion heads), and its own version block.
//
// Bits are numbered byte * 8 + bit of an image (bit 1.4 is 12). A module has a bit in the
// communication image (set: reached), the configuration image (set: fault) and the error image,
// and reports its error number under an index of its own; the head reports only its error bit,
// the service module nothing.
#include <cstdint>
#include <optional>

#include "platform/byte_channel.h"
#include "sim/machine.h"

namespace sim {

inline constexpr int kNoBit = -1;

struct HeadModuleBits {
    int communication = kNoBit;
    int configurationFault = kNoBit;
    int error = kNoBit;
    int errorIndex = kNoBit;  // into Stm32HeadStatus::errorNumber
};

// Nothing for an address the head kind does not report.
std::optional<HeadModuleBits> HeadModuleBitsOf(int headKind, std::uint8_t address);

// The head's version block: 12 bytes at 16-bit 630 of module 1 (software version, variant, then
// ten bytes of hardware and build).
inline constexpr std::uint8_t kHeadVersionModule = 1;
inline constexpr std::uint16_t kHeadVersionAddress = 630;
platform::Bytes HeadVersionBlock();

// The start state of the head's kind: every module of the configuration reached, no
// configuration fault, no error; and its version block.
void InstallHeadModules(Machine& machine);

// Changes one module's state as the head of the machine's kind reports it. Each throws
// std::invalid_argument for a module that has no bit of that kind.
void SetHeadModuleReached(Machine& machine, std::uint8_t address, bool reached);
void SetHeadModuleConfigurationFault(Machine& machine, std::uint8_t address, bool fault);
// An error number sets the error bit and the number under the module's index (the head has no
// index: its number is not reported); nothing clears the bit and leaves the number.
void SetHeadModuleError(Machine& machine, std::uint8_t address, std::optional<std::uint8_t> number);

}  // namespace sim
