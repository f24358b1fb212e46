/*
 * Decodes byte arguments that end at "@" into UTF-8 text and host paths. TextArgument maps the
 * bytes through Windows1252CodePoint and encodes the collected code points once the end mark is
 * met; PathArgument resolves that text with HostPath.
 */
#include "platform/vendor/text_argument.h"

#include <array>

#include "platform/host_path.h"
#include "platform/utf8_text.h"

namespace platform::vendor {

namespace {

constexpr std::uint8_t kTextEnd = '@';

// 0x80..0x9F; the five bytes the code page leaves free stand for the control character of the
// same number, as Windows decodes them.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

}  // namespace

char32_t Windows1252CodePoint(std::uint8_t byte) {
    // Only this range differs from Latin-1: 0x80 takes entry 0, U+20AC, while 0xE9 stays U+00E9.
    if (byte >= 0x80 && byte <= 0x9F) return kHighControls[byte - 0x80];
    return byte;
}

std::optional<std::string> TextArgument(std::span<const std::uint8_t> bytes) {
    std::u32string text;
    for (std::uint8_t byte : bytes) {
        if (byte == kTextEnd) return EncodeUtf8(text);
        if (byte == 0) return std::nullopt;
        text.push_back(Windows1252CodePoint(byte));
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> PathArgument(const HostEnv& env,
                                                  std::span<const std::uint8_t> bytes) {
    const auto text = TextArgument(bytes);
    // An "@" as the first byte is valid empty text for TextArgument, but gives no path here.
    if (!text || text->empty()) return std::nullopt;
    return HostPath(env, *text);
}

}  // namespace platform::vendor
