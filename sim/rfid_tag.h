#pragma once
// The RFID key tag an STM32 head holds for the service link (module 1): a 64-byte image, read
// whole at 16-bit 400 and written whole at 16-bit 402 (not 400); other counts there are refused.
//
// Image: bytes 0..15 the tag header (UID0..2, BCC0, UID3..6, BCC1, internal, LOCK0..1,
// OTP0..3), 16..38 a record, 39 its check byte, 40..63 a copy of 16..39. The check byte is the
// low byte of CRC_A (ISO/IEC 14443-3: register from 0x6363, polynomial 0x8408 reflected, bits
// from bit 0, no final inversion) over bytes 16..38 and then the seven UID bytes 0, 1, 2, 4..7.
// The head takes a written image as it comes, header included, so tests see what the tool sent.
#include <cstdint>

#include "sim/machine.h"

namespace sim {

inline constexpr std::size_t kRfidTagBytes = 64;
inline constexpr std::uint16_t kRfidTagReadAddress = 400;
inline constexpr std::uint16_t kRfidTagWriteAddress = 402;
inline constexpr std::size_t kRfidTagCheckByte = 39;
inline constexpr std::size_t kRfidTagCopyOffset = 24;  // the second copy of 16..39 at 40..63

// The check byte of the record in `image` (64 bytes), computed from its first copy.
std::uint8_t RfidTagCheckByte(const Bytes& image);

// A user tag: level 3 ("Service"), language 1, rights bits in the T350K and ZW Medium Range
// bytes, its record mirrored and its check byte in both places. The header is a sample.
Bytes SampleRfidTag();

// Puts the sample tag into the machine's state and shows it at 400 and 402 of `headModule`.
void InstallRfidTag(Machine& machine, std::uint8_t headModule);

}  // namespace sim
