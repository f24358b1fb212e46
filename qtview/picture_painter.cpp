#include "qtview/picture_painter.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPen>
#include <cmath>

#include "qtview/convert.h"

namespace qtview {

QImage ImageCache::Load(const std::string& hostPath) {
    if (hostPath.empty()) return {};
    const QFileInfo info(ToQString(hostPath));
    if (!info.isFile()) return {};
    const qint64 size = info.size();
    const qint64 modified = info.lastModified().toMSecsSinceEpoch();
    Entry& entry = entries_[hostPath];
    if (entry.size != size || entry.modifiedMs != modified) {
        QImageReader reader(info.filePath());
        // Picture files are named by their contents' type only loosely (an ICO named .jpg).
        reader.setDecideFormatFromContent(true);
        entry.image = reader.read();
        entry.size = size;
        entry.modifiedMs = modified;
    }
    return entry.image;
}

QPainter::CompositionMode CompositionFor(ui::RasterOp rop) {
    using ui::RasterOp;
    switch (rop) {
        case RasterOp::SrcPaint: return QPainter::RasterOp_SourceOrDestination;
        case RasterOp::SrcAnd: return QPainter::RasterOp_SourceAndDestination;
        case RasterOp::SrcInvert: return QPainter::RasterOp_SourceXorDestination;
        case RasterOp::SrcErase: return QPainter::RasterOp_SourceAndNotDestination;
        case RasterOp::NotSrcCopy: return QPainter::RasterOp_NotSource;
        case RasterOp::NotSrcErase: return QPainter::RasterOp_NotSourceAndNotDestination;
        case RasterOp::MergePaint: return QPainter::RasterOp_NotSourceOrDestination;
        case RasterOp::DstInvert: return QPainter::RasterOp_NotDestination;
        default: return QPainter::CompositionMode_Source;
    }
}

void PaintWithRasterOp(QPainter& painter, const QRect& target, const QImage& src,
                       const QRect& srcRect, ui::RasterOp rop) {
    using ui::RasterOp;
    if (target.isEmpty()) return;
    painter.save();
    switch (rop) {
        case RasterOp::Blackness: painter.fillRect(target, Qt::black); break;
        case RasterOp::Whiteness: painter.fillRect(target, Qt::white); break;
        case RasterOp::PatCopy:
            // Painted with the brush, which picture boxes leave hollow: nothing to paint.
            break;
        case RasterOp::SrcCopy:
        case RasterOp::MergeCopy:
            // A plain copy keeps the transparency of icons and GIFs, as the classic copy did.
            painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
            painter.drawImage(target, src, srcRect);
            break;
        default: {
            // Bitwise operations work on opaque pixels; scale first with the nearest pixel, so a
            // stretched mask stays black and white.
            QImage part = src.copy(srcRect);
            if (part.size() != target.size())
                part = part.scaled(target.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
            part = part.convertToFormat(QImage::Format_RGB32);
            painter.setCompositionMode(CompositionFor(rop));
            painter.drawImage(target.topLeft(), part);
            break;
        }
    }
    painter.restore();
}

QImage ComposePicture(const ui::PictureBox& box, QSize clientSize, ImageCache& images) {
    QImage canvas(clientSize.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    canvas.fill(ToQColor(box.BackColor()));
    QPainter painter(&canvas);
    if (const QImage picture = images.Load(box.Picture()); !picture.isNull())
        painter.drawImage(QPoint(0, 0), picture);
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
        PaintWithRasterOp(painter, QRect(Px(op.x), Px(op.y), width, height), src, srcRect, op.rop);
    }
    ReplayDrawing(painter, box.DrawOps(), UserToPixels(box.Scaling(), clientSize));
    return canvas;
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
