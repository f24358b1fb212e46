/*
 * Turns values of the form model into what Qt draws with, and Qt's keys, buttons and text
 * positions back into the model's terms. Most functions stand alone; fonts go through the family
 * lookup, captions through the glyph replacement, and a key press through the number-pad,
 * virtual-key and shift-state mappings. The only state kept between calls is the cache of font
 * families. A key without a model code and a pointer left to the parent come back as an empty
 * optional.
 */
#include "qtview/convert.h"

#include <QFontDatabase>
#include <QKeyEvent>
#include <QPixmap>
#include <algorithm>
#include <cmath>
#include <map>

namespace qtview {

int Px(ui::Twips twips) { return static_cast<int>(std::lround(twips / ui::kTwipsPerPixel)); }

QRect PxRect(ui::Twips left, ui::Twips top, ui::Twips width, ui::Twips height) {
    // Edges are rounded, not sizes, so that neighbours that touch in twips touch in pixels.
    const int x = Px(left);
    const int y = Px(top);
    // Left 7 and width 16 give x = 0 and a right edge of Px(23) = 2, so the width is 2 although 16
    // twips alone round to 1; a neighbour starting at 23 then begins exactly there. Negative sizes
    // become 0.
    return QRect(x, y, std::max(0, Px(left + width) - x), std::max(0, Px(top + height) - y));
}

ui::Twips TwipsOf(int pixels) { return static_cast<ui::Twips>(pixels) * ui::kTwipsPerPixel; }

QColor ToQColor(ui::Color color) {
    const ui::Color rgb = ui::ResolveColor(color);
    return QColor(ui::RedOf(rgb), ui::GreenOf(rgb), ui::BlueOf(rgb));
}

QString FamilyFor(const std::string& name) {
    // Keyed by the name as spelled and kept until the program ends, so a font installed after a
    // name's first lookup does not change its answer. The map has no lock: calls have to come from
    // one thread.
    static std::map<std::string, QString> cache;
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    const QString requested = ToQString(name);
    QString family;
    const QString lower = requested.toLower();
    // Tested before the installed fonts, so "MS Sans Serif" is replaced even on a system that has
    // it. The Courier and Times prefixes further down count only when the requested family itself
    // is missing.
    if (lower == "arial" || lower == "ms sans serif" || lower.isEmpty()) {
        family = QFontDatabase::hasFamily("Arial") ? QString("Arial") : QString("Liberation Sans");
    } else if (QFontDatabase::hasFamily(requested)) {
        family = requested;
    } else if (lower.startsWith("courier")) {
        family = "Liberation Mono";
    } else if (lower.startsWith("times")) {
        family = "Liberation Serif";
    } else {
        family = "Liberation Sans";
    }
    cache.emplace(name, family);
    return family;
}

QFont ToQFont(const ui::TextFont& font) {
    // The pixel size set below is at least 1, because Qt rejects a size of zero or less.
    QFont f;
    f.setFamilies({FamilyFor(font.name), QString("Liberation Sans")});
    // 1 point = 20 twips = 4/3 pixels at 15 twips per pixel.
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(font.size * 4.0 / 3.0))));
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    f.setStrikeOut(font.strikethrough);
    return f;
}

QString NormalizeBreaks(const QString& text) {
    if (!text.contains('\r')) return text;
    QString out = text;
    // Pairs go first: with the two replacements swapped, "a\r\nb" would end up with two line
    // breaks. Each pair shrinks to one character, so positions in the original text do not carry
    // over to the result.
    out.replace("\r\n", "\n");
    out.replace('\r', '\n');
    return out;
}

QString ClassicGlyphs(QString text) {
    // One UTF-16 unit for one, so character positions stay as they are.
    return text.replace(QChar(0x7F), QChar(0x2588));
}

QString MnemonicText(const std::string& caption) { return ClassicGlyphs(ToQString(caption)); }

