// The view of a line: a transparent widget over the line's bounding box, widened by the pen so
// that a horizontal or vertical line has room, painting the one segment.
#include <QPainter>
#include <QPen>

#include "qtview/control_views.h"
#include "qtview/convert.h"
#include "ui/line.h"

namespace qtview {

namespace {

class LineWidget final : public QWidget {
public:
    explicit LineWidget(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    void Set(QPoint from, QPoint to, QColor color, int width) {
        if (from == from_ && to == to_ && color == color_ && width == width_) return;
        from_ = from;
        to_ = to;
        color_ = color;
        width_ = width;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(QPen(color_, width_, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(from_, to_);
    }

private:
    QPoint from_, to_;
    QColor color_;
    int width_ = 1;
};

class LineView final : public ControlView {
public:
    LineView(ui::Line& line, ViewContext& ctx, QWidget* parent)
        : ControlView(line, ctx), line_(line), widget_(new LineWidget(parent)) {}
    QWidget* Widget() const override { return widget_; }
    bool Lightweight() const override { return true; }

private:
    // The bounding box, widened by the pen.
    QRect Placement(const QRect& ownRect) const override {
        const int pad = line_.BorderWidth();
        return ownRect.adjusted(-pad, -pad, pad, pad);
    }
    void ApplyKind() override {
        const int pad = line_.BorderWidth();
        const QPoint corner(Px(line_.Left()) - pad, Px(line_.Top()) - pad);
        widget_->Set(QPoint(Px(line_.X1()), Px(line_.Y1())) - corner,
                     QPoint(Px(line_.X2()), Px(line_.Y2())) - corner, ToQColor(line_.BorderColor()),
                     line_.BorderWidth());
    }
    ui::Line& line_;
    LineWidget* widget_;
};

}  // namespace

std::unique_ptr<ControlView> MakeLineView(ui::Line& c, ViewContext& ctx, QWidget* parent) {
    return std::make_unique<LineView>(c, ctx, parent);
}

}  // namespace qtview
