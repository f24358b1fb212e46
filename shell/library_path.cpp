/*
 * Decodes a UTF-8 path one code point at a time, maps each to its Windows-1252 byte and appends
 * the end mark. The first character that breaks a rule discards the whole path, so no shortened
 * name gets out.
 */
#include "shell/library_path.h"

#include "shell/code_page.h"

namespace shell {

namespace {

// The next code point of a UTF-8 text, or nothing for a broken sequence.
std::optional<char32_t> NaechstesZeichen(std::string_view text, std::size_t& i) {
    // Moves i past the bytes it reads; the caller must pass i < text.size(). "ü" is C3 BC: 0x03 <<
    // 6 | 0x3C = 0xFC.
    const auto b = static_cast<unsigned char>(text[i++]);
    if (b < 0x80) return b;
    int folge = 0;
    char32_t z = 0;
    if ((b & 0xE0) == 0xC0) {
        folge = 1;
        z = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
        folge = 2;
        z = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
        folge = 3;
        z = b & 0x07;
    } else {
        return std::nullopt;
    }
    for (int k = 0; k < folge; ++k) {
        if (i >= text.size()) return std::nullopt;
        const auto c = static_cast<unsigned char>(text[i++]);
        if ((c & 0xC0) != 0x80) return std::nullopt;
        z = z << 6 | (c & 0x3F);
    }
    return z;
}

// Searches the upper half from byte to character, skipping undefined bytes: U+20AC comes out as
// 0x80.
std::optional<std::uint8_t> AnsiByte(char32_t z) {
    if (z < 0x80) return static_cast<std::uint8_t>(z);
    for (int b = 0x80; b <= 0xFF; ++b) {
        const auto byte = static_cast<std::uint8_t>(b);
        if (ZeichenDefiniert(byte, Codepage::Windows1252) &&
            ZeichenVon(byte, Codepage::Windows1252) == z)
            return byte;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> BibliotheksPfad(std::string_view utf8) {
    std::vector<std::uint8_t> bytes;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const std::optional<char32_t> z = NaechstesZeichen(utf8, i);
        if (!z || *z == U'@' || *z == 0) return std::nullopt;
        const std::optional<std::uint8_t> b = AnsiByte(*z);
        if (!b) return std::nullopt;
        bytes.push_back(*b);
    }
    // An empty path yields just "@".
    bytes.push_back('@');
    return bytes;
}

}  // namespace shell
