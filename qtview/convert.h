#pragma once
// Conversions between the form model's values and Qt's: twips to pixels, colours, fonts, captions
// with accelerators, mouse pointers and key codes.
#include <QColor>
#include <QCursor>
#include <QFont>
#include <QRect>
#include <QString>
#include <optional>
#include <string>
#include <string_view>

#include "ui/types.h"

class QKeyEvent;

namespace qtview {

// Twips to whole pixels (15 twips per pixel), rounded to the nearest pixel.
int Px(ui::Twips twips);
QRect PxRect(ui::Twips left, ui::Twips top, ui::Twips width, ui::Twips height);
// Pixels back to twips, for geometry that a person changed.
ui::Twips TwipsOf(int pixels);

QColor ToQColor(ui::Color color);

// The model's font in pixels at the design resolution (96 dots per inch: 8.25 pt is 11 px), so
// that text fits the twips geometry whatever the display's resolution. "Arial" and the classic
// "MS Sans Serif" become Arial where it is installed, else Liberation Sans.
QFont ToQFont(const ui::TextFont& font);
// The family a font name is drawn with on this system.
QString FamilyFor(const std::string& name);

inline QString ToQString(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}
inline std::string ToUtf8(const QString& text) { return text.toStdString(); }
// "\r\n" and a lone "\r" become "\n", the only line break Qt's text widgets know.
QString NormalizeBreaks(const QString& text);

// Text as the classic fonts draw it: character 127, which the download windows' progress bar
// repeats, is a solid block there but a control character to Qt (drawn as an empty box).
QString ClassicGlyphs(QString text);

// Captions (with their classic glyphs). Buttons, check boxes, frames and menus mark their accelerator with "&" ("&&" for a
// literal "&"), which is Qt's convention too: the text passes unchanged. Plain text shown without
// an accelerator (labels, panels) drops the markers when the control uses mnemonics.
QString MnemonicText(const std::string& caption);
QString PlainCaption(const std::string& caption, bool useMnemonic);

// The cursor for a mouse pointer; nullopt for Default (inherit the parent's).
std::optional<QCursor> CursorFor(ui::MousePointer pointer, const std::string& iconFile = {});

// Shift state of the model (ui::shift bits) from Qt's modifiers.
int ShiftOf(Qt::KeyboardModifiers modifiers);
// Mouse button of the model (ui::mouse bits).
int ButtonOf(Qt::MouseButton button);

// A key press as the model takes it: characters to type, a key code with its shift state, or
// both for a number-pad key (its own code, 96..111, and the character it types).
struct KeyInput {
    std::string text;  // UTF-8, non-empty when the key types characters
    int keyCode = 0;
    int shift = 0;
};
// nullopt for keys the model has no code for.
std::optional<KeyInput> KeyInputOf(const QKeyEvent& event);
// True for Shift, Ctrl, Alt and the like pressed alone.
bool IsModifierKey(int qtKey);

// Character positions (the model counts Unicode characters) to Qt's UTF-16 positions and back.
int Utf16Index(const QString& text, int characterIndex);
int CharacterIndex(const QString& text, int utf16Index);

}  // namespace qtview
