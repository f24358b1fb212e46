// A click right after an input act counts like a later one. A real mouse's press and release may
// come in separate batches from the window system, so the loop may run a turn, and the view a
// sync, between them: the press has moved Qt's focus (a grid that lost it asks to be drawn
// again), and nothing the sync does may cancel the press.
#include <QPushButton>
#include <QTreeWidget>
#include <QRadioButton>
#include <functional>
#include <string>
#include <vector>

#include "person_input.h"
#include "qt_fixture.h"
#include "qtview/form_window.h"

namespace {

class EditAndWriteForm final : public ui::Form {
public:
    explicit EditAndWriteForm(ui::App& app) : ui::Form(app, "frmEditAndWrite") {}
    ui::FlexGrid Tabelle{*this, "Tabelle"};
    ui::CommandButton WriteMaschine{*this, "WriteMaschine"};
    ui::OptionButton Halt{*this, "Halt"};
    ui::CheckBox Merker{*this, "Merker"};
    ui::TreeView Ordner{*this, "Ordner"};

protected:
    void Design() override {
        Move(0, 0, 7000, 4000);
        Tabelle.Move(150, 150, 4000, 1500);
        Tabelle.SetRows(5);
        Tabelle.SetCols(3);
        WriteMaschine.Move(150, 1900, 2500, 450);
        WriteMaschine.SetCaption("in Maschine schreiben");
        Halt.Move(150, 2500, 1500, 300);
        Halt.SetCaption("Stopp");
        Merker.Move(150, 2900, 1500, 300);
        Merker.SetCaption("Merker");
        Ordner.Move(4400, 150, 2400, 1500);
        ui::TreeNode& wurzel = Ordner.Add(nullptr, ui::TreeRelation::Child, "K0", "modulparameter");
        Ordner.Add(&wurzel, ui::TreeRelation::Child, "K1", "B1");
        wurzel.SetExpanded(true);
    }
};

class ClickAfterInputTest : public QtViewTest {
protected:
    ClickAfterInputTest() {
        form = ui::MakeForm<EditAndWriteForm>(app);
        form->WriteMaschine.OnClick = [this] { clicks.push_back("WriteMaschine"); };
        form->Halt.OnClick = [this] { clicks.push_back("Halt"); };
        form->Merker.OnClick = [this] { clicks.push_back("Merker"); };
        form->Ordner.OnNodeClick = [this](ui::TreeNode& k) { clicks.push_back(k.Key()); };
        form->Show();
        Turns();
    }
    void Turns() {
        for (int i = 0; i < 3; ++i) Turn();
    }
    // The grid has the focus, in the model and on the screen, as after typing into it.
    void WorkInTheGrid() {
        form->Tabelle.SetFocus();
        Turns();
        ASSERT_TRUE(view->WidgetOf(form->Tabelle)->hasFocus());
    }

    std::unique_ptr<EditAndWriteForm> form;
    std::vector<std::string> clicks;
};

TEST_F(ClickAfterInputTest, APressAndReleaseWithALoopTurnBetweenStillClick) {
    struct Case {
        const char* control;
        std::function<ui::Control&(EditAndWriteForm&)> of;
    };
    const Case cases[] = {
        {"WriteMaschine", [](EditAndWriteForm& f) -> ui::Control& { return f.WriteMaschine; }},
        {"Halt", [](EditAndWriteForm& f) -> ui::Control& { return f.Halt; }},
        {"Merker", [](EditAndWriteForm& f) -> ui::Control& { return f.Merker; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        clicks.clear();
        WorkInTheGrid();
        QWidget* target = view->WidgetOf(c.of(*form));
        const QPoint at = persontest::Indicator(target);
        persontest::Press(target, at);
        Turns();
        persontest::Release(target, at);
        Turns();
        EXPECT_EQ(clicks, std::vector<std::string>{c.control});
        EXPECT_EQ(form->ActiveControl(), &c.of(*form)) << "the click gave the control the focus";
        EXPECT_TRUE(target->hasFocus()) << "the screen's focus follows the model's again";
    }
}

TEST_F(ClickAfterInputTest, TheFocusTheModelMovesMeanwhileReachesTheScreenOnceTheButtonIsUp) {
    WorkInTheGrid();
    QWidget* button = view->WidgetOf(form->WriteMaschine);
    persontest::Press(button, button->rect().center());
    Turns();
    // The program moves the focus while the person still holds the button: the press is not
    // taken from them, and the focus follows when the button is up, a click or not.
    form->Halt.SetFocus();
    Turns();
    EXPECT_TRUE(button->hasFocus());
    persontest::Release(button, QPoint(-20, -20));  // released off the button: no click
    Turns();
    EXPECT_TRUE(clicks.empty());
    EXPECT_TRUE(view->WidgetOf(form->Halt)->hasFocus());
}

TEST_F(ClickAfterInputTest, ATreeRowPressedWhileTheProgramTouchesTheTreeStillClicks) {
    // What the program may do to the tree while the button is down, none of which adds, removes
    // or renames a node.
    struct Case {
        const char* what;
        std::function<void(ui::TreeView&)> touch;
    };
    const Case cases[] = {
        {"a row highlighted", [](ui::TreeView& t) { t.Node("K0").SetBackColor(0xC0C0C0); }},
        {"the same nodes again", [](ui::TreeView& t) { t.Refresh(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clicks.clear();
        auto* tree = qobject_cast<QTreeWidget*>(view->WidgetOf(form->Ordner));
        ASSERT_NE(tree, nullptr);
        const auto rows = tree->findItems("B1", Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(rows.size(), 1);
        const QPoint at = tree->visualItemRect(rows.front()).center();
        persontest::Press(tree->viewport(), at);
        Turns();
        c.touch(form->Ordner);
        Turns();
        persontest::Release(tree->viewport(), at);
        Turns();
        EXPECT_EQ(clicks, std::vector<std::string>{"K1"});
        EXPECT_EQ(form->Ordner.SelectedItem(), &form->Ordner.Node("K1"));
    }
}

}  // namespace
