// The main window's pictures: head strip, banner, computer with its on/off button and line,
// the machine with its mask, the toolbox icons, the construction-site notice and the
// supervisor icon. Simple flat drawings; pictures painted over a mask keep a white ground.
#include <QFont>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "drawings.h"

namespace pictures {

namespace {

// The fill is needed because a new QImage holds undefined pixels. RGB32 carries no alpha, so
// whatever isn't drawn on stays opaque in the background colour.
QImage Canvas(int w, int h, QColor background = Qt::white) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(background);
    return image;
}

// Sized in pixels, not points, so the lettering keeps its proportion to the fixed picture sizes
// whatever resolution the image reports.
QFont Font(int pixels, bool bold = true) {
    QFont f("Liberation Sans");
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

// Draws shapes either in their colours or, for the mask, all in black on white.
class Shapes {
public:
    // Without a pen a shape covers just its filled area, the same in picture and mask. The painter
    // is shared, not copied: a pen set on it later also outlines whatever this object draws
    // afterwards.
    Shapes(QPainter& p, bool mask) : p_(p), mask_(mask) { p_.setPen(Qt::NoPen); }
    void Rect(QRectF r, QColor c, double radius = 0) {
        p_.setBrush(mask_ ? QColor(Qt::black) : c);
        if (radius > 0) {
            p_.drawRoundedRect(r, radius, radius);
        } else {
            p_.drawRect(r);
        }
    }
    void Ellipse(QPointF centre, double rx, double ry, QColor c) {
        p_.setBrush(mask_ ? QColor(Qt::black) : c);
        p_.drawEllipse(centre, rx, ry);
    }
    void Polygon(const QPolygonF& polygon, QColor c) {
        p_.setBrush(mask_ ? QColor(Qt::black) : c);
        p_.drawPolygon(polygon);
    }
    bool Mask() const { return mask_; }

private:
    QPainter& p_;
    bool mask_;
};

// Run once for the picture and once for the mask with the same coordinates, which keeps the two
// outlines matching. A part that widens the outline belongs above the mask return.
void DrawComputer(QPainter& p, bool mask) {
    Shapes s(p, mask);
    s.Rect(QRectF(14, 22, 232, 168), QColor(0x3C, 0x3C, 0x3C), 8);  // monitor
    s.Rect(QRectF(26, 34, 208, 140), QColor(0xEA, 0xF4, 0xFF));     // screen
    s.Rect(QRectF(116, 190, 28, 20), QColor(0x7A, 0x7A, 0x7A));     // neck
    s.Rect(QRectF(84, 208, 92, 10), QColor(0x7A, 0x7A, 0x7A), 3);   // foot
    s.Rect(QRectF(30, 226, 200, 26), QColor(0xC8, 0xC8, 0xC8), 4);  // keyboard
    // Keys, lettering and screen line lie within shapes that are already black in the mask, so
    // they would add nothing to it.
    if (mask) return;
    p.setPen(QPen(QColor(0x8C, 0x8C, 0x8C), 1));
    for (int row = 0; row < 3; ++row) {
        for (int key = 0; key < 16; ++key) {
            // The last key starts at 36 + 15 * 11.8 = 213 and ends at 222, short of the keyboard's
            // right edge at 230; the third row ends at 249, above its lower edge at 252.
            p.drawRect(QRectF(36 + key * 11.8, 230 + row * 7, 9, 5));
        }
    }
    p.setPen(QColor(0x5A, 0x78, 0x96));
    p.setFont(Font(13));
    p.drawText(QRectF(26, 40, 208, 20), Qt::AlignHCenter, "Zorvik Service");
    p.setPen(QPen(QColor(0xB4, 0xC8, 0xDC), 2));
    p.drawLine(40, 62, 220, 62);
}

// Later shapes cover earlier ones, so the order counts: the body hides the top of the brush deck
// (104 to 108), and the wheels are laid over the body's lower edge.
void DrawMachine(QPainter& p, bool mask) {
    Shapes s(p, mask);
    const QColor blue(0x1F, 0x5F, 0xA8), dark(0x2B, 0x2B, 0x2B), grey(0x8A, 0x8A, 0x8A);
    s.Rect(QRectF(8, 116, 22, 7), dark, 2);     // squeegee
    s.Rect(QRectF(52, 104, 46, 14), grey, 3);   // brush deck
    s.Rect(QRectF(18, 46, 108, 62), blue, 10);  // body with the tanks
    s.Rect(QRectF(36, 14, 9, 36), dark, 3);     // back rest
    s.Rect(QRectF(36, 34, 34, 14), dark, 4);    // seat
    s.Polygon(QPolygonF({QPointF(98, 48), QPointF(104, 48), QPointF(112, 20), QPointF(107, 19)}),
              dark);
    s.Ellipse(QPointF(108, 18), 11, 4, dark);    // steering wheel
    s.Ellipse(QPointF(38, 112), 15, 15, dark);   // rear wheel
    s.Ellipse(QPointF(112, 112), 15, 15, dark);  // front wheel
    if (mask) return;
    s.Ellipse(QPointF(38, 112), 6, 6, grey);
    s.Ellipse(QPointF(112, 112), 6, 6, grey);
    s.Rect(QRectF(26, 58, 92, 5), QColor(0xF2, 0xC2, 0x00));     // stripe
    s.Ellipse(QPointF(84, 47), 7, 3, QColor(0xF2, 0xC2, 0x00));  // tank cap
}

}  // namespace

QImage Head() {
    QImage image = Canvas(1000, 76);
    QPainter p(&image);
    // The gradient is given in image coordinates, so its end has to follow the canvas width;
    // beyond 1000 the last colour would simply go on.
    QLinearGradient g(0, 0, 1000, 0);
    g.setColorAt(0, QColor(0x0B, 0x3D, 0x6E));
    g.setColorAt(1, QColor(0x4A, 0x8B, 0xCF));
    p.fillRect(image.rect(), g);
    p.fillRect(QRect(0, 68, 1000, 8), QColor(0xF2, 0xC2, 0x00));
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(Qt::white);
    p.setFont(Font(34));
    // Both text boxes are 68 high, not 76, to centre the text in the blue part above the yellow
    // stripe. The right one ends at 600 + 376 = 976, the same 24 pixel margin as on the left.
    p.drawText(QRect(24, 0, 600, 68), Qt::AlignVCenter | Qt::AlignLeft, "ZORVIK SERVICE");
    p.setFont(Font(16, false));
    p.drawText(QRect(600, 0, 376, 68), Qt::AlignVCenter | Qt::AlignRight, "Quorvell");
    return image;
}

QImage Banner() {
    QImage image = Canvas(267, 16);
    QPainter p(&image);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(QColor(0x0B, 0x3D, 0x6E));
    p.setFont(Font(11));
    p.drawText(image.rect(), Qt::AlignCenter, "Quorvell  \u00B7  Zorvik Service");
    return image;
}

// Returns the picture first, then its mask. Antialiasing stays off, so the mask is pure black and
// white without grey edges. Each painter ends with its block, before the images are copied into
// the pair.
std::pair<QImage, QImage> Computer() {
    QImage picture = Canvas(260, 260);
    QImage mask = Canvas(260, 260);
    {
        QPainter p(&picture);
        DrawComputer(p, false);
    }
    {
        QPainter p(&mask);
        DrawComputer(p, true);
    }
    return {picture, mask};
}

QImage OnOffButton(bool on) {
    QImage image = Canvas(53, 53);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor colour = on ? QColor(0x1A, 0x9E, 0x1A) : QColor(0xC8, 0x1E, 0x1E);
    p.setPen(QPen(colour, 5, Qt::SolidLine, Qt::RoundCap));
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. From 120
    // over 300 degrees the arc ends at 420, that is 60, leaving a gap of 60 degrees centred on 90.
    p.drawArc(QRectF(10, 11, 33, 33), 120 * 16, 300 * 16);  // open at the top
    // The bar stands in the middle of the gap: 26.5 is the arc's centre, 10 + 33 / 2.
    p.drawLine(QPointF(26.5, 6), QPointF(26.5, 26));
    return image;
}

QImage Line() {
    QImage image = Canvas(200, 4);
    QPainter p(&image);
    // Fills the middle two of the four rows, so a white row remains above and below.
    p.fillRect(QRect(0, 1, 200, 2), QColor(0x50, 0x50, 0x50));
    return image;
}

std::pair<QImage, QImage> Machine() {
    QImage picture = Canvas(150, 150);
    QImage mask = Canvas(150, 150);
    {
        QPainter p(&picture);
        DrawMachine(p, false);
    }
    {
        QPainter p(&mask);
        DrawMachine(p, true);
    }
    return {picture, mask};
}

// A sample picture that stands for a model's photograph until the real one is delivered: the
// same machine drawing, its body in the model's own colour, with the model name on a plate and
// "MUSTER" across the top, both part of the mask so that they show over any ground.
std::pair<QImage, QImage> SampleMachine(const QString& model, QColor body) {
    QImage picture = Canvas(150, 150);
    QImage mask = Canvas(150, 150);
    // One pass per image, so that scaling, machine and plates cannot drift apart between picture
    // and mask.
    for (QImage* image : {&picture, &mask}) {
        const bool isMask = image == &mask;
        QPainter p(image);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(0.86, 0.86);
        // Set after the scaling, the shift is itself scaled: y becomes 0.86 * (y + 4). The wheels'
        // lowest point, 127, lands at 112.7, clear of the plate that starts at 128.
        p.translate(10, 4);
        DrawMachine(p, isMask);
        Shapes s(p, isMask);
        // Same rectangle and radius as the blue body, which it hides together with the stripe;
        // that is why the stripe is painted again. The mask is already black here.
        if (!isMask) s.Rect(QRectF(18, 46, 108, 62), body, 10);
        if (!isMask) s.Rect(QRectF(26, 58, 92, 5), QColor(0xF2, 0xC2, 0x00));
        // Plates and text are placed in image pixels and would be shrunk and shifted with the
        // scaling still on.
        p.resetTransform();
        Shapes plate(p, isMask);
        plate.Rect(QRectF(2, 128, 146, 20), QColor(0x2B, 0x2B, 0x2B), 3);
        plate.Rect(QRectF(92, 2, 56, 14), QColor(0xC8, 0x1E, 0x1E), 2);
        if (isMask) continue;
        // Text is drawn with the pen, and Shapes left this painter without one.
        p.setPen(Qt::white);
        QFont f = Font(12);
        const int breite = QFontMetrics(f).horizontalAdvance(model);
        // Integer arithmetic, so the multiplication comes first: a width of 200 gives 1680 / 200 =
        // 8 pixels, while 140 / 200 alone would be 0.
        if (breite > 140) f.setPixelSize(12 * 140 / breite);
        p.setFont(f);
        p.drawText(QRectF(2, 128, 146, 20), Qt::AlignCenter, model);
        p.setFont(Font(10));
        p.drawText(QRectF(92, 2, 56, 14), Qt::AlignCenter, "MUSTER");
    }
    return {picture, mask};
}

// A number outside 0 to 7 gives a blank white picture, not an error.
QImage ToolIcon(int tool) {
    QImage image = Canvas(120, 100);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor blue(0x1F, 0x5F, 0xA8), dark(0x2B, 0x2B, 0x2B), green(0x1A, 0x9E, 0x1A),
        red(0xC8, 0x1E, 0x1E), yellow(0xF2, 0xC2, 0x00);
    switch (tool) {
        case 0: {  // bus monitor: a scope with a telegram
            p.setPen(QPen(dark, 3));
            p.setBrush(QColor(0x10, 0x30, 0x20));
            p.drawRoundedRect(QRectF(14, 14, 92, 66), 6, 6);
            p.setPen(QPen(QColor(0x40, 0xF0, 0x70), 3));
            p.setBrush(Qt::NoBrush);
            QPolygonF wave;
            double x = 20;
            for (int bit : {0, 1, 1, 0, 1, 0, 0, 1, 0}) {
                const double y = bit ? 32 : 62;
                // Each bit adds both ends of its level, and the polyline draws the upright edges
                // between unlike levels by itself. Nine bits of 9 pixels run from 20 to 101,
                // inside the frame's 14 to 106.
                wave << QPointF(x, y) << QPointF(x + 9, y);
                x += 9;
            }
            p.drawPolyline(wave);
            break;
        }
        case 1: {  // error archive: a list with a warning
            p.setPen(QPen(dark, 2));
            p.setBrush(Qt::white);
            p.drawRect(QRectF(22, 10, 58, 78));
            for (int i = 0; i < 5; ++i)
                p.drawLine(QPointF(30, 24 + i * 12), QPointF(72, 24 + i * 12));
            p.setPen(Qt::NoPen);
            p.setBrush(red);
            p.drawPolygon(QPolygonF({QPointF(84, 40), QPointF(108, 84), QPointF(60, 84)}));
            p.setPen(QPen(Qt::white, 5, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(84, 54), QPointF(84, 68));
            // A point drawn with a round-capped pen comes out as a disc as wide as the pen, here
            // the dot of the exclamation mark.
            p.drawPoint(QPointF(84, 77));
            break;
        }
        case 2: {  // machine test: a gauge
            p.setPen(QPen(dark, 4));
            p.setBrush(Qt::white);
            p.drawEllipse(QPointF(60, 56), 38, 38);
            p.setPen(QPen(green, 8, Qt::SolidLine, Qt::FlatCap));
            // Green covers 30 to 150 degrees and red 0 to 30; the flat caps let them meet without
            // overlapping. The needle, 22 right and 20 up from the centre, points to about 42
            // degrees, within the green.
            p.drawArc(QRectF(30, 26, 60, 60), 30 * 16, 120 * 16);
            p.setPen(QPen(red, 8, Qt::SolidLine, Qt::FlatCap));
            p.drawArc(QRectF(30, 26, 60, 60), 0, 30 * 16);
            p.setPen(QPen(dark, 4, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(60, 56), QPointF(82, 36));
            p.setBrush(dark);
            p.drawEllipse(QPointF(60, 56), 5, 5);
            break;
        }
        case 3: {  // add-on kits: a module with a plus
            p.setPen(QPen(dark, 3));
            p.setBrush(blue);
            p.drawRoundedRect(QRectF(14, 30, 62, 52), 6, 6);
            p.setPen(Qt::NoPen);
            p.setBrush(green);
            p.drawEllipse(QPointF(82, 34), 24, 24);
            p.setBrush(Qt::white);
            // Both bars of the plus are centred on the disc at (82, 34), so they have to move
            // along with it.
            p.drawRect(QRectF(72, 31, 20, 6));
            p.drawRect(QRectF(79, 24, 6, 20));
            break;
        }
        case 4: {  // module parameters: sliders
            for (int i = 0; i < 3; ++i) {
                const double x = 30 + i * 30;
                p.setPen(QPen(dark, 4, Qt::SolidLine, Qt::RoundCap));
                p.drawLine(QPointF(x, 14), QPointF(x, 86));
                p.setPen(QPen(dark, 2));
                p.setBrush(i == 1 ? yellow : blue);
                // Half the knob's width, 11, is taken off to centre it on its rail. The knobs step
                // down by 20, to 22, 42 and 62.
                p.drawRoundedRect(QRectF(x - 11, 22 + i * 20, 22, 14), 3, 3);
            }
            break;
        }
        case 5: {  // factory parameters: a factory
            p.setPen(Qt::NoPen);
            p.setBrush(dark);
            // The chimney comes before the building, which then hides its foot from 46 to 52.
            p.drawRect(QRectF(80, 12, 14, 40));
            p.setBrush(blue);
            // The roof falls from 46 to 60 twice and jumps back up at 38 and 64. The windows start
            // at 68 to stay below its lowest points.
            p.drawPolygon(
                QPolygonF({QPointF(12, 88), QPointF(12, 46), QPointF(38, 60), QPointF(38, 46),
                           QPointF(64, 60), QPointF(64, 46), QPointF(108, 46), QPointF(108, 88)}));
            p.setBrush(yellow);
            for (int i = 0; i < 4; ++i) p.drawRect(QRectF(20 + i * 22, 68, 12, 10));
            break;
        }
        case 6: {  // display texts: a display with letters
            p.setPen(QPen(dark, 3));
            p.setBrush(QColor(0xB8, 0xD8, 0x80));
            p.drawRoundedRect(QRectF(10, 22, 100, 56), 5, 5);
            p.setPen(dark);
            p.setFont(Font(28));
            p.drawText(QRectF(10, 22, 100, 56), Qt::AlignCenter, "ABC");
            break;
        }
        case 7: {  // firmware download: a chip with an arrow
            p.setPen(QPen(dark, 3));
            p.setBrush(QColor(0x44, 0x44, 0x44));
            p.drawRect(QRectF(34, 52, 52, 36));
            for (int i = 0; i < 5; ++i) {
                p.drawLine(QPointF(40 + i * 10, 52), QPointF(40 + i * 10, 46));
                p.drawLine(QPointF(40 + i * 10, 88), QPointF(40 + i * 10, 94));
            }
            p.setPen(Qt::NoPen);
            p.setBrush(green);
            // The shaft reaches 2 pixels into the arrow head, so no light seam shows between two
            // antialiased edges.
            p.drawRect(QRectF(52, 6, 16, 22));
            p.drawPolygon(QPolygonF({QPointF(40, 26), QPointF(80, 26), QPointF(60, 46)}));
            break;
        }
        default: break;
    }
    return image;
}

QImage ConstructionSite() {
    // Flat colours only (a GIF of its own palette).
    const QColor ground(0xFF, 0xF4, 0xC0), black(0x20, 0x20, 0x20), yellow(0xFF, 0xD0, 0x00),
        orange(0xFF, 0x7A, 0x00), grey(0x9A, 0x9A, 0x9A);
    QImage image = Canvas(360, 240, ground);
    // Antialiasing stays off, since blended edges would bring in further colours.
    QPainter p(&image);
    p.setPen(Qt::NoPen);
    for (int band : {0, 212}) {
        p.fillRect(QRect(0, band, 360, 28), yellow);
        p.setBrush(black);
        // Stripes 18 wide and 36 apart make black and yellow equal. They lean by 28, so the first
        // starts at -28 to put its upper corner at 0; the last, at 332, is cut off by the right
        // edge.
        for (int x = -28; x < 360; x += 36) {
            p.drawPolygon(QPolygon({QPoint(x, band + 28), QPoint(x + 18, band + 28),
                                    QPoint(x + 46, band), QPoint(x + 28, band)}));
        }
    }
    p.setClipRect(QRect(0, 0, 360, 240));
    // The foot runs from 18 to 66 and from 294 to 342, so both cones stand 18 pixels from their
    // side of the picture.
    for (int x : {22, 298}) {  // traffic cones
        p.setBrush(grey);
        p.drawRect(QRect(x - 4, 196, 48, 10));
        p.setBrush(orange);
        p.drawPolygon(QPolygon(
            {QPoint(x + 4, 196), QPoint(x + 36, 196), QPoint(x + 24, 86), QPoint(x + 16, 86)}));
        p.setBrush(Qt::white);
        p.drawPolygon(QPolygon(
            {QPoint(x + 10, 150), QPoint(x + 30, 150), QPoint(x + 27, 128), QPoint(x + 13, 128)}));
    }
    return image;
}

QImage SupervisorIcon() {
    // A key.
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor gold(0xE0, 0xA8, 0x10);
    p.setPen(QPen(gold, 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(14, 14), QPointF(28, 28));
    p.drawLine(QPointF(22, 22), QPointF(18, 26));
    p.drawLine(QPointF(26, 26), QPointF(23, 29));
    p.setPen(QPen(QColor(0x6A, 0x48, 0x00), 1.5));
    p.setBrush(gold);
    // Drawn after the shaft, whose end at (14, 14) lies about 5.7 from this centre and so
    // disappears under the radius of 7.5.
    p.drawEllipse(QPointF(10, 10), 7.5, 7.5);
    // The hole is painted opaque white; the ground does not show through it.
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(8.5, 8.5), 2.5, 2.5);
    return image;
}

namespace {

// The fill clears undefined pixels to alpha 0, so the ground shows through wherever an icon draws
// nothing.
QImage IconCanvas() {
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

}  // namespace

QImage ProgramIcon() {
    // The program's icon: a blue tile with a white Z over a yellow stripe.
    QImage image = IconCanvas();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1F, 0x5F, 0xA8));
    p.drawRoundedRect(QRectF(1, 1, 30, 30), 6, 6);
    p.setBrush(QColor(0xF2, 0xC2, 0x00));
    p.drawRect(QRectF(1, 24, 30, 4));
    // Square caps lengthen the open ends of the Z by half the pen, to 6 and 26. The lower bar
    // covers 18 to 22 and leaves the stripe at 24 free.
    p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({QPointF(8, 7), QPointF(24, 7), QPointF(8, 20), QPointF(24, 20)}));
    return image;
}

QImage UserIcon() {
    // A person: the second library's route is wanted.
    QImage image = IconCanvas();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1A, 0x7E, 0x3A));
    p.drawEllipse(QPointF(16, 9), 6, 6);
    p.drawRoundedRect(QRectF(6, 17, 20, 13), 6, 6);
    return image;
}

QImage DiamondIcon() {
    // A diamond: the CAN route is wanted.
    QImage image = IconCanvas();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x0B, 0x3D, 0x6E), 1.5));
    p.setBrush(QColor(0x4A, 0x8B, 0xCF));
    // The tips keep 2 pixels from the border so that the outline is not cut off.
    p.drawPolygon(QPolygonF({QPointF(16, 2), QPointF(30, 16), QPointF(16, 30), QPointF(2, 16)}));
    return image;
}

QImage SevenBitIcon() {
    // The program's tile with a red "7": requests go out in the 7-bit framing.
    QImage image = ProgramIcon();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xC8, 0x1E, 0x1E));
    // 23 + 9 = 32: the badge just touches the right and lower edges, and a larger one would be cut
    // off.
    p.drawEllipse(QPointF(23, 23), 9, 9);
    p.setPen(QPen(Qt::white, 2.5, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({QPointF(19, 18), QPointF(27, 18), QPointF(21.5, 29)}));
    return image;
}

}  // namespace pictures
