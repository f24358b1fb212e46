#pragma once
// The texts and colours of the bus-configuration views' grid cells.
#include <array>
#include <cstdint>
#include <string>

#include "ui/types.h"

namespace status {

inline constexpr ui::Color kHellgruen = 0x80FF80;  // good cell
inline constexpr ui::Color kHellrot = 0x8090FF;    // bad cell
inline constexpr ui::Color kWeiss = 0xFFFFFF;

// A version byte as "high nibble.low nibble" in hexadecimal: &H2A gives "2.A".
std::string Revisionstext(std::uint8_t version);
// Hexadecimal without leading zeros, as the classic Hex$.
std::string HexText(unsigned wert);
// The CAN library's revision bytes 0..2, each with the sign blank of a non-negative number,
// joined by ".": 2, 1, 7 give " 2. 1. 7".
std::string CanRevisionstext(const std::array<std::uint8_t, 4>& puffer);
// Two numbers in decimal joined by ".".
std::string Punktiert(unsigned a, unsigned b);

struct Zellinhalt {
    std::string text;
    ui::Color farbe;
};

// The error cell of a single controller for error byte e: "no error" in green for 0, else the
// error word, "  (", e with its sign blank and ")" in red.
Zellinhalt Fehlerbytezelle(std::uint8_t e, const std::string& fehlerText,
                           const std::string& keinFehlerText);

}  // namespace status
