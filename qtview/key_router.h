#pragma once
// Sends the keys of the program's windows to the model. Installed on the application, it sees a
// key before any widget does: text widgets never edit by themselves, and Tab, Enter and Esc do
// what the form says. Keys of Qt's own windows (menus, dialogs) pass through untouched.
#include <QObject>

namespace qtview {

class KeyRouter final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace qtview
