#pragma once
// A person's mouse and keys on the rendered windows. The mouse goes through the window system
// (QTest's window overloads): Qt picks the widget under the pointer, a press moves the focus and
// Qt keeps the button state, as with a real mouse. Keys go to the widget that has the focus, or
// to a given one. The one layer under both ways of driving the view: the rig view gives input
// at once, the widget rig one batch a turn of the loop.
#include <QApplication>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include "qtview/convert.h"
#include "ui/flex_grid.h"

namespace persontest {

// A point in a top-level window, as the window system addresses the pointer. The window may go
// before the input reaches it (input given beforehand, handed over in a later turn).
struct WindowPoint {
    QPointer<QWindow> window;
    QPoint at;
};

// Where a point of `widget` lies in its top-level window.
inline WindowPoint PointIn(QWidget* widget, QPoint at) {
    QWidget* top = widget->window();
    return {top->windowHandle(), widget->mapTo(top, at)};
}

// A press into another window than the active one makes it active first, as the window manager
// does (the offscreen platform has none): only then does Qt move the focus with a press, and only
// then can the focus take a press back.
inline void Activate(QWindow* window) {
    if (QGuiApplication::focusWindow() == window) return;
    window->requestActivate();
    QApplication::processEvents();
}

// The pointer moved there (the widget under it sees it, hover follows), as it is before a press.
inline void Move(const WindowPoint& p) {
    if (p.window != nullptr) QTest::mouseMove(p.window, p.at);
}

inline void Press(const WindowPoint& p) {
    if (p.window == nullptr) return;
    Activate(p.window);
    Move(p);
    QTest::mousePress(p.window, Qt::LeftButton, Qt::NoModifier, p.at);
}

inline void Release(const WindowPoint& p) {
    if (p.window != nullptr) QTest::mouseRelease(p.window, Qt::LeftButton, Qt::NoModifier, p.at);
}

// Both clicks of a double click with their releases, at once.
inline void DoubleClick(const WindowPoint& p) {
    if (p.window == nullptr) return;
    Activate(p.window);
    Move(p);
    QTest::mouseDClick(p.window, Qt::LeftButton, Qt::NoModifier, p.at);
}

inline void Press(QWidget* widget, QPoint at) { Press(PointIn(widget, at)); }
inline void Release(QWidget* widget, QPoint at) { Release(PointIn(widget, at)); }

// Press and release at once (one batch of window-system events).
inline void Click(QWidget* widget, QPoint at) {
    const WindowPoint p = PointIn(widget, at);
    Press(p);
    Release(p);
}
inline void Click(QWidget* widget) { Click(widget, widget->rect().center()); }

// The round indicator of an option button or the box of a check box: its left end, halfway down.
inline QPoint Indicator(QWidget* button) { return {6, button->height() / 2}; }

// The middle of a grid cell, where a person sees it: the columns and rows from the grid's left
// and top edge on (hidden ones take no room), as an unscrolled grid shows them.
inline QPoint CellPoint(const ui::FlexGrid& grid, int row, int col) {
    const int border = grid.BorderStyle() == ui::Border::FixedSingle ? 1 : 0;
    int x = border;
    for (int c = 0; c < col; ++c) x += qtview::Px(grid.ColWidth(c));
    int y = border;
    for (int r = 0; r < row; ++r) y += qtview::Px(grid.RowHeight(r));
    return {x + qtview::Px(grid.ColWidth(col)) / 2, y + qtview::Px(grid.RowHeight(row)) / 2};
}

// Keys into `to`: each character of the text, or one key with its modifiers.
inline void TypeInto(QWidget* to, const QString& text) { QTest::keyClicks(to, text); }
inline void KeyInto(QWidget* to, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(to, key, modifiers);
}
// One key with the text it types where that is not the key's own (a composed character, a key
// of the number pad).
inline void KeyInto(QWidget* to, Qt::Key key, const QString& text,
                    Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::sendKeyEvent(QTest::Click, to, key, text, modifiers);
}

// Keys into the widget that has the focus now.
inline void Type(const QString& text) {
    if (QWidget* focus = QApplication::focusWidget()) TypeInto(focus, text);
}
inline void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    if (QWidget* focus = QApplication::focusWidget()) KeyInto(focus, key, modifiers);
}

}  // namespace persontest
