#pragma once
// A line drawn on its container, as the classic line control: two end points in twips relative
// to the container's client area, a colour and a width in pixels. It takes no input and no
// focus. Left/Top/Width/Height follow the end points (their bounding box), so a view places it
// like any other control; set the end points, not the geometry.
#include <string>

#include "ui/control.h"

namespace ui {

class Line final : public Control {
public:
    Line(Form& form, std::string name, Control* container = nullptr);

    Twips X1() const { return l_.x1; }
    Twips Y1() const { return l_.y1; }
    Twips X2() const { return l_.x2; }
    Twips Y2() const { return l_.y2; }
    void SetX1(Twips v);
    void SetY1(Twips v);
    void SetX2(Twips v);
    void SetY2(Twips v);
    // Both end points at once.
    void SetPoints(Twips x1, Twips y1, Twips x2, Twips y2);

    Color BorderColor() const { return l_.color; }
    void SetBorderColor(Color c);
    // Pen width in pixels, at least 1 (else error 380).
    int BorderWidth() const { return l_.width; }
    void SetBorderWidth(int pixels);

    bool CanTakeFocus() const override { return false; }
    void ResetToDefaults() override;
    void CopyPropertiesFrom(const Control& other) override;

private:
    void FollowPoints();
    struct Props {
        Twips x1 = 0;
        Twips y1 = 0;
        Twips x2 = 0;
        Twips y2 = 0;
        Color color = syscolor::kWindowText;
        int width = 1;
    };
    Props l_;
};

}  // namespace ui
