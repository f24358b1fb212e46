#include "qtview/key_router.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QWidget>

#include "qtview/convert.h"
#include "qtview/form_window.h"

namespace qtview {

namespace {

FormWindow* FormWindowOf(QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    // The menu bar navigates with its own keys (after Alt or F10).
    if (widget == nullptr || qobject_cast<QMenuBar*>(widget) != nullptr) return nullptr;
    return dynamic_cast<FormWindow*>(widget->window());
}

}  // namespace

bool KeyRouter::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::InputMethod)
        return false;
    FormWindow* window = FormWindowOf(watched);
    if (window == nullptr) return false;

    if (type == QEvent::InputMethod) {
        // Composed characters (dead keys, input methods) arrive as committed text.
        const auto& im = static_cast<QInputMethodEvent&>(*event);
        if (!im.commitString().isEmpty()) {
            KeyInput typed;
            typed.text = ToUtf8(im.commitString());
            window->PostKey(typed);
        }
        return true;
    }
    const auto& key = static_cast<QKeyEvent&>(*event);
    // The model's PressKey covers down and up; Shift, Ctrl and Alt alone still reach Qt, so
    // that its menu bar keeps its Alt handling.
    if (type == QEvent::KeyRelease) return !IsModifierKey(key.key());
    if (const auto input = KeyInputOf(key)) window->PostKey(*input);
    return !IsModifierKey(key.key());
}

}  // namespace qtview
