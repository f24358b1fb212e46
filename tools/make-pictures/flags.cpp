// The 18 language flags, the Slovenian one of the Dravlon group B and the all-languages flag, in their real colours and
// patterns (simplified where a flag carries an emblem). Drawn at 150 x 90 pixels; the main window stretches them to 500 x 300 twips.
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "drawings.h"

namespace pictures {

namespace {

// The drawings compute their shapes from these two sizes in whole pixels or fractions of them.
// Some pen widths and corner radii are fixed pixel counts, so they would not follow a change here.
constexpr int kW = 150;
constexpr int kH = 90;

// The constructor leaves the pixels of a QImage uninitialised, so the fill has to come before
// anything that covers only part of the area.
QImage Canvas(QColor background) {
    QImage image(kW, kH, QImage::Format_RGB32);
    image.fill(background);
    return image;
}

// Stripe i runs from i * size / n to (i + 1) * size / n, and its thickness is the difference of
// these borders, so rounding leaves no gap and the last stripe ends at the edge. Four vertical
// stripes would start at 0, 37, 75 and 112 and be 37, 38, 37 and 38 pixels wide. An empty list
// gives the white canvas, since the divisions by n sit inside the loop.
QImage Stripes(bool vertical, std::initializer_list<QColor> colours) {
    QImage image = Canvas(Qt::white);
    QPainter p(&image);
    const int n = static_cast<int>(colours.size());
    int i = 0;
    for (const QColor& c : colours) {
        if (vertical) {
            p.fillRect(QRect(i * kW / n, 0, (i + 1) * kW / n - i * kW / n, kH), c);
        } else {
            p.fillRect(QRect(0, i * kH / n, kW, (i + 1) * kH / n - i * kH / n), c);
        }
        ++i;
    }
    return image;
}

// A Nordic cross: the vertical bar left of the centre.
QImage NordicCross(QColor field, QColor cross, QColor inner = QColor()) {
    QImage image = Canvas(field);
    QPainter p(&image);
    // The multiplication comes first because 6 / 18 alone is 0 in whole numbers; 150 * 6 / 18
    // gives 50.
    const int x = kW * 6 / 18;  // centre of the vertical bar
    const int y = kH / 2;
    // 30 pixels, so the bars cover x 35 to 64 and y 30 to 59.
    const int outer = kH * 4 / 12;
    p.fillRect(QRect(x - outer / 2, 0, outer, kH), cross);
    p.fillRect(QRect(0, y - outer / 2, kW, outer), cross);
    // A default-built QColor is invalid, which is how a caller asks for a plain cross. Otherwise
    // the inner bars, 15 pixels wide, must be drawn after the outer ones to stay visible. Since 15
    // / 2 rounds down to 7, 8 pixels of the outer bar remain on one side and 7 on the other.
    if (inner.isValid()) {
        const int in = kH * 2 / 12;
        p.fillRect(QRect(x - in / 2, 0, in, kH), inner);
        p.fillRect(QRect(0, y - in / 2, kW, in), inner);
    }
    return image;
}

// Painted from back to front: white diagonals, red diagonals, white upright cross, red upright
// cross. The upright cross hides the centre where the halves of the red diagonals meet, so it has
// to come last.
QImage UnitedKingdom() {
    const QColor blue(0x01, 0x21, 0x69), red(0xC8, 0x10, 0x2E);
    QImage image = Canvas(blue);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, kH / 5.0));
    p.drawLine(0, 0, kW, kH);
    p.drawLine(0, kH, kW, 0);
    p.setPen(QPen(red, kH / 15.0));
    // The red diagonals are counterchanged: shifted off the white band's centre.
    const double s = kH / 30.0;
    // With s = 3 this half runs from (0, -3) to (75, 42), parallel to the white diagonal. Each red
    // diagonal is drawn in two halves because the shift changes its sign at the centre; parts
    // beyond the canvas are clipped.
    p.drawLine(QPointF(0, -s), QPointF(kW / 2.0, kH / 2.0 - s));
    p.drawLine(QPointF(kW / 2.0, kH / 2.0 + s), QPointF(kW, kH + s));
    p.drawLine(QPointF(0, kH + s), QPointF(kW / 2.0, kH / 2.0 + s));
    p.drawLine(QPointF(kW / 2.0, kH / 2.0 - s), QPointF(kW, -s));
    p.setRenderHint(QPainter::Antialiasing, false);
    // The white bars are 30 pixels wide and the red ones 18, on the same centre lines, which
    // leaves a white edge of 6 pixels on either side of the red.
    p.fillRect(QRect(kW / 2 - kH / 6, 0, kH / 3, kH), Qt::white);
    p.fillRect(QRect(0, kH / 2 - kH / 6, kW, kH / 3), Qt::white);
    p.fillRect(QRect(kW / 2 - kH / 10, 0, kH / 5, kH), red);
    p.fillRect(QRect(0, kH / 2 - kH / 10, kW, kH / 5), red);
    return image;
}