QString PlainCaption(const std::string& caption, bool useMnemonic) {
    const QString text = ClassicGlyphs(ToQString(caption));
    if (!useMnemonic) return text;
    QString out;
    out.reserve(text.size());
    // "&&&Open" gives "&Open": the first two make one literal, the third is dropped as a marker. A
    // lone "&" at the end vanishes too.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '&') {
            // "&&" is one literal "&"; a single "&" only marks the next character.
            if (i + 1 < text.size() && text[i + 1] == '&') {
                out += '&';
                ++i;
            }
            continue;
        }
        out += text[i];
    }
    return out;
}

std::optional<QCursor> CursorFor(ui::MousePointer pointer, const std::string& iconFile) {
    using ui::MousePointer;
    switch (pointer) {
        case MousePointer::Default: return std::nullopt;
        case MousePointer::Arrow: return QCursor(Qt::ArrowCursor);
        case MousePointer::Cross: return QCursor(Qt::CrossCursor);
        case MousePointer::IBeam: return QCursor(Qt::IBeamCursor);
        case MousePointer::SizeNESW: return QCursor(Qt::SizeBDiagCursor);
        case MousePointer::SizeNS: return QCursor(Qt::SizeVerCursor);
        case MousePointer::SizeNWSE: return QCursor(Qt::SizeFDiagCursor);
        case MousePointer::SizeWE: return QCursor(Qt::SizeHorCursor);
        case MousePointer::UpArrow: return QCursor(Qt::UpArrowCursor);
        case MousePointer::Hourglass: return QCursor(Qt::WaitCursor);
        case MousePointer::NoDrop: return QCursor(Qt::ForbiddenCursor);
        case MousePointer::ArrowHourglass: return QCursor(Qt::BusyCursor);
        case MousePointer::ArrowQuestion: return QCursor(Qt::WhatsThisCursor);
        case MousePointer::SizeAll: return QCursor(Qt::SizeAllCursor);
        case MousePointer::Custom: {
            // The pixmap is null when the file is missing or not a readable image, and the hand
            // then stands in for it. A loaded icon has its hot spot at the centre, Qt's default.
            QPixmap icon(ToQString(iconFile));
            if (!icon.isNull()) return QCursor(icon);
            return QCursor(Qt::PointingHandCursor);
        }
    }
    // Reached only by a value outside the cases above, which is treated like Default.
    return std::nullopt;
}

int ShiftOf(Qt::KeyboardModifiers modifiers) {
    int shift = 0;
    if (modifiers & Qt::ShiftModifier) shift |= ui::shift::kShift;
    if (modifiers & Qt::ControlModifier) shift |= ui::shift::kCtrl;
    if (modifiers & Qt::AltModifier) shift |= ui::shift::kAlt;
    return shift;
}

int ButtonOf(Qt::MouseButton button) {
    switch (button) {
        case Qt::RightButton: return ui::mouse::kRight;
        case Qt::MiddleButton: return ui::mouse::kMiddle;
        // Any further button, such as back or forward, counts as the left one.
        default: return ui::mouse::kLeft;
    }
}

bool IsModifierKey(int qtKey) {
    return qtKey == Qt::Key_Shift || qtKey == Qt::Key_Control || qtKey == Qt::Key_Alt ||
           qtKey == Qt::Key_Meta || qtKey == Qt::Key_AltGr || qtKey == Qt::Key_CapsLock;
}

