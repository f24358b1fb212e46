#pragma once
// What the STM32 machines hold for the tool's add-on kit windows:
//
//   head (node 1)  the equipment bits at 16-bit addresses 5..9, which are bytes of the head
//                  block as it comes (5: side broom bits 2 and 6, ksb bits 3 and 7; 6: T350K
//                  side broom, chemical and beacon bits 0..2, ksb bit 6; 7: beacon bits 0 and 1).
//                  On head kinds 2 and 3 the head tester sets the presence bits at 5..7 from
//                  the type's modules when the machine is made (stm32_head_tester.h).
//                  On the T470K heads (types 170, 171) the battery type code word at 16-bit 29
//                  (low byte first). A write that lies wholly within 5..9 or 29..30 renews the
//                  head block's checksum byte 263 (the editor's larger writes keep it as written).
//   charger        (7 on head kind 2, 12 on kind 1) the 32-byte battery block at 8-bit 0: bytes
//                  0..23 as the parameter block has them, byte 24 = 77, bytes 25..26 the type
//                  code 4, 27..30 zero, byte 31 = 99; the module renews byte 32 after a write.
//   STM32 compact  (node 1) the battery type code word at 16-bit 95 (bytes 95, 96 of the
//                  parameter block, whose checksum at 144 the controller renews).
#include <cstdint>

#include "sim/machine.h"

namespace sim {

inline constexpr std::uint16_t kHeadAddonAddress = 5;     // 5..9
inline constexpr std::size_t kHeadAddonLength = 5;
inline constexpr std::uint16_t kT470KTypeCodeAddress = 29;  // a word
inline constexpr std::uint16_t kT470KTypeCode = 6;
inline constexpr std::uint16_t kHeadChecksumAddress = 263;
inline constexpr std::uint8_t kChargerBatteryAddress = 0;
inline constexpr std::size_t kChargerBatteryLength = 32;
inline constexpr std::uint16_t kStm32CompactTypeCodeAddress = 95;  // a word
inline constexpr std::uint16_t kStm32CompactTypeCode = 2;

// The 32 battery-block bytes of the STM32 heads' charger as a fresh machine holds them.
Bytes SampleChargerBatteryBlock();

// Renews the head's parameter block checksum (byte 263) after a change inside the block.
void RenewHeadChecksum(BusModule& head);

// Called by the families after their blocks are in place (the head family after its own write
// observer).
void InstallStm32HeadAddons(Machine& machine, int machineType);
void InstallStm32CompactAddons(Machine& machine);

// Takes a module off an STM32 head's bus (out of the bus configuration and memory, not reached
// where the kind reports it): a T350K without its charger at 12, a battery head without 7.
// Throws std::invalid_argument for the head itself or an address that is not on the bus.
void RemoveHeadModule(Machine& machine, std::uint8_t address);

}  // namespace sim
