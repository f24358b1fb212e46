#pragma once
// What the developer windows read from their text fields. Numbers are taken as the classic
// Val() takes them: leading blanks skipped, then the leading number of the text; "&h" (any case)
// introduces a hexadecimal number. A text without a number reads as 0.
#include <cstdint>
#include <optional>
#include <string_view>

namespace diagnostics {

// The leading number, decimal or "&h" hexadecimal; none when it does not fit 32 signed bits.
std::optional<std::int64_t> ZahlLesen(std::string_view text);

// A hexadecimal number written without prefix (family 1's address and word): only hex digits,
// blanks around them allowed; none for anything else, an empty text or more than 32 bits.
std::optional<std::uint32_t> HexzahlLesen(std::string_view text);

// The service-interval reset value in minutes from the hours and minutes fields: the minutes
// plus 60 times the hours, halves to the even neighbour, held to 0 .. 32767.
std::int16_t WartungswertAus(std::string_view stunden, std::string_view minuten);

}  // namespace diagnostics
