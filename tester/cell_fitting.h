#pragma once
// The name column of a tester grid, whose width the design gives.
#include <string>

#include "ui/flex_grid.h"

namespace tester {

// A value's or an input's name in the name column (1) of a tester grid: left-aligned, in a
// smaller font where it would lose letters (ui::FitCellFont). The grid's current cell is left
// on it.
void NamensZelleSetzen(ui::FlexGrid& g, int zeile, const std::string& name);

}  // namespace tester
