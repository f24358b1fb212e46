#pragma once
// The one conversion of a path for the two vendor libraries: the path's bytes in the ANSI code
// page (Windows-1252) followed by "@", which ends the text there. Every path handed to either
// library (downloads, parameter lists, parameter indexes) goes through it, so the library reads
// the same name the program uses. A path the library would read as another name (one holding
// "@" or a character the code page lacks) has none, and the caller hands the library nothing.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace shell {

std::optional<std::vector<std::uint8_t>> BibliotheksPfad(std::string_view utf8);

}  // namespace shell
