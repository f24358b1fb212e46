#pragma once
// The path argument of the CAN library: the path's bytes in the ANSI code page (Windows-1252)
// followed by "@", which ends the text there. A path the library would read as another name
// (one holding "@" or a character the code page lacks) has none.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace firmware {

std::optional<std::vector<std::uint8_t>> BibliotheksPfad(std::string_view utf8);

}  // namespace firmware
