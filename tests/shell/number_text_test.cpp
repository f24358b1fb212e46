// The number texts of the editors and the rounding of their values.
#include "shell/number_text.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/support/case_names.h"

namespace {

// One row gives a single value and the three texts expected for it; `was` only names the case, in
// the test name and in failure messages.
struct Zahlfall {
    const char* was;
    double wert;
    const char* schlicht;  // plain text
    const char* wert_;     // value cell text
    const char* regional;  // regional text with "," as separator
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Zahlfall. Without it a failing row would be printed as raw bytes.
void PrintTo(const Zahlfall& f, std::ostream* os) { *os << f.was; }

class NumberTextTest : public ::testing::TestWithParam<Zahlfall> {};

TEST_P(NumberTextTest, PlainValueAndRegionalForms) {
    const Zahlfall& f = GetParam();
    // The plain text keeps a place for the sign, a blank when the value is not negative, and drops
    // the zero before the point: 0.5 gives " .5" and -0.5 gives "-.5".
    EXPECT_EQ(shell::ZahlText(f.wert), f.schlicht);
    // The value text has no sign blank and restores the leading zero for positive values only, so
    // 0.5 gives "0.5" while -0.5 stays "-.5".
    EXPECT_EQ(shell::WertText(f.wert), f.wert_);
    // The regional text restores the zero on both sides of zero, so -0.5 gives "-0,5".
    EXPECT_EQ(shell::RegionalText(f.wert, ","), f.regional);
}

// The rows pin the limits of the format: fifteen significant digits, exponent form from 1E+15
// upwards and below 0.0001. 10000000000000.25 and .75 are exact in binary, so they are true ties
// at the sixteenth digit and go to the even neighbours .2 and .8. 999999999999999.9 shows that
// rounding comes before the choice of form, as it ends up as 1E+15.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumberTextTest,
    ::testing::Values(
        Zahlfall{"zero", 0.0, " 0", "0", "0"}, Zahlfall{"negative zero", -0.0, " 0", "0", "0"},
        Zahlfall{"half", 0.5, " .5", "0.5", "0,5"},
        Zahlfall{"minus half", -0.5, "-.5", "-.5", "-0,5"},
        Zahlfall{"whole number", 12.0, " 12", "12", "12"},
        Zahlfall{"negative with decimals", -12.25, "-12.25", "-12.25", "-12,25"},
        Zahlfall{"binary noise cut at fifteen digits", 0.1 + 0.2, " .3", "0.3", "0,3"},
        Zahlfall{"a third", 1.0 / 3, " .333333333333333", "0.333333333333333", "0,333333333333333"},
        Zahlfall{"two thirds round up", 2.0 / 3, " .666666666666667", "0.666666666666667",
                 "0,666666666666667"},
        Zahlfall{"fifteen digits stay whole", 123456789012345.0, " 123456789012345",
                 "123456789012345", "123456789012345"},
        Zahlfall{"sixteenth digit half to even down", 10000000000000.25, " 10000000000000.2",
                 "10000000000000.2", "10000000000000,2"},
        Zahlfall{"sixteenth digit half to even up", 10000000000000.75, " 10000000000000.8",
                 "10000000000000.8", "10000000000000,8"},
        Zahlfall{"large value in exponent form", 1e15, " 1E+15", "1E+15", "1E+15"},
        Zahlfall{"large value half to even", 1234567890123445.0, " 1.23456789012344E+15",
                 "1.23456789012344E+15", "1,23456789012344E+15"},
        Zahlfall{"large value rounded up into exponent form", 999999999999999.9, " 1E+15", "1E+15",
                 "1E+15"},
        Zahlfall{"huge value", -2.5e300, "-2.5E+300", "-2.5E+300", "-2,5E+300"},
        Zahlfall{"small value still plain", 0.0001, " .0001", "0.0001", "0,0001"},
        Zahlfall{"smaller value in exponent form", 0.00001, " 1E-05", "1E-05", "1E-05"},
        Zahlfall{"small negative value", -0.000015, "-1.5E-05", "-1.5E-05", "-1,5E-05"}),
    testsupport::FallName{});

TEST(NumberTextTest, RegionalTextTakesTheGivenSeparator) {
    EXPECT_EQ(shell::RegionalText(-0.75, "."), "-0.75");
    // An empty separator falls back to the point, so the digits never run together.
    EXPECT_EQ(shell::RegionalText(2.5, ""), "2.5");
    // A separator may be longer than one byte; this one is two bytes of UTF-8. The expected
    // literal is split because a hex escape takes every hex digit after it and would swallow the
    // 5.
    EXPECT_EQ(shell::RegionalText(1234.5, "\xC2\xB7"),
              "1234\xC2\xB7"
              "5");
}

TEST(NumberTextTest, RawColumnsShowDecimalAndHexadecimal) {
    // The decimal number has a sign place and the hexadecimal one is padded with zeros, to two
    // digits for a byte and four for a word.
    EXPECT_EQ(shell::RohbyteText(0), " 0    Hex=00  ");
    EXPECT_EQ(shell::RohbyteText(10), " 10    Hex=0A  ");
    EXPECT_EQ(shell::RohbyteText(255), " 255    Hex=FF  ");
    EXPECT_EQ(shell::RohwortText(0x1234), " 4660   H1234 ");
    EXPECT_EQ(shell::RohwortText(0xAB), " 171   H00AB ");
    EXPECT_EQ(shell::RohwortText(0x12345), " 74565   H2345 ") << "the last four digits";
    // A minus takes the place of the blank, and the hexadecimal part shows the low 16 bits in
    // two's complement, here FFFF.
    EXPECT_EQ(shell::RohwortText(-1), "-1   HFFFF ");
}

TEST(NumberTextTest, TextsReadAsNumbersWithAPoint) {
    struct Fall {
        const char* text;
        double wert;
    };
    // The text has to be a number as a whole, apart from blanks around it: "1.5x" gives 0, not
    // 1.5. A comma is no decimal separator here, so "0,5" gives 0 as well.
    for (const Fall& f : {Fall{"0.5", 0.5}, Fall{" -.5 ", -0.5}, Fall{"+3", 3}, Fall{"1E+15", 1e15},
                          Fall{"12", 12}, Fall{"0,5", 0}, Fall{"", 0}, Fall{"abc", 0},
                          Fall{"1.5x", 0}, Fall{"inf", 0}, Fall{"nan", 0}}) {
        EXPECT_EQ(shell::TextAlsZahl(f.text), f.wert) << f.text;
    }
    // A typed comma has to be turned into a point first, since TextAlsZahl alone reads "0,5" as 0.
    EXPECT_EQ(shell::FaktorNormalisiert("0,5"), "0.5");
    EXPECT_EQ(shell::TextAlsZahl(shell::FaktorNormalisiert("1,25")), 1.25);
    // Every text the editors write reads back as its number.
    for (const double x : {0.5, -0.5, 1.0 / 8, 12.25, 1e15, -1.5e-5}) {
        EXPECT_EQ(shell::TextAlsZahl(shell::ZahlText(x)), x);
        EXPECT_EQ(shell::TextAlsZahl(shell::WertText(x)), x);
    }
}

// Typed numbers read as the classic Val: blanks count for nothing, the number ends at the first
// other character, and no C-library spellings ("0x", "inf") are taken.
TEST(NumberTextTest, TypedNumbersReadAsValReadsThem) {
    struct Fall {
        const char* text;
        double wert;
    };
    // An exponent without digits is dropped ("1e" gives 1), and D works like E. Hexadecimal text
    // that fits 16 bits is read as a signed word, so "&hFFFF" gives -1, while "&H10000" gives
    // 65536. "0x10" stops at the x and leaves 0.
    for (const Fall& f :
         {Fall{"12", 12}, Fall{" 1 2", 12}, Fall{"- 5", -5}, Fall{"+7", 7}, Fall{"0.5", 0.5},
          Fall{".5", 0.5}, Fall{"-.5", -0.5}, Fall{"5.", 5}, Fall{"1e3", 1000}, Fall{"1D2", 100},
          Fall{"2.5E-1", 0.25}, Fall{"1e", 1}, Fall{"12abc", 12}, Fall{"1.5.5", 1.5},
          Fall{"abc", 0}, Fall{"", 0}, Fall{".", 0}, Fall{"-", 0}, Fall{"0x10", 0}, Fall{"inf", 0},
          Fall{"nan", 0}, Fall{"&H10", 16}, Fall{"&hFFFF", -1}, Fall{"&H10000", 65536},
          Fall{"&O17", 15}, Fall{"&X1", 0}}) {
        EXPECT_EQ(shell::Val(f.text), f.wert) << f.text;
    }
    // What the number text writes reads back as its number.
    for (const double x : {0.5, -0.5, 12.25, 100000.0}) EXPECT_EQ(shell::Val(shell::ZahlText(x)), x);
}

TEST(NumberTextTest, RoundingTakesHalvesToTheEvenNeighbour) {
    struct Fall {
        double x, ganz, eineStelle, abgeschnitten;
    };
    // Abgeschnitten goes down to the next lower whole number, not towards zero: -0.5 gives -1 and
    // -2.5 gives -3. Gerundet takes both to the even neighbour, 0 and -2.
    for (const Fall& f :
         {Fall{0.5, 0, 0.5, 0}, Fall{1.5, 2, 1.5, 1}, Fall{2.5, 2, 2.5, 2}, Fall{-0.5, 0, -0.5, -1},
          Fall{-1.5, -2, -1.5, -2}, Fall{-2.5, -2, -2.5, -3}, Fall{2.4999, 2, 2.5, 2},
          Fall{2.5001, 3, 2.5, 2}, Fall{0.25, 0, 0.2, 0}, Fall{0.35, 0, 0.4, 0},
          Fall{-0.25, 0, -0.2, -1}, Fall{12.34, 12, 12.3, 12}}) {
        EXPECT_EQ(shell::Gerundet(f.x), f.ganz) << f.x;
        // Tenths such as 0.2 have no exact binary form, so this comparison allows a few units in
        // the last place; the whole numbers are compared exactly.
        EXPECT_DOUBLE_EQ(shell::AufEineStelleGerundet(f.x), f.eineStelle) << f.x;
        EXPECT_EQ(shell::Abgeschnitten(f.x), f.abgeschnitten) << f.x;
    }
}

}  // namespace
