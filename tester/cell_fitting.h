#pragma once
// Texts from the language file in grid columns whose widths the design gives: a text that would
// lose letters in its cell is set in a smaller font, as far as it stays readable.
#include "ui/flex_grid.h"

namespace tester {

// Sets the font size of cell (zeile, spalte) to the grid's own, or smaller where the cell's text
// needs it to show whole: broken at its blanks when the grid wraps words, within the column's
// width and the row's height. Leaves the grid's current cell as it was.
void ZelleEinpassen(ui::FlexGrid& g, int zeile, int spalte);

}  // namespace tester
