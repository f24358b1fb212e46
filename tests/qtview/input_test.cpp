// A person's input on the rendered widgets reaches the model through the loop, and the model's
// changes reach the widgets after a turn.
#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "qt_fixture.h"
#include "qtview/form_window.h"

namespace {

// The form the tests below share: two buttons, a text box and a file dialog. The tests plug their
// handlers into the controls, while refuseClose and queries let them steer and observe the closing
// of the window.
class ButtonForm final : public ui::Form {
public:
    explicit ButtonForm(ui::App& app) : ui::Form(app, "frmButtons") {}
    ui::CommandButton Command1{*this, "Command1"};
    ui::CommandButton Command2{*this, "Command2"};
    ui::TextBox Text1{*this, "Text1"};
    ui::CommonDialog Dialog1{*this, "Dialog1"};
    // The answer OnQueryUnload gives: true keeps the form loaded.
    bool refuseClose = false;
    std::vector<ui::UnloadMode> queries;

protected:
    void Design() override {
        // Positions and sizes are in twips, 15 to a pixel: the form is 400 by 200 px, a button 100
        // by 30 and the text box 200 by 22.
        Move(0, 0, 6000, 3000);
        Command1.Move(150, 150, 1500, 450);
        Command1.SetCaption("&Start");
        Command2.Move(1800, 150, 1500, 450);
        Command2.SetCaption("Stop");
        Text1.Move(150, 900, 3000, 330);
    }
    void OnQueryUnload(bool& cancel, ui::UnloadMode mode) override {
        // Noted before the answer, so a refused close is counted as well.
        queries.push_back(mode);
        cancel = refuseClose;
    }
};

TEST_F(QtViewTest, ClickOnButtonRunsClickHandlerAndCaptionChangeShowsAfterTurn) {
    auto form = ui::MakeForm<ButtonForm>(app);
    int clicks = 0;
    form->Command1.OnClick = [&] { ++clicks; };
    form->Show();
    Turn();
    auto* button = qobject_cast<QPushButton*>(view->WidgetOf(form->Command1));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), "&Start");

    Click(button);
    Turn();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(form->ActiveControl(), &form->Command1) << "the click gave the button the focus";

    form->Command1.SetCaption("Weiter");
    EXPECT_EQ(button->text(), "&Start") << "the view follows the model only after a turn";
    Turn();
    EXPECT_EQ(button->text(), "Weiter");
}

// An error that escapes a click handler goes to the App's guard with the clicked window, and
// the program goes on taking clicks.
TEST_F(QtViewTest, AnErrorEscapingAClickHandlerGoesToTheGuardAndClicksGoOn) {
    auto form = ui::MakeForm<ButtonForm>(app);
    form->Command1.OnClick = [] { throw std::out_of_range("planted"); };
    int clicks = 0;
    form->Command2.OnClick = [&] { ++clicks; };
    std::vector<std::string> gemeldet;
    // The guard receives the form and the exception; joining the form's name with the message
    // shows in one comparison that both are the right ones.
    app.SetHandlerErrorGuard([&](ui::Form& f, const std::exception& e) {
        gemeldet.push_back(f.Name() + ": " + e.what());
    });
    form->Show();
    Turn();
    Click(view->WidgetOf(form->Command1));
    Turn();
    EXPECT_EQ(gemeldet, std::vector<std::string>{"frmButtons: planted"});
    Click(view->WidgetOf(form->Command2));
    Turn();
    EXPECT_EQ(clicks, 1);
    // The guard refers to the local gemeldet, while app belongs to the fixture and outlives this
    // function, so the guard is taken out before the vector goes.
    app.SetHandlerErrorGuard({});
}

// The click is made while the button is still enabled on both sides, but the model disables it
// before the loop gets its turn. The handler must then not run, and dropping the click must not
// raise an error out of the turn.
TEST_F(QtViewTest, ClickThatRacedAModelChangeIsDropped) {
    auto form = ui::MakeForm<ButtonForm>(app);
    int clicks = 0;
    form->Command1.OnClick = [&] { ++clicks; };
    form->Show();
    Turn();
    QWidget* button = view->WidgetOf(form->Command1);
    Click(button);
    // The program disables the button before the click is handled.
    form->Command1.SetEnabled(false);
    EXPECT_NO_THROW(Turn());
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button->isEnabled());
}

