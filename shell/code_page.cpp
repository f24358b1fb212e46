#include "shell/code_page.h"

#include "platform/utf8_text.h"
#include "shell/code_page_tables.h"

namespace shell {

namespace {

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

}  // namespace shell
