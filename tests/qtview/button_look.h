#pragma once
// Which button a person sees Return answer: the style draws the default button's face tinted
// toward the highlight colour, and the focused one's outline in the highlight's shade. Judged in
// the pixels the button paints, beside what the widget says of itself.
#include <QColor>
#include <QImage>
#include <QPushButton>
#include <QWidget>
#include <string>

namespace persontest {

// The tint of a button's painted face, blue over red, at a point of the face that no caption
// covers.
inline int FaceTint(QWidget* button) {
    const QImage picture = button->grab().toImage();
    const QColor c = picture.pixelColor(6, picture.height() / 2);
    return c.blue() - c.red();
}

// Of two buttons of one size, the one painted as the button Return answers (its face clearly
// tinted beside the other's), or nullptr when neither is.
inline QWidget* PaintedDefault(QWidget* a, QWidget* b) {
    constexpr int kClearly = 8;
    const int ta = FaceTint(a);
    const int tb = FaceTint(b);
    if (ta >= tb + kClearly) return a;
    if (tb >= ta + kClearly) return b;
    return nullptr;
}

// The button the widget itself draws as the default one.
inline bool DrawnAsDefault(QWidget* button) {
    const auto* b = qobject_cast<QPushButton*>(button);
    return b != nullptr && b->isDefault();
}

// What a person sees of a question's yes and no: the button with the focus, the ones the widgets
// frame as default, the one painted so, and whether no is the window's default button, as
// "no focused; framed no; drawn framed no; default no".
inline std::string YesNoLook(const QWidget* focus, QWidget* yes, QWidget* no, bool noIsDefault) {
    auto name = [&](const QWidget* w) -> std::string {
        return w == yes ? "yes" : w == no ? "no" : "none";
    };
    std::string framed;
    for (QWidget* b : {yes, no})
        if (DrawnAsDefault(b)) framed += " " + name(b);
    return name(focus) + " focused; framed" + framed + "; drawn framed " +
           name(PaintedDefault(yes, no)) + "; default " + (noIsDefault ? "no" : "not no");
}

}  // namespace persontest
