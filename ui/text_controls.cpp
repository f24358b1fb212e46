/*
 * Implements three edit controls that keep their text as UTF-8 or code points and do caret
 * arithmetic in characters. Key handlers call the Control base first, then turn keys into edits.
 * Those edits end in one commit step per control, ChangeText or SetCells, which stores content and
 * caret, marks the control touched and then fires OnChange if the content differs. The rich text
 * box instead keeps a list of formatted runs beside a cached character count, and splits and
 * merges runs around each selection. Carets must stay between 0 and the content length, because
 * later clamps and substring calls rely on it.
 */
#include "ui/text_controls.h"

#include <algorithm>

#include "platform/utf8_text.h"
#include "ui/error.h"
#include "ui/form.h"

namespace ui {

namespace {

using platform::DecodeUtf8;
using platform::EncodeUtf8;

// Decodes the whole string to count characters, so the cost grows with the text. A letter such as
// é counts as 1 although it takes two bytes in UTF-8.
int CharCount(std::string_view text) { return static_cast<int>(DecodeUtf8(text).size()); }

bool IsDigit(char32_t ch) { return ch >= '0' && ch <= '9'; }
bool IsLetter(char32_t ch) {
    // Besides ASCII this takes the accented Latin letters from U+00C0 to U+024F. U+00D7 and U+00F7
    // are the multiplication and division signs inside that range, so they are left out.
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') ||
           (ch >= 0xC0 && ch <= 0x24F && ch != 0xD7 && ch != 0xF7);
}

// Whether a typed character fits a mask position.
bool FitsMask(char32_t kind, char32_t ch) {
    switch (kind) {
        case '#': return IsDigit(ch);
        case '9': return IsDigit(ch) || ch == ' ';
        case '?': return IsLetter(ch);
        case 'A': return IsLetter(ch) || IsDigit(ch);
        case 'a': return IsLetter(ch) || IsDigit(ch) || ch == ' ';
        case '&': return ch > ' ';
        case 'C': return ch >= ' ';
        default: return false;
    }
}

// Must list the same characters as the cases in FitsMask. A kind known only here would become an
// input position that refuses every character.
bool IsMaskKind(char32_t ch) {
    return ch == '#' || ch == '9' || ch == '?' || ch == 'A' || ch == 'a' || ch == '&' || ch == 'C';
}

}  // namespace

// --- TextBox --------------------------------------------------------------------------------

TextBox::TextBox(Form& form, std::string name, Control* container)
    : Control(form, ControlKind::TextBox, std::move(name), container) {}

int TextBox::Length() const { return CharCount(t_.text); }

void TextBox::SetText(std::string text) { ChangeText(std::move(text), 0); }

// The one place where the box's text is replaced by an edit. The caret is not clamped here, so
// callers must pass a position inside the new text. The comparison has to come before the move,
// and OnChange comes last so that a handler already sees the new text and caret.
void TextBox::ChangeText(std::string&& text, int caret) {
    const bool changed = text != t_.text;
    t_.text = std::move(text);
    t_.selStart = caret;
    t_.selLength = 0;
    Touch();
    if (changed) Fire(OnChange);
}

void TextBox::SetMaxLength(int n) {
    if (n < 0)
        throw Error(error_number::kInvalidPropertyValue, Name() + ": Invalid property value");
    Assign(t_.maxLength, n);
}
void TextBox::SetPasswordChar(std::string c) {
    if (CharCount(c) > 1) {
        throw Error(error_number::kInvalidPropertyValue, Name() + ": Invalid property value");
    }
    Assign(t_.passwordChar, std::move(c));
}
void TextBox::SetMultiLine(bool on) { Assign(t_.multiLine, on); }
void TextBox::SetScrollBars(int s) { Assign(t_.scrollBars, s); }
void TextBox::SetLocked(bool on) { Assign(t_.locked, on); }
void TextBox::SetAlignment(Align a) { Assign(t_.alignment, a); }

void TextBox::SetSelStart(int pos) {
    Assign(t_.selStart, std::clamp(pos, 0, Length()));
    Assign(t_.selLength, 0);
}

void TextBox::SetSelLength(int n) {
    // Relies on selStart never exceeding Length(); otherwise the upper bound would be negative and
    // std::clamp would be undefined.
    Assign(t_.selLength, std::clamp(n, 0, Length() - t_.selStart));
}

std::string TextBox::SelText() const {
    const std::u32string u = DecodeUtf8(t_.text);
    return EncodeUtf8(std::u32string_view(u).substr(static_cast<std::size_t>(t_.selStart),
                                                    static_cast<std::size_t>(t_.selLength)));
}

void TextBox::SetSelText(std::string text) { ReplaceSelection(text); }

// Works on decoded characters so that a multi-byte character is never cut. With "abcd", selStart 1
// and selLength 2, inserting "X" gives "aXd" and caret 1 + 1 = 2. An empty insert deletes the
// selection.
void TextBox::ReplaceSelection(const std::string& insert) {
    std::u32string u = DecodeUtf8(t_.text);
    const std::u32string ins = DecodeUtf8(insert);
    const auto start =
        static_cast<std::size_t>(std::clamp(t_.selStart, 0, static_cast<int>(u.size())));
    const auto len =
        std::min(static_cast<std::size_t>(std::max(t_.selLength, 0)), u.size() - start);
    u.replace(start, len, ins);
    ChangeText(EncodeUtf8(u), static_cast<int>(start + ins.size()));
}

void TextBox::ClickByUser() {
    RequireReachable("click");
    FocusByUser();
    Assign(t_.selStart, Length());
    Assign(t_.selLength, 0);
    Fire(OnClick);
}

void TextBox::TypeText(std::string_view text) {
    // When the box already has the focus in an active form the click is skipped, so typing
    // continues at the present caret and replaces the present selection. Otherwise ClickByUser
    // first moves the caret to the end.
    if (!HasFocus() || !OwnerForm().IsActive()) ClickByUser();
    OwnerForm().TypeText(text);
}

void TextBox::HandleKeyDown(int& keyCode, int shift) {
    // The base class runs first and takes keyCode by reference, so the switch below acts on
    // whatever value it leaves there.
    Control::HandleKeyDown(keyCode, shift);
    const int len = Length();
    switch (keyCode) {
        case vk::kLeft: SetSelStart(t_.selStart - 1); break;
        case vk::kRight: SetSelStart(t_.selStart + t_.selLength + 1); break;
        case vk::kHome: SetSelStart(0); break;
        case vk::kEnd: SetSelStart(len); break;
        case vk::kDelete:
            if (t_.locked) break;
            // With nothing selected, Delete selects the one character after the caret and then
            // takes the same path as a selection. At the end of the text nothing is selected and
            // nothing happens.
            if (t_.selLength == 0 && t_.selStart < len) t_.selLength = 1;
            if (t_.selLength > 0) ReplaceSelection("");
            break;
        default: break;
    }
}

void TextBox::HandleKeyPress(int& keyAscii) {
    Control::HandleKeyPress(keyAscii);
    // A zero left by the base call cancels the key. Checking locked only after that call lets a
    // locked box still pass through the key press handling.
    if (keyAscii == 0 || t_.locked) return;
    if (keyAscii == vk::kBack) {
        // Backspace selects the character before the caret and deletes it as a selection: "abc"
        // with caret 3 becomes selStart 2, selLength 1, then "ab" with caret 2.
        if (t_.selLength == 0 && t_.selStart > 0) {
            t_.selStart -= 1;
            t_.selLength = 1;
        }
        if (t_.selLength > 0) ReplaceSelection("");
        return;
    }
    if (keyAscii == vk::kReturn) {
        if (t_.multiLine) ReplaceSelection("\r\n");
        return;
    }
    if (keyAscii < 32) return;
    // The selection is about to be replaced, so it does not count. With maxLength 5 and 5
    // characters, 2 of them selected, 5 - 2 + 1 = 4 is allowed; with none selected, 6 is refused.
    if (t_.maxLength > 0 && Length() - t_.selLength + 1 > t_.maxLength) return;
    ReplaceSelection(EncodeUtf8(static_cast<char32_t>(keyAscii)));
}

void TextBox::ResetToDefaults() {
    Control::ResetToDefaults();
    // Text, caret and settings go back to the Props initializers without firing OnChange. The
    // event handlers are not part of Props and stay attached.
    t_ = {};
}

void TextBox::CopyPropertiesFrom(const Control& other) {
    Control::CopyPropertiesFrom(other);
    // The cast is unchecked, so other must really be a TextBox. Text and selection are copied
    // along with the settings; the event handlers are not in Props and are not copied here.
    t_ = static_cast<const TextBox&>(other).t_;
}

// --- MaskEdBox ------------------------------------------------------------------------------

MaskEdBox::MaskEdBox(Form& form, std::string name, Control* container)
    : Control(form, ControlKind::MaskEdBox, std::move(name), container) {}

// Turns the mask into one slot per shown position, and slot i belongs to m_.cells[i]. An escape
// pair makes a single slot, so the mask ##\#A has five characters but four slots. A backslash at
// the very end has nothing to escape and stands for itself.
std::vector<MaskEdBox::Slot> MaskEdBox::Parse() const {
    std::vector<Slot> slots;
    const std::u32string mask = DecodeUtf8(m_.mask);
    for (std::size_t i = 0; i < mask.size(); ++i) {
        Slot s;
        if (mask[i] == '\\' && i + 1 < mask.size()) {
            s.literal = mask[++i];
        } else if (IsMaskKind(mask[i])) {
            s.input = true;
            s.kind = mask[i];
        } else {
            s.literal = mask[i];
        }
        slots.push_back(s);
    }
    return slots;
}

void MaskEdBox::SetMask(std::string mask) {
    if (m_.mask == mask) return;
    m_.mask = std::move(mask);
    m_.cells.clear();
    // Sized by the slots and not by the mask's length, which is larger when the mask has escapes.
    // Text, ClipText and the key handlers index cells by slot and depend on this.
    if (Masked()) m_.cells.assign(Parse().size(), U'\0');
    m_.selStart = 0;
    Touch();
}

void MaskEdBox::SetPromptChar(std::string c) {
    // Exactly one character is required because Text and SetText take front() of the decoded
    // prompt, which must not be empty.
    if (CharCount(c) != 1) {
        throw Error(error_number::kInvalidPropertyValue, Name() + ": Invalid property value");
    }
    Assign(m_.promptChar, std::move(c));
}

// Rebuilds the shown text from slots and cells. With mask "##-##" and 1 and 2 entered, this gives
// "12-__" while ClipText gives "12".
std::string MaskEdBox::Text() const {
    if (!Masked()) return EncodeUtf8(m_.cells);
    const std::vector<Slot> slots = Parse();
    const char32_t prompt = DecodeUtf8(m_.promptChar).front();
    std::u32string out;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (!slots[i].input) {
            out.push_back(slots[i].literal);
        } else {
            out.push_back(m_.cells[i] != 0 ? m_.cells[i] : prompt);
        }
    }
    return EncodeUtf8(out);
}

