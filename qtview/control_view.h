#pragma once
// One widget per control. A ControlView reads its control whole (Apply) whenever the control's
// stamp moved, and turns what a person does to the widget into the control's input calls, posted
// to the loop through the ViewContext.
#include <QPoint>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "ui/control.h"

class QLabel;
class QMouseEvent;

namespace qtview {

class ViewContext;

class ControlView {
public:
    ControlView(ui::Control& control, ViewContext& ctx) : control_(control), ctx_(ctx) {}
    virtual ~ControlView() = default;
    ControlView(const ControlView&) = delete;
    ControlView& operator=(const ControlView&) = delete;

    ui::Control& Model() const { return control_; }
    virtual QWidget* Widget() const = 0;
    // Where the controls inside a container go, and where their (0, 0) lies in it.
    virtual QWidget* ChildHost() const { return Widget(); }
    virtual QPoint ChildOrigin() const { return {}; }
    // The widget that takes the keyboard focus for the control.
    virtual QWidget* FocusWidget() const { return Widget(); }
    // Drawn on its container like the classic graphical controls, so below every windowed one.
    virtual bool Lightweight() const { return false; }
    // False when a property changed that this kind of widget cannot show (a text box that became
    // multi-line): the window then makes a new view.
    virtual bool Fits() const { return true; }

    // Reads the whole control: the shared properties, then the kind's own.
    void Apply();
    // Where the container's (0, 0) lies in the parent widget.
    void SetOrigin(QPoint origin) { origin_ = origin; }
    void MarkDirty() { dirty_ = true; }
    bool Dirty() const { return dirty_; }

protected:
    virtual void ApplyKind() = 0;
    // Where the widget goes: the control's own rectangle, unless its kind places itself. Set
    // once per Apply, since a widget moved away and back is painted anew whole.
    virtual QRect Placement(const QRect& ownRect) const { return ownRect; }
    // The control's colours on the widget's palette (see SetWidgetColors).
    void ApplyColors(bool fillBackground, bool containerOnly = false);
    // A person's input on this control (see ViewContext::PostInput); the control is re-read
    // afterwards.
    void PostInput(std::function<void()> action);
    // True while Apply runs: signals that widgets emit for the view's own changes are not input.
    bool Applying() const { return applying_; }

    ui::Control& control_;
    ViewContext& ctx_;

private:
    QPoint origin_;
    bool dirty_ = true;
    bool applying_ = false;
    std::optional<ui::TextFont> appliedFont_;
    std::optional<std::pair<ui::MousePointer, std::string>> appliedPointer_;
    struct AppliedColors {
        ui::Color back;
        ui::Color fore;
        bool fill;
        bool containerOnly;
        bool operator==(const AppliedColors&) const = default;
    };
    std::optional<AppliedColors> appliedColors_;
};

// The view for a control; nullptr for kinds without a widget (timers, common dialogs, menus).
std::unique_ptr<ControlView> CreateControlView(ui::Control& control, ViewContext& ctx,
                                               QWidget* parent);

// Background/foreground colours on a widget's palette. Text keeps Qt's grey when disabled.
// A container (the client area, a frame, a picture box) sets only the window roles, so that
// the buttons and text boxes inside keep their own colours, as they do on the classic desktop.
void SetWidgetColors(QWidget* widget, const QColor& back, const QColor& fore, bool fill,
                     bool containerOnly = false);

// Puts a widget at `rect` unless it stands there already. Qt takes every geometry set for a move,
// also to where the widget stands, and its window then works out anew which of its children
// cover which before the next paint. A widget never placed is placed: Qt would size it to its
// contents when it is shown.
void Place(QWidget& widget, const QRect& rect);

// Shows a text, alignment and frame on a label, each only where it differs from what the label
// shows: a poll sets the same texts again and again, and an unchanged label must not be laid out
// or painted again.
void ShowOnLabel(QLabel& label, const QString& text, Qt::Alignment alignment, int frameStyle);

// Classic mouse clicks on a widget that has no click signal of its own: Click after a release
// inside the widget, DblClick on the second press (and no Click for the release that follows).
class ClickFilter : public QObject {
public:
    ClickFilter(QWidget* widget, std::function<void(QMouseEvent&)> click,
                std::function<void(QMouseEvent&)> dblClick = {});
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(QMouseEvent&)> click_;
    std::function<void(QMouseEvent&)> dblClick_;
    bool afterDouble_ = false;
};

}  // namespace qtview
