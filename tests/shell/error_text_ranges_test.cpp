// Where a group-12 index puts its error text: the ranges in their order, the first that holds the
// index deciding, and the indexes no range holds.
#include "shell/error_text_ranges.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

TEST(ErrorTextRangesTest, RangesInTheirOrder) {
    struct Fall {
        int index;
        std::optional<shell::Fehlertextplatz> platz;
    };
    using P = shell::Fehlertextplatz;
    for (const Fall& f : {
             Fall{100, P{0, 0}},       Fall{149, P{49, 0}},      Fall{150, P{0, 1}},
             Fall{250, P{0, 5}},       Fall{300, P{0, 10}},      Fall{600, P{0, 6}},
             Fall{875, P{75, 16}},     Fall{899, P{99, 16}},     Fall{900, P{50, 17}},
             Fall{925, P{75, 17}},     Fall{949, P{99, 17}},     Fall{1099, P{99, 20}},
             Fall{4150, P{150, 36}},   Fall{4151, P{1, 37}},     Fall{5200, P{150, 39}},
             Fall{5201, P{1, 44}},     Fall{5650, P{0, 51}},     Fall{3500, P{0, 51}},
             Fall{5600, P{0, 50}},     Fall{3400, P{0, 50}},     Fall{5699, P{49, 51}},
             Fall{99, std::nullopt},   Fall{700, std::nullopt},  Fall{950, std::nullopt},
             Fall{3650, std::nullopt}, Fall{5700, std::nullopt}, Fall{6000, std::nullopt},
         }) {
        EXPECT_EQ(shell::FehlertextPlatz(f.index), f.platz) << f.index;
    }
}

}  // namespace
