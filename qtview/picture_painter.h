#pragma once
// Pictures: loading picture files (JPEG, GIF, ICO, BMP) with a cache, and replaying a picture
// box's paint operations with their raster operations and its drawing (dots, lines, dotted
// lines) in its user scale.
#include <QImage>
#include <QPainter>
#include <QSize>
#include <QString>
#include <QTransform>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "ui/picture_controls.h"

namespace qtview {

// Loads picture files once; a file that changed on disk since (another size or time) is read
// again. A file that cannot be read gives a null image.
class ImageCache {
public:
    QImage Load(const std::string& hostPath);

private:
    struct Entry {
        qint64 size = -1;
        qint64 modifiedMs = 0;
        QImage image;
    };
    std::unordered_map<std::string, Entry> entries_;
};

// Paints one operation into the canvas (Format_RGB32): src (cut by srcRect) into target, scaled,
// with the raster operation.
void PaintWithRasterOp(QImage& canvas, const QRect& target, const QImage& src,
                       const QRect& srcRect, ui::RasterOp rop);

// The client area of a picture box: its back colour, its picture at (0, 0) in its own size, then
// every paint operation in order, then the drawing.
QImage ComposePicture(const ui::PictureBox& box, QSize clientSize, ImageCache& images);

// A picture box's client area as last composed, kept with what it was composed from, so that a
// box that paints the same pictures again (the machine picture of the main window, repainted at
// every step of its cycle while a machine is online) is not composed anew.
class ComposedPicture {
public:
    // Composes the box's client area unless it is made of what the last one was made of (the
    // pictures as they are now on disk among that); true when it was composed anew.
    bool Update(const ui::PictureBox& box, QSize clientSize, ImageCache& images);
    const QImage& Image() const { return image_; }

private:
    struct Basis {
        QSize size;
        ui::Color back = 0;
        std::string picture;
        std::vector<ui::PaintOp> ops;
        std::vector<ui::DrawOp> drawOps;
        ui::UserScale scale;
        std::vector<qint64> loaded;  // the pictures' cache keys, in the order they are painted
        bool operator==(const Basis&) const = default;
    };
    std::optional<Basis> basis_;
    QImage image_;
};

// Maps a user scale onto a client area of clientSize pixels.
QTransform UserToPixels(const ui::UserScale& scale, QSize clientSize);

// Draws the recorded drawing in one-pixel pens; a dotted line puts a dot at its start and one
// every dot spacing along it.
void ReplayDrawing(QPainter& painter, const std::vector<ui::DrawOp>& ops,
                   const QTransform& toPixels);

}  // namespace qtview
