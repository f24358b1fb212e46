/*
 * Writes a name into a tester grid's name column and fits its font to the cell.
 */
#include "tester/cell_fitting.h"

#include "ui/text_fitting.h"

namespace tester {

void NamensZelleSetzen(ui::FlexGrid& g, int zeile, const std::string& name) {
    constexpr int kNamensspalte = 1;
    g.SetTextMatrix(zeile, kNamensspalte, name);
    g.SetRow(zeile);
    g.SetCol(kNamensspalte);
    // Works on the current cell, so row and column are set first.
    g.SetCellAlignment(ui::grid_align::kLeftCenter);
    ui::FitCellFont(g, zeile, kNamensspalte);
}

}  // namespace tester
