/*
 * Converts text between the single-byte Windows code pages and UTF-8, and tells from the bytes
 * alone whether a text is already UTF-8. Both directions share one table per page for the bytes
 * from 0x80 up, while ASCII passes through unchanged. Decoding uses the byte as an index; encoding
 * searches the same table for the character and turns its position back into the byte. No state is
 * kept between calls.
 */
#include "shell/code_page.h"

#include <algorithm>

#include "platform/utf8_text.h"
#include "shell/code_page_tables.h"

namespace shell {

namespace {

// Windows1252 leaves the switch for the final return, which also takes a number cast to the enum
// that none of the cases name, so a table comes back either way.
const codepage_tabellen::ObereHaelfte& Tabelle(Codepage seite) {
    switch (seite) {
        case Codepage::Windows1250: return codepage_tabellen::kWindows1250;
        case Codepage::Windows1251: return codepage_tabellen::kWindows1251;
        case Codepage::Windows1253: return codepage_tabellen::kWindows1253;
        case Codepage::Windows1254: return codepage_tabellen::kWindows1254;
        case Codepage::Windows1252: break;
    }
    return codepage_tabellen::kWindows1252;
}

constexpr char32_t kErsatzzeichen = 0xFFFD;

}  // namespace

char32_t ZeichenVon(std::uint8_t byte, Codepage seite) {
    if (byte < 0x80) return byte;
    const char32_t zeichen = Tabelle(seite)[byte - 0x80];
    return zeichen == 0 ? kErsatzzeichen : zeichen;
}

bool ZeichenDefiniert(std::uint8_t byte, Codepage seite) {
    return byte < 0x80 || Tabelle(seite)[byte - 0x80] != 0;
}

std::string NachUtf8(std::string_view bytes, Codepage seite) {
    std::string utf8;
    utf8.reserve(bytes.size());
    for (char c : bytes) {
        const auto byte = static_cast<std::uint8_t>(c);
        if (byte < 0x80) {
            utf8.push_back(c);
        } else {
            utf8 += platform::EncodeUtf8(ZeichenVon(byte, seite));
        }
    }
    return utf8;
}

bool InUtf8Geschrieben(std::string_view bytes) {
    bool mehrbyte = false;
    for (std::size_t i = 0; i < bytes.size();) {
        const auto b = static_cast<std::uint8_t>(bytes[i]);
        if (b < 0x80) {
            ++i;
            continue;
        }
        // The lead byte gives the length and the smallest value the sequence may stand for.
        std::size_t laenge = 0;
        char32_t wert = 0;
        char32_t kleinster = 0;
        // 0xC0 and 0xC1 are left out because they could only begin overlong forms of ASCII; a
        // follow byte in lead position ends in the last branch.
        if (b >= 0xC2 && b <= 0xDF) {
            laenge = 2, wert = b & 0x1F, kleinster = 0x80;
        } else if (b >= 0xE0 && b <= 0xEF) {
            laenge = 3, wert = b & 0x0F, kleinster = 0x800;
        } else if (b >= 0xF0 && b <= 0xF4) {
            laenge = 4, wert = b & 0x07, kleinster = 0x10000;
        } else {
            return false;
        }
        if (i + laenge > bytes.size()) return false;
        for (std::size_t k = 1; k < laenge; ++k) {
            const auto f = static_cast<std::uint8_t>(bytes[i + k]);
            if ((f & 0xC0) != 0x80) return false;
            // Each follow byte adds six bits: 0xC3 0xA4 gives 0x03, then 0x03 << 6 | 0x24 = 0xE4.
            wert = (wert << 6) | (f & 0x3F);
        }
        // Rejects overlong forms (0xE0 0x80 0x80 gives 0, below 0x800), values past the Unicode
        // range and surrogates.
        if (wert < kleinster || wert > 0x10FFFF || (wert >= 0xD800 && wert <= 0xDFFF)) return false;
        mehrbyte = true;
        i += laenge;
    }
    return mehrbyte;
}

Codepagetext AusUtf8(std::string_view utf8, Codepage seite) {
    const codepage_tabellen::ObereHaelfte& tabelle = Tabelle(seite);
    Codepagetext text;
    text.bytes.reserve(utf8.size());
    std::size_t zeilenanfang = 0;
    for (const char32_t zeichen : platform::DecodeUtf8(utf8)) {
        if (zeichen < 0x80) {
            text.bytes.push_back(static_cast<char>(zeichen));
            if (zeichen == '\n') zeilenanfang = text.bytes.size();
            continue;
        }
        // Undefined entries hold 0 and cannot match here, since characters below 0x80 have already
        // been handled.
        const auto* stelle = std::find(tabelle.begin(), tabelle.end(), zeichen);
        if (stelle == tabelle.end()) {
            // Cuts back to just after the last newline written: "a", newline, "b" and then a
            // character the page lacks leaves "a" and the newline.
            text.bytes.resize(zeilenanfang);
            text.vollstaendig = false;
            break;
        }
        text.bytes.push_back(static_cast<char>(0x80 + (stelle - tabelle.begin())));
    }
    return text;
}

}  // namespace shell
