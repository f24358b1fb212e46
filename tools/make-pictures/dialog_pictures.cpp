// Sample pictures of the serial port settings dialog: the logo, the notebook, the service module
// and the two cables. They stand in until drawn pictures are delivered. The pairs come with
// their mask (black where the picture is), drawn from the same shapes.
#include <QFont>
#include <QPainter>
#include <functional>

#include "drawings.h"

namespace pictures {

namespace {

// Draws once in colour and once as the mask; `draw` gets a colour chooser that turns every
// colour black for the mask.
using Colour = std::function<QColor(QColor)>;

std::pair<QImage, QImage> Pair(int w, int h, const std::function<void(QPainter&, Colour)>& draw) {
    QImage picture(w, h, QImage::Format_RGB32);
    QImage mask(w, h, QImage::Format_RGB32);
    picture.fill(Qt::white);
    mask.fill(Qt::white);
    {
        QPainter p(&picture);
        p.setPen(Qt::NoPen);
        draw(p, [](QColor c) { return c; });
    }
    {
        QPainter p(&mask);
        p.setPen(Qt::NoPen);
        draw(p, [](QColor) { return QColor(Qt::black); });
    }
    return {picture, mask};
}

QFont Bold(int pixels) {
    QFont f("Liberation Sans");
    f.setPixelSize(pixels);
    f.setBold(true);
    return f;
}

const QColor kDark(0x2B, 0x2B, 0x2B), kBlue(0x1F, 0x5F, 0xA8), kYellow(0xF2, 0xC2, 0x00),
    kGrey(0x8A, 0x8A, 0x8A), kLight(0xEA, 0xF4, 0xFF), kGreen(0x1A, 0x9E, 0x1A);

}  // namespace

std::pair<QImage, QImage> Logo() {
    return Pair(200, 100, [](QPainter& p, const Colour& c) {
        p.setBrush(c(kBlue));
        p.drawRoundedRect(QRectF(4, 10, 192, 70), 10, 10);
        p.setBrush(c(kYellow));
        p.drawRect(QRectF(4, 84, 192, 8));
        p.setPen(c(Qt::white));
        p.setFont(Bold(30));
        p.drawText(QRectF(4, 10, 192, 46), Qt::AlignCenter, "ZORVIK");
        p.setFont(Bold(14));
        p.drawText(QRectF(4, 50, 192, 26), Qt::AlignCenter, "SERVICE  \u00B7  MUSTER");
    });
}

std::pair<QImage, QImage> Notebook() {
    return Pair(200, 150, [](QPainter& p, const Colour& c) {
        p.setBrush(c(QColor(0x3C, 0x3C, 0x3C)));
        p.drawRoundedRect(QRectF(30, 10, 140, 96), 6, 6);  // lid
        p.setBrush(c(kLight));
        p.drawRect(QRectF(38, 18, 124, 80));  // screen
        p.setBrush(c(QColor(0xC8, 0xC8, 0xC8)));
        p.drawPolygon(QPolygonF(
            {QPointF(30, 108), QPointF(170, 108), QPointF(196, 138), QPointF(4, 138)}));  // base
        p.setBrush(c(kGrey));
        p.drawRect(QRectF(80, 126, 40, 8));  // touch pad
        p.setPen(c(QColor(0x5A, 0x78, 0x96)));
        p.setFont(Bold(12));
        p.drawText(QRectF(38, 40, 124, 30), Qt::AlignCenter, "Zorvik Service");
    });
}

std::pair<QImage, QImage> ServiceModule() {
    return Pair(200, 150, [](QPainter& p, const Colour& c) {
        p.setBrush(c(kDark));
        p.drawRoundedRect(QRectF(20, 20, 160, 110), 8, 8);  // housing
        p.setBrush(c(QColor(0x44, 0x44, 0x44)));
        p.drawRect(QRectF(8, 50, 14, 22));    // serial socket
        p.drawRect(QRectF(8, 84, 14, 14));    // USB socket
        p.drawRect(QRectF(178, 60, 14, 30));  // machine socket
        p.setBrush(c(kGreen));
        p.drawEllipse(QPointF(156, 40), 6, 6);  // power lamp
        p.setPen(c(Qt::white));
        p.setFont(Bold(16));
        p.drawText(QRectF(20, 56, 160, 30), Qt::AlignCenter, "Servicemodul");
        p.setFont(Bold(10));
        p.drawText(QRectF(20, 90, 160, 20), Qt::AlignCenter, "MUSTER");
    });
}

QImage Cable(bool usb) {
    QImage image(150, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kDark, 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(24, 20), QPointF(126, 20));
    p.setPen(Qt::NoPen);
    p.setBrush(usb ? kBlue : kGrey);
    for (double x : {4.0, 126.0})
        p.drawRoundedRect(QRectF(x, usb ? 12 : 8, 20, usb ? 16 : 24), 3, 3);
    return image;
}

}  // namespace pictures
