/*
 * Turns doubles into display text and typed text back into doubles, and rounds values with a half
 * going to even. For output a number is cut to its significant digits and a decimal exponent, and
 * one shared routine lays these out; the public text functions add the sign or blank and choose
 * separator and leading zero. For input a strict reader wants the whole text to be a number, while
 * a lenient one takes the longest numeric start and also reads hexadecimal and octal. Both return
 * 0 for what they can't read, so a caller can't tell that from a typed zero.
 */
#include "shell/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace shell {

namespace {

// Also the limit of plain notation: up to exponent 14 the whole part has at most 15 digits, so no
// zero stands in for a digit that was cut.
constexpr int kStellen = 15;  // significant digits of every number text

// A number cut to its significant digits: digits "d0d1...dn" (no trailing zeros) and the
// power of ten of d0.
struct Ziffern {
    bool negativ = false;
    std::string stellen;
    int exponent = 0;
};

// 1200 gives the digits "12" and exponent 3, 0.05 gives "5" and -2.
Ziffern ZiffernVon(double wert) {
    Ziffern z;
    // Negative zero compares equal to 0 and so gets no minus sign.
    z.negativ = std::signbit(wert) && wert != 0;
    if (wert == 0 || !std::isfinite(wert)) {
        z.stellen = "0";
        return z;
    }
    // %e rounds the exact binary value, a half to the even digit.
    char puffer[64];
    // Rounding can carry into the exponent: 999999999999999.9 prints as 1.00000000000000e+15. The
    // exponent is therefore read back from this text and not computed from the value.
    std::snprintf(puffer, sizeof puffer, "%.*e", kStellen - 1, std::fabs(wert));
    const std::string text = puffer;  // d.ddddddddddddddde±xx
    const std::size_t e = text.find('e');
    // Index 1, the separator, is skipped by position, so it doesn't matter which single character
    // the C locale puts there.
    z.stellen = text.substr(0, 1) + text.substr(2, e - 2);
    z.exponent = std::atoi(text.c_str() + e + 1);
    while (z.stellen.size() > 1 && z.stellen.back() == '0') z.stellen.pop_back();
    return z;
}

// The digits without sign or blank; `nullVorKomma` puts a "0" before a leading point.
std::string Betragstext(const Ziffern& z, std::string_view trenner, bool nullVorKomma) {
    const std::string& d = z.stellen;
    std::string text;
    // 0.0001 has exponent -4 and stays ".0001"; 0.00001 becomes "1E-05".
    if (z.exponent >= kStellen || z.exponent < -4) {
        text = d.substr(0, 1);
        if (d.size() > 1) text += std::string(trenner) + d.substr(1);
        char exp[16];
        std::snprintf(exp, sizeof exp, "E%c%02d", z.exponent < 0 ? '-' : '+', std::abs(z.exponent));
        return text + exp;
    }
    if (z.exponent < 0) {
        text = nullVorKomma ? "0" : "";
        // Exponent -2 needs one zero after the separator: 0.05 becomes ".05".
        return text + std::string(trenner) +
               std::string(static_cast<std::size_t>(-z.exponent - 1), '0') + d;
    }
    const auto ganz = static_cast<std::size_t>(z.exponent) + 1;
    // Zeros dropped from the digits come back here: "12" with exponent 3 has four whole places and
    // becomes "1200".
    if (d.size() <= ganz) return d + std::string(ganz - d.size(), '0');
    return d.substr(0, ganz) + std::string(trenner) + d.substr(ganz);
}

}  // namespace

std::string ZahlText(double wert) {
    const Ziffern z = ZiffernVon(wert);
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
    // The mask keeps a negative word to four digits, which also fits the buffer: -1 shows as FFFF.
    std::snprintf(hex, sizeof hex, "%04X", static_cast<std::uint32_t>(wort) & 0xFFFFu);
    return ZahlText(wort) + "   H" + hex + " ";
}