std::string MaskEdBox::ClipText() const {
    if (!Masked()) return EncodeUtf8(m_.cells);
    const std::vector<Slot> slots = Parse();
    std::u32string out;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (slots[i].input && m_.cells[i] != 0) out.push_back(m_.cells[i]);
    }
    return EncodeUtf8(out);
}

void MaskEdBox::SetText(std::string text) {
    const std::u32string u = DecodeUtf8(text);
    if (!Masked()) {
        SetCells(u, 0);
        return;
    }
    const std::vector<Slot> slots = Parse();
    const char32_t prompt = DecodeUtf8(m_.promptChar).front();
    const auto bad = [&] {
        return Error(error_number::kInvalidPropertyValue,
                     Name() + ": Invalid property value (text does not fit the mask)");
    };
    // The text must cover every position, literals included. The one exception is an empty text,
    // which empties all positions.
    if (u.size() != slots.size()) {
        if (!u.empty()) throw bad();
        SetCells(std::u32string(slots.size(), U'\0'), 0);
        return;
    }
    // Cells are collected in a local string, so a throw halfway leaves the box's content and caret
    // as they were.
    std::u32string cells(slots.size(), U'\0');
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (!slots[i].input) {
            if (u[i] != slots[i].literal) throw bad();
        } else if (u[i] == prompt) {
            cells[i] = 0;
        } else if (FitsMask(slots[i].kind, u[i])) {
            cells[i] = u[i];
        } else {
            throw bad();
        }
    }
    SetCells(std::move(cells), 0);
}

