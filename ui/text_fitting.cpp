#include "ui/text_fitting.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "ui/app.h"

namespace ui {

namespace {

// The grid draws a cell's text 2 px in from either side.
constexpr Twips kCellInset = 4 * kTwipsPerPixel;
// Fonts are drawn in whole pixels (3/4 point each): smaller by a pixel at a time, down to 8 px.
constexpr double kPointsPerPixel = 0.75;
constexpr int kSmallestPixels = 8;
// A closed list draws its text inside its frame, left of the drop-down arrow.
constexpr Twips kClosedListRoom = 30 * kTwipsPerPixel;

bool Fits(const platform::TextMetrics& m, const std::string& text, double size, bool bold,
          bool wrap, Twips width, Twips height) {
    const std::vector<std::string> lines =
        m.WrapLines(text, size, bold, wrap ? static_cast<int>(width) : 0);
    for (const std::string& line : lines)
        if (m.LineWidth(line, size, bold) > width) return false;
    return height <= 0 || static_cast<Twips>(lines.size()) * m.LineHeight(size, bold) <= height;
}

}  // namespace

double FittingFontSize(const platform::TextMetrics& metrics, const std::string& text,
                       const TextFont& font, Twips width, Twips height, bool wrap) {
    double size = font.size;
    for (int pixels = static_cast<int>(std::lround(font.size / kPointsPerPixel)) - 1;
         pixels >= kSmallestPixels && !Fits(metrics, text, size, font.bold, wrap, width, height);
         --pixels)
        size = pixels * kPointsPerPixel;
    return size;
}

void FitCellFont(FlexGrid& grid, int row, int col) {
    const double size =
        FittingFontSize(grid.Application().Metrics(), grid.TextMatrix(row, col), grid.Font(),
                        grid.ColWidth(col) - kCellInset, grid.RowHeight(row), grid.WordWrap());
    const int currentRow = grid.Row(), currentCol = grid.Col();
    grid.SetRow(row);
    grid.SetCol(col);
    grid.SetCellFontSize(size);
    if (currentRow >= 0) grid.SetRow(currentRow);
    if (currentCol >= 0) grid.SetCol(currentCol);
}

Twips ClosedListWidth(const platform::TextMetrics& metrics, const ComboBox& list, Twips atLeast) {
    const TextFont& font = list.Font();
    Twips widest = 0;
    for (const ListItem& item : list.Items())
        widest = std::max<Twips>(widest, metrics.TextWidth(item.text, font.size, font.bold));
    return std::max(atLeast, widest + kClosedListRoom);
}

}  // namespace ui
