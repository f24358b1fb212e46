#pragma once
// The battery blocks of the Dravlon head: the serial route's 62 bytes (written at 192), the CAN
// route's 71 bytes (64 at 512, 7 at 576), and the serial read-back of 64 bytes from 190.
//
// Contract:
// - Names are the table's 8-bit characters, blank-padded: 16 in the plain serial block, 14 and
//   the ID (16 bits) in the ID variant; 14, a 0 byte and the ID (32 bits, 0 for the plain
//   table) in the CAN block.
// - Values are little-endian words, except values 5, 7 and 16 of the CAN block (4 bytes).
// - The checksum is Checksumme of the type code plus the bytes before it; the type code is
//   the last byte.
// - A read-back is whole when its byte 62 is Checksumme of bytes 0..61.
#include <array>
#include <cstdint>
#include <string>

#include "addons/battery_tables.h"

namespace addons {

inline constexpr std::size_t kDravlonSerienblock = 62;
inline constexpr std::size_t kDravlonCanblock = 71;
inline constexpr std::size_t kDravlonRueckleseLaenge = 64;

std::array<std::uint8_t, kDravlonSerienblock> DravlonSerienblock(const Dravlonbatterietabelle& t,
                                                                 int zeile, bool mitId);
std::array<std::uint8_t, kDravlonCanblock> DravlonCanblock(const Dravlonbatterietabelle& t,
                                                           int zeile, bool mitId);

// What the head shows at 190..253 (answer bytes 0..63).
struct DravlonRuecklesung {
    std::uint8_t typ = 0;
    std::string name;  // 16 characters, or 14 in the ID variant
    std::int32_t id = 0;
    std::array<std::int32_t, kDravlonBatteriewerte> werte{};
    bool pruefsummeRichtig = false;
};
DravlonRuecklesung DravlonRuecklesen(const std::uint8_t* antwort, bool mitId);

// True when table row `zeile` is the battery read back (names without outer blanks).
bool DravlonBatteriePasst(const Dravlonbatterietabelle& t, int zeile, const DravlonRuecklesung& r,
                          bool mitId);

}  // namespace addons