// Commit step for content and caret. With a mask, callers must pass one cell per slot, with 0 for
// literals and empty positions. OnChange fires last, once the new state is in place.
void MaskEdBox::SetCells(std::u32string cells, int caret) {
    const bool changed = cells != m_.cells;
    m_.cells = std::move(cells);
    m_.selStart = caret;
    Touch();
    if (changed) Fire(OnChange);
}

void MaskEdBox::SetMaxLength(int n) {
    if (n < 0)
        throw Error(error_number::kInvalidPropertyValue, Name() + ": Invalid property value");
    Assign(m_.maxLength, n);
}

void MaskEdBox::SetSelStart(int pos) {
    Assign(m_.selStart, std::clamp(pos, 0, static_cast<int>(m_.cells.size())));
}

void MaskEdBox::ClickByUser() {
    RequireReachable("click");
    FocusByUser();
    if (Masked()) {
        // The caret goes to the first empty input position, as after a click into the blanks.
        const std::vector<Slot> slots = Parse();
        // Stays at the end when no input position is empty. With "##-##" and 1 and 2 entered, the
        // literal at 2 is passed over and the caret goes to 3.
        int pos = static_cast<int>(slots.size());
        for (std::size_t i = 0; i < slots.size(); ++i) {
            if (slots[i].input && m_.cells[i] == 0) {
                pos = static_cast<int>(i);
                break;
            }
        }
        SetSelStart(pos);
    } else {
        SetSelStart(static_cast<int>(m_.cells.size()));
    }
}

