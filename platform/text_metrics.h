#pragma once
// Text sizes in twips from a built-in table of Arial advance widths (2048 units per em), so that
// labels and grids that follow their text are laid out the same with and without a display.
//
// Every font name is measured as Arial: the tool sets Arial on its windows, and a fixed table
// keeps the layout independent of the fonts installed. A width is the sum of the advances,
// scaled to the point size (1 point = 20 twips) and rounded to the nearest twip once per line.
// Text is UTF-8. The characters of the language files' code pages have their own advances; any
// other character (and each byte that is not valid UTF-8) counts as the average advance of the
// ASCII table. Control characters other than line breaks have no width.
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class TextMetrics {
public:
    static constexpr int kUnitsPerEm = 2048;
    // Ascent plus descent of Arial: the height of one line.
    static constexpr int kLineUnits = 2288;

    // Advance of one character in font units.
    static int Advance(char32_t ch, bool bold);

    // Width of one line (line-break characters inside count as nothing).
    int LineWidth(std::string_view text, double sizePt, bool bold) const;
    // Height of one line.
    int LineHeight(double sizePt, bool bold) const;

    // Several lines, separated by "\r\n", "\n" or "\r": the widest line, and lines × line height.
    int TextWidth(std::string_view text, double sizePt, bool bold) const;
    int TextHeight(std::string_view text, double sizePt, bool bold) const;

    // The lines of a text, broken at line breaks and then, when maxWidth > 0, at blanks so that
    // each line fits maxWidth; a word wider than maxWidth stands on a line of its own.
    std::vector<std::string> WrapLines(std::string_view text, double sizePt, bool bold,
                                       int maxWidth) const;

    // The font name is accepted for the callers' convenience and ignored (see above).
    int TextWidth(std::string_view text, const std::string& /*fontName*/, double sizePt,
                  bool bold) const {
        return TextWidth(text, sizePt, bold);
    }
    int TextHeight(std::string_view text, const std::string& /*fontName*/, double sizePt,
                   bool bold) const {
        return TextHeight(text, sizePt, bold);
    }
};

}  // namespace platform
