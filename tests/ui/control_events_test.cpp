// Control events as a person and as code cause them: option groups, control arrays, Enter and
// Esc, containers that hide or disable their children, typing.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "tests/ui/form_fixture.h"
#include "ui/enter_button.h"

namespace {

using Log = std::vector<std::string>;

// A dialog with an option group in a frame, an option on the form itself, a button array, a
// multi-line text box and default/cancel buttons.
class Dialog : public ui::Form {
public:
    Dialog(ui::App& app, Log& log) : Form(app, "frmDialog"), log_(log) {
        Option.Wire([this](ui::OptionButton& o, int i) {
            o.OnClick = [this, i] { log_.push_back("Option(" + std::to_string(i) + ").Click"); };
        });
        optAlone.OnClick = [this] { log_.push_back("optAlone.Click"); };
        Button.Wire([this](ui::CommandButton& b, int i) {
            b.OnClick = [this, i] { log_.push_back("Button(" + std::to_string(i) + ").Click"); };
        });
        cmdOk.OnClick = [this] { log_.push_back("cmdOk.Click"); };
        cmdCancel.OnClick = [this] { log_.push_back("cmdCancel.Click"); };
        txtMemo.OnChange = [this] { log_.push_back("txtMemo.Change"); };
    }

    ui::Frame fraGroup{*this, "fraGroup"};
    ui::ControlArray<ui::OptionButton> Option{*this, "Option", &fraGroup};
    ui::OptionButton optAlone{*this, "optAlone"};
    ui::ControlArray<ui::CommandButton> Button{*this, "Button"};
    ui::TextBox txtName{*this, "txtName"};
    ui::TextBox txtMemo{*this, "txtMemo"};
    ui::PictureBox picPanel{*this, "picPanel", &fraGroup};
    ui::CommandButton cmdInPanel{*this, "cmdInPanel", &picPanel};
    ui::CommandButton cmdOk{*this, "cmdOk"};
    ui::CommandButton cmdCancel{*this, "cmdCancel"};

protected:
    void Design() override {
        for (int i = 0; i < 3; ++i) {
            Option.Add(i).SetCaption("Option " + std::to_string(i));
            Button.Add(i).SetCaption("Button " + std::to_string(i));
        }
        optAlone.SetValue(true);
        txtMemo.SetMultiLine(true);
        cmdOk.SetDefault(true);
        cmdCancel.SetCancel(true);
    }

private:
    Log& log_;
};

class ControlEventsTest : public FormTest {
protected:
    std::unique_ptr<Dialog> dlg = ui::MakeForm<Dialog>(app, log);
};

TEST_F(ControlEventsTest, OptionButtonsAreExclusiveWithinTheirContainerAndClickFromCode) {
    dlg->Show();
    log.clear();

    dlg->Option[1].SetValue(true);
    dlg->Option[1].SetValue(true);  // already set: no second Click
    EXPECT_EQ(log, (Log{"Option(1).Click"}));
    EXPECT_TRUE(dlg->optAlone.Value());  // another container, another group

    dlg->Option[2].ClickByUser();
    EXPECT_FALSE(dlg->Option[1].Value());
    EXPECT_TRUE(dlg->Option[2].Value());
    EXPECT_TRUE(dlg->optAlone.Value());
    EXPECT_EQ(log, (Log{"Option(1).Click", "Option(2).Click"}));
    EXPECT_TRUE(dlg->Option[2].HasFocus());

    dlg->Option[2].SetValue(false);  // clearing fires nothing
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(ControlEventsTest, ControlArrayEventsCarryTheIndexAlsoForElementsLoadedAtRunTime) {
    dlg->Show();
    log.clear();
    dlg->Button[2].ClickByUser();

    ui::CommandButton& added = dlg->Button.Load(5);
    EXPECT_EQ(added.Index(), 5);
    EXPECT_EQ(added.Caption(), "Button 0");  // a copy of the first element
    EXPECT_FALSE(added.Visible());
    EXPECT_THROW(added.ClickByUser(), ui::InputRefused);
    added.SetVisible(true);
    added.ClickByUser();
    EXPECT_EQ(log, (Log{"Button(2).Click", "Button(5).Click"}));

    EXPECT_EQ(dlg->Button.Indexes(), (std::vector<int>{0, 1, 2, 5}));
    try {
        dlg->Button.Unload(0);
        ADD_FAILURE() << "a design element was unloaded";
    } catch (const ui::Error& e) {
        EXPECT_EQ(e.Number(), ui::error_number::kCannotUnloadDesignControl);
    }
    try {
        (void)dlg->Button[4];
        ADD_FAILURE() << "a missing element was found";
    } catch (const ui::Error& e) {
        EXPECT_EQ(e.Number(), ui::error_number::kControlArrayElementMissing);
    }

    // Unloading the form drops the run-time element; the design elements come back as designed
    // and keep their wiring.
    dlg->Button[1].SetCaption("changed");
    dlg->Unload();
    EXPECT_EQ(dlg->Button.Indexes(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(dlg->Button[1].Caption(), "Button 1");
    dlg->Show();
    log.clear();
    dlg->Button[1].ClickByUser();
    dlg->Button.Load(5).SetVisible(true);
    dlg->Button[5].ClickByUser();
    EXPECT_EQ(log, (Log{"Button(1).Click", "Button(5).Click"}));
}

TEST_F(ControlEventsTest, EnterClicksTheDefaultButtonAndEscTheCancelButton) {
    struct Case {
        const char* focus;
        int key;
        const char* expected;  // the click, or "" for none
    };
    const Case cases[] = {
        {"txtName", ui::vk::kReturn, "cmdOk.Click"},
        {"txtMemo", ui::vk::kReturn, "txtMemo.Change"},  // a new line instead
        {"Button", ui::vk::kReturn, "Button(1).Click"},  // the focused button answers Enter
        {"txtMemo", ui::vk::kEscape, "cmdCancel.Click"},
        {"cmdOk", ui::vk::kEscape, "cmdCancel.Click"},
    };
    dlg->Show();
    for (const Case& c : cases) {
        dlg->FindControl(c.focus, std::string(c.focus) == "Button" ? 1 : -1)->SetFocus();
        log.clear();
        dlg->PressKey(c.key);
        EXPECT_EQ(log, (Log{c.expected})) << c.focus << " " << c.key;
    }
    EXPECT_EQ(dlg->txtMemo.Text(), "\r\n");

    // A disabled or hidden default button does not answer.
    dlg->txtName.SetFocus();
    dlg->cmdOk.SetEnabled(false);
    dlg->cmdCancel.SetVisible(false);
    log.clear();
    dlg->PressKey(ui::vk::kReturn);
    dlg->PressKey(ui::vk::kEscape);
    EXPECT_TRUE(log.empty());

    // Only one default button per form.
    dlg->Button[0].SetDefault(true);
    EXPECT_FALSE(dlg->cmdOk.Default());
    EXPECT_EQ(dlg->DefaultButton(), &dlg->Button[0]);
}

// The button Enter clicks is the one drawn with the default frame: the focused button, else the
// Default button; the view redraws the Default button whenever the focus reaches or leaves a
// button, so that its frame comes and goes with it.
TEST_F(ControlEventsTest, TheButtonEnterClicksFollowsTheFocus) {
    dlg->Show();
    dlg->txtName.SetFocus();
    ASSERT_TRUE(dlg->cmdOk.Default());
    EXPECT_EQ(ui::EnterButton(*dlg), &dlg->cmdOk);
    auto neuGezeichnet = [this] {
        const std::vector<ui::Control*> geaendert = dlg->TakeChangedControls();
        return std::find(geaendert.begin(), geaendert.end(), &dlg->cmdOk) != geaendert.end();
    };
    (void)dlg->TakeChangedControls();
    dlg->Button[1].SetFocus();
    EXPECT_EQ(ui::EnterButton(*dlg), &dlg->Button[1]);
    EXPECT_TRUE(neuGezeichnet()) << "the Default button keeps its frame beside the focus";
    dlg->txtName.SetFocus();
    EXPECT_EQ(ui::EnterButton(*dlg), &dlg->cmdOk);
    EXPECT_TRUE(neuGezeichnet()) << "the Default button does not take its frame back";
}

// A space typed (as the view hands every key with a character over) is the space bar: it
// presses a focused button or option button and is a blank in a text box.
TEST_F(ControlEventsTest, ATypedSpacePressesTheFocusedButtonAndIsABlankInATextBox) {
    dlg->Show();
    log.clear();
    dlg->Button[1].SetFocus();
    dlg->TypeText(" ");
    dlg->Option[2].SetFocus();
    dlg->TypeText(" ");
    EXPECT_EQ(log, (Log{"Button(1).Click", "Option(2).Click"}));
    dlg->txtName.SetFocus();
    dlg->TypeText("a b");
    EXPECT_EQ(dlg->txtName.Text(), "a b");
}

TEST_F(ControlEventsTest, HiddenOrDisabledContainersHideAndDisableTheirChildren) {
    dlg->Show();
    dlg->cmdInPanel.SetFocus();

    dlg->fraGroup.SetVisible(false);
    EXPECT_TRUE(dlg->cmdInPanel.Visible());  // its own flag stays
    EXPECT_FALSE(dlg->cmdInPanel.EffectivelyVisible());
    EXPECT_FALSE(dlg->Option[0].EffectivelyVisible());
    EXPECT_FALSE(dlg->cmdInPanel.HasFocus());  // the focus moved on
    EXPECT_THROW(dlg->cmdInPanel.ClickByUser(), ui::InputRefused);
    EXPECT_THROW(dlg->cmdInPanel.SetFocus(), ui::Error);

    dlg->fraGroup.SetVisible(true);
    dlg->picPanel.SetEnabled(false);
    EXPECT_TRUE(dlg->cmdInPanel.EffectivelyVisible());
    EXPECT_FALSE(dlg->cmdInPanel.EffectivelyEnabled());
    EXPECT_TRUE(dlg->Option[0].EffectivelyEnabled());  // a sibling of the panel, not a child
    EXPECT_THROW(dlg->cmdInPanel.ClickByUser(), ui::InputRefused);

    dlg->picPanel.SetEnabled(true);
    dlg->Hide();
    EXPECT_THROW(dlg->cmdInPanel.ClickByUser(), ui::InputRefused);
}

TEST_F(ControlEventsTest, TypingGoesThroughKeyPressAndRespectsMaxLength) {
    dlg->Show();
    std::string keys;
    dlg->txtName.OnKeyPress = [&](int& ascii) {
        keys += static_cast<char>(ascii);
        if (ascii == 'x') ascii = 0;                    // swallowed
        if (ascii >= 'a' && ascii <= 'z') ascii -= 32;  // upper case
    };
    int changes = 0;
    dlg->txtName.OnChange = [&] { ++changes; };
    dlg->txtName.SetMaxLength(4);

    dlg->txtName.TypeText("abxcde");
    EXPECT_EQ(dlg->txtName.Text(), "ABCD");
    EXPECT_EQ(keys, "abxcde");
    EXPECT_EQ(changes, 4);

    dlg->PressKey(ui::vk::kBack);
    dlg->PressKey(ui::vk::kHome);
    dlg->TypeText("ä");
    EXPECT_EQ(dlg->txtName.Text(), "äABC");
    EXPECT_EQ(dlg->txtName.SelStart(), 1);

    dlg->txtName.SetText("new");  // from code: Change, caret to the start
    EXPECT_EQ(changes, 7);
    EXPECT_EQ(dlg->txtName.SelStart(), 0);
}

TEST_F(ControlEventsTest, NumberPadKeysTypeTheirCharacters) {
    dlg->Show();
    dlg->txtName.SetFocus();
    std::vector<int> downs;
    dlg->txtName.OnKeyDown = [&](int& code, int) { downs.push_back(code); };
    for (const int code : {96 + 7, 110, 109, 108, 106, 107, 111}) dlg->PressKey(code);
    EXPECT_EQ(dlg->txtName.Text(), "7.-*+/") << "the separator key 108 types nothing";
    EXPECT_EQ(downs, (std::vector<int>{103, 110, 109, 108, 106, 107, 111}));

    // A key whose character comes with it (the decimal key of a "," layout) keeps its code.
    downs.clear();
    dlg->PressTypingKey(110, 0, ",");
    EXPECT_EQ(dlg->txtName.Text(), "7.-*+/,");
    EXPECT_EQ(downs, std::vector<int>{110});
}

TEST_F(ControlEventsTest, TabMovesTheFocusInTabOrder) {
    dlg->Show();
    dlg->txtMemo.SetTabIndex(-1);  // first, ahead of every control at 0
    dlg->cmdOk.SetTabStop(false);
    dlg->txtMemo.SetFocus();
    std::vector<std::string> order;
    for (int i = 0; i < 4; ++i) {
        dlg->PressKey(ui::vk::kTab);
        ui::Control* c = dlg->ActiveControl();
        order.push_back(c->Name() + (c->Index() >= 0 ? std::to_string(c->Index()) : ""));
    }
    EXPECT_EQ(order, (std::vector<std::string>{"Option0", "Option1", "Option2", "optAlone"}));
    dlg->PressKey(ui::vk::kTab, ui::shift::kShift);
    EXPECT_EQ(dlg->ActiveControl(), &dlg->Option[2]);
}

}  // namespace
