#pragma once
// What a parameter editor's grid shows a person: no sideways scroll bar, and the value column
// (column 10) painted whole, to the left of the vertical bar when there is one. Judged in the
// grid's picture, on the first shown row below the cursor's.
#include <QImage>
#include <QScrollBar>
#include <QWidget>
#include <sstream>
#include <string>

#include "person_input.h"
#include "qtview/convert.h"
#include "ui/flex_grid.h"

namespace persontest {

// Empty when the value column shows whole, else what is wrong.
inline std::string WertspalteVerdeckt(QWidget& widget, const ui::FlexGrid& grid) {
    std::ostringstream out;
    const QScrollBar* senkrecht = nullptr;
    for (const QScrollBar* bar : widget.findChildren<QScrollBar*>()) {
        if (!bar->isVisibleTo(&widget)) continue;
        if (bar->orientation() == Qt::Horizontal)
            out << "a sideways scroll bar shows; ";
        else
            senkrecht = bar;
    }
    constexpr int kWert = 10;
    int zeile = grid.Row() + 1;
    while (zeile < grid.Rows() && (grid.RowHeight(zeile) == 0 || !grid.Cell(zeile, kWert).back))
        ++zeile;
    if (zeile >= grid.Rows()) return out.str() + "no value row below the cursor";
    const QRgb farbe = qtview::ToQColor(*grid.Cell(zeile, kWert).back).rgb();
    const QImage bild = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const int y = CellPoint(grid, zeile, kWert).y();
    int erstes = -1, letztes = -1;
    for (int x = 0; x < bild.width(); ++x) {
        if (bild.pixel(x, y) != farbe) continue;
        if (erstes < 0) erstes = x;
        letztes = x;
    }
    // The cell's own lines take a pixel on either side.
    const int breite = qtview::Px(grid.ColWidth(kWert)) - 2;
    if (erstes < 0 || letztes - erstes + 1 < breite)
        out << "the value cell of row " << zeile << " shows "
            << (erstes < 0 ? 0 : letztes - erstes + 1) << " px of its " << breite << "; ";
    if (senkrecht != nullptr && letztes >= senkrecht->x())
        out << "the vertical bar at x " << senkrecht->x() << " covers the value column to x "
            << letztes;
    return out.str();
}

}  // namespace persontest
