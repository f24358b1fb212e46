#pragma once
// The battery side of a Dravlon controller (head node 1), as its add-on window sees it:
//
//   8-bit 16      the beacon byte (bit 1: fitted); the editor's row 0 (0x0A, fitted)
//   8-bit 18      the present battery type code (0..9); the serial route reads it
//   8-bit/16 21   where the CAN route writes the type code (recorded in memory only)
//   brush byte    80 on types 30..32 (serial route), 86 on every type (the CAN route, and the
//                 serial route of types 34, 35): type 1
//   display mode  93 on types 30..34, 84 on type 35: bit 1 set
//   8-bit 190     the battery block window. A 1-byte write selects the type to show. A read of
//                 at most 64 bytes from 190 answers: byte 0 the selected type (the present one
//                 before any selection), byte 1 the type shown (255 while the controller is
//                 still fetching it, for readsBeforeShown reads after a selection, or for good),
//                 bytes 2..61 that type's block (16 name bytes, or 14 name bytes and the ID
//                 low byte first, then 22 values low byte first), byte 62 the checksum of the sum
//                 of bytes 0..61, byte 63 zero. Other reads reach the memory as before.
//   8-bit 192     a 62-byte write is a battery block: bytes 0..59 are stored under its type
//                 code (byte 61) and shown from then on; byte 60 should be the checksum of the
//                 sum of the type code and bytes 0..59.
//   16-bit 512    the CAN battery block: 64 bytes at 512, then 7 at 576, recorded as one 71-byte
//                 block when the 7 arrive; byte 69 should be the checksum of the sum of the type
//                 code (byte 70) and bytes 0..68.
//
// A type code's block, until a write replaces it: the name "SAMPLE DRAV n" (n the code), ID
// 1000 + n, value i (1..22) = 10 i + n. The block window uses the ID form when the head's
// software byte is above 37 or the type is 35 (the controller's ID tables).
#include <cstdint>
#include <optional>

#include "sim/machine.h"

namespace sim {

inline constexpr std::uint8_t kDravlonBeaconAddress = 16;
inline constexpr std::uint8_t kDravlonTypeAddress = 18;
inline constexpr std::uint8_t kDravlonCanTypeAddress = 21;
inline constexpr std::uint8_t kDravlonBlockWindow = 190;
inline constexpr std::uint8_t kDravlonSerialBlockAddress = 192;
inline constexpr std::size_t kDravlonSerialBlockLength = 62;
inline constexpr std::uint16_t kDravlonCanBlockAddress = 512;
inline constexpr std::uint16_t kDravlonCanTailAddress = 576;
inline constexpr std::size_t kDravlonCanBlockLength = 71;
inline constexpr std::size_t kDravlonWindowLength = 64;
inline constexpr std::uint8_t kDravlonFetching = 255;
inline constexpr std::uint8_t kDravlonPresentType = 3;
inline constexpr std::uint8_t kDravlonBrushType = 1;
inline constexpr std::uint8_t kDravlonDisplayMode = 0x02;

// Where the brush byte and the display-mode byte lie for a type and route.
std::uint8_t DravlonBrushAddress(int machineType, bool canRoute);
std::uint8_t DravlonDisplayModeAddress(int machineType);

// The 60 block bytes a type code shows before a write replaces them.
Bytes SampleDravlonBatteryBlock(std::uint8_t typeCode, bool idForm);

// Called by the family after the head's parameter block is in place.
void InstallDravlonBatteryBlocks(Machine& machine, int machineType);

// The state of the battery blocks (throws std::logic_error on a machine without them).
DravlonBatteryState& DravlonBattery(Machine& machine);
// Reads after a selection before the selected type shows; empty: never.
void SetDravlonBlockDelay(Machine& machine, std::optional<int> reads);

}  // namespace sim
