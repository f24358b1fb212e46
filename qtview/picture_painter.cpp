#include "qtview/picture_painter.h"

#include <QImageReader>
#include <QPen>
#include <cmath>
#include <sys/stat.h>

#include "qtview/convert.h"

namespace qtview {

QImage ImageCache::Load(const std::string& hostPath) {
    if (hostPath.empty()) return {};
    // One look at the file, in the file system's own time: a time in local time would read the
    // time zone's file for every picture a paint names.
    struct stat st {};
    if (::stat(hostPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
    const qint64 size = st.st_size;
    const qint64 modified =
        static_cast<qint64>(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
    Entry& entry = entries_[hostPath];
    if (entry.size != size || entry.modifiedMs != modified) {
        QImageReader reader(ToQString(hostPath));
        // Picture files are named by their contents' type only loosely (an ICO named .jpg).
        reader.setDecideFormatFromContent(true);
        entry.image = reader.read();
        entry.size = size;
        entry.modifiedMs = modified;
    }
    return entry.image;
}

namespace {

// A raster operation on one opaque pixel: MERGEPAINT is NOT source OR destination, SRCAND
// source AND destination, SRCPAINT source OR destination; copies give the source.
QRgb CombineBitwise(ui::RasterOp rop, QRgb source, QRgb destination) {
    using ui::RasterOp;
    const QRgb s = source, d = destination;
    QRgb result = s;
    switch (rop) {
        case RasterOp::SrcPaint: result = s | d; break;
        case RasterOp::SrcAnd: result = s & d; break;
        case RasterOp::SrcInvert: result = s ^ d; break;
        case RasterOp::SrcErase: result = s & ~d; break;
        case RasterOp::NotSrcCopy: result = ~s; break;
        case RasterOp::NotSrcErase: result = ~s & ~d; break;
        case RasterOp::MergePaint: result = ~s | d; break;
        case RasterOp::DstInvert: result = ~d; break;
        default: break;
    }
    return result | 0xff000000u;  // the canvas stays opaque
}

// Combines `part` into the canvas at `at`, pixel by pixel. Done here rather than by a Qt
// composition mode: Qt hands large bitwise spans to its thread pool, which woke several threads
// for every step of the machine picture's cycle.
void CombineInto(QImage& canvas, QPoint at, const QImage& part, ui::RasterOp rop) {
    const QRect area = QRect(at, part.size()).intersected(canvas.rect());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(canvas.scanLine(y));
        const auto* from = reinterpret_cast<const QRgb*>(part.constScanLine(y - at.y()));
        for (int x = area.left(); x <= area.right(); ++x)
            line[x] = CombineBitwise(rop, from[x - at.x()], line[x]);
    }
}

}  // namespace

void PaintWithRasterOp(QImage& canvas, const QRect& target, const QImage& src,
                       const QRect& srcRect, ui::RasterOp rop) {
    using ui::RasterOp;
    if (target.isEmpty()) return;
    switch (rop) {
        case RasterOp::Blackness: QPainter(&canvas).fillRect(target, Qt::black); break;
        case RasterOp::Whiteness: QPainter(&canvas).fillRect(target, Qt::white); break;
        case RasterOp::PatCopy:
            // Painted with the brush, which picture boxes leave hollow: nothing to paint.
            break;
        case RasterOp::SrcCopy:
        case RasterOp::MergeCopy: {
            // A plain copy keeps the transparency of icons and GIFs, as the classic copy did.
            QPainter painter(&canvas);
            painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
            painter.drawImage(target, src, srcRect);
            break;
        }
        default: {
            // Bitwise operations work on opaque pixels; scale first with the nearest pixel, so a
            // stretched mask stays black and white.
            QImage part = src.copy(srcRect);
            if (part.size() != target.size())
                part = part.scaled(target.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
            CombineInto(canvas, target.topLeft(), part.convertToFormat(QImage::Format_RGB32),
                        rop);
            break;
        }
    }
}

QImage ComposePicture(const ui::PictureBox& box, QSize clientSize, ImageCache& images) {
    QImage canvas(clientSize.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    canvas.fill(ToQColor(box.BackColor()));
    if (const QImage picture = images.Load(box.Picture()); !picture.isNull())
        QPainter(&canvas).drawImage(QPoint(0, 0), picture);
    for (const ui::PaintOp& op : box.PaintOps()) {
        const QImage src = images.Load(op.file);
        if (src.isNull()) continue;
        QRect srcRect = src.rect();
        if (op.srcX >= 0 || op.srcY >= 0 || op.srcWidth >= 0 || op.srcHeight >= 0) {
            srcRect = QRect(op.srcX >= 0 ? Px(op.srcX) : 0, op.srcY >= 0 ? Px(op.srcY) : 0,
                            op.srcWidth >= 0 ? Px(op.srcWidth) : src.width(),
                            op.srcHeight >= 0 ? Px(op.srcHeight) : src.height())
                          .intersected(src.rect());
        }
        const int width = op.width >= 0 ? Px(op.width) : srcRect.width();
        const int height = op.height >= 0 ? Px(op.height) : srcRect.height();
        PaintWithRasterOp(canvas, QRect(Px(op.x), Px(op.y), width, height), src, srcRect, op.rop);
    }
    QPainter painter(&canvas);
    ReplayDrawing(painter, box.DrawOps(), UserToPixels(box.Scaling(), clientSize));
    return canvas;
}

bool ComposedPicture::Update(const ui::PictureBox& box, QSize clientSize, ImageCache& images) {
    Basis basis{
        clientSize, box.BackColor(), box.Picture(), box.PaintOps(), box.DrawOps(), box.Scaling(),
        {}};
    basis.loaded.push_back(images.Load(box.Picture()).cacheKey());
    for (const ui::PaintOp& op : box.PaintOps())
        basis.loaded.push_back(images.Load(op.file).cacheKey());
    if (basis_ == basis) return false;
    image_ = ComposePicture(box, clientSize, images);
    basis_ = std::move(basis);
    return true;
}

QTransform UserToPixels(const ui::UserScale& scale, QSize clientSize) {
    if (scale.width == 0 || scale.height == 0) return {};
    const double sx = clientSize.width() / scale.width;
    const double sy = clientSize.height() / scale.height;
    return QTransform(sx, 0, 0, sy, -scale.left * sx, -scale.top * sy);
}

void ReplayDrawing(QPainter& painter, const std::vector<ui::DrawOp>& ops,
                   const QTransform& toPixels) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Cosmetic one-pixel pens, mapped point by point so the pen is never scaled with the units.
    for (const ui::DrawOp& op : ops) {
        painter.setPen(QPen(ToQColor(op.color), 1));
        const QPointF from = toPixels.map(QPointF(op.x1, op.y1));
        const QPointF to = toPixels.map(QPointF(op.x2, op.y2));
        switch (op.kind) {
            case ui::DrawKind::Dot: painter.drawPoint(from); break;
            case ui::DrawKind::Line: painter.drawLine(from, to); break;
            case ui::DrawKind::DottedLine: {
                const double length = std::hypot(op.x2 - op.x1, op.y2 - op.y1);
                const auto dots = static_cast<long>(length / op.dotSpacing);
                for (long i = 0; i <= dots; ++i) {
                    const double t = length > 0 ? i * op.dotSpacing / length : 0;
                    painter.drawPoint(toPixels.map(
                        QPointF(op.x1 + t * (op.x2 - op.x1), op.y1 + t * (op.y2 - op.y1))));
                }
                break;
            }
        }
    }
    painter.restore();
}

}  // namespace qtview
