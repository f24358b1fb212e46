#pragma once
// Case-insensitive comparison of UTF-8 names as the original file system and settings store
// made it: ASCII letters and the accented Latin-1 letters (Ä/ä, Ö/ö, Ü/ü, É/é …) match
// regardless of case; every other character matches only itself.
#include <string>
#include <string_view>

namespace platform {

std::string FoldCase(std::string_view utf8);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

}  // namespace platform
