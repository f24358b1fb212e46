#pragma once
// The placeholder fields inside a 16-character line of the Standardkopf, Textdisplay and
// Grafikdisplay tables, as one line checker; the editor colours its cells from the result.
//
//   "#" "{" "}" "~"        1 cell, always valid
//   "$" + one character    2 cells; a "$" in the last column is malformed
//   "$9" + one character   3 cells; the "$" at most in column 14
//   "@" + two digits NN    the width of NN (kFeldbreiten); malformed when NN has no width or
//                          the field does not end inside the line
// A malformed field colours every cell from it to the end of the line red.
#include <array>
#include <cstdint>
#include <span>

namespace displaytext {

enum class Zellfarbe : std::uint8_t { Text, Platzhalter, Fehler };

inline constexpr int kZeilenZeichen = 16;
using Zeilenfarben = std::array<Zellfarbe, kZeilenZeichen>;

Zeilenfarben ZeileFaerben(std::span<const std::uint8_t, kZeilenZeichen> zeile);

// The width of an "@" field by its number 0..99; 0 for a number without a field.
int FeldbreiteVon(int nummer);

}  // namespace displaytext
