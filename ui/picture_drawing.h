#pragma once
// What a picture box draws besides pictures: dots, solid lines and dotted lines in a colour, in
// the box's user scale. A dotted line is ONE operation (its ends and the dot spacing in user
// units), not one per dot, so a grid of fifty lines stays fifty operations. The view maps user
// units onto the client area and places the dots.
#include <cstdint>

#include "ui/types.h"

namespace ui {

// The user scale of a picture box: the client area's top left is (left, top) and it is width ×
// height units wide and high (negative: the axis runs the other way). Without a user scale
// the units are twips from the top left.
struct UserScale {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    friend bool operator==(const UserScale&, const UserScale&) = default;
};

enum class DrawKind : std::uint8_t { Dot, Line, DottedLine };

// One recorded drawing operation in user units. Dot uses (x1, y1) only; a dotted line has a dot
// at (x1, y1) and one every `dotSpacing` units along the line up to (x2, y2).
struct DrawOp {
    DrawKind kind = DrawKind::Dot;
    double x1 = 0;
    double y1 = 0;
    double x2 = 0;
    double y2 = 0;
    double dotSpacing = 0;
    Color color = 0;
    friend bool operator==(const DrawOp&, const DrawOp&) = default;
};

}  // namespace ui
