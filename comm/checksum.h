#pragma once
// The one-byte checksum that protects every telegram and several data blocks, and a CRC-16.
#include <cstdint>
#include <span>

namespace comm {

// Reduces a plain byte sum to the checksum byte: the sum is folded twice to 8 bits with
// end-around carry (F2) and the result is 255 - (F2 mod 256), the ones'-complement.
// On return `summe` holds F2. The sum is expected to be non-negative (a sum of bytes).
std::uint8_t Checksumme(std::int32_t& summe);

// Checksumme over the plain sum of `bytes`.
std::uint8_t PruefsummeUeber(std::span<const std::uint8_t> bytes);

// CRC-16/XMODEM (polynomial 0x1021, start value 0, MSB first, no final XOR) of `anzahl` bytes
// of `bytes` beginning at index `start`. `anzahl` counts down to 0 while the bytes are taken.
// A range that does not lie inside `bytes` throws std::out_of_range and leaves `anzahl` as it was.
std::uint16_t Crc16Berechnen(std::int16_t start, std::int16_t& anzahl,
                             std::span<const std::uint8_t> bytes);

}  // namespace comm
