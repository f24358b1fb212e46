// What a window's sync costs: only the controls the model marks as changed are read again, and a
// window whose form did not change is not looked at.
#include <QLabel>
#include <QRect>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "qt_fixture.h"
#include "qtview/form_window.h"

namespace {

// Changes controls in the model, lets a Turn carry the changes to the widgets, and reads how far
// the window's ControlsLookedAt counter has moved. The counter runs on from the window's start, so
// the tests take its value once the form has settled and compare differences. One test sets a
// changing form beside an idle one; the other tries three kinds of change on a single label.
class SyncCostForm final : public ui::Form {
public:
    SyncCostForm(ui::App& app, std::string name) : ui::Form(app, std::move(name)) {}
    ui::Label Label1{*this, "Label1"};
    ui::Label Label2{*this, "Label2"};
    ui::Label Label3{*this, "Label3"};
    ui::CommandButton Command1{*this, "Command1"};

protected:
    void Design() override {
        // In units of 15 to the pixel: Label3 starts at (10, 70) and is 100 by 20 pixels in size.
        Move(0, 0, 6000, 4000);
        Label1.Move(150, 150, 1500, 300);
        Label2.Move(150, 600, 1500, 300);
        Label3.Move(150, 1050, 1500, 300);
        Command1.Move(150, 1500, 1500, 450);
    }
};

TEST_F(QtViewTest, AWindowWhoseFormDidNotChangeIsNotLookedAtAgain) {
    auto polled = ui::MakeForm<SyncCostForm>(app, "frmPolled");
    auto still = ui::MakeForm<SyncCostForm>(app, "frmStill");
    polled->Show();
    still->Show();
    Turn();
    Turn();  // the activation that showing caused comes back as input once
    const qtview::FormWindow* polledWindow = view->WindowOf(*polled);
    const qtview::FormWindow* stillWindow = view->WindowOf(*still);
    ASSERT_NE(polledWindow, nullptr);
    ASSERT_NE(stillWindow, nullptr);
    const std::uint64_t polledBefore = polledWindow->ControlsLookedAt();
    const std::uint64_t stillBefore = stillWindow->ControlsLookedAt();

    for (int i = 0; i < 5; ++i) {
        // The text differs on every pass, so each of the five turns has one real change to carry
        // over.
        polled->Label2.SetCaption("Wert " + std::to_string(i));
        Turn();
    }
    EXPECT_EQ(stillWindow->ControlsLookedAt(), stillBefore);
    EXPECT_EQ(polledWindow->ControlsLookedAt(), polledBefore + 5) << "one label per turn";
    const auto* label = qobject_cast<QLabel*>(view->WidgetOf(polled->Label2));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text().toStdString(), "Wert 4");
}

TEST_F(QtViewTest, AChangeOfOneControlReachesItsWidgetAlone) {
    // One change made on the model and the test of what its widget must show afterwards; the name
    // appears in the failure messages.
    struct Case {
        const char* what;
        std::function<void(SyncCostForm&)> change;
        std::function<bool(const QWidget&)> shown;
    };
    // The cases run in this order on the same form, so Label3 keeps the earlier changes, and
    // hiding it comes last. The geometry case divides by 15: 300, 750, 1800, 450 become 20, 50,
    // 120, 30.
    const Case cases[] = {
        {"caption", [](SyncCostForm& f) { f.Label3.SetCaption("Bürste"); },
         [](const QWidget& w) {
             return static_cast<const QLabel&>(w).text() == QString::fromUtf8("Bürste");
         }},
        {"geometry", [](SyncCostForm& f) { f.Label3.Move(300, 750, 1800, 450); },
         [](const QWidget& w) { return w.geometry() == QRect(20, 50, 120, 30); }},
        {"visible", [](SyncCostForm& f) { f.Label3.SetVisible(false); },
         [](const QWidget& w) { return w.isHidden(); }},
    };
    auto form = ui::MakeForm<SyncCostForm>(app, "frmOneChange");
    form->Show();
    Turn();
    const qtview::FormWindow* window = view->WindowOf(*form);
    ASSERT_NE(window, nullptr);
    for (const Case& c : cases) {
        // Read anew for each case, so the looks of earlier cases do not count. A difference of
        // exactly 1 shows that the other three controls were left alone.
        const std::uint64_t before = window->ControlsLookedAt();
        c.change(*form);
        Turn();
        EXPECT_EQ(window->ControlsLookedAt(), before + 1) << c.what;
        const QWidget* widget = view->WidgetOf(form->Label3);
        ASSERT_NE(widget, nullptr) << c.what;
        EXPECT_TRUE(c.shown(*widget)) << c.what;
    }
}

}  // namespace
