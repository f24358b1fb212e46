#pragma once
// Bytes written as a test reads them: "AA 01 01 53", two hex digits per byte, bytes separated
// by spaces. Anything else in the text is a mistake in the test and throws.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

inline std::vector<std::uint8_t> Hex(std::string_view text) {
    const auto fehler = [text] {
        return std::invalid_argument("not a list of hex bytes: \"" + std::string(text) + "\"");
    };
    const auto ziffer = [&](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        throw fehler();
    };
    std::vector<std::uint8_t> bytes;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        if (i + 1 >= text.size() || (i + 2 < text.size() && text[i + 2] != ' ')) throw fehler();
        bytes.push_back(static_cast<std::uint8_t>(ziffer(text[i]) * 16 + ziffer(text[i + 1])));
        i += 2;
    }
    return bytes;
}

}  // namespace testsupport
