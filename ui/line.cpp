/*
 * Keeps a line's two end points and derives the control's rectangle from them. The coordinate
 * setters all go through SetPoints, which ignores unchanged values and otherwise stores, touches
 * and then moves the control.
 */
#include "ui/line.h"

#include <algorithm>
#include <cstdlib>

#include "ui/error.h"

namespace ui {

Line::Line(Form& form, std::string name, Control* container)
    : Control(form, ControlKind::Line, std::move(name), container) {}

void Line::SetX1(Twips v) { SetPoints(v, l_.y1, l_.x2, l_.y2); }
void Line::SetY1(Twips v) { SetPoints(l_.x1, v, l_.x2, l_.y2); }
void Line::SetX2(Twips v) { SetPoints(l_.x1, l_.y1, v, l_.y2); }
void Line::SetY2(Twips v) { SetPoints(l_.x1, l_.y1, l_.x2, v); }

void Line::SetPoints(Twips x1, Twips y1, Twips x2, Twips y2) {
    if (l_.x1 == x1 && l_.y1 == y1 && l_.x2 == x2 && l_.y2 == y2) return;
    l_.x1 = x1;
    l_.y1 = y1;
    l_.x2 = x2;
    l_.y2 = y2;
    Touch();
    FollowPoints();
}

void Line::SetBorderColor(Color c) { Assign(l_.color, c); }

void Line::SetBorderWidth(int pixels) {
    if (pixels < 1) throw Error(error_number::kInvalidPropertyValue, Name() + ": BorderWidth");
    Assign(l_.width, pixels);
}

void Line::FollowPoints() {
    // The box loses the line's direction, so l_ stays the source: (300,100) to (100,400) gives
    // left 100, top 100, width 200, height 300.
    Move(std::min(l_.x1, l_.x2), std::min(l_.y1, l_.y2), std::abs(l_.x2 - l_.x1),
         std::abs(l_.y2 - l_.y1));
}

void Line::ResetToDefaults() {
    Control::ResetToDefaults();
    l_ = {};
}

void Line::CopyPropertiesFrom(const Control& other) {
    Control::CopyPropertiesFrom(other);
    // The cast requires other to be a Line.
    l_ = static_cast<const Line&>(other).l_;
}

}  // namespace ui