QImage Spain() {
    QImage image = Canvas(QColor(0xAA, 0x15, 0x1B));
    QPainter p(&image);
    // 45 rows starting at row 22, as 90 / 4 rounds down, so 22 red rows remain above and 23 below.
    p.fillRect(QRect(0, kH / 4, kW, kH / 2), QColor(0xF1, 0xBF, 0x00));
    // The coat of arms, simplified to a shield left of the centre.
    p.setRenderHint(QPainter::Antialiasing);
    // Without this the painter's default pen would draw a thin black outline around the shield.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xAA, 0x15, 0x1B));
    p.drawRoundedRect(QRectF(kW * 0.25, kH * 0.33, kW * 0.12, kH * 0.34), 4, 4);
    return image;
}

QImage Portugal() {
    QImage image = Canvas(QColor(0xFF, 0x00, 0x00));
    QPainter p(&image);
    const int split = kW * 2 / 5;
    p.fillRect(QRect(0, 0, split, kH), QColor(0x00, 0x66, 0x00));
    p.setRenderHint(QPainter::Antialiasing);
    // The ring and both shields are placed around this point, (60, 45), on the border of the two
    // fields.
    const QPointF centre(split, kH / 2.0);
    p.setPen(QPen(QColor(0xFF, 0xCC, 0x00), 4));
    // No brush, so that both fields stay visible inside the ring.
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(centre, kH * 0.22, kH * 0.22);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(centre.x() - kH * 0.1, centre.y() - kH * 0.12, kH * 0.2, kH * 0.24), 3,
                      3);
    // The red shield is 10.8 x 14.4 pixels inside the white one of 18 x 21.6, which leaves a white
    // edge of 3.6 pixels all round.
    p.setBrush(QColor(0xFF, 0x00, 0x00));
    p.drawRoundedRect(QRectF(centre.x() - kH * 0.06, centre.y() - kH * 0.08, kH * 0.12, kH * 0.16),
                      2, 2);
    return image;
}

QImage Czechia() {
    QImage image = Stripes(false, {Qt::white, QColor(0xD7, 0x14, 0x1A)});
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x11, 0x45, 0x7E));
    // The tip is at (75, 45), exactly on the border of the two 45-pixel stripes.
    p.drawPolygon(QPolygonF({QPointF(0, 0), QPointF(kW / 2.0, kH / 2.0), QPointF(0, kH)}));
    return image;
}

// Ten corners at steps of 36 degrees, alternating between the outer and the inner radius, make the
// five points. `rotation` is in radians and gives the direction of the first outer point: 0 points
// right, M_PI points left.
QPolygonF Star(QPointF centre, double outer, double inner, double rotation) {
    QPolygonF star;
    for (int i = 0; i < 10; ++i) {
        const double r = i % 2 == 0 ? outer : inner;
        const double a = rotation + i * M_PI / 5;
        star << QPointF(centre.x() + r * std::cos(a), centre.y() + r * std::sin(a));
    }
    return star;
}

