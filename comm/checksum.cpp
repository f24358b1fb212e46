/*
 * Folds byte sums into a check byte and runs a bitwise CRC; neither keeps state between calls.
 */
#include "comm/checksum.h"

#include <stdexcept>

namespace comm {

std::uint8_t Checksumme(std::int32_t& summe) {
    const std::int32_t f1 = summe / 256 + summe % 256;
    // The second fold takes in the carry the first can leave: 511 gives 1 + 255 = 256, then 1 + 0
    // = 1, and the byte is 254.
    const std::int32_t f2 = f1 / 256 + f1 % 256;
    summe = f2;
    return static_cast<std::uint8_t>(255 - f2 % 256);
}

std::uint8_t PruefsummeUeber(std::span<const std::uint8_t> bytes) {
    std::int32_t summe = 0;
    for (std::uint8_t b : bytes) summe += b;
    return Checksumme(summe);
}

std::uint16_t Crc16Berechnen(std::int16_t start, std::int16_t& anzahl,
                             std::span<const std::uint8_t> bytes) {
    // Negative values are refused before the casts, which would turn them into huge sizes.
    if (start < 0 || anzahl < 0 ||
        static_cast<std::size_t>(start) + static_cast<std::size_t>(anzahl) > bytes.size()) {
        throw std::out_of_range("Crc16Berechnen: range outside the byte array");
    }
    std::uint16_t crc = 0;
    std::size_t index = static_cast<std::size_t>(start);
    while (anzahl > 0) {
        crc ^= static_cast<std::uint16_t>(bytes[index++] << 8);
        for (int bit = 0; bit < 8; ++bit) {
            // Read before the shift pushes it out.
            const bool oberstesBit = (crc & 0x8000) != 0;
            crc = static_cast<std::uint16_t>(crc << 1);
            if (oberstesBit) crc ^= 0x1021;
        }
        --anzahl;
    }
    return crc;
}

}  // namespace comm
