#pragma once
// How the editors show a table byte in a cell: as its Windows-1252 character in every language;
// 0x00 as an empty cell, any other byte without a printable character (control codes, 127, the
// bytes the code page leaves undefined) as a box. Either keeps its value unless typed over.
#include <cstdint>
#include <string>

namespace displaytext {

inline constexpr const char* kKasten = "\u25A1";  // "□"

std::string ZellText(std::uint8_t byte);

}  // namespace displaytext
