#include "diagnostics/evaluation_diagram.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "shell/number_text.h"

namespace diagnostics {

const std::array<Kanalfarbe, kKanaele> kKanalfarben = {{
    {ui::Rgb(255, 0, 0), ui::Rgb(128, 0, 0)},
    {ui::Rgb(0, 0, 255), ui::Rgb(0, 128, 127)},
    {ui::Rgb(0, 255, 0), ui::Rgb(192, 127, 64)},
}};

namespace {

constexpr ui::Color kDiagrammSchwarz = ui::Rgb(0, 0, 0);
constexpr ui::Color kDiagrammRot = ui::Rgb(255, 0, 0);
constexpr double kDiagrammOben = 10;    // y of a channel's maximum (100 %)
constexpr double kDiagrammUnten = 490;  // y of its minimum (0 %)
constexpr int kZoomFenster = 50;

void SkalaZeichnen(ui::PictureBox& skala) {
    skala.SetAutoRedraw(true);
    skala.Cls();
    skala.Scale(0, 0, 100, 500);
    skala.Line(70, 0, 70, 500, kDiagrammSchwarz);
    skala.Line(0, kDiagrammOben, 90, kDiagrammOben, kDiagrammSchwarz);
    skala.Line(0, kDiagrammUnten, 90, kDiagrammUnten, kDiagrammSchwarz);
    for (int k = 1; k <= 9; ++k) {
        const double y = kDiagrammUnten - 48.0 * k;
        skala.Line(k == 5 ? 20 : 40, y, 90, y, kDiagrammRot);
    }
}

// Every 100 units (and every 10 % of the range) dots every 2 units, the other lines every 4.
void GitterZeichnen(ui::PictureBox& diagramm) {
    diagramm.SetAutoRedraw(true);
    diagramm.Cls();
    diagramm.Scale(0, 0, 500, 500);
    for (int x = 50; x <= 450; x += 50)
        diagramm.DottedLine(x, kDiagrammOben, x, kDiagrammUnten, x % 100 == 0 ? 2 : 4,
                            kDiagrammSchwarz);
    for (int n = 0; n <= 50; ++n) {
        const double y = kDiagrammOben + 9.6 * n;
        diagramm.DottedLine(2, y, 500, y, n % 5 == 0 ? 2 : 4, kDiagrammSchwarz);
    }
}

// The number in a value cell as Val reads it: blanks count for nothing, so the table's "- 5" is
// minus five; an empty or unreadable cell reads as 0.
long long Zellwert(const std::string& text) { return static_cast<long long>(shell::Val(text)); }

struct Diagrammpunkt {
    double x;
    double y;
    bool negativ;
};

double PunktHoehe(long long betrag, const Kanal& k) {
    const double bereich =
        k.KanalMaximum == k.KanalMinimum ? 1.0
                                         : static_cast<double>(k.KanalMaximum - k.KanalMinimum);
    // nearbyint rounds a half to the even neighbour in the default rounding mode.
    return 500.0 -
           std::nearbyint(static_cast<double>(betrag - k.KanalMinimum) * 480.0 / bereich + 10.0);
}

Diagrammpunkt Punkt(const Kanal& k, int n, const Diagrammausschnitt& a) {
    const bool zoom = a.ZoomFaktor > 0;
    const int zeile = zoom ? a.ZoomVersatz + n : n;
    const double x = zoom ? 10.0 * n : n;
    const std::size_t z = static_cast<std::size_t>(zeile);
    const long long wert = z < k.Seite.size() ? Zellwert(k.Seite[z].wert) : 0;
    const long long betrag = wert < 0 ? -wert : wert;
    if (zoom && betrag < k.KanalMinimum) return {x, kDiagrammUnten, wert < 0};
    return {x, PunktHoehe(betrag, k), wert < 0};
}

void KanalZeichnen(ui::PictureBox& diagramm, const Kanal& k, const Kanalfarbe& farbe,
                   const Diagrammausschnitt& a) {
    const bool zoom = a.ZoomFaktor > 0;
    // Only the records there are: a curve ends at the channel's last one instead of falling to
    // the bottom edge and running on flat. A page is filled from its top, so its records are
    // the rows up to the first empty one (the last page of a long channel is partly empty too).
    const auto leer = std::find_if(k.Seite.begin(), k.Seite.end(),
                                   [](const Tabellenzeile& z) { return z.index.empty(); });
    const std::int64_t vorhanden = (leer - k.Seite.begin()) - (zoom ? a.ZoomVersatz : 0);
    const int punkte = static_cast<int>(std::clamp<std::int64_t>(
        vorhanden, 0, zoom ? kZoomFenster : static_cast<std::int64_t>(kSeitenzeilen)));
    if (punkte == 0) return;
    Diagrammpunkt vorher = Punkt(k, 0, a);
    diagramm.PSet(vorher.x, vorher.y, farbe.positiv);
    for (int n = 1; n < punkte; ++n) {
        const Diagrammpunkt p = Punkt(k, n, a);
        diagramm.Line(vorher.x, vorher.y, p.x, p.y, p.negativ ? farbe.negativ : farbe.positiv);
        vorher = p;
    }
}

}  // namespace

std::string DiagrammZeichnen(ui::PictureBox& diagramm, ui::PictureBox& skala,
                             const std::array<const Kanal*, kKanaele>& gezeichnet,
                             const Diagrammausschnitt& ausschnitt) {
    SkalaZeichnen(skala);
    GitterZeichnen(diagramm);
    std::string titel = "Messwertaufzeichnung:  ";
    for (int i = 0; i < kKanaele; ++i) {
        const Kanal* k = gezeichnet[static_cast<std::size_t>(i)];
        if (k == nullptr) continue;
        titel += k->KanalName + "     ";
        KanalZeichnen(diagramm, *k, kKanalfarben[static_cast<std::size_t>(i)], ausschnitt);
    }
    return titel;
}

}  // namespace diagnostics
