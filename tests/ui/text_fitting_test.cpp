// The font size a text is set in where the design gives its box: its own where it fits, else a
// pixel (3/4 point) smaller at a time down to 8 px. Widths as in the metrics test: "aaaa" is
// 4 × 1139 = 4556 units, "aaaa bbbb" 9681; at p px a unit is p × 15 / 2048 twips.
#include "ui/text_fitting.h"

#include <gtest/gtest.h>

#include "platform/text_metrics.h"

namespace {

struct FitCase {
    const char* what;
    const char* text;
    ui::Twips width;
    ui::Twips height;
    bool wrap;
    double size;
};

// A 13 px (9.75 pt) regular font: "aaaa" (and "bbbb") needs 434 twips at 13 px, 400 at 12, 367
// at 11, 267 at 8; one line is 2288 units: 218 twips at 13 px, 201 at 12, 184 at 11, 168 at 10.
constexpr FitCase kCases[] = {
    {"fits in its own size", "aaaa", 434, 0, false, 9.75},
    {"one pixel smaller", "aaaa", 433, 0, false, 9.0},
    {"two pixels smaller", "aaaa", 399, 0, false, 8.25},
    {"nothing fits: the smallest", "aaaa", 100, 0, false, 6.0},
    {"wrapped to two lines that fit the height", "aaaa bbbb", 434, 436, true, 9.75},
    {"wrapped, but two lines only fit smaller", "aaaa bbbb", 434, 340, true, 7.5},
};

TEST(TextFittingTest, TheLargestWholePixelSizeThatShowsTheTextWhole) {
    const platform::TextMetrics metrics;
    for (const FitCase& c : kCases) {
        const ui::TextFont font{"Arial", 9.75, false};
        EXPECT_DOUBLE_EQ(ui::FittingFontSize(metrics, c.text, font, c.width, c.height, c.wrap),
                         c.size)
            << c.what;
    }
}

}  // namespace
