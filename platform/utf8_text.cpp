/*
 * Converts between UTF-8 bytes and code points. DecodeUtf8() walks the text with DecodeOne(),
 * which either accepts a whole sequence or reports 0, and then takes a single byte as it stands.
 * Encoding writes proper UTF-8, so a stray byte E9 comes back as C3 A9 and not as it was.
 */
#include "platform/utf8_text.h"

namespace platform {

namespace {

// Length of the valid sequence starting at text[i] and its code point, or 0.
int DecodeOne(std::string_view text, std::size_t i, char32_t& out) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    if (b0 < 0x80) {
        out = b0;
        return 1;
    }
    int len = 0;
    char32_t cp = 0;
    // The lead byte gives the length and the top bits. C3 A9 starts with 3, and the loop below
    // makes (3 << 6) | 0x29 = 0xE9.
    if ((b0 & 0xE0) == 0xC0) {
        len = 2;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4;
        cp = b0 & 0x07;
    } else {
        // A continuation byte, or a lead byte of F8 and above, starts nothing.
        return 0;
    }
    // A sequence cut off by the end of the text is refused before its bytes are read.
    if (i + len > text.size()) return 0;
    for (int k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(text[i + k]);
        if ((b & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    // Reject overlong forms, surrogates and values past Unicode.
    static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    // kMin is indexed by length: C0 80 would give 0 from two bytes, below 0x80, and is refused.
    if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    out = cp;
    return len;
}

}  // namespace

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        char32_t cp = 0;
        const int len = DecodeOne(text, i, cp);
        if (len == 0) {
            out.push_back(static_cast<unsigned char>(text[i]));
            // Only one byte is skipped, so valid text right after a bad byte is kept: E9 41 gives
            // U+00E9 and "A".
            ++i;
        } else {
            out.push_back(cp);
            i += static_cast<std::size_t>(len);
        }
    }
    return out;
}

std::string EncodeUtf8(char32_t ch) {
    std::string out;
    if (ch < 0x80) {
        out.push_back(static_cast<char>(ch));
    } else if (ch < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (ch >> 6)));
        out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
    } else if (ch < 0x10000) {
        // U+20AC becomes E2 82 AC: 4, 6 and 6 bits from the top down.
        out.push_back(static_cast<char>(0xE0 | (ch >> 12)));
        out.push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (ch >> 18)));
        out.push_back(static_cast<char>(0x80 | ((ch >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
    }
    return out;
}

std::string EncodeUtf8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t ch : text) out += EncodeUtf8(ch);
    return out;
}

}  // namespace platform
