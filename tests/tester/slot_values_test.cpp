/*
 * Checks the path of a reading from raw bytes to display text: RohwertDekodieren folds two bytes
 * into a number, StatistikAktualisieren keeps minimum, maximum and mean per slot of a Slottabelle,
 * and Wertetext and Ganzzahltext turn values into text. The statistics tests feed readings in
 * order, because a zero or a reset changes what later readings do. The text cases run twice, in
 * the plain locale and in a German one, and must give the same result.
 */
#include "tester/slot_values.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <unistd.h>
#include <vector>

#include "tester/slot_table.h"
#include "tests/support/case_names.h"

namespace {

using tester::Werttyp;

struct Dekodierfall {
    Werttyp typ;
    std::uint8_t low, high;
    std::int32_t erwartet;
    friend void PrintTo(const Dekodierfall& f, std::ostream* os) {
        *os << "type " << static_cast<int>(f.typ) << " bytes " << int(f.low) << " " << int(f.high);
    }
};

class DecodingTest : public ::testing::TestWithParam<Dekodierfall> {};

// The byte types ignore the high byte; the word types put it above the low one. Bytes 0x40 and
// 0x9C make 0x9C40, which is 40000 unsigned and 40000 - 65536 = -25536 signed. Likewise 200 as a
// signed byte is 200 - 256 = -56.
TEST_P(DecodingTest, FoldsByTheValueType) {
    const Dekodierfall& f = GetParam();
    EXPECT_EQ(tester::RohwertDekodieren(f.typ, f.low, f.high), f.erwartet);
}

INSTANTIATE_TEST_SUITE_P(Types, DecodingTest,
                         ::testing::Values(Dekodierfall{Werttyp::ByteMit, 200, 0, -56},
                                           Dekodierfall{Werttyp::ByteMit, 127, 9, 127},
                                           Dekodierfall{Werttyp::ByteOhne, 200, 7, 200},
                                           Dekodierfall{Werttyp::WortMit, 0x40, 0x9C, -25536},
                                           Dekodierfall{Werttyp::WortOhne, 0x40, 0x9C, 40000},
                                           Dekodierfall{Werttyp::WortMit, 0xFF, 0x7F, 32767}),
                         testsupport::FallName());

struct Statistikfall {
    std::string name;
    std::vector<std::int32_t> werte;
    std::string minimum, maximum, mittel;
    friend void PrintTo(const Statistikfall& f, std::ostream* os) { *os << f.name; }
};

class StatisticsTest : public ::testing::TestWithParam<Statistikfall> {};

// Size is compared without the sign, but the sign is kept: of 5, -7 and 3 the minimum is 3 and the
// maximum -7. A zero clears the minimum and is left out of the mean, so 5, 0, 9 gives minimum 9
// and mean (5 + 9) / 2 = 7.
TEST_P(StatisticsTest, MinimumMaximumAndMeanByMagnitude) {
    const Statistikfall& f = GetParam();
    auto s = std::make_unique<tester::Slottabelle>();
    // Factor and divisor of 1 let the expected texts be read straight from the raw readings.
    s->MesswertFaktor[3] = 1;
    s->MesswertTeiler[3] = 1;
    for (std::int32_t w : f.werte) tester::StatistikAktualisieren(*s, 3, w);
    EXPECT_EQ(tester::Wertetext(s->MesswertMinimum[3]), f.minimum);
    EXPECT_EQ(tester::Wertetext(s->MesswertMaximum[3]), f.maximum);
    EXPECT_EQ(tester::Wertetext(s->MesswertMittel[3]), f.mittel);
}

// In the ring case the mean drops to 1.0 once the 100 has left, where all 21 readings would give
// about 5.7. The maximum stays at 100, since it is not tied to the ring.
INSTANTIATE_TEST_SUITE_P(
    Readings, StatisticsTest,
    ::testing::Values(
        Statistikfall{"five minus seven three", {5, -7, 3}, " 3.0", "-7.0", "0.3"},
        Statistikfall{"a zero reading unsets the minimum", {5, 0, 9}, " 9.0", " 9.0", " 7.0"},
        Statistikfall{"ten twenty and zeros", {10, 20, 0, 0, 0}, " 0.0", " 20.0", " 15.0"},
        Statistikfall{"only zeros", {0, 0}, " 0.0", " 0.0", " 0.0"},
        // 21 readings: the first leaves the ring of 20.
        Statistikfall{"the ring holds twenty",
                      {100, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
                      " 1.0",
                      " 100.0",
                      " 1.0"}),
    testsupport::FallName());

// Zero stands for an unset minimum, so the 2 after the first reset becomes the new one. The last
// step shows that the mean reset also empties the stored readings: with 4, 8 and 2 still there, a
// 3 would give 4.25 instead of 3.
TEST(StatisticsResetTest, ATickResetKeepsTheMeanAndTheMeanResetKeepsMinimumAndMaximum) {
    auto s = std::make_unique<tester::Slottabelle>();
    for (std::int32_t w : {4, 8}) tester::StatistikAktualisieren(*s, 0, w);
    tester::StatistikZuruecksetzen(*s, 0);
    EXPECT_EQ(s->MesswertMinimum[0], 0);
    EXPECT_EQ(s->MesswertMaximum[0], 0);
    EXPECT_FLOAT_EQ(s->MesswertMittel[0], 6.0f);
    tester::StatistikAktualisieren(*s, 0, 2);
    tester::MittelZuruecksetzen(*s, 0);
    EXPECT_EQ(s->MesswertMinimum[0], 2);
    EXPECT_FLOAT_EQ(s->MesswertMittel[0], 0.0f);
    tester::StatistikAktualisieren(*s, 0, 3);
    EXPECT_FLOAT_EQ(s->MesswertMittel[0], 3.0f);
}

struct Textfall {
    double roh;
    int teiler;
    bool ganz;
    bool aktuell;
    std::string erwartet;
    // The sign is spelled out so that 5 and -5 stay apart even where only letters and digits
    // survive, as in GoogleTest case names.
    friend void PrintTo(const Textfall& f, std::ostream* os) {
        *os << "raw " << (f.roh < 0 ? "minus " : "") << (f.roh < 0 ? -f.roh : f.roh) << " by "
            << f.teiler << (f.ganz ? " whole" : "") << (f.aktuell ? " current" : "");
    }
};

class ValueTextTest : public ::testing::TestWithParam<Textfall> {};

// Ganzzahltext is used only for the current value of a whole-number slot. Other values of such a
// slot go through Wertetext, which drops the decimal only when there is none to show: 12 gives "
// 12", but 8.5 stays " 8.5".
void PlainFormPruefen(const Textfall& f) {
    const double x = f.roh / f.teiler;
    const std::string text =
        f.ganz && f.aktuell ? tester::Ganzzahltext(x) : tester::Wertetext(x, f.ganz);
    EXPECT_EQ(text, f.erwartet);
}

TEST_P(ValueTextTest, PlainNumberForm) { PlainFormPruefen(GetParam()); }

// The program runs in the user's locale (the window system's library takes it on at the start),
// and a German one writes numbers with a comma: the value texts keep the plain form all the
// same. The locale is built for the test, as a fresh machine has only C.
class ValueTextInACommaLocaleTest : public ValueTextTest {
protected:
    // The suite's parts run side by side: a folder each.
    static std::filesystem::path Ordner() {
        return std::filesystem::path(::testing::TempDir()) /
               ("comma_locale_" + std::to_string(getpid()));
    }
    // localedef can return an error status for mere warnings although -c made it write the locale,
    // so its result is ignored and SetUp checks whether the locale loads. LOCPATH must be set
    // before that first setlocale, and the subfolder must bear the name setlocale asks for.
    static void SetUpTestSuite() {
        const std::filesystem::path ordner = Ordner();
        std::filesystem::create_directories(ordner);
        const std::string befehl = "localedef -c -i de_DE -f UTF-8 '" +
                                   (ordner / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
        (void)std::system(befehl.c_str());
        setenv("LOCPATH", ordner.c_str(), 1);
    }
    void SetUp() override {
        ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr)
            << "localedef (package locales) builds the German locale for this test";
        ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    }
    // The locale belongs to the whole process; without this step, later tests would run with the
    // comma.
    void TearDown() override { std::setlocale(LC_NUMERIC, "C"); }
    static void TearDownTestSuite() {
        std::error_code fehler;
        std::filesystem::remove_all(Ordner(), fehler);
    }
};

TEST_P(ValueTextInACommaLocaleTest, PlainNumberFormWithItsPoint) { PlainFormPruefen(GetParam()); }

// Positive values get a blank in place of the sign, except those between 0 and 1. The 0.35 case
// needs the scaled value rounded (3.5 goes to 4): as a double, 0.35 lies just below the tie, and
// printing it directly with one decimal would give 0.3.
const Textfall kTextfaelle[] = {
    Textfall{123, 10, false, false, " 12.3"}, Textfall{5, 10, false, false, "0.5"},
    Textfall{-5, 10, false, false, "-0.5"}, Textfall{120, 10, false, false, " 12.0"},
    Textfall{-3, 1, false, false, "-3.0"}, Textfall{0, 1, false, false, " 0.0"},
    Textfall{-125, 10, false, false, "-12.5"},
    // ties go to the even digit
    Textfall{25, 100, false, false, "0.2"}, Textfall{35, 100, false, false, "0.4"},
    Textfall{1234, 1000, false, false, " 1.2"},
    // whole-number slots
    Textfall{7, 1, true, true, " 7"}, Textfall{25, 10, true, true, " 2"},
    Textfall{-3, 1, true, true, "-3"}, Textfall{12, 1, true, false, " 12"},
    Textfall{5, 10, true, false, "0.5"}, Textfall{85, 10, true, false, " 8.5"}};

INSTANTIATE_TEST_SUITE_P(Texts, ValueTextTest, ::testing::ValuesIn(kTextfaelle),
                         testsupport::FallName());
// GoogleTest does not pass instantiations on to a derived suite, so this one needs its own, over
// the same table.
INSTANTIATE_TEST_SUITE_P(Texts, ValueTextInACommaLocaleTest, ::testing::ValuesIn(kTextfaelle),
                         testsupport::FallName());

}  // namespace
