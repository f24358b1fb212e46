// The logo of the bus-configuration views (sample picture): three modules on a bus line, with
// its mask (black where the logo is, white around it).
#include <QPainter>

#include "drawings.h"

namespace pictures {

std::pair<QImage, QImage> BusLogo() {
    const int w = 100, h = 60;
    QImage logo(w, h, QImage::Format_RGB32), mask(w, h, QImage::Format_RGB32);
    for (QImage* image : {&logo, &mask}) {
        const bool isMask = image == &mask;
        image->fill(Qt::white);
        QPainter p(image);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(Qt::NoPen);
        const auto brush = [&](QColor c) { p.setBrush(isMask ? QColor(Qt::black) : c); };
        brush(QColor(0x30, 0x30, 0x30));
        p.drawRect(8, 42, 84, 5);  // the bus line
        const QColor farben[] = {QColor(0x1F, 0x5F, 0xA8), QColor(0x2E, 0x8B, 0x57),
                                 QColor(0xD0, 0x70, 0x20)};
        for (int i = 0; i < 3; ++i) {
            const int x = 12 + i * 28;
            brush(farben[i]);
            p.drawRect(x, 10, 20, 22);  // a module
            brush(QColor(0x30, 0x30, 0x30));
            p.drawRect(x + 8, 32, 4, 10);  // its drop to the bus
        }
    }
    return {logo, mask};
}

}  // namespace pictures
