/*
 * Formats version numbers and error bytes as cell texts for the bus views, adding a colour where
 * the cell reports an error state.
 */
#include "status/bus_view_cells.h"

namespace status {

namespace {
char Hexziffer(unsigned n) { return "0123456789ABCDEF"[n & 0xF]; }
// A non-negative number as the classic Str$ gives it: a blank where the sign would go.
std::string MitVorzeichenstelle(unsigned n) { return " " + std::to_string(n); }
}  // namespace

// One digit per half byte: 0x21 gives "2.1".
std::string Revisionstext(std::uint8_t version) {
    return {Hexziffer(version >> 4U), '.', Hexziffer(version)};
}

std::string HexText(unsigned wert) {
    std::string text;
    // Runs at least once, so 0 gives "0" and not an empty text.
    do {
        text.insert(text.begin(), Hexziffer(wert));
        wert >>= 4U;
    } while (wert != 0);
    return text;
}

// Bytes 1, 2, 3 give " 1. 2. 3"; the fourth is not shown.
std::string CanRevisionstext(const std::array<std::uint8_t, 4>& puffer) {
    return MitVorzeichenstelle(puffer[0]) + "." + MitVorzeichenstelle(puffer[1]) + "." +
           MitVorzeichenstelle(puffer[2]);
}

std::string Punktiert(unsigned a, unsigned b) {
    return std::to_string(a) + "." + std::to_string(b);
}

Zellinhalt Fehlerbytezelle(std::uint8_t e, const std::string& fehlerText,
                           const std::string& keinFehlerText) {
    if (e == 0) return {keinFehlerText, kHellgruen};
    // Error byte 5 appends "  ( 5)" to the text.
    return {fehlerText + "  (" + MitVorzeichenstelle(e) + ")", kHellrot};
}

}  // namespace status
