#pragma once
// A person's mouse and keys on the rendered windows. The mouse goes through the window system
// (QTest's window overloads): Qt picks the widget under the pointer, a press moves the focus and
// Qt keeps the button state, as with a real mouse. Keys go to the widget that has the focus.
#include <QApplication>
#include <QPoint>
#include <QString>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include "qtview/convert.h"
#include "ui/flex_grid.h"

namespace persontest {

// Where a point of `widget` lies in its top-level window, and that window.
inline QWindow* WindowAt(QWidget* widget, QPoint at, QPoint& inWindow) {
    QWidget* top = widget->window();
    inWindow = widget->mapTo(top, at);
    return top->windowHandle();
}

inline void Press(QWidget* widget, QPoint at) {
    QPoint p;
    QWindow* w = WindowAt(widget, at, p);
    // A click into another window than the active one makes it active, as the window manager
    // does (the offscreen platform has none).
    if (QGuiApplication::focusWindow() != w) {
        w->requestActivate();
        QApplication::processEvents();
    }
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, p);
}

inline void Release(QWidget* widget, QPoint at) {
    QPoint p;
    QWindow* w = WindowAt(widget, at, p);
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, p);
}

// Press and release at once (one batch of window-system events).
inline void Click(QWidget* widget, QPoint at) {
    Press(widget, at);
    Release(widget, at);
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

// Keys into the widget that has the focus now.
inline void Type(const QString& text) {
    QWidget* focus = QApplication::focusWidget();
    if (focus != nullptr) QTest::keyClicks(focus, text);
}
inline void Key(Qt::Key key) {
    QWidget* focus = QApplication::focusWidget();
    if (focus != nullptr) QTest::keyClick(focus, key);
}

}  // namespace persontest
