#pragma once
// The evaluation's diagram of one page: the percentage scale on Y_Skala, the dotted grid and one
// line per drawn channel on Diagramm, each channel scaled to its own minimum (y = 490) and
// maximum (y = 10) in a 500 × 500 user scale. Points come from the page's value cells (an empty
// cell reads as 0) and are drawn by magnitude; a line into a negative point takes the channel's
// colour of negative values. Without zoom row n lies at x = n; with zoom the 50 rows from
// ZoomVersatz lie at x = 10 n.
#include <array>
#include <string>

#include "diagnostics/evaluation_channels.h"
#include "ui/picture_controls.h"

namespace diagnostics {

struct Kanalfarbe {
    ui::Color positiv;
    ui::Color negativ;
};
// Red, blue and green; dark red, teal and ochre for negative values.
extern const std::array<Kanalfarbe, kKanaele> kKanalfarben;

struct Diagrammausschnitt {
    int ZoomFaktor = 0;   // 0 or 10
    int ZoomVersatz = 0;  // first page row drawn with zoom, 0 to 450
};

// Clears and draws both boxes (keeping their drawing); `gezeichnet[k]` is channel k when it is
// in use and ticked, else nullptr. Returns DiagrammTitel, the caption naming the drawn channels.
std::string DiagrammZeichnen(ui::PictureBox& diagramm, ui::PictureBox& skala,
                             const std::array<const Kanal*, kKanaele>& gezeichnet,
                             const Diagrammausschnitt& ausschnitt);

}  // namespace diagnostics
