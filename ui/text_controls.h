#pragma once
// Text box, masked edit box and rich text box. Texts are UTF-8; SelStart and SelLength count
// characters, not bytes.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/control.h"

namespace ui {

// A text box. Setting Text from code fires Change when the text differs and puts the caret at
// the start. Typing (TypeText, or keys through the form) goes through KeyDown, KeyPress (a
// handler may change or zero the character) and KeyUp; a typed character replaces the selection,
// respects MaxLength and fires Change. Backspace and Delete edit; the arrow, Home and End keys
// move the caret. Locked boxes fire the key events but do not change.
class TextBox final : public Control {
public:
    TextBox(Form& form, std::string name, Control* container = nullptr);

    const std::string& Text() const { return t_.text; }
    void SetText(std::string text);
    int MaxLength() const { return t_.maxLength; }  // 0 = no limit; limits typing only
    void SetMaxLength(int n);
    const std::string& PasswordChar() const { return t_.passwordChar; }  // "" or one character
    void SetPasswordChar(std::string c);
    bool MultiLine() const { return t_.multiLine; }
    void SetMultiLine(bool on);
    int ScrollBars() const { return t_.scrollBars; }  // 0 none, 1 horizontal, 2 vertical, 3 both
    void SetScrollBars(int s);
    bool Locked() const { return t_.locked; }
    void SetLocked(bool on);
    Align Alignment() const { return t_.alignment; }
    void SetAlignment(Align a);

    int SelStart() const { return t_.selStart; }
    void SetSelStart(int pos);  // clamped to the text; clears the selection
    int SelLength() const { return t_.selLength; }
    void SetSelLength(int n);  // clamped
    std::string SelText() const;
    void SetSelText(std::string text);  // replaces the selection, fires Change
    int Length() const;                 // in characters

    std::function<void()> OnChange;
    std::function<void()> OnClick;
    std::function<void()> OnDblClick;

    // A person clicks into the box (focus, caret at the end), then types.
    void ClickByUser();
    void TypeText(std::string_view text);

    void HandleKeyDown(int& keyCode, int shift) override;
    void HandleKeyPress(int& keyAscii) override;
    void ResetToDefaults() override;
    void CopyPropertiesFrom(const Control& other) override;

private:
    void ReplaceSelection(const std::string& insert);
    void ChangeText(std::string&& text, int caret);
    struct Props {
        std::string text;
        int maxLength = 0;
        std::string passwordChar;
        bool multiLine = false;
        int scrollBars = 0;
        bool locked = false;
        Align alignment = Align::Left;
        int selStart = 0;
        int selLength = 0;
    };
    Props t_;
};

// A masked edit box. Mask characters: '#' a digit, '9' a digit or blank, '?' a letter,
// 'A' a letter or digit, 'a' a letter, digit or blank, '&' any character, 'C' any character or
// blank; '\' makes the next character a literal; every other character is a literal. Empty
// positions show PromptChar. Text is the shown text (with literals and prompts), ClipText only
// what was entered. A typed character goes to the next input position at or after the caret
// when it fits there, else it is refused (ValidationError). Without a mask the box is a plain
// one-line text box limited by MaxLength. Setting Text that does not fit the mask raises 380.
class MaskEdBox final : public Control {
public:
    MaskEdBox(Form& form, std::string name, Control* container = nullptr);

    const std::string& Mask() const { return m_.mask; }
    void SetMask(std::string mask);  // empties the box
    const std::string& PromptChar() const { return m_.promptChar; }
    void SetPromptChar(std::string c);
    std::string Text() const;
    void SetText(std::string text);
    std::string ClipText() const;
    int MaxLength() const { return m_.maxLength; }
    void SetMaxLength(int n);
    int SelStart() const { return m_.selStart; }
    void SetSelStart(int pos);

    std::function<void()> OnChange;
    std::function<void(const std::string& invalidText, int position)> OnValidationError;

    void ClickByUser();
    void TypeText(std::string_view text);

    void HandleKeyDown(int& keyCode, int shift) override;
    void HandleKeyPress(int& keyAscii) override;
    void ResetToDefaults() override;
    void CopyPropertiesFrom(const Control& other) override;

private:
    struct Slot {
        bool input = false;    // an input position (else a literal)
        char32_t kind = 0;     // the mask character of an input position
        char32_t literal = 0;  // the literal character
    };
    std::vector<Slot> Parse() const;
    bool Masked() const { return !m_.mask.empty(); }
    void SetCells(std::u32string cells, int caret);
    void Backspace();
    struct Props {
        std::string mask;
        std::string promptChar = "_";
        int maxLength = 64;
        int selStart = 0;
        std::u32string cells;  // one per mask position (0 = empty); or the plain text
    };
    Props m_;
};

// One piece of a rich text box's content with its colour.
struct TextRun {
    std::string text;
    Color color = 0;
    bool bold = false;
    friend bool operator==(const TextRun&, const TextRun&) = default;
};

// A rich text box as the tool uses it: an output window of coloured lines. Text replaces the
// whole content with one run in ForeColor; SelStart/SelLength select, SelColor/SelBold apply to
// the selection (or, with nothing selected, to the text inserted next), SelText inserts.
class RichTextBox final : public Control {
public:
    RichTextBox(Form& form, std::string name, Control* container = nullptr);

    std::string Text() const;
    void SetText(std::string text);
    const std::vector<TextRun>& Runs() const { return r_.runs; }
    int Length() const;
    int SelStart() const { return r_.selStart; }
    void SetSelStart(int pos);
    int SelLength() const { return r_.selLength; }
    void SetSelLength(int n);
    Color SelColor() const { return r_.selColor; }
    void SetSelColor(Color c);
    bool SelBold() const { return r_.selBold; }
    void SetSelBold(bool on);
    void SetSelText(std::string text);
    bool Locked() const { return r_.locked; }
    void SetLocked(bool on);
    int ScrollBars() const { return r_.scrollBars; }
    void SetScrollBars(int s);

    // The usual output pattern: caret to the end, colour, text and a line break.
    void AppendLine(const std::string& text, Color color);
    void Clear() { SetText(""); }

    std::function<void()> OnChange;

    void ResetToDefaults() override;
    void CopyPropertiesFrom(const Control& other) override;

private:
    // Index of the run that starts at character pos, splitting a run when needed.
    std::size_t SplitAt(int pos);
    void Normalize();
    void AttributesAt(int pos);
    struct Props {
        std::vector<TextRun> runs;
        int length = 0;
        int selStart = 0;
        int selLength = 0;
        Color selColor = 0;
        bool selBold = false;
        bool locked = false;
        int scrollBars = 2;
    };
    Props r_;
};

}  // namespace ui
