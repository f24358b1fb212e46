#pragma once
// Scroll bars, slider and progress bar: a value within Min..Max.
#include <functional>
#include <string>

#include "ui/control.h"

namespace ui {

// What the scroll bars and the slider share. Min may be above Max (the bar then runs the other
// way). A Value outside the range raises 380; moving Min or Max past the Value pulls the Value
// along. A change of Value fires Change, also from code.
class RangeControl : public Control {
public:
    int Min() const { return min_; }
    void SetMin(int v);
    int Max() const { return max_; }
    void SetMax(int v);
    int Value() const { return value_; }
    void SetValue(int v);
    int SmallChange() const { return small_; }
    void SetSmallChange(int v);
    int LargeChange() const { return large_; }
    void SetLargeChange(int v);

    std::function<void()> OnChange;
    std::function<void()> OnScroll;

    // A person clicks an arrow (direction -1 or +1: SmallChange), the track beside the thumb
    // (LargeChange), or drags the thumb to a value (Scroll, then Change). The value stays in
    // the range.
    void ClickArrow(int direction);
    void ClickTrack(int direction);
    void DragTo(int value);

    void HandleKeyDown(int& keyCode, int shift) override;
    void ResetToDefaults() override;
    void CopyPropertiesFrom(const Control& other) override;

protected:
    RangeControl(Form& form, ControlKind kind, std::string name, Control* container, int max,
                 int large);
    int Clamp(int v) const;
    void StepByUser(int delta);

private:
    void ApplyRange();
    int defaultMax_;
    int defaultLarge_;
    int min_ = 0;
    int max_;
    int value_ = 0;
    int small_ = 1;
    int large_;
};

// Range 0..32767, SmallChange 1, LargeChange 1.
class HScrollBar final : public RangeControl {
public:
    HScrollBar(Form& form, std::string name, Control* container = nullptr);
};

class VScrollBar final : public RangeControl {
public:
    VScrollBar(Form& form, std::string name, Control* container = nullptr);
};

// Range 0..10, SmallChange 1, LargeChange 5.
class Slider final : public RangeControl {
public:
    Slider(Form& form, std::string name, Control* container = nullptr);

    int TickFrequency() const { return tickFrequency_; }
    void SetTickFrequency(int v);
    int TickStyle() const { return tickStyle_; }  // 0 bottom/right, 1 top/left, 2 both, 3 none
    void SetTickStyle(int v);
    int Orientation() const { return orientation_; }  // 0 horizontal, 1 vertical
    void SetOrientation(int v);

    std::function<void()> OnClick;
    // The mouse button is released over the slider, after a drag or a click on it.
    std::function<void()> OnMouseUp;

    // A person lets go of the mouse button on the slider.
    void ReleaseByUser();

    void ResetToDefaults() override;
    void CopyPropertiesFrom(const Control& other) override;

private:
    int tickFrequency_ = 1;
    int tickStyle_ = 0;
    int orientation_ = 0;
};

// Range 0..100; a Value outside it raises 380. No events, no focus.
class ProgressBar final : public Control {
public:
    ProgressBar(Form& form, std::string name, Control* container = nullptr);

    double Min() const { return min_; }
    void SetMin(double v);
    double Max() const { return max_; }
    void SetMax(double v);
    double Value() const { return value_; }
    void SetValue(double v);
    int Orientation() const { return orientation_; }
    void SetOrientation(int v);
    int Scrolling() const { return scrolling_; }  // 0 standard (blocks), 1 smooth
    void SetScrolling(int v);

    bool CanTakeFocus() const override { return false; }
    void ResetToDefaults() override;
    void CopyPropertiesFrom(const Control& other) override;

private:
    double min_ = 0;
    double max_ = 100;
    double value_ = 0;
    int orientation_ = 0;
    int scrolling_ = 0;
};

}  // namespace ui
