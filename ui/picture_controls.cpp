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
    PaintOp recorded = op;
    recorded.file = Application().LoadPicture(op.file);
    pb_.ops.push_back(std::move(recorded));
    Touch();
}

void PictureBox::Cls() {
    if (pb_.ops.empty()) return;
    pb_.ops.clear();
    Touch();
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
    pb_ = {};
}

void PictureBox::CopyPropertiesFrom(const Control& other) {
    Control::CopyPropertiesFrom(other);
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
    switch (c.Kind()) {
        case ControlKind::PictureBox: return static_cast<const PictureBox&>(c).Picture();
        case ControlKind::Image: return static_cast<const Image&>(c).Picture();
        default: return {};
    }
}

}  // namespace ui