namespace {

std::optional<int> VirtualKeyOf(int qtKey) {
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return qtKey;  // same codes
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return qtKey;
    // Qt numbers its function keys consecutively, so F5 becomes kF1 + 4.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return ui::vk::kF1 + (qtKey - Qt::Key_F1);
    switch (qtKey) {
        case Qt::Key_Backspace: return ui::vk::kBack;
        case Qt::Key_Tab:
        // Both directions of Tab share one code; KeyInputOf adds the shift bit that tells them
        // apart.
        case Qt::Key_Backtab: return ui::vk::kTab;
        case Qt::Key_Return:
        case Qt::Key_Enter: return ui::vk::kReturn;
        case Qt::Key_Shift: return ui::vk::kShift;
        case Qt::Key_Control: return ui::vk::kControl;
        case Qt::Key_Alt: return ui::vk::kMenu;
        case Qt::Key_Escape: return ui::vk::kEscape;
        case Qt::Key_Space: return ui::vk::kSpace;
        case Qt::Key_PageUp: return ui::vk::kPageUp;
        case Qt::Key_PageDown: return ui::vk::kPageDown;
        case Qt::Key_End: return ui::vk::kEnd;
        case Qt::Key_Home: return ui::vk::kHome;
        case Qt::Key_Left: return ui::vk::kLeft;
        case Qt::Key_Up: return ui::vk::kUp;
        case Qt::Key_Right: return ui::vk::kRight;
        case Qt::Key_Down: return ui::vk::kDown;
        case Qt::Key_Insert: return ui::vk::kInsert;
        case Qt::Key_Delete: return ui::vk::kDelete;
        default: return std::nullopt;
    }
}

// The classic codes of the number pad's typing keys: digits 96..105, then * + separator - . /
// (106..111). The decimal key types "," under some layouts; it keeps its code.
std::optional<int> NumberPadKeyOf(int qtKey) {
    // The pad's 7 gives 96 + 7 = 103. Code 108, the separator, is never returned.
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return 96 + (qtKey - Qt::Key_0);
    switch (qtKey) {
        case Qt::Key_Asterisk: return 106;
        case Qt::Key_Plus: return 107;
        case Qt::Key_Minus: return 109;
        case Qt::Key_Period:
        case Qt::Key_Comma: return 110;
        case Qt::Key_Slash: return 111;
        default: return std::nullopt;
    }
}

}  // namespace

std::optional<KeyInput> KeyInputOf(const QKeyEvent& event) {
    const Qt::KeyboardModifiers mods = event.modifiers();
    const QString text = event.text();
    // A printable character typed without Ctrl or Alt is text (AltGr characters included).
    const bool commandModifier = mods & (Qt::ControlModifier | Qt::AltModifier);
    // Backspace, Tab, Return and Escape carry control characters and Delete may carry 127, so the
    // tests on the first character send them on to the key codes below. Ctrl+A goes there as well
    // and arrives as the code of A with the Ctrl bit.
    if (!text.isEmpty() && !commandModifier && text[0] >= QChar(' ') && text[0] != QChar(0x7F)) {
        KeyInput in;
        in.text = ToUtf8(text);
        // Number-pad keys keep their own codes, which the editors tell apart from the top row.
        if (mods & Qt::KeypadModifier) {
            if (const auto pad = NumberPadKeyOf(event.key())) {
                in.keyCode = *pad;
                in.shift = ShiftOf(mods);
            }
        }
        // Other typed text leaves keyCode and shift at 0, even for Shift+A, where the capital
        // letter in the text already tells.
        return in;
    }
    const std::optional<int> code = VirtualKeyOf(event.key());
    if (!code) return std::nullopt;
    KeyInput in;
    in.keyCode = *code;
    // Qt reports Shift+Tab as a key of its own, so the shift bit is set here whether or not the
    // modifiers include it.
    in.shift = ShiftOf(mods) | (event.key() == Qt::Key_Backtab ? ui::shift::kShift : 0);
    return in;
}

int Utf16Index(const QString& text, int characterIndex) {
    int chars = 0;
    qsizetype i = 0;
    while (i < text.size() && chars < characterIndex) {
        // A surrogate pair is one character in two units: in "a", pair, "b", character 2 lies at
        // unit 3. The bounds check keeps a high surrogate at the very end from pushing the result
        // past the text. Indexes beyond the end give the size, negative ones 0.
        i += (text[i].isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        ++chars;
    }
    return static_cast<int>(i);
}

int CharacterIndex(const QString& text, int utf16Index) {
    int chars = 0;
    qsizetype i = 0;
    while (i < text.size() && i < utf16Index) {
        // A position inside a pair counts the whole pair: with the pair at units 1 and 2,
        // positions 2 and 3 both give character 2.
        i += (text[i].isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        ++chars;
    }
    return chars;
}

}  // namespace qtview
