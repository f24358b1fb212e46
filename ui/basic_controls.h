#pragma once
// Label, frame, command button, check box and option button.
#include <functional>
#include <string>

#include "ui/control.h"

namespace ui {

// The caption as shown: with mnemonics on, "&" marks the next letter and "&&" shows one "&".
std::string ShownCaption(const std::string& caption, bool useMnemonic);

// A text label. With AutoSize it takes the size of its text from the App's text metrics: the
// widest line by the number of lines; with WordWrap as well, its width stays and the text is
// broken at blanks to fit, the height following the lines. A single border adds 2 pixels
// (30 twips) on every side. A line break in the caption ("\n", "\r\n") starts a new line; with
// UseMnemonic an "&" is not measured ("&&" counts as one "&").
class Label final : public Control {
public:
    Label(Form& form, std::string name, Control* container = nullptr);

    const std::string& Caption() const { return l_.caption; }
    void SetCaption(std::string text);
    Align Alignment() const { return l_.alignment; }
    void SetAlignment(Align a);
    bool AutoSize() const { return l_.autoSize; }
    void SetAutoSize(bool on);
    bool WordWrap() const { return l_.wordWrap; }
    void SetWordWrap(bool on);
    // 0 transparent, 1 opaque (classic BackStyle).
    int BackStyle() const { return l_.backStyle; }
    void SetBackStyle(int style);
    bool UseMnemonic() const { return l_.useMnemonic; }
    void SetUseMnemonic(bool on);

    std::function<void()> OnClick;
    std::function<void()> OnDblClick;
    void ClickByUser();
    void DblClickByUser();

    bool CanTakeFocus() const override { return false; }
    void ResetToDefaults() override;
    void CopyPropertiesFrom(const Control& other) override;

private:
    void LayoutChanged() override;
    void Measure();
    struct Props {
        std::string caption;
        Align alignment = Align::Left;
        bool autoSize = false;
        bool wordWrap = false;
        int backStyle = 1;
        bool useMnemonic = true;
    };
    Props l_;
    bool measuring_ = false;
};

// A frame: a captioned container.
class Frame final : public Control {
public:
    Frame(Form& form, std::string name, Control* container = nullptr);

    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string text);

    std::function<void()> OnClick;
    void ClickByUser();

    bool CanTakeFocus() const override { return false; }
    void ResetToDefaults() override;
    void CopyPropertiesFrom(const Control& other) override;

private:
    std::string caption_;
};

// A push button. Default: Enter on its form clicks it; Cancel: Esc clicks it. Only one button
// of a form is the default and one the cancel button: setting the flag clears it elsewhere.
class CommandButton final : public Control {
public:
    CommandButton(Form& form, std::string name, Control* container = nullptr);

    const std::string& Caption() const { return b_.caption; }
    void SetCaption(std::string text);
    bool Default() const { return b_.isDefault; }
    void SetDefault(bool on);
    bool Cancel() const { return b_.isCancel; }
    void SetCancel(bool on);
    // 0 standard, 1 graphical (shows Picture).
    int Style() const { return b_.style; }
    void SetStyle(int style);
    const std::string& Picture() const { return b_.picture; }
    void SetPicture(std::string file);  // "" clears; a missing file raises error 53
    // The classic Value = True: clicks the button from code.
    void SetValue(bool on);

    std::function<void()> OnClick;
    // A person clicks it: it takes the focus, then Click fires.
    void ClickByUser();

    void ResetToDefaults() override;
    void CopyPropertiesFrom(const Control& other) override;

private:
    friend class Form;
    void ClearDefaultFlag();
    void ClearCancelFlag();
    struct Props {
        std::string caption;
        bool isDefault = false;
        bool isCancel = false;
        int style = 0;
        std::string picture;
    };
    Props b_;
};

// A check box: Value 0 unchecked, 1 checked, 2 grayed. A change of Value fires Click, also
// from code. A person's click turns 0 into 1 and 1 or 2 into 0.
class CheckBox final : public Control {
public:
    CheckBox(Form& form, std::string name, Control* container = nullptr);

    const std::string& Caption() const { return c_.caption; }
    void SetCaption(std::string text);
    int Value() const { return c_.value; }
    void SetValue(int value);  // 0..2, else error 380
    Align Alignment() const { return c_.alignment; }
    void SetAlignment(Align a);

    std::function<void()> OnClick;
    void ClickByUser();

    void ResetToDefaults() override;
    void CopyPropertiesFrom(const Control& other) override;

private:
    struct Props {
        std::string caption;
        int value = 0;
        Align alignment = Align::Left;
    };
    Props c_;
};

// An option button, exclusive among the option buttons of the same container (the form, a
// frame or a picture box). Setting Value to true, from code or by a click, clears the others
// and fires Click on this one when it was not set before; the cleared ones get no event.
class OptionButton final : public Control {
public:
    OptionButton(Form& form, std::string name, Control* container = nullptr);

    const std::string& Caption() const { return o_.caption; }
    void SetCaption(std::string text);
    bool Value() const { return o_.value; }
    void SetValue(bool on);
    Align Alignment() const { return o_.alignment; }
    void SetAlignment(Align a);

    std::function<void()> OnClick;
    void ClickByUser();

    void ResetToDefaults() override;
    void CopyPropertiesFrom(const Control& other) override;

private:
    struct Props {
        std::string caption;
        bool value = false;
        Align alignment = Align::Left;
    };
    Props o_;
};

}  // namespace ui
