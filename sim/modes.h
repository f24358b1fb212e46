#pragma once
// The mode bits a machine reports in status byte 1 of its status answer, and how its modes change.
#include <cstdint>

#include "sim/machine.h"

namespace sim::mode {

inline constexpr std::uint8_t kNormal = 0x01;
inline constexpr std::uint8_t kModuleUpdate = 0x02;  // cleaning or MFM module ready for its update
inline constexpr std::uint8_t kBoot = 0x04;
inline constexpr std::uint8_t kDisplayText = 0x08;
inline constexpr std::uint8_t kService = 0x10;
inline constexpr std::uint8_t kTest = 0x20;
inline constexpr std::uint8_t kNotAllowed = 0x40;
// With kBoot: the boot loader takes the one-step block command. With kDisplayText: the on-board
// charger is ready for its update. Alone: the drive module is ready for its update.
inline constexpr std::uint8_t kHigh = 0x80;

inline constexpr int kStatusByteModes = 1;

inline std::uint8_t Bits(const Machine& machine) { return machine.StatB(kStatusByteModes); }
// A special mode replaces normal operation and any other special mode.
inline void Enter(Machine& machine, std::uint8_t bits) { machine.SetStatB(kStatusByteModes, bits); }
inline void Add(Machine& machine, std::uint8_t bits) {
    machine.SetStatB(kStatusByteModes, static_cast<std::uint8_t>(Bits(machine) | bits));
}
inline bool InBootLoader(const Machine& machine) { return (Bits(machine) & kBoot) != 0; }
// Bit 3 without bit 7 (with it, an STM32 head reports its charger ready for its update).
inline bool InDisplayText(const Machine& machine) {
    return (Bits(machine) & (kDisplayText | kHigh)) == kDisplayText;
}
inline void EnterBootLoader(Machine& machine) {
    Enter(machine, machine.State().oneStepBootLoader ? kBoot | kHigh : kBoot);
}

}  // namespace sim::mode
