// The line control: its end points place it, its pen keeps a sane width, and a line never
// takes the focus.
#include "tests/ui/form_fixture.h"

namespace {

class LineForm final : public ui::Form {
public:
    explicit LineForm(ui::App& app) : ui::Form(app, "frmLine") {}
    ui::Line Linie{*this, "Linie"};
    ui::ControlArray<ui::Line> Stueck{*this, "Stueck"};

protected:
    void Design() override {
        Linie.SetPoints(900, 600, 300, 1500);
        Stueck.Add(0).SetPoints(0, 0, 100, 0);
    }
};

TEST_F(FormTest, ALineIsPlacedByItsEndPoints) {
    auto f = ui::MakeForm<LineForm>(app);
    EXPECT_EQ(f->Linie.Kind(), ui::ControlKind::Line);
    EXPECT_EQ(f->Linie.Left(), 300);
    EXPECT_EQ(f->Linie.Top(), 600);
    EXPECT_EQ(f->Linie.Width(), 600);
    EXPECT_EQ(f->Linie.Height(), 900);
    f->Linie.SetX2(1200);
    EXPECT_EQ(f->Linie.Left(), 900);
    EXPECT_EQ(f->Linie.Width(), 300);
    EXPECT_THROW(f->Linie.SetBorderWidth(0), ui::Error);
    EXPECT_EQ(f->Linie.BorderWidth(), 1);
}

TEST_F(FormTest, ALineTakesNoFocusAndAnUnloadResetsIt) {
    auto f = ui::MakeForm<LineForm>(app);
    f->Show();
    EXPECT_THROW(f->Linie.SetFocus(), ui::Error);
    f->Stueck[0].SetBorderColor(ui::Rgb(255, 0, 0));
    f->Linie.SetPoints(0, 0, 15, 15);
    f->Unload();
    EXPECT_EQ(f->Linie.X1(), 900);  // the design values again
    EXPECT_EQ(f->Stueck[0].BorderColor(), ui::syscolor::kWindowText);
}

}  // namespace
