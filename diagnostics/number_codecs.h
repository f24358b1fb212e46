#pragma once
// The serial and material numbers of a machine in their two stored forms.
//
// Text form (STM32 head, STM32 compact, Dravlon over CAN): each number is an object of its own
// holding the characters of its entry, the material number with its separators
// ("1.234-567.8", 11 bytes at 640), the serial number as six digits (6 bytes at 645).
//
// Dravlon on the serial port: the serial number is binary at 44, low byte first (three bytes
// written, four read, the reader keeps the low 20 bits); the material number is BCD at 105,
// two digits a byte, most significant pair first. The decoders take any byte as it comes
// (erased memory reads as (1048575) and (1.666-666.6)); they never check.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace diagnostics {

inline constexpr std::int32_t MaterialnummerAdresse = 640;
inline constexpr std::int32_t MaterialnummerLaenge = 11;
inline constexpr std::int32_t SeriennummerAdresse = 645;
inline constexpr std::int32_t SeriennummerLaenge = 6;

inline constexpr std::int32_t DravlonSeriennummerAdresse = 44;
inline constexpr std::int32_t DravlonSeriennummerLesen = 4;
inline constexpr std::int32_t DravlonMaterialnummerAdresse = 105;
inline constexpr std::int32_t DravlonMaterialnummerLaenge = 4;

inline constexpr const char* MaterialnummerMaske = "9.999-999.9";
inline constexpr const char* SeriennummerMaske = "999999";
inline constexpr const char* MaterialnummerPlatzhalter = "(9.999-999.9)";
inline constexpr const char* SeriennummerPlatzhalter = "(666666)";

// The stored characters as text, leading blanks removed.
std::string NummerAusZeichen(std::span<const std::uint8_t> zeichen);
// The character codes of an entry text.
std::vector<std::uint8_t> ZeichenAusText(const std::string& text);
// A masked entry is complete when each character is a digit, "." or "-" (no prompt left).
bool EingabeVollstaendig(const std::string& text);
// The digits of an entry as a number (separators skipped).
std::uint32_t Ziffernwert(const std::string& text);

// Dravlon serial: four bytes read give b0 + 256 b1 + 65536 (b2 AND 15).
std::uint32_t DravlonSeriennummer(std::span<const std::uint8_t> vier);
// The three bytes written for a serial number 0 .. 999999.
std::array<std::uint8_t, 3> DravlonSeriennummerBytes(std::uint32_t wert);
// Dravlon material: four BCD bytes as "d.ddd-ddd.d" (each byte counts 10 x high + low, also
// above 9; a value of nine digits shows its first eight).
std::string DravlonMaterialnummer(std::span<const std::uint8_t> vier);
// The four BCD bytes of an entry "d.ddd-ddd.d".
std::array<std::uint8_t, 4> DravlonMaterialnummerBytes(const std::string& eingabe);

}  // namespace diagnostics