// Follows five keys through the model: "a" is typed, "x" is zeroed by the handler, "b" is typed
// and removed again by Backspace, and the last key adds "ü". That leaves "aü", first in the model
// and one turn later in the widget.
TEST_F(QtViewTest, KeysGoThroughTheModelAndTheTextBoxShowsItsText) {
    auto form = ui::MakeForm<ButtonForm>(app);
    // The program swallows "x", as a KeyPress handler may.
    form->Text1.OnKeyPress = [](int& ascii) {
        if (ascii == 'x') ascii = 0;
    };
    form->Show();
    form->Text1.SetFocus();
    Turn();
    auto* edit = qobject_cast<QLineEdit*>(view->WidgetOf(form->Text1));
    ASSERT_NE(edit, nullptr);

    persontest::KeyInto(edit, Qt::Key_A);
    persontest::KeyInto(edit, Qt::Key_X);
    persontest::KeyInto(edit, Qt::Key_B);
    persontest::KeyInto(edit, Qt::Key_Backspace);
    // The text passed along decides what is typed, not the key code: Key_C arrives as "ü".
    persontest::KeyInto(edit, Qt::Key_C, QString::fromUtf8("\xC3\xBC"));  // a composed "ü"
    EXPECT_EQ(edit->text(), "") << "Qt edited the text itself";
    Turn();
    EXPECT_EQ(form->Text1.Text(), "a\xC3\xBC");
    Turn();  // the keys ran in the last turn; the view shows their result at the next
    EXPECT_EQ(edit->text(), QString::fromUtf8("a\xC3\xBC"));
    // The position counts characters, not bytes: "aü" is three bytes in the model's UTF-8 but two
    // characters in the line edit.
    EXPECT_EQ(edit->cursorPosition(), 2);

    // Tab moves the model's focus to the next control in tab order.
    persontest::KeyInto(edit, Qt::Key_Tab);
    Turn();
    EXPECT_NE(form->ActiveControl(), &form->Text1);
}

// A key on the number pad must report a code of its own in KeyDown and KeyUp, yet the same
// character as the main keyboard in KeyPress. Programs can then tell the two 4 keys apart while
// the text box takes both.
TEST_F(QtViewTest, NumberPadKeysKeepTheirCodesAndStillType) {
    auto form = ui::MakeForm<ButtonForm>(app);
    std::vector<int> downs, presses, ups;
    form->Text1.OnKeyDown = [&](int& code, int) { downs.push_back(code); };
    form->Text1.OnKeyPress = [&](int& ascii) { presses.push_back(ascii); };
    form->Text1.OnKeyUp = [&](int& code, int) { ups.push_back(code); };
    form->Show();
    form->Text1.SetFocus();
    Turn();
    QWidget* edit = view->WidgetOf(form->Text1);
    ASSERT_NE(edit, nullptr);

    for (const Qt::Key key : {Qt::Key_4, Qt::Key_Period, Qt::Key_Minus})
        persontest::KeyInto(edit, key, Qt::KeypadModifier);
    persontest::KeyInto(edit, Qt::Key_4);  // the top row's 4 for comparison
    Turn();
    // The pad's 4, period and minus give 100, 110 and 109; the top row's 4 gives the code of its
    // character, 52.
    EXPECT_EQ(downs, (std::vector<int>{100, 110, 109, '4'}));
    EXPECT_EQ(presses, (std::vector<int>{'4', '.', '-', '4'}));
    EXPECT_EQ(ups, downs);
    EXPECT_EQ(form->Text1.Text(), "4.-4");
}

// Closes the same window twice, first refused and then allowed. After a refusal both sides must
// stay as they were, the form loaded and the Qt window visible; after consent both must go.
TEST_F(QtViewTest, ClosingTheWindowAsksQueryUnloadAndFollowsTheAnswer) {
    auto form = ui::MakeForm<ButtonForm>(app);
    form->Show();
    Turn();
    QWidget* window = view->WindowOf(*form);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->isVisible());

    form->refuseClose = true;
    window->close();
    Turn();
    ASSERT_EQ(form->queries.size(), 1u);
    // The mode tells the form that the person closed the window, as opposed to the program
    // unloading it.
    EXPECT_EQ(form->queries[0], ui::UnloadMode::FormControlMenu);
    EXPECT_TRUE(form->Loaded());
    EXPECT_TRUE(window->isVisible());

    form->refuseClose = false;
    window->close();
    Turn();
    EXPECT_FALSE(form->Loaded());
    EXPECT_FALSE(window->isVisible());
}