QImage Turkey() {
    const QColor red(0xE3, 0x0A, 0x17);
    QImage image = Canvas(red);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(kW * 0.37, kH / 2.0), kH * 0.25, kH * 0.25);
    p.setBrush(red);
    // The crescent is what this red disc leaves of the white one. The white disc spans x 33 to 78
    // and the red one 42.75 to 78.75, so the red reaches past the right edge and opens the
    // crescent there.
    p.drawEllipse(QPointF(kW * 0.405, kH / 2.0), kH * 0.2, kH * 0.2);
    p.setBrush(Qt::white);
    // Drawn after the red disc, which would otherwise cover its left point at x 71.25. M_PI turns
    // that point towards the crescent.
    p.drawPolygon(Star(QPointF(kW * 0.55, kH / 2.0), kH * 0.125, kH * 0.05, M_PI));
    return image;
}

QImage Greece() {
    const QColor blue(0x0D, 0x5E, 0xAF);
    QImage image = Canvas(Qt::white);
    QPainter p(&image);
    // Stepping by two paints the blue stripes only, at rows 0, 20, 40, 60 and 80, each 10 high;
    // the white ones are the canvas.
    for (int i = 0; i < 9; i += 2) {
        p.fillRect(QRect(0, i * kH / 9, kW, (i + 1) * kH / 9 - i * kH / 9), blue);
    }
    // The canton is 50 pixels square, five stripes high, and is painted over the stripes. Its
    // white bars start at 20 and are 10 wide, which centres the cross.
    const int canton = 5 * kH / 9;
    p.fillRect(QRect(0, 0, canton, canton), blue);
    p.fillRect(QRect(2 * kH / 9, 0, kH / 9, canton), Qt::white);
    p.fillRect(QRect(0, 2 * kH / 9, canton, kH / 9), Qt::white);
    return image;
}

// White, blue and red with the shield at the hoist, drawn as a blue shield with a white mountain.
QImage Slovenia() {
    QImage image =
        Stripes(false, {Qt::white, QColor(0x00, 0x5D, 0xA4), QColor(0xED, 0x1C, 0x24)});
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The shield spans x 27 to 51 and y 14.4 to 46.8. QRectF is used throughout because its
    // right() and bottom() are the true edges, while those of QRect lie one pixel inside.
    const QRectF schild(kW * 0.18, kH * 0.16, kW * 0.16, kH * 0.36);
    QPainterPath umriss;
    umriss.moveTo(schild.topLeft());
    umriss.lineTo(schild.topRight());
    umriss.lineTo(schild.right(), schild.top() + schild.height() * 0.6);
    // The sides are straight for 60 percent of the height; from there one curve each, with the
    // lower corner as control point, leads to the middle of the bottom edge.
    umriss.quadTo(schild.right(), schild.bottom(), schild.center().x(), schild.bottom());
    umriss.quadTo(schild.left(), schild.bottom(), schild.left(),
                  schild.top() + schild.height() * 0.6);
    umriss.closeSubpath();
    p.setPen(QPen(QColor(0xED, 0x1C, 0x24), 1.5));
    p.setBrush(QColor(0x00, 0x5D, 0xA4));
    p.drawPath(umriss);
    QPainterPath berg;
    // The foot lies at 70 percent of the height, where the outline already curves inwards; the
    // inset of 2 pixels keeps the corners of the mountain clear of the red line.
    berg.moveTo(schild.left() + 2, schild.top() + schild.height() * 0.7);
    berg.lineTo(schild.center().x(), schild.top() + schild.height() * 0.3);
    berg.lineTo(schild.right() - 2, schild.top() + schild.height() * 0.7);
    berg.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(berg);
    return image;
}

