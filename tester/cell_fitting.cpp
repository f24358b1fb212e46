#include "tester/cell_fitting.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ui/app.h"

namespace tester {

namespace {

// The grid draws a cell's text 2 px in from either side.
constexpr ui::Twips kZellenrand = 4 * ui::kTwipsPerPixel;
// Fonts are drawn in whole pixels (3/4 point each): smaller by a pixel at a time, down to 8 px.
constexpr double kPunktJePixel = 0.75;
constexpr int kKleinstePixel = 8;

bool PasstIn(const platform::TextMetrics& m, const std::string& text, double groesse, bool fett,
             bool umbrechen, ui::Twips breite, ui::Twips hoehe) {
    const std::vector<std::string> zeilen =
        m.WrapLines(text, groesse, fett, umbrechen ? static_cast<int>(breite) : 0);
    for (const std::string& zeile : zeilen)
        if (m.LineWidth(zeile, groesse, fett) > breite) return false;
    return static_cast<ui::Twips>(zeilen.size()) * m.LineHeight(groesse, fett) <= hoehe;
}

}  // namespace

void ZelleEinpassen(ui::FlexGrid& g, int zeile, int spalte) {
    const ui::TextFont schrift = g.Font();
    const std::string text = g.TextMatrix(zeile, spalte);
    const platform::TextMetrics& m = g.Application().Metrics();
    const ui::Twips breite = g.ColWidth(spalte) - kZellenrand;
    const ui::Twips hoehe = g.RowHeight(zeile);
    double groesse = schrift.size;
    for (int pixel = static_cast<int>(std::lround(schrift.size / kPunktJePixel)) - 1;
         pixel >= kKleinstePixel &&
         !PasstIn(m, text, groesse, schrift.bold, g.WordWrap(), breite, hoehe);
         --pixel)
        groesse = pixel * kPunktJePixel;
    const int row = g.Row(), col = g.Col();
    g.SetRow(zeile);
    g.SetCol(spalte);
    g.SetCellFontSize(groesse);
    if (row >= 0) g.SetRow(row);
    if (col >= 0) g.SetCol(col);
}

}  // namespace tester
