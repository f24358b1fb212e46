#pragma once
// Where a widget's text stands in what it painted: the columns that hold dark pixels (the ink of
// dark letters on a light ground), and how wide the ink of a text is when painted whole in a
// font. A label whose text was cut, shortened or not painted at all leaves less ink than that.
#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>
#include <algorithm>

namespace persontest {

// The first and last column of an area that hold ink; empty when none does.
struct InkSpan {
    int left = 0;
    int right = -1;
    bool Empty() const { return right < left; }
    int Width() const { return Empty() ? 0 : right - left + 1; }
    int Middle2() const { return left + right; }  // twice the middle, to stay in whole pixels
};

// Darker than this (0..255, as QColor's lightness) counts as ink; the bevels of a panel's frame
// and a bar's ground are lighter.
inline constexpr int kInkLightness = 100;
// How much wider or narrower the ink of a text may be where it is placed at a fraction of a
// pixel (a centred text) and its edges are shaded over one more column on either side.
inline constexpr int kInkPlay = 2;

inline InkSpan DarkColumns(const QImage& image, const QRect& area) {
    InkSpan span;
    const QRect inside = area.intersected(image.rect());
    for (int x = inside.left(); x <= inside.right(); ++x) {
        for (int y = inside.top(); y <= inside.bottom(); ++y) {
            if (QColor(image.pixel(x, y)).lightness() >= kInkLightness) continue;
            if (span.Empty()) span.left = x;
            span.right = x;
            break;
        }
    }
    return span;
}

// The ink `text` leaves when painted whole in `font`, black on white, on one line.
inline int InkWidth(const QString& text, const QFont& font) {
    const QFontMetrics metrics(font);
    const int margin = metrics.height();
    QImage scratch(metrics.horizontalAdvance(text) + 2 * margin, 2 * metrics.height(),
                   QImage::Format_RGB32);
    scratch.fill(Qt::white);
    {
        QPainter painter(&scratch);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QPointF(margin, metrics.ascent()), text);
    }
    return DarkColumns(scratch, scratch.rect()).Width();
}

}  // namespace persontest
