/*
 * Implements the five simple controls as thin layers over Control: setters pass new values to
 * Assign and, where a change has consequences, act on its result by measuring a label or firing
 * Click. The ByUser methods stand for a person's input; they call RequireReachable first, then
 * move the focus on controls that take it, then go through the same events or setters as code
 * does. Command and option buttons also walk the form's control list to keep a flag exclusive.
 * Properties sit in one struct or string per control, so resetting and copying are single
 * assignments that leave the event handlers out.
 */
#include "ui/basic_controls.h"

#include "ui/app.h"
#include "ui/error.h"
#include "ui/form.h"

namespace ui {

// Each "&" is dropped and the character after it is copied unseen, so the second half of "&&" is
// not taken for a new marker: "Save && E&xit" becomes "Save & Exit". An "&" at the very end has
// nothing to mark and stays.
std::string ShownCaption(const std::string& caption, bool useMnemonic) {
    if (!useMnemonic) return caption;
    std::string out;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&' && i + 1 < caption.size()) ++i;
        out += caption[i];
    }
    return out;
}

// --- Label ----------------------------------------------------------------------------------

Label::Label(Form& form, std::string name, Control* container)
    : Control(form, ControlKind::Label, std::move(name), container) {}

// Caption, AutoSize, WordWrap and UseMnemonic all feed the measured size, so a change to one of
// them measures again; alignment and back style do not.
void Label::SetCaption(std::string text) {
    if (Assign(l_.caption, std::move(text))) Measure();
}
void Label::SetAlignment(Align a) { Assign(l_.alignment, a); }
void Label::SetAutoSize(bool on) {
    if (Assign(l_.autoSize, on)) Measure();
}
void Label::SetWordWrap(bool on) {
    if (Assign(l_.wordWrap, on)) Measure();
}
void Label::SetBackStyle(int style) {
    if (style != 0 && style != 1) {
        throw Error(error_number::kInvalidPropertyValue, Name() + ": Invalid property value");
    }
    Assign(l_.backStyle, style);
}
void Label::SetUseMnemonic(bool on) {
    if (Assign(l_.useMnemonic, on)) Measure();
}

// Measure sets the width and height itself, and the flag keeps a layout notice raised by that from
// starting another measurement.
void Label::LayoutChanged() {
    if (!measuring_) Measure();
}

// Does nothing unless AutoSize is on, so a label without it keeps the size it was given.
void Label::Measure() {
    if (!l_.autoSize || measuring_) return;
    const platform::TextMetrics& metrics = Application().Metrics();
    const TextFont& font = Font();
    // Padding per side, counted twice in each dimension: with a border it is 30 twips, so 60 go to
    // the width and 60 to the height.
    const Twips pad = BorderStyle() == Border::FixedSingle ? 2 * kTwipsPerPixel : 0;
    const std::string text = ShownCaption(l_.caption, l_.useMnemonic);
    measuring_ = true;
    if (l_.wordWrap) {
        // The wrap width is what remains inside the border: a bordered label 1200 twips wide
        // breaks its text at 1140, and three lines give three line heights plus 60.
        const int avail = static_cast<int>(Width() - 2 * pad);
        const auto lines = metrics.WrapLines(text, font.size, font.bold, avail);
        SetHeight(static_cast<Twips>(lines.size()) * metrics.LineHeight(font.size, font.bold) +
                  2 * pad);
    } else {
        // Without wrapping both dimensions follow the text, so a width set by hand is replaced at
        // the next measurement.
        SetWidth(metrics.TextWidth(text, font.size, font.bold) + 2 * pad);
        SetHeight(metrics.TextHeight(text, font.size, font.bold) + 2 * pad);
    }
    measuring_ = false;
}

void Label::ClickByUser() {
    RequireReachable("click");
    Fire(OnClick);
}

// A double-click delivers Click first and DblClick second, after a single reachability check for
// both.
void Label::DblClickByUser() {
    RequireReachable("double-click");
    Fire(OnClick);
    Fire(OnDblClick);
}

void Label::ResetToDefaults() {
    Control::ResetToDefaults();
    l_ = {};
}

void Label::CopyPropertiesFrom(const Control& other) {
    Control::CopyPropertiesFrom(other);
    l_ = static_cast<const Label&>(other).l_;
}

// --- Frame ----------------------------------------------------------------------------------

Frame::Frame(Form& form, std::string name, Control* container)
    : Control(form, ControlKind::Frame, std::move(name), container) {}

void Frame::SetCaption(std::string text) { Assign(caption_, std::move(text)); }

void Frame::ClickByUser() {
    RequireReachable("click");
    Fire(OnClick);
}

void Frame::ResetToDefaults() {
    Control::ResetToDefaults();
    caption_.clear();
}

void Frame::CopyPropertiesFrom(const Control& other) {
    Control::CopyPropertiesFrom(other);
    caption_ = static_cast<const Frame&>(other).caption_;
}

// --- CommandButton --------------------------------------------------------------------------

CommandButton::CommandButton(Form& form, std::string name, Control* container)
    : Control(form, ControlKind::CommandButton, std::move(name), container) {}

void CommandButton::SetCaption(std::string text) { Assign(b_.caption, std::move(text)); }

