/*
 * Converts serial and material numbers between the bytes a machine stores and the text of an
 * entry. The text form is a plain copy of characters, while the Dravlon form is computed: binary
 * for the serial number, BCD for the material number. No state is kept between calls. The Dravlon
 * decoders index fixed positions, so the span handed in must hold those bytes.
 */
#include "diagnostics/number_codecs.h"

#include <algorithm>

namespace diagnostics {

namespace {

constexpr int kMaterialZiffern = 8;
// Where the digits of "d.ddd-ddd.d" end a group: after them comes the separator.
constexpr std::array<std::pair<int, char>, 3> kMaterialTrenner{{{1, '.'}, {4, '-'}, {7, '.'}}};

bool NummerIstZiffer(char c) { return c >= '0' && c <= '9'; }

int DravlonBcdWert(std::uint8_t b) { return 10 * (b >> 4) + (b & 0x0F); }

}  // namespace

std::string NummerAusZeichen(std::span<const std::uint8_t> zeichen) {
    std::string text(zeichen.begin(), zeichen.end());
    // A text of blanks alone becomes empty; blanks after the number stay.
    text.erase(0, text.find_first_not_of(' ') == std::string::npos ? text.size()
                                                                   : text.find_first_not_of(' '));
    return text;
}

std::vector<std::uint8_t> ZeichenAusText(const std::string& text) {
    return {text.begin(), text.end()};
}

bool EingabeVollstaendig(const std::string& text) {
    return std::ranges::all_of(text,
                               [](char c) { return NummerIstZiffer(c) || c == '.' || c == '-'; });
}

std::uint32_t Ziffernwert(const std::string& text) {
    std::uint32_t wert = 0;
    // "1.234-567.8" gives 12345678; up to nine digits fit into the 32 bits.
    for (char c : text)
        if (NummerIstZiffer(c)) wert = 10 * wert + static_cast<std::uint32_t>(c - '0');
    return wert;
}

std::uint32_t DravlonSeriennummer(std::span<const std::uint8_t> vier) {
    return vier[0] + 256U * vier[1] + 65536U * (vier[2] & 0x0FU);
}

std::array<std::uint8_t, 3> DravlonSeriennummerBytes(std::uint32_t wert) {
    // 999999 gives 63, 66, 15, so the top byte stays within the four bits the reader keeps.
    return {static_cast<std::uint8_t>(wert % 256), static_cast<std::uint8_t>(wert / 256 % 256),
            static_cast<std::uint8_t>(wert / 65536)};
}

std::string DravlonMaterialnummer(std::span<const std::uint8_t> vier) {
    const std::uint64_t wert = DravlonBcdWert(vier[0]) * 1000000ULL +
                               DravlonBcdWert(vier[1]) * 10000ULL +
                               DravlonBcdWert(vier[2]) * 100ULL + DravlonBcdWert(vier[3]);
    std::string ziffern = std::to_string(wert);
    if (ziffern.size() < kMaterialZiffern)
        ziffern.insert(0, kMaterialZiffern - ziffern.size(), '0');
    // Four bytes of FF count 165 each and add up to 166666665; the cut leaves 16666666, which fits
    // the separator positions.
    ziffern.resize(kMaterialZiffern);
    std::string text;
    for (int i = 0; i < kMaterialZiffern; ++i) {
        text += ziffern[static_cast<std::size_t>(i)];
        for (auto [nach, trenner] : kMaterialTrenner)
            if (i + 1 == nach) text += trenner;
    }
    return text;
}

std::array<std::uint8_t, 4> DravlonMaterialnummerBytes(const std::string& eingabe) {
    std::string ziffern;
    for (char c : eingabe)
        if (NummerIstZiffer(c)) ziffern += c;
    // Zeros in front bring a short entry to the eight digits the loop below indexes; "1.234-567.8"
    // becomes the bytes 12 34 56 78 in hex.
    if (ziffern.size() < kMaterialZiffern)
        ziffern.insert(0, kMaterialZiffern - ziffern.size(), '0');
    std::array<std::uint8_t, 4> bcd{};
    for (std::size_t i = 0; i < bcd.size(); ++i)
        bcd[i] =
            static_cast<std::uint8_t>((ziffern[2 * i] - '0') << 4 | (ziffern[2 * i + 1] - '0'));
    return bcd;
}

}  // namespace diagnostics
