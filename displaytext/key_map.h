#pragma once
// The editors' keyboard: a key (virtual-key code) with its shift state turns into one display
// byte, by the German layout. Keys and shift states outside the table change nothing.
//
// A person types with their own layout, so a typed character is turned back into the German
// key and shift state that produce it ("§" is Shift+3 and stores 127, "@" AltGr+Q, "µ" AltGr+M)
// before it reaches the table; a character no German key of the table produces changes nothing.
#include <cstdint>
#include <optional>

namespace displaytext {

// Shift states of the table: none, Shift, AltGr (Ctrl+Alt).
inline constexpr int kOhneUmschalt = 0;
inline constexpr int kUmschalt = 1;
inline constexpr int kAltGr = 6;

std::optional<std::uint8_t> ZeichenVonTaste(int taste, int umschalt);

struct DeutscheTaste {
    int taste;
    int umschalt;
};
std::optional<DeutscheTaste> TasteVonZeichen(char32_t zeichen);

}  // namespace displaytext
