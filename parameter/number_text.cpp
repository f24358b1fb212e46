/*
 * Converts numbers to display text and entered text back to numbers, and rounds values. The text
 * functions share two steps: ZiffernVon reduces a value to at most 15 significant digits, and
 * Betragstext sets the decimal mark or exponent; the callers differ in sign, leading zero and
 * separator. TextAlsZahl reads a point as the decimal mark, so text with a comma has to go through
 * FaktorNormalisiert first. Nothing here keeps state between calls.
 */
#include "parameter/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace parameter {

namespace {

constexpr int kStellen = 15;  // significant digits of every number text

// A number cut to its significant digits: digits "d0d1...dn" (no trailing zeros) and the
// power of ten of d0.
struct Ziffern {
    bool negativ = false;
    std::string stellen;
    int exponent = 0;
};

Ziffern ZiffernVon(double wert) {
    Ziffern z;
    // Zero carries no sign, even a negative zero.
    z.negativ = std::signbit(wert) && wert != 0;
    if (wert == 0 || !std::isfinite(wert)) {
        z.stellen = "0";
        return z;
    }
    // %e rounds the exact binary value, a half to the even digit.
    char puffer[64];
    std::snprintf(puffer, sizeof puffer, "%.*e", kStellen - 1, std::fabs(wert));
    const std::string text = puffer;  // d.ddddddddddddddde±xx
    const std::size_t e = text.find('e');
    // Takes the digits around position 1, so a one-byte decimal mark of any locale drops out.
    // 1234.5 arrives as 1.23450000000000e+03 and ends as digits "12345" with exponent 3.
    z.stellen = text.substr(0, 1) + text.substr(2, e - 2);
    z.exponent = std::atoi(text.c_str() + e + 1);
    while (z.stellen.size() > 1 && z.stellen.back() == '0') z.stellen.pop_back();
    return z;
}

// The digits without sign or blank; `nullVorKomma` puts a "0" before a leading point.
std::string Betragstext(const Ziffern& z, std::string_view trenner, bool nullVorKomma) {
    const std::string& d = z.stellen;
    std::string text;
    // Exponent form starts at 1E+15 and below 0.0001: 0.00001 becomes "1E-05", while 0.0001 is
    // still written out.
    if (z.exponent >= kStellen || z.exponent < -4) {
        text = d.substr(0, 1);
        if (d.size() > 1) text += std::string(trenner) + d.substr(1);
        char exp[16];
        std::snprintf(exp, sizeof exp, "E%c%02d", z.exponent < 0 ? '-' : '+', std::abs(z.exponent));
        return text + exp;
    }
    if (z.exponent < 0) {
        text = nullVorKomma ? "0" : "";
        // 0.05 has the digit "5" and exponent -2, so one zero goes between the mark and the digit.
        return text + std::string(trenner) +
               std::string(static_cast<std::size_t>(-z.exponent - 1), '0') + d;
    }
    const auto ganz = static_cast<std::size_t>(z.exponent) + 1;
    // Puts back the zeros that were trimmed: 1200 has digits "12" and exponent 3, so four places
    // are needed and two zeros are added.
    if (d.size() <= ganz) return d + std::string(ganz - d.size(), '0');
    return d.substr(0, ganz) + std::string(trenner) + d.substr(ganz);
}

}  // namespace

std::string ZahlText(double wert) {
    const Ziffern z = ZiffernVon(wert);
    // A blank takes the place of the minus: 5 gives " 5" and -0.5 gives "-.5".
    return (z.negativ ? "-" : " ") + Betragstext(z, ".", false);
}

std::string WertText(double wert) {
    const Ziffern z = ZiffernVon(wert);
    // Only a text that begins with the point gets the "0": a negative one keeps "-.5".
    return z.negativ ? "-" + Betragstext(z, ".", false) : Betragstext(z, ".", true);
}

std::string RegionalText(double wert, std::string_view dezimaltrennzeichen) {
    const Ziffern z = ZiffernVon(wert);
    const std::string_view trenner = dezimaltrennzeichen.empty() ? "." : dezimaltrennzeichen;
    return (z.negativ ? "-" : "") + Betragstext(z, trenner, true);
}

std::string RohbyteText(std::uint8_t byte) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned>(byte));
    return ZahlText(byte) + "    Hex=" + hex + "  ";
}

std::string RohwortText(std::int32_t wort) {
    char hex[8];
    // The mask keeps the low 16 bits, so -1 reads "-1" in decimal and FFFF in hex.
    std::snprintf(hex, sizeof hex, "%04X", static_cast<std::uint32_t>(wort) & 0xFFFFu);
    return ZahlText(wort) + "   H" + hex + " ";
}

double TextAlsZahl(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    // from_chars accepts no leading plus, so it is removed here.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return 0;
    double wert = 0;
    const auto [ende, fehler] = std::from_chars(text.data(), text.data() + text.size(), wert);
    // The whole text must be a finite number; "12x" gives 0, which callers cannot tell from an
    // entered 0.
    if (fehler != std::errc() || ende != text.data() + text.size() || !std::isfinite(wert))
        return 0;
    return wert;
}

std::string FaktorNormalisiert(std::string faktor) {
    for (char& c : faktor) {
        if (c == ',') c = '.';
    }
    return faktor;
}

// Rounds a half to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2.
double Gerundet(double x) {
    const double unten = std::floor(x);
    const double rest = x - unten;
    if (rest < 0.5) return unten;
    if (rest > 0.5) return unten + 1;
    return std::fmod(unten, 2.0) == 0 ? unten : unten + 1;
}

double AufEineStelleGerundet(double x) { return Gerundet(x * 10) / 10; }

// Cuts towards minus infinity, not towards zero: -1.2 gives -2.
double Abgeschnitten(double x) { return std::floor(x); }

}  // namespace parameter
