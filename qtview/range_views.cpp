// Views of scroll bars, sliders and progress bars. A person's scroll action goes to the model;
// the widget moves only when the model's value does.
#include <QProgressBar>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>
#include <algorithm>

#include "qtview/control_views.h"
#include "qtview/convert.h"
#include "qtview/view_context.h"
#include "ui/range_controls.h"

namespace qtview {

namespace {

// One view for both scroll bars and the slider, which share QAbstractSlider. ApplyKind carries the
// model's state to the widget with signals blocked; Act turns a person's action into posted input
// and leaves the widget where it was.
class RangeView final : public ControlView {
public:
    RangeView(ui::RangeControl& range, ViewContext& ctx, QWidget* parent)
        : ControlView(range, ctx), range_(range) {
        switch (range.Kind()) {
            case ui::ControlKind::HScrollBar:
                widget_ = new QScrollBar(Qt::Horizontal, parent);
                break;
            case ui::ControlKind::VScrollBar: widget_ = new QScrollBar(Qt::Vertical, parent); break;
            // The slider starts horizontal; ApplyKind turns it when the model says so. A scroll
            // bar keeps the direction it is made with.
            default: widget_ = new QSlider(Qt::Horizontal, parent); break;
        }
        widget_->setFocusPolicy(Qt::StrongFocus);
        QObject::connect(widget_, &QAbstractSlider::actionTriggered, widget_,
                         [this](int action) { Act(action); });
        // The cast relies on the kind just tested. A release goes through PostInput, like the
        // moves of the drag before it.
        if (range.Kind() == ui::ControlKind::Slider) {
            auto& slider = static_cast<ui::Slider&>(range);
            QObject::connect(widget_, &QAbstractSlider::sliderReleased, widget_,
                             [this, &slider] { PostInput([&slider] { slider.ReleaseByUser(); }); });
        }
    }
    QWidget* Widget() const override { return widget_; }

private:
    // Min may lie above Max; Qt wants min <= max, so the model's range is mirrored then.
    bool Mirrored() const { return range_.Min() > range_.Max(); }
    // With Min 100 and Max 0 the widget runs from 0 to 100, and a model value of 30 stands at 100
    // + 0 - 30 = 70.
    int ToQt(int v) const { return Mirrored() ? range_.Min() + range_.Max() - v : v; }
    // Mirroring undoes itself: 70 gives 100 + 0 - 70 = 30 again, so one formula serves both ways.
    int FromQt(int q) const { return ToQt(q); }

    void ApplyKind() override {
        // Changing the range can move the old value into it, and that, like setValue, would emit
        // signals for a change that came from the model.
        const QSignalBlocker block(widget_);
        // The range goes first because setValue clamps to the range in force.
        widget_->setRange(std::min(range_.Min(), range_.Max()),
                          std::max(range_.Min(), range_.Max()));
        // Changes of zero or less become a step of 1. The steps do not decide where a click leads,
        // since Act passes on only its direction; the page step also sizes a scroll bar's thumb.
        widget_->setSingleStep(std::max(1, range_.SmallChange()));
        widget_->setPageStep(std::max(1, range_.LargeChange()));
        widget_->setValue(ToQt(range_.Value()));
        // The cast gives null for a scroll bar, which has no ticks and skips all of this.
        if (auto* slider = qobject_cast<QSlider*>(widget_)) {
            const auto& model = static_cast<const ui::Slider&>(range_);
            slider->setOrientation(model.Orientation() == 1 ? Qt::Vertical : Qt::Horizontal);
            slider->setTickInterval(std::max(1, model.TickFrequency()));
            switch (model.TickStyle()) {
                case 1: slider->setTickPosition(QSlider::TicksAbove); break;
                case 2: slider->setTickPosition(QSlider::TicksBothSides); break;
                case 3: slider->setTickPosition(QSlider::NoTicks); break;
                default: slider->setTickPosition(QSlider::TicksBelow); break;
            }
            ApplyColors(true);
        }
    }

    void Act(int action) {
        // Qt emits actionTriggered with the slider position already moved but the value still old,
        // so the target must be read before the position is put back. Dragged from 40 to 55,
        // target is 55 and the handle returns to 40.
        const int target = widget_->sliderPosition();
        // Keep Qt from moving by itself: the value comes back from the model.
        widget_->setSliderPosition(widget_->value());
        std::function<void()> input;
        switch (action) {
            case QAbstractSlider::SliderSingleStepAdd:
            case QAbstractSlider::SliderSingleStepSub: {
                // The widget's upper end is the model's Max even when mirrored (Min 100, Max 0:
                // widget 100 is model 0), so a direction of 1 needs no conversion.
                const int direction = action == QAbstractSlider::SliderSingleStepAdd ? 1 : -1;
                input = [this, direction] { range_.ClickArrow(direction); };
                break;
            }
            case QAbstractSlider::SliderPageStepAdd:
            case QAbstractSlider::SliderPageStepSub: {
                const int direction = action == QAbstractSlider::SliderPageStepAdd ? 1 : -1;
                input = [this, direction] { range_.ClickTrack(direction); };
                break;
            }
            case QAbstractSlider::SliderMove: {
                // Converted now and captured by value, so the posted input does not depend on the
                // widget, whose position has been reset.
                const int value = FromQt(target);
                input = [this, value] { range_.DragTo(value); };
                break;
            }
            // Other actions, such as going to the minimum or maximum, post nothing; the position
            // is already back, so the widget stays put.
            default: return;
        }
        PostInput(std::move(input));
    }

    ui::RangeControl& range_;
    QAbstractSlider* widget_ = nullptr;
};

// Shows the model's value and takes no input.
class ProgressBarView final : public ControlView {
public:
    // Qt's bar counts in whole numbers, so the filled part is scaled to 0..kSteps, a hundredth of
    // a percent per step.
    static constexpr int kSteps = 10000;

    ProgressBarView(ui::ProgressBar& bar, ViewContext& ctx, QWidget* parent)
        : ControlView(bar, ctx), bar_(bar), widget_(new QProgressBar(parent)) {
        widget_->setTextVisible(false);
        widget_->setRange(0, kSteps);
    }
    QWidget* Widget() const override { return widget_; }

private:
    void ApplyKind() override {
        const double span = bar_.Max() - bar_.Min();
        // Min 10, Max 50 and Value 20 give 10 / 40 = 0.25, set as 2500. An empty or reversed range
        // shows an empty bar instead of dividing by zero.
        const double part = span > 0 ? (bar_.Value() - bar_.Min()) / span : 0.0;
        // The clamp matters because QProgressBar ignores a value outside its range and would keep
        // showing the old one.
        widget_->setValue(static_cast<int>(std::clamp(part, 0.0, 1.0) * kSteps));
        widget_->setOrientation(bar_.Orientation() == 1 ? Qt::Vertical : Qt::Horizontal);
    }
    ui::ProgressBar& bar_;
    QProgressBar* widget_;
};

}  // namespace

std::unique_ptr<ControlView> MakeRangeView(ui::RangeControl& c, ViewContext& ctx, QWidget* parent) {
    return std::make_unique<RangeView>(c, ctx, parent);
}
std::unique_ptr<ControlView> MakeProgressBarView(ui::ProgressBar& c, ViewContext& ctx,
                                                 QWidget* parent) {
    return std::make_unique<ProgressBarView>(c, ctx, parent);
}

}  // namespace qtview
