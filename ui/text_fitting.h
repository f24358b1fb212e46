#pragma once
// Texts from the language file in places whose size the design gives (grid cells, frame
// captions): a text that would lose letters there is set in a smaller font, as far as it stays
// readable. A closed list whose width the design leaves open is as wide as its entries need.
#include <string>

#include "platform/text_metrics.h"
#include "ui/flex_grid.h"
#include "ui/list_controls.h"
#include "ui/types.h"

namespace ui {

// The font size for `text` in a box of `width` × `height` twips: the font's own size where the
// text fits, else the largest smaller one that does, in whole pixels (3/4 point each) down to
// 8 px (that one when none fits). Broken at blanks when `wrap`; a height of 0 is not checked.
double FittingFontSize(const platform::TextMetrics& metrics, const std::string& text,
                       const TextFont& font, Twips width, Twips height, bool wrap);

// Sets the font size of cell (row, col) to the grid's own, or smaller where the cell's text
// needs it to show whole: broken at its blanks when the grid wraps words, within the column's
// width and the row's height. Leaves the grid's current cell as it was.
void FitCellFont(FlexGrid& grid, int row, int col);

// The width a closed list (a drop-down combo box) needs to show each of its entries whole in its
// own font: the widest entry and the room of the list's frame and arrow; `atLeast` when the
// entries need less.
Twips ClosedListWidth(const platform::TextMetrics& metrics, const ComboBox& list, Twips atLeast);

}  // namespace ui
