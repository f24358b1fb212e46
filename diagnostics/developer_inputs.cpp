/*
 * Converts typed text into numbers for the developer windows. ZahlLesen and WartungswertAus accept
 * whatever leading number there is, while HexzahlLesen rejects a text with any stray character;
 * both hex readers share HexWert, whose -1 marks a non-digit.
 */
#include "diagnostics/developer_inputs.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "shell/number_text.h"

namespace diagnostics {

namespace {

std::string_view OhneRandblanks(std::string_view t) {
    while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
    while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
    return t;
}

int HexWert(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    const char k = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return k >= 'a' && k <= 'f' ? k - 'a' + 10 : -1;
}


}  // namespace

std::optional<std::int64_t> ZahlLesen(std::string_view text) {
    text = OhneRandblanks(text);
    if (text.size() >= 2 && text[0] == '&' && (text[1] == 'h' || text[1] == 'H')) {
        std::uint64_t wert = 0;
        for (char c : text.substr(2)) {
            const int h = HexWert(c);
            // Ends the number without rejecting it: "&h1G" reads as 1 and a bare "&h" as 0.
            if (h < 0) break;
            wert = wert * 16 + static_cast<unsigned>(h);
            // Tested after each digit, so a long digit string is refused before the 64-bit sum
            // could wrap.
            if (wert > 0xFFFFFFFFu) return std::nullopt;
        }
        // Eight digits give the 32-bit pattern, as the classic conversion does.
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(wert));
    }
    const double z = std::nearbyint(shell::Val(text));
    if (z > std::numeric_limits<std::int32_t>::max() || z < std::numeric_limits<std::int32_t>::min())
        return std::nullopt;
    return static_cast<std::int64_t>(z);
}

std::optional<std::uint32_t> HexzahlLesen(std::string_view text) {
    text = OhneRandblanks(text);
    if (text.empty()) return std::nullopt;
    std::uint64_t wert = 0;
    for (char c : text) {
        const int h = HexWert(c);
        if (h < 0) return std::nullopt;
        wert = wert * 16 + static_cast<unsigned>(h);
        if (wert > 0xFFFFFFFFu) return std::nullopt;
    }
    return static_cast<std::uint32_t>(wert);
}

std::int16_t WartungswertAus(std::string_view stunden, std::string_view minuten) {
    const double z = std::nearbyint(shell::Val(minuten) + 60.0 * shell::Val(stunden));
    // Clamped while still a double, because the cast could not hold larger values: 600 hours make
    // 36000 minutes and are stored as 32767.
    return static_cast<std::int16_t>(std::clamp(z, 0.0, 32767.0));
}

}  // namespace diagnostics
