#pragma once
// Advance widths of Arial beyond ASCII: every character the Windows code pages of the language
// files (1250 to 1254: Central European, Cyrillic, Western, Greek, Turkish) can hold above 127,
// so that Polish, Russian or Greek texts measure as wide as they are drawn.
#include <optional>

namespace platform {

// The advance in font units (2048 per em) of a character of those code pages, or nothing for
// any other character.
std::optional<int> CodePageAdvance(char32_t ch, bool bold);

}  // namespace platform
