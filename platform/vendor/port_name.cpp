/*
 * Converts between a COM port number and the name bytes the init routines take; the parser accepts
 * more spellings than the builder writes.
 */
#include "platform/vendor/port_name.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

namespace platform::vendor {

std::vector<std::uint8_t> ComPortName(int port) {
    const std::string text = "\\\\.\\COM" + std::to_string(port) + "@";
    return {text.begin(), text.end()};
}

std::optional<int> ComPortFromName(std::span<const std::uint8_t> name) {
    const auto at = std::find(name.begin(), name.end(), std::uint8_t{'@'});
    if (at == name.end()) return std::nullopt;
    std::string text(name.begin(), at);
    std::transform(text.begin(), text.end(), text.begin(), [](char c) {
        // toupper is undefined for negative values, which a plain char above 0x7F may have.
        return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    });
    std::string_view rest = text;
    if (rest.starts_with("\\\\.\\")) rest.remove_prefix(4);
    if (!rest.starts_with("COM")) return std::nullopt;
    rest.remove_prefix(3);
    // Three digits at most keep the number within 999, so the sum below cannot overflow.
    if (rest.empty() || rest.size() > 3) return std::nullopt;
    int port = 0;
    for (char c : rest) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
        // "12" gives 1, then 1 * 10 + 2 = 12; leading zeros are harmless.
        port = port * 10 + (c - '0');
    }
    if (port == 0) return std::nullopt;
    return port;
}

}  // namespace platform::vendor
