#pragma once
// Picture box and image: a picture file plus, for the picture box, a list of paint operations
// that the view replays (PaintPicture with raster operations, so a picture can be painted over
// its mask; Cls clears the list).
//
// Picture files are given as the program names them; the App's path resolver maps them to host
// paths, and a file that does not exist raises error 53 as the classic LoadPicture did. The
// model stores the resolved path; the view loads and paints it.
#include <functional>
#include <string>
#include <vector>

#include "ui/control.h"

namespace ui {

// One recorded PaintPicture: the source picture file drawn at x, y in w × h twips (w or h < 0:
// the picture's own size) with a raster operation. srcX/srcY/srcW/srcH (< 0: all of it) cut a
// part of the source.
struct PaintOp {
    std::string file;
    Twips x = 0;
    Twips y = 0;
    Twips width = -1;
    Twips height = -1;
    Twips srcX = -1;
    Twips srcY = -1;
    Twips srcWidth = -1;
    Twips srcHeight = -1;
    RasterOp rop = RasterOp::SrcCopy;
    friend bool operator==(const PaintOp&, const PaintOp&) = default;
};

class PictureBox final : public Control {
public:
    PictureBox(Form& form, std::string name, Control* container = nullptr);

    // The loaded picture (resolved host path, "" for none), shown at (0, 0) in its own size.
    const std::string& Picture() const { return pb_.picture; }
    void SetPicture(const std::string& file);  // "" clears; a missing file raises 53
    bool AutoRedraw() const { return pb_.autoRedraw; }
    void SetAutoRedraw(bool on);
    // The client area: the size less the border (2 pixels a side for a single border).
    Twips ScaleWidth() const;
    Twips ScaleHeight() const;

    // Drawing. The source is a picture file or another picture box / image (its Picture).
    void PaintPicture(const std::string& file, Twips x, Twips y, Twips width = -1,
                      Twips height = -1, RasterOp rop = RasterOp::SrcCopy);
    void PaintPicture(const Control& source, Twips x, Twips y, Twips width = -1, Twips height = -1,
                      RasterOp rop = RasterOp::SrcCopy);
    void PaintPicture(const PaintOp& op);
    void Cls();
    const std::vector<PaintOp>& PaintOps() const { return pb_.ops; }

    std::function<void()> OnClick;
    std::function<void()> OnDblClick;
    std::function<void(int button, int shift, Twips x, Twips y)> OnMouseDown;
    std::function<void(int button, int shift, Twips x, Twips y)> OnMouseUp;
    void ClickByUser(Twips x = 0, Twips y = 0);

    void ResetToDefaults() override;
    void CopyPropertiesFrom(const Control& other) override;

private:
    struct Props {
        std::string picture;
        bool autoRedraw = false;
        std::vector<PaintOp> ops;
    };
    Props pb_;
};

// A lightweight picture: a file, optionally stretched to the control's size.
class Image final : public Control {
public:
    Image(Form& form, std::string name, Control* container = nullptr);

    const std::string& Picture() const { return picture_; }
    void SetPicture(const std::string& file);  // "" clears; a missing file raises 53
    bool Stretch() const { return stretch_; }
    void SetStretch(bool on);

    std::function<void()> OnClick;
    std::function<void()> OnDblClick;
    void ClickByUser();

    bool CanTakeFocus() const override { return false; }
    void ResetToDefaults() override;
    void CopyPropertiesFrom(const Control& other) override;

private:
    std::string picture_;
    bool stretch_ = false;
};

// The picture file of a picture box or image ("" for other kinds).
std::string PictureOf(const Control& c);

}  // namespace ui
