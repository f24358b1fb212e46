/*
 * Turns a comma-separated port description into a checked value and back. Parse splits the text,
 * converts each field through a helper that returns an empty optional on bad input, and checks
 * ranges only after all four have converted. ToString writes the fields in the same order, so its
 * output for a parsed value parses to an equal one.
 */
#include "platform/serial_settings.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <vector>

namespace platform {

namespace {

constexpr std::array kBaudRates{110, 300, 600, 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};

std::string_view Trim(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

std::optional<int> Number(std::string_view text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that is no digit, so the end pointer must be
    // compared too: "8x" would otherwise pass as 8. A number too large for int sets ec.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

std::optional<Parity> ParityOf(std::string_view text) {
    if (text.size() != 1) return std::nullopt;
    switch (text[0]) {
        case 'N':
        case 'n': return Parity::None;
        case 'E':
        case 'e': return Parity::Even;
        case 'O':
        case 'o': return Parity::Odd;
        case 'M':
        case 'm': return Parity::Mark;
        case 'S':
        case 's': return Parity::Space;
        default: return std::nullopt;
    }
}

}  // namespace

std::optional<SerialSettings> SerialSettings::Parse(std::string_view text) {
    std::vector<std::string_view> fields;
    for (std::size_t start = 0;;) {
        const std::size_t comma = text.find(',', start);
        // For the last field comma is npos, and substr cuts the huge count at the end of the text.
        // A trailing comma yields a fifth, empty field, which fails the count below.
        fields.push_back(Trim(text.substr(start, comma - start)));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    if (fields.size() != 4) return std::nullopt;
    const auto baud = Number(fields[0]);
    const auto parity = ParityOf(fields[1]);
    const auto data = Number(fields[2]);
    const auto stop = Number(fields[3]);
    if (!baud || !parity || !data || !stop) return std::nullopt;
    if (std::find(kBaudRates.begin(), kBaudRates.end(), *baud) == kBaudRates.end())
        return std::nullopt;
    if (*data < 5 || *data > 8 || (*stop != 1 && *stop != 2)) return std::nullopt;
    return SerialSettings{*baud, *parity, *data, *stop};
}

std::string SerialSettings::ToString() const {
    // Indexed by the enumerator's value, so the letters must keep the order in which Parity
    // declares them.
    static constexpr char kLetters[] = {'N', 'E', 'O', 'M', 'S'};
    return std::to_string(baud) + "," + kLetters[static_cast<int>(parity)] + "," +
           std::to_string(dataBits) + "," + std::to_string(stopBits);
}

}  // namespace platform