void MaskEdBox::TypeText(std::string_view text) {
    if (!HasFocus() || !OwnerForm().IsActive()) ClickByUser();
    OwnerForm().TypeText(text);
}

void MaskEdBox::Backspace() {
    if (m_.selStart <= 0) return;
    std::u32string cells = m_.cells;
    if (!Masked()) {
        cells.erase(static_cast<std::size_t>(m_.selStart - 1), 1);
        SetCells(std::move(cells), m_.selStart - 1);
        return;
    }
    // With a mask a cell is emptied, not removed, so later characters keep their positions.
    // Literals to the left are skipped: in "12-__" with caret 3, position 1 is emptied and the
    // caret lands there. If only literals lie to the left, nothing changes.
    const std::vector<Slot> slots = Parse();
    for (int i = m_.selStart - 1; i >= 0; --i) {
        if (slots[static_cast<std::size_t>(i)].input) {
            cells[static_cast<std::size_t>(i)] = 0;
            SetCells(std::move(cells), i);
            return;
        }
    }
}

void MaskEdBox::HandleKeyDown(int& keyCode, int shift) {
    Control::HandleKeyDown(keyCode, shift);
    switch (keyCode) {
        case vk::kLeft: SetSelStart(m_.selStart - 1); break;
        case vk::kRight: SetSelStart(m_.selStart + 1); break;
        case vk::kHome: SetSelStart(0); break;
        case vk::kEnd: SetSelStart(static_cast<int>(m_.cells.size())); break;
        case vk::kDelete:
            if (m_.selStart < static_cast<int>(m_.cells.size())) {
                std::u32string cells = m_.cells;
                if (Masked()) {
                    // Later cells do not move up. On a literal the cell is already 0, so the
                    // content stays equal and OnChange does not fire.
                    cells[static_cast<std::size_t>(m_.selStart)] = 0;
                } else {
                    cells.erase(static_cast<std::size_t>(m_.selStart), 1);
                }
                SetCells(std::move(cells), m_.selStart);
            }
            break;
        default: break;
    }
}

void MaskEdBox::HandleKeyPress(int& keyAscii) {
    Control::HandleKeyPress(keyAscii);
    if (keyAscii == 0) return;
    if (keyAscii == vk::kBack) {
        Backspace();
        return;
    }
    if (keyAscii < 32) return;
    const auto ch = static_cast<char32_t>(keyAscii);
    if (!Masked()) {
        // maxLength is looked at only here, for typing without a mask; SetText does not check it.
        if (m_.maxLength > 0 && static_cast<int>(m_.cells.size()) >= m_.maxLength) return;
        std::u32string cells = m_.cells;
        cells.insert(static_cast<std::size_t>(m_.selStart), 1, ch);
        SetCells(std::move(cells), m_.selStart + 1);
        return;
    }
    const std::vector<Slot> slots = Parse();
    std::size_t pos = static_cast<std::size_t>(m_.selStart);
    // Looks for the input position the character would go to. With "##-##" and caret 2, typing '-'
    // only moves the caret to 3, while typing '3' passes the literal and fills position 3.
    while (pos < slots.size() && !slots[pos].input) {
        // Typing a literal steps over it.
        if (slots[pos].literal == ch) {
            SetSelStart(static_cast<int>(pos + 1));
            return;
        }
        ++pos;
    }
    if (pos >= slots.size() || !FitsMask(slots[pos].kind, ch)) {
        const std::string text = Text();
        // The reported position is the slot that was tried, or the number of slots when no input
        // position is left. Content and caret stay unchanged.
        Fire(OnValidationError, text, static_cast<int>(pos));
        return;
    }
    std::u32string cells = m_.cells;
    cells[pos] = ch;
    // The caret moves past any literals to the next input position, or to the end. Filling
    // position 1 of "##-##" puts it at 3.
    std::size_t next = pos + 1;
    while (next < slots.size() && !slots[next].input) ++next;
    SetCells(std::move(cells), static_cast<int>(next));
}

