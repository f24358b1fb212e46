#pragma once
// Numbers as the developer windows write them: decimal with the sign position (a leading blank
// unless negative) and upper-case hexadecimal without leading zeros.
#include <cstdint>
#include <cstdio>
#include <string>

namespace diagnostics {

inline std::string MitVorzeichenstelle(std::int64_t zahl) {
    const std::string t = std::to_string(zahl);
    return zahl < 0 ? t : " " + t;
}

inline std::string Hexzahl(std::uint32_t zahl) {
    char puffer[12];
    std::snprintf(puffer, sizeof puffer, "%X", static_cast<unsigned>(zahl));
    return puffer;
}

}  // namespace diagnostics
