#pragma once
// Picture box and image: a picture file plus, for the picture box, a list of paint operations
// that the view replays (PaintPicture with raster operations, so a picture can be painted over
// its mask; Cls clears the list), and a list of drawing operations in the box's user scale
// (PSet, Line, dotted lines; see ui/picture_drawing.h), replayed after the pictures.
//
// Drawing is kept only while AutoRedraw is set: without it the drawing would be lost at the
// next repaint anyway, so nothing is recorded. Mouse moves reach OnMouseMove in user units.
//
// Picture files are given as the program names them; the App's path resolver maps them to host
// paths, and a file that does not exist raises error 53 as the classic LoadPicture did. The
// model stores the resolved path; the view loads and paints it.
#include <functional>
#include <string>
#include <vector>

#include "ui/control.h"
#include "ui/picture_drawing.h"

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
    void Cls();  // clears pictures and drawing
    const std::vector<PaintOp>& PaintOps() const { return pb_.ops; }

    // User scale: (left, top) to (right, bottom) spans the client area.
    void Scale(double left, double top, double right, double bottom);
    // The current scale; without a user scale, twips over the client area.
    UserScale Scaling() const;
    // A point of the client area in twips, in user units.
    double UserX(Twips x) const;
    double UserY(Twips y) const;

    // Drawing in user units (kept only while AutoRedraw is set).
    void PSet(double x, double y, Color color);
    void Line(double x1, double y1, double x2, double y2, Color color);
    // A dotted line with a dot every `dotSpacing` user units (> 0, else error 5).
    void DottedLine(double x1, double y1, double x2, double y2, double dotSpacing, Color color);
    const std::vector<DrawOp>& DrawOps() const { return pb_.drawOps; }

    std::function<void()> OnClick;
    std::function<void()> OnDblClick;
    std::function<void(int button, int shift, Twips x, Twips y)> OnMouseDown;
    std::function<void(int button, int shift, Twips x, Twips y)> OnMouseUp;
    // x, y in user units.
    std::function<void(int button, int shift, double x, double y)> OnMouseMove;
    void ClickByUser(Twips x = 0, Twips y = 0);
    // The pointer moved to (x, y) twips of the client area with `button` held (0: none).
    void MouseMoveByUser(Twips x, Twips y, int button = 0);

    void ResetToDefaults() override;
    void CopyPropertiesFrom(const Control& other) override;

private:
    struct Props {
        std::string picture;
        bool autoRedraw = false;
        std::vector<PaintOp> ops;
        bool userScaled = false;
        UserScale scale;
        std::vector<DrawOp> drawOps;
    };
    void Record(const DrawOp& op);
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
