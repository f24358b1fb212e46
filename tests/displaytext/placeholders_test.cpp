// The placeholder line checker: one line of 16 characters to the colour of each cell
// (T text, P a valid placeholder, F from a malformed one to the line's end).
#include "displaytext/placeholders.h"

#include <gtest/gtest.h>

#include <string>

namespace placeholders_test {

struct Zeilenfall {
    const char* zeile;   // 16 characters
    const char* farben;  // 16 of T, P, F
};

// Reads exactly 16 characters without looking for the end of the string, so each line in the table
// has to be padded to that length.
std::string Farben(const char* zeile) {
    std::array<std::uint8_t, 16> bytes{};
    for (int i = 0; i < 16; ++i) bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(zeile[i]);
    std::string out;
    for (displaytext::Zellfarbe f : displaytext::ZeileFaerben(bytes))
        out += f == displaytext::Zellfarbe::Text ? 'T'
               : f == displaytext::Zellfarbe::Platzhalter ? 'P' : 'F';
    return out;
}

TEST(PlaceholderLineTest, ColoursEveryCellOfTheLine) {
    // A field takes its full width from the '@' on, whatever stands in the cells: "@05" is five
    // wide and colours two blanks too. It must also end within the line: from column 10 it fills
    // cells 10 to 14, but from column 12 only four cells are left, so the rest is marked F. A
    // number without a field, such as 99, does the same.
    const Zeilenfall faelle[] = {
        {"Akku leer       ", "TTTTTTTTTTTTTTTT"},
        {"#{}~ x          ", "PPPPTTTTTTTTTTTT"},
        {"@05             ", "PPPPPTTTTTTTTTTT"},
        {"@99             ", "FFFFFFFFFFFFFFFF"},
        {"@00 x           ", "FFFFFFFFFFFFFFFF"},
        {"@5x             ", "FFFFFFFFFFFFFFFF"},
        {"@01@02  x       ", "PPPPPPPTTTTTTTTT"},
        {"@92     #       ", "PPPPPPPPPTTTTTTT"},
        {"@77x            ", "PPPPPPPPPPTTTTTT"},
        {"@90             ", "PPPPPPPPPPPTTTTT"},
        {"@93             ", "PPPPPPPPPPPPPPTT"},
        {"@78             ", "PPPPPPPPPPPPPPPP"},
        {"x@78            ", "TFFFFFFFFFFFFFFF"},
        {"Wert: @05       ", "TTTTTTPPPPPTTTTT"},
        {"          @05   ", "TTTTTTTTTTPPPPPT"},
        {"            @05 ", "TTTTTTTTTTTTFFFF"},
        {"              @0", "TTTTTTTTTTTTTTFF"},
        {"               @", "TTTTTTTTTTTTTTTF"},
        {"               $", "TTTTTTTTTTTTTTTF"},
        {"              $A", "TTTTTTTTTTTTTTPP"},
        {"              $9", "TTTTTTTTTTTTTTFF"},
        {"             $9x", "TTTTTTTTTTTTTPPP"},
        {"$$x             ", "PPTTTTTTTTTTTTTT"},
        {"$9$ab           ", "PPPTTTTTTTTTTTTT"},
        {"@12#            ", "PPPPTTTTTTTTTTTT"},
    };
    for (const Zeilenfall& f : faelle) EXPECT_EQ(Farben(f.zeile), f.farben) << f.zeile;
}

TEST(PlaceholderLineTest, EveryFieldNumberHasItsWidth) {
    // The numbers without a field, and a sample of each width.
    for (int n : {0, 7, 10, 14, 21, 27, 33, 39, 43, 44, 48, 49, 53, 76, 98, 99})
        EXPECT_EQ(displaytext::FeldbreiteVon(n), 0) << n;
    // Pairs of field number and width. The width counts the '@' and both digits, so 3 is the
    // least, and a field of 16 fits only at the start of a line, as the "x@78" case above shows.
    const std::pair<int, int> breiten[] = {{1, 3},  {40, 3}, {2, 4},  {51, 4}, {5, 5},
                                           {95, 5}, {52, 6}, {96, 6}, {92, 8}, {77, 10},
                                           {91, 10}, {90, 11}, {93, 14}, {78, 16}, {97, 16}};
    for (auto [n, w] : breiten) EXPECT_EQ(displaytext::FeldbreiteVon(n), w) << n;
}

}  // namespace placeholders_test
