#include "displaytext/placeholders.h"

#include <array>

namespace displaytext {

namespace {

// The width of every "@" field number; the rows as the field list reads.
struct Feldbreite {
    int breite;
    std::array<int, 14> nummern;  // 0 ends a shorter row (00 has no field)
};

constexpr std::array<Feldbreite, 9> kFeldbreiten{{
    {3, {1, 6, 11, 25, 26, 34, 35, 37, 40}},
    {4, {2, 3, 4, 12, 13, 22, 23, 36, 41, 47, 50, 51}},
    {5, {5, 24, 38, 42, 45, 46, 79, 80, 81, 82, 83, 86, 94, 95}},
    {6, {52, 96}},
    {8, {92}},
    {10, {77, 91}},
    {11, {90}},
    {14, {93}},
    {16, {78, 84, 85, 87, 88, 89, 97}},
}};

bool Ziffer(std::uint8_t b) { return b >= '0' && b <= '9'; }

}  // namespace

int FeldbreiteVon(int nummer) {
    if (nummer <= 0) return 0;
    for (const Feldbreite& f : kFeldbreiten)
        for (int n : f.nummern)
            if (n == nummer) return f.breite;
    return 0;
}

Zeilenfarben ZeileFaerben(std::span<const std::uint8_t, kZeilenZeichen> zeile) {
    Zeilenfarben farben;
    farben.fill(Zellfarbe::Text);
    // `breite` cells from i: a valid field, or a malformed one to the line's end.
    auto feld = [&](int i, int breite, Zellfarbe farbe) {
        for (int k = i; k < i + breite && k < kZeilenZeichen; ++k)
            farben[static_cast<std::size_t>(k)] = farbe;
    };
    int i = 0;  // column - 1
    while (i < kZeilenZeichen) {
        const std::uint8_t c = zeile[static_cast<std::size_t>(i)];
        const int rest = kZeilenZeichen - i;  // cells from here to the line's end
        const auto naechstes = [&](int d) { return zeile[static_cast<std::size_t>(i + d)]; };
        int breite = 0;
        if (c == '#' || c == '{' || c == '}' || c == '~') {
            breite = 1;
        } else if (c == '$') {
            if (rest >= 2 && naechstes(1) != '9') breite = 2;
            else if (rest >= 3) breite = 3;
        } else if (c == '@') {
            if (rest >= 3 && Ziffer(naechstes(1)) && Ziffer(naechstes(2))) {
                const int b = FeldbreiteVon((naechstes(1) - '0') * 10 + (naechstes(2) - '0'));
                if (b > 0 && b <= rest) breite = b;
            }
        } else {
            ++i;
            continue;
        }
        if (breite == 0) {
            feld(i, rest, Zellfarbe::Fehler);
            break;
        }
        feld(i, breite, Zellfarbe::Platzhalter);
        i += breite;
    }
    return farben;
}

}  // namespace displaytext