void MaskEdBox::ResetToDefaults() {
    Control::ResetToDefaults();
    m_ = {};
}

void MaskEdBox::CopyPropertiesFrom(const Control& other) {
    Control::CopyPropertiesFrom(other);
    m_ = static_cast<const MaskEdBox&>(other).m_;
}

// --- RichTextBox ----------------------------------------------------------------------------

RichTextBox::RichTextBox(Form& form, std::string name, Control* container)
    : Control(form, ControlKind::RichTextBox, std::move(name), container) {
    // Props starts selColor at 0, so the control's own colour has to be fetched here and again
    // after a reset.
    r_.selColor = ForeColor();
}

std::string RichTextBox::Text() const {
    std::string out;
    for (const TextRun& run : r_.runs) out += run.text;
    return out;
}

int RichTextBox::Length() const { return r_.length; }

void RichTextBox::SetText(std::string text) {
    const std::string old = Text();
    r_.runs.clear();
    // Counted before the text is moved away. The cached length must always equal the characters in
    // the runs, since SetSelStart and SetSelLength clamp against it without recounting.
    r_.length = CharCount(text);
    if (!text.empty()) r_.runs.push_back(TextRun{std::move(text), ForeColor(), false});
    r_.selStart = 0;
    r_.selLength = 0;
    r_.selColor = ForeColor();
    r_.selBold = false;
    Touch();
    if (Text() != old) Fire(OnChange);
}

// With runs "ab" in red and "cd" in blue, position 2 looks at character 1 and gives red, and
// position 3 gives blue.
void RichTextBox::AttributesAt(int pos) {
    // The caret takes the attributes of the character before it (the first one at 0).
    int at = 0;
    const int want = pos > 0 ? pos - 1 : 0;
    for (const TextRun& run : r_.runs) {
        const int len = CharCount(run.text);
        if (want < at + len) {
            r_.selColor = run.color;
            r_.selBold = run.bold;
            return;
        }
        at += len;
    }
    if (!r_.runs.empty()) {
        r_.selColor = r_.runs.back().color;
        r_.selBold = r_.runs.back().bold;
    } else {
        r_.selColor = ForeColor();
        r_.selBold = false;
    }
}

void RichTextBox::SetSelStart(int pos) {
    r_.selStart = std::clamp(pos, 0, r_.length);
    r_.selLength = 0;
    AttributesAt(r_.selStart);
    Touch();
}

void RichTextBox::SetSelLength(int n) {
    r_.selLength = std::clamp(n, 0, r_.length - r_.selStart);
    // Adding 1 makes AttributesAt look at the first selected character instead of the one before
    // the selection.
    if (r_.selLength > 0) AttributesAt(r_.selStart + 1);
    Touch();
}

// With runs "abc" and "de", position 4 cuts the second run after one character, leaving "abc",
// "d", "e" and returning 2. Position 3 is already a boundary and returns 1 without a cut. The end
// of the text returns runs.size(), which callers use as an exclusive bound. Indexes at or after
// the cut shift by one.
std::size_t RichTextBox::SplitAt(int pos) {
    int at = 0;
    for (std::size_t i = 0; i < r_.runs.size(); ++i) {
        if (pos == at) return i;
        const std::u32string u = DecodeUtf8(r_.runs[i].text);
        const int len = static_cast<int>(u.size());
        if (pos < at + len) {
            const auto cut = static_cast<std::size_t>(pos - at);
            TextRun tail{EncodeUtf8(std::u32string_view(u).substr(cut)), r_.runs[i].color,
                         r_.runs[i].bold};
            r_.runs[i].text = EncodeUtf8(std::u32string_view(u).substr(0, cut));
            r_.runs.insert(r_.runs.begin() + static_cast<std::ptrdiff_t>(i + 1), std::move(tail));
            return i + 1;
        }
        at += len;
    }
    return r_.runs.size();
}