double TextAlsZahl(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    // from_chars accepts a minus sign but no plus.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return 0;
    double wert = 0;
    const auto [ende, fehler] = std::from_chars(text.data(), text.data() + text.size(), wert);
    // The end check rejects "1.5x"; the finite check is needed because from_chars reads "inf" and
    // "nan" without an error.
    if (fehler != std::errc() || ende != text.data() + text.size() || !std::isfinite(wert))
        return 0;
    return wert;
}

namespace {

int ValZiffer(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    // Larger than either base, so any other character ends the number.
    return 99;
}

double ValGanzzahl(std::string_view ziffern, int basis) {
    std::uint64_t wert = 0;
    std::size_t stellen = 0;
    for (char c : ziffern) {
        const int z = ValZiffer(c);
        if (z >= basis) break;
        wert = wert * static_cast<unsigned>(basis) + static_cast<unsigned>(z);
        // Tested after each digit, so the 64-bit value can't wrap however long the text is.
        if (wert > 0xFFFFFFFFu) return 0;
        ++stellen;
    }
    // For hexadecimal the typed width counts: "&HFFFF" is -1, but "&H0FFFF" has five digits and is
    // 65535. Octal goes by value alone, so "&O177777" is -1.
    if (wert <= 0xFFFF && (basis != 16 || stellen <= 4))
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(wert));
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(wert));
}

}  // namespace

double Val(std::string_view text) {
    std::string t;
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') t += c;
    if (t.size() >= 2 && t[0] == '&') {
        if (t[1] == 'H' || t[1] == 'h') return ValGanzzahl(std::string_view(t).substr(2), 16);
        if (t[1] == 'O' || t[1] == 'o') return ValGanzzahl(std::string_view(t).substr(2), 8);
        return 0;
    }
    // The longest prefix of the classic form; from_chars reads it (never "0x", "inf", "nan").
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    const std::size_t zahlAnfang = i;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
    }
    // Neither digits nor a point, or a lone point. Past this line the text is not empty, which the
    // access to t[0] below relies on.
    if (i == zahlAnfang || (i == zahlAnfang + 1 && t[zahlAnfang] == '.')) return 0;
    std::size_t ende = i;
    if (i < t.size() && (t[i] == 'E' || t[i] == 'e' || t[i] == 'D' || t[i] == 'd')) {
        std::size_t j = i + 1;
        if (j < t.size() && (t[j] == '+' || t[j] == '-')) ++j;
        const std::size_t exponentAnfang = j;
        while (j < t.size() && t[j] >= '0' && t[j] <= '9') ++j;
        // The exponent counts only if digits follow: "1E" reads as 1, "1D3" as 1000. The letter is
        // rewritten because from_chars doesn't know "D".
        if (j > exponentAnfang) {
            t[i] = 'e';
            ende = j;
        }
    }
    const char* anfang = t.data() + (t[0] == '+' ? 1 : 0);
    double wert = 0;
    const auto [bis, fehler] = std::from_chars(anfang, t.data() + ende, wert);
    if (fehler != std::errc() || !std::isfinite(wert)) return 0;
    return wert;
}

std::string FaktorNormalisiert(std::string faktor) {
    for (char& c : faktor) {
        if (c == ',') c = '.';
    }
    return faktor;
}

double Gerundet(double x) {
    const double unten = std::floor(x);
    const double rest = x - unten;
    if (rest < 0.5) return unten;
    if (rest > 0.5) return unten + 1;
    // fmod gives -1 for a negative odd number, hence the test against 0: -2.5 has the floor -3,
    // which is odd, and goes to -2.
    return std::fmod(unten, 2.0) == 0 ? unten : unten + 1;
}

// The half is judged after the multiplication: 0.35 is stored slightly low, but times 10 it gives
// 3.5 and ends as 0.4.
double AufEineStelleGerundet(double x) { return Gerundet(x * 10) / 10; }

double Abgeschnitten(double x) { return std::floor(x); }

}  // namespace shell
