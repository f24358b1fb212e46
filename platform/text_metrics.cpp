/*
 * Measures and wraps text from fixed tables of character widths, without asking a font system.
 * Widths are added up in font units and converted to twips, at 20 to the point, once per line. The
 * width and height of a text and its wrapping share one rule for splitting lines, and wrapping
 * measures through LineWidth, so its breaks agree with the reported widths.
 */
#include "platform/text_metrics.h"

#include <cmath>
#include <cstdint>

#include "platform/code_page_advances.h"
#include "platform/utf8_text.h"

namespace platform {

namespace {

// Advance widths of Arial (metric-compatible Liberation Sans), 2048 units per em, for the
// characters 32 (blank) to 126 (~).
constexpr int kRegular[95] = {
    569,  569,  727,  1139, 1139, 1821, 1366, 391,  682,  682,  797,  1196, 569,  682,  569,  569,
    1139, 1139, 1139, 1139, 1139, 1139, 1139, 1139, 1139, 1139, 569,  569,  1196, 1196, 1196, 1139,
    2079, 1366, 1366, 1479, 1479, 1366, 1251, 1593, 1479, 569,  1024, 1366, 1139, 1706, 1479, 1593,
    1366, 1593, 1479, 1366, 1251, 1479, 1366, 1933, 1366, 1366, 1251, 569,  569,  569,  961,  1139,
    682,  1139, 1139, 1024, 1139, 1139, 569,  1139, 1139, 455,  455,  1024, 455,  1706, 1139, 1139,
    1139, 1139, 682,  1024, 569,  1139, 1024, 1479, 1024, 1024, 1024, 684,  532,  684,  1196,
};

constexpr int kBold[95] = {
    569,  682,  971,  1139, 1139, 1821, 1479, 487,  682,  682,  797,  1196, 569,  682,  569,  569,
    1139, 1139, 1139, 1139, 1139, 1139, 1139, 1139, 1139, 1139, 682,  682,  1196, 1196, 1196, 1251,
    1997, 1479, 1479, 1479, 1479, 1366, 1251, 1593, 1479, 569,  1139, 1479, 1251, 1706, 1479, 1593,
    1366, 1593, 1479, 1366, 1251, 1479, 1366, 1933, 1366, 1366, 1251, 682,  569,  682,  1196, 1139,
    682,  1139, 1251, 1139, 1251, 1139, 682,  1251, 1251, 569,  569,  1139, 569,  1821, 1251, 1251,
    1251, 1251, 797,  1139, 682,  1251, 1139, 1593, 1139, 1139, 1024, 797,  573,  797,  1196,
};

constexpr int Average(const int (&table)[95]) {
    int sum = 0;
    for (int w : table) sum += w;
    // Adding 47, half of 95 rounded down, makes the integer division round to the nearest: a sum
    // of 142 gives 189 / 95 = 1, and 143 gives 190 / 95 = 2.
    return (sum + 47) / 95;
}

constexpr int kRegularAverage = Average(kRegular);
constexpr int kBoldAverage = Average(kBold);

bool IsLineBreak(char c) { return c == '\n' || c == '\r'; }

int ToTwips(std::int64_t units, double sizePt) {
    // 1 point = 20 twips; one em is sizePt points.
    return static_cast<int>(
        std::llround(static_cast<double>(units) * sizePt * 20.0 / TextMetrics::kUnitsPerEm));
}

// Summing before the conversion avoids a rounding error per character. Ten digits at 10 points are
// 11390 units, or 1112 twips; ten digits rounded singly to 111 would give 1110.
std::int64_t LineUnits(std::string_view line, bool bold) {
    std::int64_t units = 0;
    for (char32_t ch : DecodeUtf8(line)) units += TextMetrics::Advance(ch, bold);
    return units;
}

// Splits at "\r\n", "\n" and "\r".
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!IsLineBreak(text[i])) continue;
        lines.push_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    // Runs even when nothing follows the last break, so there is at least one line: "" gives one
    // empty line and "a\n" gives "a" and an empty one.
    lines.push_back(text.substr(start));
    return lines;
}

}  // namespace

int TextMetrics::Advance(char32_t ch, bool bold) {
    if (ch < 32) return 0;
    // The tables start at the blank, so 'A' (65) is entry 33, which is 1366 regular and 1479 bold.
    // Characters above 126 use the code page widths, then the table's average.
    if (ch <= 126) return (bold ? kBold : kRegular)[ch - 32];
    if (const std::optional<int> known = CodePageAdvance(ch, bold)) return *known;
    return bold ? kBoldAverage : kRegularAverage;
}

int TextMetrics::LineWidth(std::string_view text, double sizePt, bool bold) const {
    return ToTwips(LineUnits(text, bold), sizePt);
}

int TextMetrics::LineHeight(double sizePt, bool /*bold*/) const {
    return ToTwips(kLineUnits, sizePt);
}

int TextMetrics::TextWidth(std::string_view text, double sizePt, bool bold) const {
    int widest = 0;
    for (std::string_view line : SplitLines(text)) {
        const int w = LineWidth(line, sizePt, bold);
        if (w > widest) widest = w;
    }
    return widest;
}

int TextMetrics::TextHeight(std::string_view text, double sizePt, bool bold) const {
    // Multiplies the rounded height of one line, so the result is a whole multiple of LineHeight.
    return static_cast<int>(SplitLines(text).size()) * LineHeight(sizePt, bold);
}

std::vector<std::string> TextMetrics::WrapLines(std::string_view text, double sizePt, bool bold,
                                                int maxWidth) const {
    std::vector<std::string> out;
    for (std::string_view line : SplitLines(text)) {
        // A width of zero or less turns wrapping off. A line that fits is copied with its blanks
        // intact, while a wrapped one has runs of blanks reduced to one and leading blanks
        // dropped.
        if (maxWidth <= 0 || LineWidth(line, sizePt, bold) <= maxWidth) {
            out.emplace_back(line);
            continue;
        }
        // Greedy: add words while the line fits; blanks at a break are dropped.
        std::string current;
        std::size_t pos = 0;
        while (pos < line.size()) {
            std::size_t wordEnd = line.find(' ', pos);
            if (wordEnd == std::string_view::npos) wordEnd = line.size();
            const std::string_view word = line.substr(pos, wordEnd - pos);
            std::string candidate =
                current.empty() ? std::string(word) : current + " " + std::string(word);
            // The test for an empty current lets a word wider than maxWidth stand whole on its own
            // line; words are not split.
            if (!current.empty() && LineWidth(candidate, sizePt, bold) > maxWidth) {
                out.push_back(current);
                current = std::string(word);
            } else {
                current = std::move(candidate);
            }
            pos = wordEnd;
            while (pos < line.size() && line[pos] == ' ') ++pos;
        }
        // Adds the words still held since the last break. An overlong line of nothing but blanks
        // ends up here as one empty line.
        out.push_back(current);
    }
    return out;
}

}  // namespace platform