void RichTextBox::SetSelColor(Color c) {
    r_.selColor = c;
    if (r_.selLength > 0) {
        // The start must be split first: the second split happens at a later position and leaves
        // the first index valid. In the other order, splitting the start would shift the end
        // index.
        const std::size_t first = SplitAt(r_.selStart);
        const std::size_t last = SplitAt(r_.selStart + r_.selLength);
        for (std::size_t i = first; i < last; ++i) r_.runs[i].color = c;
        Normalize();
    }
    Touch();
}

void RichTextBox::SetSelBold(bool on) {
    r_.selBold = on;
    if (r_.selLength > 0) {
        const std::size_t first = SplitAt(r_.selStart);
        const std::size_t last = SplitAt(r_.selStart + r_.selLength);
        for (std::size_t i = first; i < last; ++i) r_.runs[i].bold = on;
        Normalize();
    }
    Touch();
}

void RichTextBox::SetSelText(std::string text) {
    // Both counts are taken now because the text may be moved away and selLength is cleared before
    // they are used.
    const int insertLen = CharCount(text);
    const int removed = r_.selLength;
    if (r_.selLength == 0 && r_.selStart == r_.length) {
        // Appending, the usual case of an output window: no re-splitting.
        if (!r_.runs.empty() && r_.runs.back().color == r_.selColor &&
            r_.runs.back().bold == r_.selBold) {
            r_.runs.back().text += text;
        } else if (!text.empty()) {
            r_.runs.push_back(TextRun{std::move(text), r_.selColor, r_.selBold});
        }
    } else {
        // With no selection both calls give the same index, so nothing is erased and the text is
        // only inserted. An empty text puts in an empty run, which Normalize drops.
        const std::size_t first = SplitAt(r_.selStart);
        const std::size_t last = SplitAt(r_.selStart + r_.selLength);
        r_.runs.erase(r_.runs.begin() + static_cast<std::ptrdiff_t>(first),
                      r_.runs.begin() + static_cast<std::ptrdiff_t>(last));
        r_.runs.insert(r_.runs.begin() + static_cast<std::ptrdiff_t>(first),
                       TextRun{std::move(text), r_.selColor, r_.selBold});
        r_.length -= r_.selLength;
        Normalize();
    }
    r_.length += insertLen;
    r_.selStart += insertLen;
    r_.selLength = 0;
    Touch();
    // Decided by the counts, not by comparing texts as SetText does, so replacing a selection with
    // identical text still fires OnChange.
    if (insertLen > 0 || removed > 0) Fire(OnChange);
}

// Drops empty runs and joins neighbours of equal colour and weight, so that repeated splitting
// does not leave the list in ever smaller pieces. Run indexes obtained earlier are invalid
// afterwards.
void RichTextBox::Normalize() {
    std::vector<TextRun> out;
    for (TextRun& run : r_.runs) {
        if (run.text.empty()) continue;
        if (!out.empty() && out.back().color == run.color && out.back().bold == run.bold) {
            out.back().text += run.text;
        } else {
            out.push_back(std::move(run));
        }
    }
    r_.runs = std::move(out);
}

void RichTextBox::SetLocked(bool on) { Assign(r_.locked, on); }
void RichTextBox::SetScrollBars(int s) { Assign(r_.scrollBars, s); }

void RichTextBox::AppendLine(const std::string& text, Color color) {
    // Must come before the colour: it clears the selection, so SetSelColor recolours no existing
    // text, and it overwrites selColor with that of the last character. Bold is taken over from
    // that character too.
    SetSelStart(r_.length);
    SetSelColor(color);
    SetSelText(text + "\r\n");
}

void RichTextBox::ResetToDefaults() {
    Control::ResetToDefaults();
    r_ = {};
    // Read after the base class reset, so it picks up the colour that reset leaves.
    r_.selColor = ForeColor();
}

void RichTextBox::CopyPropertiesFrom(const Control& other) {
    Control::CopyPropertiesFrom(other);
    r_ = static_cast<const RichTextBox&>(other).r_;
}

}  // namespace ui