TEST_F(QtViewTest, HandlerThatWaitsStillGetsTheClicksOfOtherButtons) {
    auto form = ui::MakeForm<ButtonForm>(app);
    std::vector<std::string> events;
    bool stopped = false;
    // This handler does not return until the other button's handler has run, so the second click
    // has to be delivered from inside the first one's wait.
    form->Command1.OnClick = [&] {
        events.push_back("start");
        // A wait loop as the program writes them: the loop blocks in Qt until input arrives.
        loop.WaitUntil([&] { return stopped; });
        events.push_back("start done");
    };
    form->Command2.OnClick = [&] {
        events.push_back("stop");
        stopped = true;
    };
    form->Show();
    Turn();
    QWidget* stop = view->WidgetOf(form->Command2);
    // Fired by Qt's own timer, so the click comes while the loop is waiting inside Command1's
    // handler. Passing the button as context drops the timer should the widget be destroyed first.
    QTimer::singleShot(20, stop, [stop] { Click(stop); });
    Deadline(5000);
    // On a timeout this releases the inner wait too; otherwise the handler would never return and
    // the outer wait could not end.
    loop.When([this] { return timedOut; }, [&] { stopped = true; });
    Click(view->WidgetOf(form->Command1));
    loop.WaitUntil([&] { return events.size() >= 3 || timedOut; });
    EXPECT_FALSE(timedOut);
    // "start done" in last place proves that the second handler ran to its end within the first
    // one's wait.
    EXPECT_EQ(events, (std::vector<std::string>{"start", "stop", "start done"}));
}

TEST_F(QtViewTest, MessageBoxAnswersTheWaitingCode) {
    // Zero stands for no answer yet; the wait further down ends as soon as the box has returned a
    // button's value.
    int result = 0;
    // The condition holds at once, so the box opens from within the loop. MsgBox gives its answer
    // as a return value and keeps this callback busy meanwhile; the callback below has to run
    // during that time to press the button.
    loop.When([] { return true; },
              [&] { result = app.MsgBox("Weiter?", ui::msgbox::kYesNo, "Frage"); });
    loop.When(
        [] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (qobject_cast<QMessageBox*>(w) != nullptr && w->isVisible()) return true;
            return false;
        },
        [] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (auto* box = qobject_cast<QMessageBox*>(w); box != nullptr && box->isVisible()) {
                    EXPECT_EQ(box->text(), "Weiter?");
                    persontest::Click(box->button(QMessageBox::No));
                }
            }
        });
    Deadline(5000);
    loop.WaitUntil([&] { return result != 0; });
    EXPECT_FALSE(timedOut);
    EXPECT_EQ(result, ui::msgbox::kNo);
}

TEST_F(QtViewTest, SaveDialogAnswersWithTheWindowsPathInTheInstallTree) {
    const std::filesystem::path folder =
        std::filesystem::path(home.path().toStdString()) / "drive_c" / "Quorvell";
    // The folder must exist beforehand: the dialog is expected to open in it, and its name on disk
    // supplies the spelling checked at the end.
    std::filesystem::create_directories(folder);
    auto form = ui::MakeForm<ButtonForm>(app);
    form->Show();
    Turn();
    // Written in lower case on purpose: the path must still lead to "Quorvell", as Windows ignores
    // case, and the answer must carry the name as it stands on disk.
    form->Dialog1.SetInitDir("C:\\quorvell");
    form->Dialog1.SetFilter("Parameter (*.par)|*.par|Alle|*.*");
    form->Dialog1.SetDialogTitle("Speichern");
    bool done = false;
    loop.When([] { return true; },
              [&] {
                  form->Dialog1.ShowSave();
                  done = true;
              });
    loop.When(
        [] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (qobject_cast<QFileDialog*>(w) != nullptr && w->isVisible()) return true;
            return false;
        },
        [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<QFileDialog*>(w);
                if (dialog == nullptr || !dialog->isVisible()) continue;
                EXPECT_EQ(dialog->windowTitle(), "Speichern");
                EXPECT_EQ(std::filesystem::path(dialog->directory().absolutePath().toStdString()),
                          folder);
                // The person types the name and presses Return.
                auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
                ASSERT_NE(name, nullptr);
                persontest::Click(name);
                persontest::TypeInto(name, "werte.par");
                // Return accepts the dialog by keyboard; werte.par does not exist yet, which a
                // save dialog allows.
                persontest::KeyInto(name, Qt::Key_Return);
            }
        });
    Deadline(5000);
    loop.WaitUntil([&] { return done; });
    EXPECT_FALSE(timedOut);
    EXPECT_EQ(form->Dialog1.FileName(), "C:\\Quorvell\\werte.par");
}

}  // namespace

namespace {

TEST_F(QtViewTest, AControlWithTheCustomPointerShowsAPointingHand) {
    auto form = ui::MakeForm<ButtonForm>(app);
    form->Command1.SetPointer(ui::MousePointer::Custom);
    form->Show();
    Turn();
    EXPECT_EQ(view->WidgetOf(form->Command1)->cursor().shape(), Qt::PointingHandCursor);
    // The attribute is asked rather than the shape, because a widget without a cursor of its own
    // reports the one it inherits. Qt sets WA_SetCursor while a widget has its own.
    EXPECT_FALSE(view->WidgetOf(form->Command2)->testAttribute(Qt::WA_SetCursor));

    form->Command1.SetPointer(ui::MousePointer::Default);
    Turn();
    EXPECT_FALSE(view->WidgetOf(form->Command1)->testAttribute(Qt::WA_SetCursor));
}

}  // namespace
