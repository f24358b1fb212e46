/*
 * Implements a picture box that records drawing and a simpler image control that holds just a
 * picture and a stretch flag. The box renders nothing here: painted pictures and drawn shapes are
 * appended to two separate lists, which Cls() empties, and Touch() follows each change to them.
 * Shapes are stored in the caller's own coordinates, while UserX() and UserY() convert pointer
 * positions from twips into that scale.
 */
#include "ui/picture_controls.h"

#include "ui/app.h"
#include "ui/error.h"

namespace ui {

// --- PictureBox -----------------------------------------------------------------------------

PictureBox::PictureBox(Form& form, std::string name, Control* container)
    : Control(form, ControlKind::PictureBox, std::move(name), container) {}

void PictureBox::SetPicture(const std::string& file) {
    Assign(pb_.picture, Application().LoadPicture(file));
}

void PictureBox::SetAutoRedraw(bool on) { Assign(pb_.autoRedraw, on); }

Twips PictureBox::ScaleWidth() const {
    const Twips border = BorderStyle() == Border::FixedSingle ? 4 * kTwipsPerPixel : 0;
    // A box no wider than its border has a client width of 0, never a negative one.
    return Width() > border ? Width() - border : 0;
}

Twips PictureBox::ScaleHeight() const {
    const Twips border = BorderStyle() == Border::FixedSingle ? 4 * kTwipsPerPixel : 0;
    return Height() > border ? Height() - border : 0;
}

void PictureBox::PaintPicture(const std::string& file, Twips x, Twips y, Twips width, Twips height,
                              RasterOp rop) {
    PaintOp op;
    op.file = file;
    op.x = x;
    op.y = y;
    op.width = width;
    op.height = height;
    op.rop = rop;
    PaintPicture(op);
}

void PictureBox::PaintPicture(const Control& source, Twips x, Twips y, Twips width, Twips height,
                              RasterOp rop) {
    // The source is resolved to its file now, so changing its picture later does not alter what
    // was painted.
    const std::string file = PictureOf(source);
    if (file.empty()) {
        throw Error(error_number::kInvalidCall, Name() + ": Invalid procedure call or argument (" +
                                                    source.Name() + " holds no picture)");
    }
    PaintPicture(file, x, y, width, height, rop);
}

void PictureBox::PaintPicture(const PaintOp& op) {
    if (op.file.empty()) {
        throw Error(error_number::kInvalidCall,
                    Name() + ": Invalid procedure call or argument (no picture)");
    }
    // The list keeps the name LoadPicture() returns, not the one passed in. Loading comes before
    // the append, so a load that throws records nothing.
    PaintOp recorded = op;
    recorded.file = Application().LoadPicture(op.file);
    pb_.ops.push_back(std::move(recorded));
    Touch();
}

void PictureBox::Cls() {
    // Clearing an empty box does not count as a change. The picture and the user scale stay as
    // they are.
    if (pb_.ops.empty() && pb_.drawOps.empty()) return;
    pb_.ops.clear();
    pb_.drawOps.clear();
    Touch();
}

void PictureBox::Scale(double left, double top, double right, double bottom) {
    // Width and height may be negative, which flips an axis: Scale(0, 100, 200, 0) stores height
    // -100, so y runs from 100 at the top to 0 at the bottom.
    const UserScale scale{left, top, right - left, bottom - top};
    if (scale.width == 0 || scale.height == 0) {
        throw Error(error_number::kInvalidCall,
                    Name() + ": Invalid procedure call or argument (empty scale)");
    }
    if (pb_.userScaled && pb_.scale == scale) return;
    pb_.userScaled = true;
    pb_.scale = scale;
    Touch();
}

UserScale PictureBox::Scaling() const {
    if (pb_.userScaled) return pb_.scale;
    // Without a user scale one unit is one twip, so UserX() and UserY() return their argument
    // while the client area is not empty.
    return {0, 0, static_cast<double>(ScaleWidth()), static_cast<double>(ScaleHeight())};
}

double PictureBox::UserX(Twips x) const {
    const UserScale s = Scaling();
    const Twips client = ScaleWidth();
    // With left 0, width 200 and a client width of 3000, x = 1500 gives 0 + 1500 * 200 / 3000 =
    // 100. An empty client area yields the left edge instead of dividing by zero.
    return client > 0 ? s.left + static_cast<double>(x) * s.width / client : s.left;
}

double PictureBox::UserY(Twips y) const {
    const UserScale s = Scaling();
    const Twips client = ScaleHeight();
    return client > 0 ? s.top + static_cast<double>(y) * s.height / client : s.top;
}

void PictureBox::Record(const DrawOp& op) {
    // With AutoRedraw off the shape is dropped, not kept for later.
    if (!pb_.autoRedraw) return;
    pb_.drawOps.push_back(op);
    Touch();
}

void PictureBox::PSet(double x, double y, Color color) {
    Record({DrawKind::Dot, x, y, x, y, 0, color});
}

void PictureBox::Line(double x1, double y1, double x2, double y2, Color color) {
    Record({DrawKind::Line, x1, y1, x2, y2, 0, color});
}

void PictureBox::DottedLine(double x1, double y1, double x2, double y2, double dotSpacing,
                            Color color) {
    // Written as a negation so that NaN is rejected along with zero and negative spacing.
    if (!(dotSpacing > 0)) {
        throw Error(error_number::kInvalidCall,
                    Name() + ": Invalid procedure call or argument (dot spacing)");
    }
    Record({DrawKind::DottedLine, x1, y1, x2, y2, dotSpacing, color});
}

void PictureBox::MouseMoveByUser(Twips x, Twips y, int button) {
    RequireReachable("move the pointer over");
    Fire(OnMouseMove, button, 0, UserX(x), UserY(y));
}

void PictureBox::ClickByUser(Twips x, Twips y) {
    RequireReachable("click");
    FocusByUser();
    Fire(OnMouseDown, mouse::kLeft, 0, x, y);
    Fire(OnMouseUp, mouse::kLeft, 0, x, y);
    Fire(OnClick);
}

void PictureBox::ResetToDefaults() {
    Control::ResetToDefaults();
    // Also discards the recorded drawing and the user scale, since both live in this struct.
    pb_ = {};
}

void PictureBox::CopyPropertiesFrom(const Control& other) {
    Control::CopyPropertiesFrom(other);
    // The copy takes over the recorded drawing too. The cast is unchecked, so other must be a
    // PictureBox.
    pb_ = static_cast<const PictureBox&>(other).pb_;
}

// --- Image ----------------------------------------------------------------------------------

Image::Image(Form& form, std::string name, Control* container)
    : Control(form, ControlKind::Image, std::move(name), container) {}

void Image::SetPicture(const std::string& file) {
    Assign(picture_, Application().LoadPicture(file));
}

void Image::SetStretch(bool on) { Assign(stretch_, on); }

void Image::ClickByUser() {
    RequireReachable("click");
    Fire(OnClick);
}

void Image::ResetToDefaults() {
    Control::ResetToDefaults();
    // These fields are not grouped in a struct, so a new one must be added both here and in
    // CopyPropertiesFrom().
    picture_.clear();
    stretch_ = false;
}

void Image::CopyPropertiesFrom(const Control& other) {
    Control::CopyPropertiesFrom(other);
    const auto& o = static_cast<const Image&>(other);
    picture_ = o.picture_;
    stretch_ = o.stretch_;
}

std::string PictureOf(const Control& c) {
    // The kind decides the cast. Other kinds give an empty name, which PaintPicture() turns into
    // an error.
    switch (c.Kind()) {
        case ControlKind::PictureBox: return static_cast<const PictureBox&>(c).Picture();
        case ControlKind::Image: return static_cast<const Image&>(c).Picture();
        default: return {};
    }
}

}  // namespace ui
