/*
 * Keeps an integer value inside a range that may run either way, and a separate floating-point
 * value for a bar that only displays progress. Code and user input enter by different paths:
 * SetValue refuses a value outside the range, while clicks, drags and keys are limited to it by
 * Clamp. Arrow, track and key input all end in StepByUser, which fires Change only when the value
 * really moved. The user-input methods check reachability first, then take the focus, then change
 * the value. Reset and copy write the fields directly and fire no Change from here.
 */
#include "ui/range_controls.h"

#include <algorithm>

#include "ui/error.h"

namespace ui {

// --- RangeControl ---------------------------------------------------------------------------

RangeControl::RangeControl(Form& form, ControlKind kind, std::string name, Control* container,
                           int max, int large)
    : Control(form, kind, std::move(name), container),
      defaultMax_(max),
      defaultLarge_(large),
      max_(max),
      large_(large) {}

// The ends are ordered first because std::clamp has undefined behaviour when its lower bound
// exceeds the upper. With Min 10 and Max 0 the limits become 0 and 10, so 12 gives 10.
int RangeControl::Clamp(int v) const {
    return std::clamp(v, std::min(min_, max_), std::max(min_, max_));
}

// Min is not checked against Max, since crossing them just reverses the range. With Max 10 and
// Value 8, SetMin(20) leaves 10..20 as the allowed span and pulls Value to 10.
void RangeControl::SetMin(int v) {
    if (Assign(min_, v)) ApplyRange();
}

void RangeControl::SetMax(int v) {
    if (Assign(max_, v)) ApplyRange();
}

// Runs after either end has moved, so Value is back in the range before OnChange runs. No event
// fires if Value already fitted.
void RangeControl::ApplyRange() {
    const int clamped = Clamp(value_);
    if (Assign(value_, clamped)) Fire(OnChange);
}

// Comparing with the clamped value makes this an error instead of a silent limit: in 0..10, 11
// clamps to 10, differs, and is refused with Value unchanged.
void RangeControl::SetValue(int v) {
    if (v != Clamp(v)) InvalidValue(Name());
    if (Assign(value_, v)) Fire(OnChange);
}

// Zero is accepted and makes arrow clicks leave the value where it is. A negative step would swap
// the directions, so it is refused.
void RangeControl::SetSmallChange(int v) {
    if (v < 0) InvalidValue(Name());
    Assign(small_, v);
}

void RangeControl::SetLargeChange(int v) {
    if (v < 0) InvalidValue(Name());
    Assign(large_, v);
}

// Shared end of arrow, track and key input. A step past an end stops there: in 0..10 at 8, a delta
// of 5 gives 10. A further step from 10 changes nothing and fires nothing.
void RangeControl::StepByUser(int delta) {
    const int v = Clamp(value_ + delta);
    if (Assign(value_, v)) Fire(OnChange);
}

void RangeControl::ClickArrow(int direction) {
    RequireReachable("click an arrow");
    FocusByUser();
    // +1 runs towards Max, also when Max lies below Min.
    StepByUser(direction * small_ * (max_ >= min_ ? 1 : -1));
}

// Same sign rule as ClickArrow, with the large step: for Min 10, Max 0 and a large step of 5,
// direction +1 gives a delta of -5, towards Max.
void RangeControl::ClickTrack(int direction) {
    RequireReachable("click the track");
    FocusByUser();
    StepByUser(direction * large_ * (max_ >= min_ ? 1 : -1));
}

// A drag beyond an end counts as a drag to that end. Both handlers already see the new Value, and
// a drag that leaves it unchanged fires neither event.
void RangeControl::DragTo(int value) {
    RequireReachable("drag the thumb");
    FocusByUser();
    const int v = Clamp(value);
    if (!Assign(value_, v)) return;
    Fire(OnScroll);
    Fire(OnChange);
}

// The base class goes first and gets keyCode by reference, so the switch acts on whatever code it
// leaves there.
void RangeControl::HandleKeyDown(int& keyCode, int shift) {
    Control::HandleKeyDown(keyCode, shift);
    const int toMax = max_ >= min_ ? 1 : -1;
    switch (keyCode) {
        case vk::kLeft:
        case vk::kUp: StepByUser(-small_ * toMax); break;
        case vk::kRight:
        case vk::kDown: StepByUser(small_ * toMax); break;
        case vk::kPageUp: StepByUser(-large_ * toMax); break;
        case vk::kPageDown: StepByUser(large_ * toMax); break;
        // Home and End are distances to a fixed end, so they need no direction factor: at 7 in
        // 0..10, Home steps by -7 and End by +3.
        case vk::kHome: StepByUser(min_ - value_); break;
        case vk::kEnd: StepByUser(max_ - value_); break;
        default: break;
    }
}

// Max and the large step differ by control, so they come from the constructor arguments kept in
// defaultMax_ and defaultLarge_.
void RangeControl::ResetToDefaults() {
    Control::ResetToDefaults();
    min_ = 0;
    max_ = defaultMax_;
    value_ = 0;
    small_ = 1;
    large_ = defaultLarge_;
}

// The cast is unchecked: other must be a RangeControl. Limits and value are taken over together,
// so the value needs no clamping here.
void RangeControl::CopyPropertiesFrom(const Control& other) {
    Control::CopyPropertiesFrom(other);
    const auto& o = static_cast<const RangeControl&>(other);
    min_ = o.min_;
    max_ = o.max_;
    value_ = o.value_;
    small_ = o.small_;
    large_ = o.large_;
}

HScrollBar::HScrollBar(Form& form, std::string name, Control* container)
    : RangeControl(form, ControlKind::HScrollBar, std::move(name), container, 32767, 1) {}

VScrollBar::VScrollBar(Form& form, std::string name, Control* container)
    : RangeControl(form, ControlKind::VScrollBar, std::move(name), container, 32767, 1) {}

// --- Slider ---------------------------------------------------------------------------------

Slider::Slider(Form& form, std::string name, Control* container)
    : RangeControl(form, ControlKind::Slider, std::move(name), container, 10, 5) {}

void Slider::SetTickFrequency(int v) {
    if (v < 0) InvalidValue(Name());
    Assign(tickFrequency_, v);
}
void Slider::SetTickStyle(int v) {
    if (v < 0 || v > 3) InvalidValue(Name());
    Assign(tickStyle_, v);
}
void Slider::SetOrientation(int v) {
    if (v < 0 || v > 1) InvalidValue(Name());
    Assign(orientation_, v);
}

// Fires only the mouse-up event and leaves the value alone. DragTo and ClickTrack do not fire it,
// so a complete gesture needs this call after them.
void Slider::ReleaseByUser() {
    RequireReachable("release the mouse button");
    Fire(OnMouseUp);
}

void Slider::ResetToDefaults() {
    RangeControl::ResetToDefaults();
    tickFrequency_ = 1;
    tickStyle_ = 0;
    orientation_ = 0;
}

void Slider::CopyPropertiesFrom(const Control& other) {
    RangeControl::CopyPropertiesFrom(other);
    const auto& o = static_cast<const Slider&>(other);
    tickFrequency_ = o.tickFrequency_;
    tickStyle_ = o.tickStyle_;
    orientation_ = o.orientation_;
}

// --- ProgressBar ----------------------------------------------------------------------------

ProgressBar::ProgressBar(Form& form, std::string name, Control* container)
    : Control(form, ControlKind::ProgressBar, std::move(name), container) {}

// Unlike RangeControl, Min must stay strictly below Max. To move 0..100 to 200..300, set Max
// first; SetMin(200) would be refused while Max is 100.
void ProgressBar::SetMin(double v) {
    if (v >= max_) InvalidValue(Name());
    Assign(min_, v);
    if (value_ < min_) Assign(value_, min_);
}

// A value above the new Max is pulled down: at 80 in 0..100, SetMax(50) leaves 50.
void ProgressBar::SetMax(double v) {
    if (v <= min_) InvalidValue(Name());
    Assign(max_, v);
    if (value_ > max_) Assign(value_, max_);
}

void ProgressBar::SetValue(double v) {
    if (v < min_ || v > max_) InvalidValue(Name());
    Assign(value_, v);
}

void ProgressBar::SetOrientation(int v) {
    if (v < 0 || v > 1) InvalidValue(Name());
    Assign(orientation_, v);
}

void ProgressBar::SetScrolling(int v) {
    if (v < 0 || v > 1) InvalidValue(Name());
    Assign(scrolling_, v);
}

void ProgressBar::ResetToDefaults() {
    Control::ResetToDefaults();
    min_ = 0;
    max_ = 100;
    value_ = 0;
    orientation_ = 0;
    scrolling_ = 0;
}

void ProgressBar::CopyPropertiesFrom(const Control& other) {
    Control::CopyPropertiesFrom(other);
    const auto& o = static_cast<const ProgressBar&>(other);
    min_ = o.min_;
    max_ = o.max_;
    value_ = o.value_;
    orientation_ = o.orientation_;
    scrolling_ = o.scrolling_;
}

}  // namespace ui
