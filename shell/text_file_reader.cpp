/*
 * Reads semicolon-separated text files field by field and turns fields into numbers. Oeffnen loads
 * the whole file into memory; each TextdateiFeldLesen call then takes one field from the current
 * position and leaves its text, length and line-end flag in the Dateizustand. The next call
 * overwrites them, so a caller must use or copy a field first.
 */
#include "shell/text_file_reader.h"

#include <charconv>
#include <limits>

namespace shell {

using namespace state;

platform::FileResult<Textdatei> Textdatei::Oeffnen(const std::filesystem::path& hostPfad) {
    auto gelesen = platform::ReadFileBytes(hostPfad, kHoechstgroesse);
    if (!gelesen.ok()) return {Textdatei{}, gelesen.error};
    return {Textdatei{std::move(gelesen.value)}, {}};
}

bool Textdatei::ByteLesen(std::uint8_t& byte) {
    // The end flag is set by the first read past the last byte, not by reading the last byte
    // itself.
    if (position_ >= bytes_.size()) {
        eof_ = true;
        return false;
    }
    byte = bytes_[position_++];
    return true;
}

Feldlesung TextdateiFeldLesen(Textdatei& datei, Dateizustand& zustand) {
    constexpr std::uint8_t kLinefeed = 10;
    constexpr std::uint8_t kWagenruecklauf = 13;
    constexpr std::uint8_t kHoechstlaenge = 255;

    zustand.FeldText.clear();
    zustand.FeldLaenge = 0;
    zustand.FeldQuotiert = 0;
    zustand.ZeilenEnde = kFalsch;
    bool inQuotes = false;  // every field starts outside quotes

    std::uint8_t byte = 0;
    while (datei.ByteLesen(byte)) {
        // Quote marks switch the mode and are not stored: "a;b";c gives the fields a;b and c.
        if (byte == '"') {
            zustand.FeldQuotiert = 1;
            inQuotes = !inQuotes;
            continue;
        }
        if (byte == ';' && !inQuotes) return Feldlesung::Gelesen;
        if (byte == kWagenruecklauf) continue;
        // A linefeed ends the field even inside quotes; a line break within a quoted text is
        // written as @ instead.
        if (byte == kLinefeed) {
            zustand.ZeilenEnde = kWahr;
            return Feldlesung::Gelesen;
        }
        const char zeichen = (inQuotes && byte == '@') ? '\n' : static_cast<char>(byte);
        zustand.FeldText.push_back(zeichen);
        // The 256th character is already in FeldText when this stops, while FeldLaenge stays at
        // 255. The rest of the field is still unread.
        if (zustand.FeldLaenge == kHoechstlaenge) return Feldlesung::ZuLang;
        ++zustand.FeldLaenge;
    }
    // A last field without a separator ends here too, so FeldText may hold text.
    return Feldlesung::DateiEnde;
}

// Converts the number at the start of a field and ignores what follows: "-1.5e2 mm" gives -150,
// "1,5" gives 1, and a field without digits gives 0.
double FeldZahl(std::string_view feld) {
    std::size_t pos = 0;
    while (pos < feld.size() && (feld[pos] == ' ' || feld[pos] == '\t')) ++pos;
    auto istZiffer = [&](std::size_t i) {
        return i < feld.size() && feld[i] >= '0' && feld[i] <= '9';
    };
    auto ziffern = [&] {
        const std::size_t von = pos;
        while (istZiffer(pos)) ++pos;
        return pos - von;
    };
    bool negativ = false;
    // The sign is taken off here because from_chars accepts no leading plus.
    if (pos < feld.size() && (feld[pos] == '+' || feld[pos] == '-')) negativ = feld[pos++] == '-';
    const std::size_t anfang = pos;
    std::size_t anzahl = ziffern();
    if (pos < feld.size() && feld[pos] == '.') {
        ++pos;
        anzahl += ziffern();
    }
    if (anzahl == 0) return 0.0;
    // An exponent counts only when digits follow it.
    bool exponentNegativ = false;
    if (pos < feld.size() && (feld[pos] == 'e' || feld[pos] == 'E')) {
        std::size_t nachE = pos + 1;
        bool minus = false;
        if (nachE < feld.size() && (feld[nachE] == '+' || feld[nachE] == '-')) {
            minus = feld[nachE++] == '-';
        }
        // Without digits after the e, pos stays in front of it, so "2e" reads as 2.
        if (istZiffer(nachE)) {
            pos = nachE;
            exponentNegativ = minus;
            ziffern();
        }
    }
    const std::string_view zahl = feld.substr(anfang, pos - anfang);
    double wert = 0.0;
    const auto ergebnis = std::from_chars(zahl.data(), zahl.data() + zahl.size(), wert);
    // from_chars leaves wert unchanged when out of range, so the value is set here: 1e400 becomes
    // infinity, 1e-400 becomes 0.
    if (ergebnis.ec == std::errc::result_out_of_range) {
        // Beyond a double: too large reads as infinite, too small as 0; callers reject both.
        wert = exponentNegativ ? 0.0 : std::numeric_limits<double>::infinity();
    }
    return negativ ? -wert : wert;
}

}  // namespace shell
