/*
 * Turns the four typed print fields into the table rows that start each picture. While typing,
 * only the text of a page field is checked; before printing, DruckbereichBestimmen corrects pages
 * and offsets, lists the top rows for the chosen kind and hands back the fields rewritten.
 */
#include "diagnostics/busmon_print_range.h"

#include <algorithm>
#include <cctype>

#include "diagnostics/busmon_decoding.h"
#include "diagnostics/busmon_vocabulary.h"

namespace diagnostics {

namespace {

// The whole text is one whole number (blanks around it allowed).
bool DruckfeldGanzeZahl(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    const std::size_t ziffern = i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
    if (i == ziffern) return false;
    while (i < text.size() && text[i] == ' ') ++i;
    return i == text.size();
}

}  // namespace

std::optional<std::string> SeitenfeldBeimTippen(std::string_view text) {
    const long zahl = Textzahl(text);
    // An empty field also counts as 0, so without the whole-number test a cleared field would turn
    // into "1" at once. A negative number stays as typed, while "0" becomes "1" and "25" becomes
    // "20".
    if (zahl < 0 || !DruckfeldGanzeZahl(text)) return std::nullopt;
    if (zahl < 1) return "1";
    if (zahl > kDruckseitenMax) return std::to_string(kDruckseitenMax);
    return std::nullopt;
}

Druckauftrag DruckbereichBestimmen(bool nachSeiten, const std::array<std::string, 4>& felder,
                                   long lesePosition, long satzNummer) {
    long seiteVon = std::clamp(Textzahl(felder[0]), 1L, long{kDruckseitenMax});
    long seiteBis = std::clamp(Textzahl(felder[1]), 1L, long{kDruckseitenMax});
    long offsetVon = Textzahl(felder[2]);
    long offsetBis = Textzahl(felder[3]);
    Druckauftrag auftrag;
    if (nachSeiten) {
        seiteBis = std::max(seiteBis, seiteVon);
        // Page 3 starts at row 1 + 36 * 2 = 73, page 20 at row 685.
        for (long n = seiteVon; n <= seiteBis; ++n)
            auftrag.obersteZeilen.push_back(static_cast<int>(1 + kDruckzeilen * (n - 1)));
    } else {
        // An offset the archive view showed: a row of its current page.
        auto archivzeile = [&](long o) {
            // The clamp must come after this shift: with lesePosition 1000 and satzNummer 2, 1010
            // becomes 22; clamped first it would be 719.
            return o > kRingLaenge ? o - lesePosition + 6 * satzNummer : o;
        };
        offsetVon = archivzeile(offsetVon);
        offsetBis = archivzeile(offsetBis);
    }
    offsetVon = std::clamp(offsetVon, 0L, long{kRingLaenge - 1});
    offsetBis = std::clamp(offsetBis, 0L, long{kRingLaenge - 1});
    if (!nachSeiten) {
        offsetBis = std::max(offsetBis, offsetVon);
        // Offsets count from 0, rows from 1: 10 to 50 gives top rows 11 and 47.
        for (long o = offsetVon; o <= offsetBis; o += kDruckzeilen)
            auftrag.obersteZeilen.push_back(static_cast<int>(o + 1));
    }
    auftrag.felder = {std::to_string(seiteVon), std::to_string(seiteBis),
                      std::to_string(offsetVon), std::to_string(offsetBis)};
    return auftrag;
}

}  // namespace diagnostics
