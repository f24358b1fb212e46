// Views of picture boxes and images.
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include "qtview/control_views.h"
#include "qtview/convert.h"
#include "qtview/view_context.h"
#include "ui/picture_controls.h"

namespace qtview {

namespace {

// A single border of a picture box: 2 pixels on every side, sunken.
constexpr int kPictureBorderPx = 2;

// Shows an image composed elsewhere and draws the sunken border around it. It does no composing in
// paintEvent, so a repaint after being uncovered costs one image copy.
class PictureWidget final : public QWidget {
public:
    using QWidget::QWidget;
    // The composed client area and whether a border surrounds it.
    void Set(QImage image, bool border) {
        image_ = std::move(image);
        border_ = border;
        update();
    }
    bool Border() const { return border_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const int inset = border_ ? kPictureBorderPx : 0;
        p.drawImage(QPoint(inset, inset), image_);
        if (!border_) return;
        const QRect r = rect();
        // Two nested one-pixel frames, dark at the top and left, light at the bottom and right.
        // For a 100 by 50 widget the outer frame runs from (0, 0) to (99, 49) and the inner from
        // (1, 1) to (98, 48), leaving 96 by 46 pixels for the image at (2, 2). The light lines
        // come later and so win the corners they share with the dark ones.
        p.setPen(QColor(128, 128, 128));
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(QColor(64, 64, 64));
        p.drawLine(r.topLeft() + QPoint(1, 1), r.topRight() + QPoint(-1, 1));
        p.drawLine(r.topLeft() + QPoint(1, 1), r.bottomLeft() + QPoint(1, -1));
        p.setPen(Qt::white);
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
        p.setPen(QColor(212, 208, 200));
        p.drawLine(r.bottomLeft() + QPoint(1, -1), r.bottomRight() + QPoint(-1, -1));
        p.drawLine(r.topRight() + QPoint(-1, 1), r.bottomRight() + QPoint(-1, -1));
    }

private:
    QImage image_;
    bool border_ = false;
};

// Reports the pointer's moves over a widget.
class MoveFilter final : public QObject {
public:
    MoveFilter(QObject* parent, std::function<void(QMouseEvent&)> moved)
        : QObject(parent), moved_(std::move(moved)) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseMove) moved_(static_cast<QMouseEvent&>(*event));
        // False lets the event travel on, so the widget and other filters still see the move.
        return false;
    }

private:
    std::function<void(QMouseEvent&)> moved_;
};

// Connects a picture box of the model with its widget: ApplyKind() turns the model into a composed
// image, and the two filters turn mouse events into posted calls in twips, relative to the client
// area.
class PictureBoxView final : public ControlView {
public:
    PictureBoxView(ui::PictureBox& box, ViewContext& ctx, QWidget* parent)
        : ControlView(box, ctx), box_(box), widget_(new PictureWidget(parent)) {
        new ClickFilter(widget_, [this](QMouseEvent& e) {
            // Converted now and captured by value, because the event does not outlive its
            // delivery. With a border, a click at widget pixel (12, 7) becomes client pixel (10,
            // 5), and one on the border itself can give negative coordinates.
            const QPoint at = e.position().toPoint() - ChildOrigin();
            PostInput([this, at] { box_.ClickByUser(TwipsOf(at.x()), TwipsOf(at.y())); });
        });
        // Without tracking, Qt reports moves only while a button is held down.
        widget_->setMouseTracking(true);
        widget_->installEventFilter(new MoveFilter(widget_, [this](QMouseEvent& e) {
            // Moves arrive in large numbers, so none is posted while the model has no handler for
            // them.
            if (!box_.OnMouseMove) return;
            const QPoint at = e.position().toPoint() - ChildOrigin();
            // For a move, the held buttons are in buttons(); button() is always empty. Buttons
            // other than the left one are reported as 0.
            const int button = (e.buttons() & Qt::LeftButton) ? ui::mouse::kLeft : 0;
            PostInput([this, at, button] {
                box_.MouseMoveByUser(TwipsOf(at.x()), TwipsOf(at.y()), button);
            });
        }));
    }
    QWidget* Widget() const override { return widget_; }
    // Must match the inset at which PictureWidget draws its image, or mouse positions would be off
    // by the border.
    QPoint ChildOrigin() const override {
        return Bordered() ? QPoint(kPictureBorderPx, kPictureBorderPx) : QPoint();
    }

private:
    bool Bordered() const { return box_.BorderStyle() == ui::Border::FixedSingle; }
    void ApplyKind() override {
        ApplyColors(false, true);
        const QRect r = PxRect(box_.Left(), box_.Top(), box_.Width(), box_.Height());
        const int inset = Bordered() ? 2 * kPictureBorderPx : 0;
        // The border takes 2 pixels on each side, so a 100 pixel wide box has a 96 pixel client
        // area. The lower limit keeps a bordered box of 3 pixels at 1 instead of -1.
        const QSize client(std::max(1, r.width() - inset), std::max(1, r.height() - inset));
        // Update() stands first so that composed_ is current in either case. The border needs its
        // own test: a box that gains one while growing by 4 pixels each way keeps its client size,
        // and Update() may then return false.
        if (composed_.Update(box_, client, ctx_.Images()) || Bordered() != widget_->Border())
            widget_->Set(composed_.Image(), Bordered());
    }
    ui::PictureBox& box_;
    PictureWidget* widget_;
    ComposedPicture composed_;
};

// Draws a picture without border or background; with a null image it paints nothing.
class ImageWidget final : public QWidget {
public:
    using QWidget::QWidget;
    void Set(QImage image, bool stretch) {
        image_ = std::move(image);
        stretch_ = stretch;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (image_.isNull()) return;
        QPainter p(this);
        if (stretch_) {
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            // Fills the whole widget without keeping the aspect ratio; the other branch draws at
            // the picture's own size, cut off at the widget's edge.
            p.drawImage(rect(), image_);
        } else {
            p.drawImage(QPoint(0, 0), image_);
        }
    }

private:
    QImage image_;
    bool stretch_ = false;
};

class ImageView final : public ControlView {
public:
    ImageView(ui::Image& image, ViewContext& ctx, QWidget* parent)
        : ControlView(image, ctx), image_(image), widget_(new ImageWidget(parent)) {
        new ClickFilter(widget_,
                        [this](QMouseEvent&) { PostInput([this] { image_.ClickByUser(); }); });
    }
    QWidget* Widget() const override { return widget_; }
    bool Lightweight() const override { return true; }

private:
    void ApplyKind() override {
        // Asking the cache on each apply also picks up a file that changed on disk. Unlike the
        // picture box, this requests a repaint even when nothing changed.
        widget_->Set(ctx_.Images().Load(image_.Picture()), image_.Stretch());
    }
    ui::Image& image_;
    ImageWidget* widget_;
};

}  // namespace

// The view classes are local to this file, so these two functions are how other code creates them.
// The caller owns the returned view, while its widget is created as a child of `parent`.
std::unique_ptr<ControlView> MakePictureBoxView(ui::PictureBox& c, ViewContext& ctx,
                                                QWidget* parent) {
    return std::make_unique<PictureBoxView>(c, ctx, parent);
}
std::unique_ptr<ControlView> MakeImageView(ui::Image& c, ViewContext& ctx, QWidget* parent) {
    return std::make_unique<ImageView>(c, ctx, parent);
}

}  // namespace qtview
