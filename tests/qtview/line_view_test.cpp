// Lines drawn on their container: horizontal and vertical strokes with their colour and width,
// hidden ones not at all.
#include <QImage>

#include "qt_fixture.h"

namespace {

class LineForm final : public ui::Form {
public:
    explicit LineForm(ui::App& app) : ui::Form(app, "frmLine") {}
    ui::Frame Frame1{*this, "Frame1"};
    ui::Line Quer{*this, "Quer", &Frame1};
    ui::Line Hoch{*this, "Hoch"};
    ui::Line Verborgen{*this, "Verborgen"};

protected:
    void Design() override {
        SetBorderStyle(ui::FormBorder::FixedSingle);
        SetBackColor(ui::Rgb(255, 255, 255));
        Move(0, 0, 4500, 3000);
        Frame1.Move(1500, 0, 2400, 1500);
        Frame1.SetBorderStyle(ui::Border::None);
        Frame1.SetBackColor(ui::Rgb(255, 255, 255));
        Quer.SetPoints(300, 600, 1800, 600);  // inside the frame: 20..120 px across at y 40
        Quer.SetBorderColor(ui::Rgb(255, 0, 0));
        Quer.SetBorderWidth(3);
        Hoch.SetPoints(600, 300, 600, 1500);  // 40 px, 20..100 px down
        Hoch.SetBorderColor(ui::Rgb(0, 0, 255));
        Verborgen.SetPoints(900, 300, 900, 1500);
        Verborgen.SetBorderColor(ui::Rgb(0, 0, 255));
        Verborgen.SetVisible(false);
    }
};

TEST_F(QtViewTest, LinesShowOnTheirContainerWithTheirColourAndWidth) {
    auto form = ui::MakeForm<LineForm>(app);
    form->Show();
    Turn();
    const QImage shot = view->Grab(*form);
    ASSERT_FALSE(shot.isNull());
    // The frame lies at 100 px; its line runs from 120 to 220 px at 40 px, 3 px wide.
    EXPECT_EQ(Hex(shot.pixel(170, 40)), "#ff0000");
    EXPECT_EQ(Hex(shot.pixel(170, 41)), "#ff0000");
    EXPECT_EQ(Hex(shot.pixel(170, 45)), "#ffffff");
    EXPECT_EQ(Hex(shot.pixel(40, 60)), "#0000ff");
    EXPECT_EQ(Hex(shot.pixel(43, 60)), "#ffffff");
    EXPECT_EQ(Hex(shot.pixel(60, 60)), "#ffffff") << "a hidden line draws nothing";
}

}  // namespace
