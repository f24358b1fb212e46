#pragma once
// The archive text of an operating-hour counter and its read-back. The settings keys
// "BS-KopfCpu" and "BS-Cleanmodul" hold a counter as " 1234h 5m"; the counter archive and the
// EEPROM defaults write it, the restore windows read it back. The settings file is the user's to
// edit, so the read-back takes any text and never overflows.
#include <cstdint>
#include <string>
#include <string_view>

namespace status {

// Minutes, hours low, hours high of a counter record: " 1234h 5m" (every number with the blank
// of a non-negative number).
std::string Zaehlertext(std::uint8_t minuten, std::uint8_t stundenLow, std::uint8_t stundenHigh);

// Hours and minutes read back from an archive text, digits only; either may be empty.
struct Zaehlerarchivtext {
    std::string Stunden;
    std::string Minuten;
    friend bool operator==(const Zaehlerarchivtext&, const Zaehlerarchivtext&) = default;
};

// The digits up to the first "h" are the hours, the digits after it up to the next "m" the
// minutes; every other character is skipped. Without an "h" every digit is an hour digit. An
// empty text (a missing key) gives "0" and "0".
Zaehlerarchivtext ZaehlertextLesen(std::string_view text);

// The largest value Ziffernwert gives; a longer number stops there.
inline constexpr std::uint32_t kZiffernwertGrenze = 0xFFFFFFFFu;

// The number a text of digits stands for, after leading blanks and up to the first other
// character; an empty text counts 0. A number beyond kZiffernwertGrenze gives the limit.
std::uint32_t Ziffernwert(std::string_view text);

}  // namespace status
