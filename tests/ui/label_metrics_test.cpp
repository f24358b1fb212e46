// Text metrics and labels that size themselves by their text. Widths are computed by hand from
// the Arial advance widths (2048 units per em; 1 point = 20 twips, so a size-s font turns
// units into twips by × 20 s / 2048).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/text_metrics.h"
#include "tests/ui/form_fixture.h"

namespace {

struct WidthCase {
    const char* text;
    double size;
    bool bold;
    int twips;
};

// H 1479 + i 455 = 1934 units at 12 pt: 1934 × 240 / 2048 = 226.6 → 227.
// Bold O 1593 + K 1479 = 3072 at 10 pt: × 200 / 2048 = 300.
// a 1139 + b 1139 + blank 569 + c 1024 = 3871 at 8 pt: × 160 / 2048 = 302.4 → 302.
// Beyond ASCII the characters of the language files' code pages have their own advances:
// Ä 1366 + r 682 + g 1139 + e 1139 + r 682 = 5008 at 12 pt: 586.9 → 587.
// Cyrillic "Щётка": Щ 1920 + ё 1139 + т 938 + к 896 + а 1139 = 6032 at 12 pt: 706.9 → 707.
// Greek bold "Σκούπα": 1229 + 1142 + 1251 + 1192 + 1568 + 1259 = 7641 at 10 pt: 746.2 → 746.
// Polish "łąka": ł 455 + ą 1139 + k 1024 + a 1139 = 3757 at 8 pt: 293.5 → 294.
// Bold "verbunden": v 1139 e 1139 r 797 b 1251 u 1251 n 1251 d 1251 e 1139 n 1251 = 10469 at
// 12 pt: 1226.8 → 1227.
// The classic default font, 8.25 pt: "Steuerung" = 9451 units → 761.4 → 761.
constexpr WidthCase kWidths[] = {
    {"Hi", 12, false, 227},
    {"OK", 10, true, 300},
    {"ab c", 8, false, 302},
    {"\xC3\x84rger", 12, false, 587},
    {"\xD0\xA9\xD1\x91\xD1\x82\xD0\xBA\xD0\xB0", 12, false, 707},
    {"\xCE\xA3\xCE\xBA\xCE\xBF\xCF\x8D\xCF\x80\xCE\xB1", 10, true, 746},
    {"\xC5\x82\xC4\x85ka", 8, false, 294},
    {"verbunden", 12, true, 1227},
    {"Steuerung", 8.25, false, 761},
    {"", 12, false, 0},
};

TEST(TextMetricsTest, WidthsFollowTheArialTable) {
    const platform::TextMetrics metrics;
    for (const WidthCase& c : kWidths) {
        EXPECT_EQ(metrics.TextWidth(c.text, c.size, c.bold), c.twips) << c.text;
    }
    // Line height: ascent 1854 + descent 434 = 2288 units; at 12 pt 268.1 → 268.
    EXPECT_EQ(metrics.LineHeight(12, false), 268);
    EXPECT_EQ(metrics.TextHeight("a\r\nb\nc", 12, false), 3 * 268);
    // The widest line counts: "A" 1366 → 160, "BB" 2732 → 320.
    EXPECT_EQ(metrics.TextWidth("A\nBB", 12, false), 320);
    // A Latin-1 byte that is not UTF-8 stands for its Latin-1 character (Ä, as above).
    EXPECT_EQ(metrics.LineWidth("\xC4rger", 12, false), 587);
    // A character of no code page counts as the ASCII table's average (1079): "€" is in them,
    // the arrow "→" is not; 1079 + r 682 at 12 pt = 1761 → 206.4 → 206.
    EXPECT_EQ(metrics.LineWidth("\xE2\x86\x92r", 12, false), 206);
}

TEST(TextMetricsTest, WrappingBreaksAtBlanksAndKeepsLongWordsWhole) {
    const platform::TextMetrics metrics;
    // "aaaa" = 4556 units → 534 twips at 12 pt; "aaaa bbbb" = 9681 → 1134, too wide for 1000.
    EXPECT_EQ(metrics.WrapLines("aaaa bbbb cccc", 12, false, 1000),
              (std::vector<std::string>{"aaaa", "bbbb", "cccc"}));
    EXPECT_EQ(metrics.WrapLines("aaaa bbbb", 12, false, 1200),
              (std::vector<std::string>{"aaaa bbbb"}));
    EXPECT_EQ(metrics.WrapLines("abcdefghijklmnop x", 8, false, 300),
              (std::vector<std::string>{"abcdefghijklmnop", "x"}));
}

class LabelTest : public FormTest {
protected:
    struct LabelForm : ui::Form {
        using Form::Form;
        ui::Label lbl{*this, "lbl"};
    };
    std::unique_ptr<LabelForm> form = ui::MakeForm<LabelForm>(app, "frmLabel");
    ui::Label& lbl = form->lbl;
};

TEST_F(LabelTest, AutoSizeTakesTheSizeOfTheCaption) {
    lbl.SetFontName("Arial");
    lbl.SetFontSize(12);
    lbl.SetAutoSize(true);
    for (const WidthCase& c : kWidths) {
        lbl.SetFontSize(c.size);
        lbl.SetFontBold(c.bold);
        lbl.SetCaption(c.text);
        EXPECT_EQ(lbl.Width(), c.twips) << c.text;
    }
    lbl.SetFontSize(12);
    lbl.SetFontBold(false);
    lbl.SetCaption("A\nBB");
    EXPECT_EQ(lbl.Width(), 320);
    EXPECT_EQ(lbl.Height(), 536);

    // A single border adds 2 pixels on every side; setting the width back changes nothing.
    lbl.SetBorderStyle(ui::Border::FixedSingle);
    EXPECT_EQ(lbl.Width(), 380);
    EXPECT_EQ(lbl.Height(), 596);
    lbl.SetWidth(5000);
    EXPECT_EQ(lbl.Width(), 380);

    // "&" only marks the access key: "&Hi" measures as "Hi" (227), "&&" as one "&".
    lbl.SetBorderStyle(ui::Border::None);
    lbl.SetCaption("&Hi");
    EXPECT_EQ(lbl.Width(), 227);
    lbl.SetUseMnemonic(false);
    EXPECT_GT(lbl.Width(), 227);
}

TEST_F(LabelTest, AutoSizeWithWordWrapKeepsTheWidthAndGrowsDown) {
    lbl.SetFontName("Arial");
    lbl.SetFontSize(12);
    lbl.Move(100, 100, 1000, 200);
    lbl.SetWordWrap(true);
    lbl.SetAutoSize(true);
    lbl.SetCaption("aaaa bbbb cccc");
    EXPECT_EQ(lbl.Width(), 1000);
    EXPECT_EQ(lbl.Height(), 3 * 268);
    lbl.SetWidth(1200);  // "aaaa bbbb" fits now
    EXPECT_EQ(lbl.Height(), 2 * 268);

    lbl.SetAutoSize(false);
    lbl.SetCaption("x");
    EXPECT_EQ(lbl.Height(), 2 * 268);  // without AutoSize the size stays
}

}  // namespace
