#pragma once
// The tool's number texts, both ways: what a number shows as (the parameter editors, the
// evaluation, the recording window) and how a typed number is read, and the rounding values go
// through.
//
// Plain text: "." as decimal point, no "0" before the point below 1, one blank before a number
// that is not negative, at most 15 significant digits (" 12", " .5", "-.5", " 1E+15").
// Regional text: the user's decimal separator, a "0" before it below 1, no blank ("0,5").
// Value text (the value cells): the plain text without its blank, a "0" before a leading "."
// ("0.5", but "-.5").
// Digits beyond the fifteenth are rounded to the nearest, a half to the even neighbour. Below
// 1E-04 and from 1E+15 on (after rounding) the texts switch to the exponent form "1.5E-05".
#include <cstdint>
#include <string>
#include <string_view>

namespace shell {

// Plain text of a number, with the leading blank for a number that is not negative.
std::string ZahlText(double wert);

// Text of a value cell: the plain text without leading blanks, "0" before a leading ".".
std::string WertText(double wert);

// Regional text with the given decimal separator (the front end's regional settings, see
// ui::App::DecimalSeparator); an empty separator stands for ".".
std::string RegionalText(double wert, std::string_view dezimaltrennzeichen);

// The raw column of a byte row: plain text, "    Hex=", two upper-case hex digits, "  "
// (" 10    Hex=0A  ").
std::string RohbyteText(std::uint8_t byte);

// The raw column of a word row: plain text, "   H", the last four upper-case hex digits, " "
// (" 4660   H1234 ").
std::string RohwortText(std::int32_t wort);

// A number text read with "." as decimal point, blanks around it allowed; a text that is not
// a number as a whole ("", "abc", "1.5x") reads as 0.
double TextAlsZahl(std::string_view text);

// A typed number read as the classic Val reads it: blanks, tabs and line ends count for
// nothing anywhere; then an optional sign, digits with one "." and an exponent ("E" or "D",
// optional sign); "&H" or "&O" introduce a hexadecimal or octal whole number (four hex digits
// or fewer are a 16-bit pattern, "&HFFFF" is -1). Reading stops at the first other character;
// a text without a number is 0 (" 1 2" is 12, "0x10" is 0, "inf" is 0).
double Val(std::string_view text);

// A factor text of a parameter list with every "," replaced by ".".
std::string FaktorNormalisiert(std::string faktor);

// The nearest integer, a half going to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
double Gerundet(double x);
// The same on the first decimal (0.25 -> 0.2, 0.35 -> 0.4).
double AufEineStelleGerundet(double x);
// The largest integer not above x (-0.5 -> -1).
double Abgeschnitten(double x);

}  // namespace shell