// The all-languages entry of the display loaders: a quartered field of four language flags
// (SAMPLE picture of this tool).
QImage AllLanguages() {
    QImage image = Canvas(Qt::white);
    QPainter p(&image);
    const QImage quarters[] = {
        Stripes(false, {Qt::black, QColor(0xDD, 0x00, 0x00), QColor(0xFF, 0xCE, 0x00)}),
        UnitedKingdom(),
        Stripes(true, {QColor(0x00, 0x55, 0xA4), Qt::white, QColor(0xEF, 0x41, 0x35)}),
        Stripes(true, {QColor(0x00, 0x92, 0x46), Qt::white, QColor(0xCE, 0x2B, 0x37)})};
    // The index gives column i % 2 and row i / 2, so the order is top left, top right, bottom
    // left, bottom right. Each full-size flag is scaled to 75 x 45.
    for (int i = 0; i < 4; ++i)
        p.drawImage(QRect((i % 2) * kW / 2, (i / 2) * kH / 2, kW / 2, kH / 2), quarters[i]);
    // Drawn after the quarters, so the white lines cover the seams between them.
    p.setPen(QPen(Qt::white, 3));
    p.drawLine(kW / 2, 0, kW / 2, kH);
    p.drawLine(0, kH / 2, kW, kH / 2);
    return image;
}

}  // namespace

// Pairs each picture with the complete file name, suffix included, under which the caller stores
// it. The pictures are all drawn anew on each call.
std::vector<Flag> Flags() {
    return {
        {"flagge_deutschland.jpg",
         Stripes(false, {Qt::black, QColor(0xDD, 0x00, 0x00), QColor(0xFF, 0xCE, 0x00)})},
        {"flagge_grossbritannien.jpg", UnitedKingdom()},
        {"flagge_frankreich.jpg",
         Stripes(true, {QColor(0x00, 0x55, 0xA4), Qt::white, QColor(0xEF, 0x41, 0x35)})},
        {"flagge_spanien.jpg", Spain()},
        {"flagge_italien.jpg",
         Stripes(true, {QColor(0x00, 0x92, 0x46), Qt::white, QColor(0xCE, 0x2B, 0x37)})},
        {"flagge_portugal.jpg", Portugal()},
        {"flagge_niederlande.jpg",
         Stripes(false, {QColor(0xAE, 0x1C, 0x28), Qt::white, QColor(0x21, 0x46, 0x8B)})},
        {"flagge_norwegen.jpg",
         NordicCross(QColor(0xBA, 0x0C, 0x2F), Qt::white, QColor(0x00, 0x20, 0x5B))},
        {"flagge_schweden.jpg", NordicCross(QColor(0x00, 0x6A, 0xA7), QColor(0xFE, 0xCC, 0x00))},
        {"flagge_daenemark.jpg", NordicCross(QColor(0xC8, 0x10, 0x2E), Qt::white)},
        {"flagge_finnland.jpg", NordicCross(Qt::white, QColor(0x00, 0x2F, 0x6C))},
        {"flagge_polen.jpg", Stripes(false, {Qt::white, QColor(0xDC, 0x14, 0x3C)})},
        {"flagge_ungarn.jpg",
         Stripes(false, {QColor(0xCD, 0x2A, 0x3E), Qt::white, QColor(0x43, 0x6F, 0x4D)})},
        {"flagge_rumaenien.jpg", Stripes(true, {QColor(0x00, 0x2B, 0x7F), QColor(0xFC, 0xD1, 0x16),
                                                QColor(0xCE, 0x11, 0x26)})},
        {"flagge_tschechien.jpg", Czechia()},
        {"flagge_tuerkei.jpg", Turkey()},
        {"flagge_griechenland.jpg", Greece()},
        {"flagge_slowenien.jpg", Slovenia()},
        {"flagge_russland.jpg",
         Stripes(false, {Qt::white, QColor(0x00, 0x39, 0xA6), QColor(0xD5, 0x2B, 0x1E)})},
        {"uniflagge.jpg", AllLanguages()},
    };
}

}  // namespace pictures
