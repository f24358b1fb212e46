#pragma once
// The error archives the controllers keep in plain memory, with sample records so that a person
// sees content. Reads and writes reach them through the ordinary memory commands; a clear is a
// write of zeros like any other.
//
// - Standard head (module 0), 16-bit 572..971: slots of 25 bytes at 597 + 50 k (ring pointer,
//   then six records of minutes, hours low, hours high, code); the bytes between them are never
//   read. Seeded: the head (k 0), the drive (k 1) and clean module 1 (k 2).
// - Hybrid head (node 128), parameter words 58..69 (bytes 100..123, parameter_words.h), read
//   with 25/26 and written with 27/28 at 58: four codes in the low bytes of words 58..61, then
//   four stamps of seconds x 2, minutes, hours low, hours high.
// - Dravlon and STM32 compact head (node 1): the short archive at 8-bit 159..189 (write index,
//   six records of code, seconds, minutes, hours low, hours high) and the long archive at 16-bit
//   336..415 (sixteen such records, record k at bytes 5k - 5 .. 5k - 1, no write index).
// - Hybrid module (module 0) and STM32 head (module 1), 16-bit 500..589: fifteen records of
//   module kind, code, seconds or MFM temperature, minutes, hours low, hours high.
#include <cstddef>
#include <cstdint>

#include "sim/family.h"
#include "sim/machine.h"

namespace sim {

inline constexpr std::uint8_t kStandardArchiveModule = 0;
inline constexpr std::uint16_t kStandardArchiveAddress = 572;
inline constexpr std::size_t kStandardArchiveLength = 400;
inline constexpr std::uint16_t kStandardSlotAddress = 597;  // slot k at 597 + 50 k, k 0..7
inline constexpr std::uint16_t kStandardSlotSpacing = 50;
inline constexpr std::size_t kStandardSlotLength = 25;
inline constexpr int kStandardSlots = 8;

inline constexpr std::uint8_t kHybridArchiveNode = 128;
inline constexpr std::uint8_t kHybridArchiveAddress = 58;  // a parameter word
inline constexpr std::size_t kHybridArchiveLength = 24;

inline constexpr std::uint8_t kCompactArchiveNode = 1;
inline constexpr std::uint8_t kShortArchiveAddress = 159;
inline constexpr std::size_t kShortArchiveLength = 31;
inline constexpr std::uint16_t kLongArchiveAddress = 336;
inline constexpr std::size_t kLongArchiveLength = 80;

inline constexpr std::uint16_t kCombinedArchiveAddress = 500;
inline constexpr std::size_t kCombinedArchiveLength = 90;
inline constexpr std::uint8_t kHybridModuleArchiveModule = 0;
inline constexpr std::uint8_t kStm32HeadArchiveModule = 1;

// The sample contents, as the machine holds them after installation. A slot the sample leaves
// empty is 25 zero bytes.
Bytes SampleStandardSlot(int slot);
Bytes SampleHybridArchive();
Bytes SampleShortArchive();
Bytes SampleLongArchive();
Bytes SampleHybridModuleArchive();
// By the head kind of the STM32 head (1, 2 or 3): only module kinds that head kind knows.
Bytes SampleStm32HeadArchive(int headKind);

// Seeds the archives of the family into an installed machine; families without an archive get
// nothing.
void InstallErrorArchives(Machine& machine, Family family);

}  // namespace sim
