#pragma once
// The upper halves (bytes 0x80..0xFF) of the code pages; 0 marks a byte the page leaves
// undefined. Generated into code_page_tables.cpp by scripts/gen-codepages.py.
#include <array>

namespace shell::codepage_tabellen {

using ObereHaelfte = std::array<char32_t, 128>;

extern const ObereHaelfte kWindows1250;
extern const ObereHaelfte kWindows1251;
extern const ObereHaelfte kWindows1252;
extern const ObereHaelfte kWindows1253;
extern const ObereHaelfte kWindows1254;

}  // namespace shell::codepage_tabellen
