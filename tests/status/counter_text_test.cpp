// The operating-hour archive text: written from the record bytes, read back from whatever the
// settings file holds, and the value of a digit text of any length.
#include "status/counter_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "tests/support/case_names.h"

namespace {

// Table-driven checks of three functions: one puts an archive text together from the minutes byte
// and the two hour bytes, one takes such a text apart into digit strings, and one turns a digit
// string into a number. Splitting and evaluating are checked apart, because the split keeps digits
// as text of any length and the numeric limit applies when they are evaluated. A PrintTo on the
// case types gives gtest a readable line for a failing case.
struct Zaehlerschreibfall {
    std::uint8_t minuten, low, high;
    std::string text;
    friend void PrintTo(const Zaehlerschreibfall& f, std::ostream* os) {
        *os << "bytes " << int(f.minuten) << " " << int(f.low) << " " << int(f.high);
    }
};

class CounterTextWriteTest : public ::testing::TestWithParam<Zaehlerschreibfall> {};

TEST_P(CounterTextWriteTest, HoursThenMinutesEachWithItsSignBlank) {
    const Zaehlerschreibfall& f = GetParam();
    // The hours are low + 256 * high, so the bytes 255 and 255 give 255 + 65280 = 65535. Minutes
    // are printed as they come: 75 stays 75 and is not carried into the hours.
    EXPECT_EQ(status::Zaehlertext(f.minuten, f.low, f.high), f.text);
}

INSTANTIATE_TEST_SUITE_P(Records, CounterTextWriteTest,
                         ::testing::Values(Zaehlerschreibfall{0, 0, 0, " 0h 0m"},
                                           Zaehlerschreibfall{59, 255, 255, " 65535h 59m"},
                                           Zaehlerschreibfall{75, 12, 0, " 12h 75m"}),
                         testsupport::FallName());

struct Zaehlerlesefall {
    std::string name;
    std::string text;
    std::string stunden, minuten;
    friend void PrintTo(const Zaehlerlesefall& f, std::ostream* os) { *os << f.name; }
};

class CounterTextReadTest : public ::testing::TestWithParam<Zaehlerlesefall> {};

TEST_P(CounterTextReadTest, DigitsBeforeTheHAreHoursAndBeforeTheNextMMinutes) {
    const Zaehlerlesefall& f = GetParam();
    EXPECT_EQ(status::ZaehlertextLesen(f.text), (status::Zaehlerarchivtext{f.stunden, f.minuten}));
}

// Reading ends at the first m after the hours, so the second pair in " 12h 7m 99h 3m" is ignored.
// Thirty digits come back whole, since no number is formed here.
INSTANTIATE_TEST_SUITE_P(
    Texts, CounterTextReadTest,
    ::testing::Values(Zaehlerlesefall{"an archived counter", " 1234h 5m", "1234", "5"},
                      Zaehlerlesefall{"digits only", "1234", "1234", ""},
                      Zaehlerlesefall{"no hours", "h5m", "", "5"},
                      Zaehlerlesefall{"a missing key", "", "0", "0"},
                      Zaehlerlesefall{"text after the m", " 12h 7m 99h 3m", "12", "7"},
                      Zaehlerlesefall{"thirty digits", std::string(30, '9') + "h 5m",
                                      std::string(30, '9'), "5"}),
    testsupport::FallName());

struct Wertfall {
    std::string text;
    std::uint32_t wert;
    friend void PrintTo(const Wertfall& f, std::ostream* os) { *os << "text " << f.text; }
};

class DigitValueTest : public ::testing::TestWithParam<Wertfall> {};

TEST_P(DigitValueTest, StopsAtTheLimitInsteadOfOverflowing) {
    EXPECT_EQ(status::Ziffernwert(GetParam().text), GetParam().wert);
}

// A leading blank is skipped and the first other character ends the number, so "12x4" gives 12.
// 4294967296 no longer fits 32 bits and must give the limit, not wrap round to 0.
INSTANTIATE_TEST_SUITE_P(
    Texts, DigitValueTest,
    ::testing::Values(Wertfall{"", 0}, Wertfall{" 1302", 1302}, Wertfall{"65535", 65535},
                      Wertfall{"4294967295", status::kZiffernwertGrenze},
                      Wertfall{"4294967296", status::kZiffernwertGrenze},
                      Wertfall{std::string(30, '9'), status::kZiffernwertGrenze},
                      Wertfall{"12x4", 12}),
    testsupport::FallName());

}  // namespace