// The other buttons lose the flag before this one gets it, so two are never set at once. Turning
// it off touches only this button and can leave the form without a default.
void CommandButton::SetDefault(bool on) {
    if (on) {
        for (Control* c : OwnerForm().Controls()) {
            if (c != this && c->Kind() == ControlKind::CommandButton) {
                static_cast<CommandButton*>(c)->ClearDefaultFlag();
            }
        }
    }
    Assign(b_.isDefault, on);
}

void CommandButton::SetCancel(bool on) {
    if (on) {
        for (Control* c : OwnerForm().Controls()) {
            if (c != this && c->Kind() == ControlKind::CommandButton) {
                static_cast<CommandButton*>(c)->ClearCancelFlag();
            }
        }
    }
    Assign(b_.isCancel, on);
}

void CommandButton::ClearDefaultFlag() { Assign(b_.isDefault, false); }
void CommandButton::ClearCancelFlag() { Assign(b_.isCancel, false); }

void CommandButton::SetStyle(int style) {
    if (style != 0 && style != 1) {
        throw Error(error_number::kInvalidPropertyValue, Name() + ": Invalid property value");
    }
    Assign(b_.style, style);
}

// LoadPicture runs before Assign, so when it raises the error for a missing file the previous
// picture stays.
void CommandButton::SetPicture(std::string file) {
    Assign(b_.picture, Application().LoadPicture(file));
}

// Nothing is stored: true fires Click without the reachability check or focus change of a person's
// click, and false has no effect.
void CommandButton::SetValue(bool on) {
    if (on) Fire(OnClick);
}

void CommandButton::ClickByUser() {
    RequireReachable("click");
    FocusByUser();
    Fire(OnClick);
}

void CommandButton::ResetToDefaults() {
    Control::ResetToDefaults();
    b_ = {};
}

// The cast relies on the source being a CommandButton too; the other overrides here expect their
// own kind in the same way.
void CommandButton::CopyPropertiesFrom(const Control& other) {
    Control::CopyPropertiesFrom(other);
    b_ = static_cast<const CommandButton&>(other).b_;
    // A copy is never the form's default or cancel button as well.
    b_.isDefault = false;
    b_.isCancel = false;
}

// --- CheckBox -------------------------------------------------------------------------------

CheckBox::CheckBox(Form& form, std::string name, Control* container)
    : Control(form, ControlKind::CheckBox, std::move(name), container) {}

void CheckBox::SetCaption(std::string text) { Assign(c_.caption, std::move(text)); }

// The range check comes before the assignment, so a refused value changes nothing and fires
// nothing. Setting the current value again is silent.
void CheckBox::SetValue(int value) {
    if (value < 0 || value > 2) {
        throw Error(error_number::kInvalidPropertyValue, Name() + ": Invalid property value");
    }
    if (Assign(c_.value, value)) Fire(OnClick);
}

void CheckBox::SetAlignment(Align a) { Assign(c_.alignment, a); }

void CheckBox::ClickByUser() {
    RequireReachable("click");
    FocusByUser();
    // The new value always differs from the old one (0 gives 1, 1 and 2 give 0), so going through
    // SetValue fires Click exactly once.
    SetValue(c_.value == 0 ? 1 : 0);
}

// Writes the fields directly instead of calling SetValue, so a checked box returns to 0 without a
// Click from here.
void CheckBox::ResetToDefaults() {
    Control::ResetToDefaults();
    c_ = {};
}

void CheckBox::CopyPropertiesFrom(const Control& other) {
    Control::CopyPropertiesFrom(other);
    c_ = static_cast<const CheckBox&>(other).c_;
}

// --- OptionButton ---------------------------------------------------------------------------

OptionButton::OptionButton(Form& form, std::string name, Control* container)
    : Control(form, ControlKind::OptionButton, std::move(name), container) {}

void OptionButton::SetCaption(std::string text) { Assign(o_.caption, std::move(text)); }

// Clearing a button affects neither its neighbours nor fires an event, so a group may have no
// choice at all.
void OptionButton::SetValue(bool on) {
    if (!on) {
        Assign(o_.value, false);
        return;
    }
    if (o_.value) return;
    for (Control* c : OwnerForm().Controls()) {
        // Equal container pointers define the group: buttons in two frames of one form do not
        // clear each other.
        if (c != this && c->Kind() == ControlKind::OptionButton && c->Container() == Container()) {
            auto* other = static_cast<OptionButton*>(c);
            other->Assign(other->o_.value, false);
        }
    }
    // Set only after the others are cleared and before Click fires, so the handler already finds
    // this button as the group's single choice.
    Assign(o_.value, true);
    Fire(OnClick);
}

void OptionButton::SetAlignment(Align a) { Assign(o_.alignment, a); }

void OptionButton::ClickByUser() {
    RequireReachable("click");
    FocusByUser();
    SetValue(true);
}

void OptionButton::ResetToDefaults() {
    Control::ResetToDefaults();
    o_ = {};
}

void OptionButton::CopyPropertiesFrom(const Control& other) {
    Control::CopyPropertiesFrom(other);
    o_ = static_cast<const OptionButton&>(other).o_;
    o_.value = false;  // a new element does not take the group's choice
}

}  // namespace ui
