#pragma once
// The window of one form: a top-level QWidget with the form's menu bar above a client area of
// the form's ScaleWidth × ScaleHeight, holding one widget per control.
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

#include "qtview/menu_bar_view.h"
#include "ui/types.h"

class QMenuBar;

namespace ui {
class Control;
class Form;
}  // namespace ui

namespace qtview {

class ControlView;
class ViewContext;
struct KeyInput;

class FormWindow final : public QWidget {
public:
    FormWindow(ui::Form& form, ViewContext& ctx);
    ~FormWindow() override;

    ui::Form& Model() const { return form_; }

    // Re-reads what changed after stamp `seen` (everything when `full`), then shows or hides the
    // window. Only the controls the form marks as changed are read again, and those a person's
    // input touched when `input` (an input ran since the last sync): a window whose form did not
    // change costs a comparison.
    void Sync(std::uint64_t seen, bool full, bool input);
    // How many controls the syncs have looked at so far: what a sync costs.
    std::uint64_t ControlsLookedAt() const { return controlsLookedAt_; }
    // The widget that shows a control (nullptr for controls without one).
    QWidget* WidgetOf(const ui::Control& control) const;
    QWidget* Client() const { return client_; }
    // The model's focus is not yet on the widgets (held back while a mouse button is down).
    bool FocusPending() const;
    // A key pressed in this window, for the model's focused control.
    void PostKey(const KeyInput& key);
    // The window of the form's owner (nullptr for none): while both are shown, the window system
    // keeps this one above it. Applied by the next Sync.
    void SetOwner(FormWindow* owner) { owner_ = owner; }
    // Whether a Sync since the last call took the shown window off the screen and put it back
    // (the window system learns some things only when a window is mapped).
    bool TakeRemapped() { return std::exchange(remapped_, false); }

    // Called with this window when a person activates it.
    std::function<void(FormWindow&)> onActivated;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void EnsureViews();
    void ApplyControls(bool full, bool askViews);
    void ApplyView(const ui::Control* control, std::unique_ptr<ControlView>& view);
    void ApplyWindow();
    // The form's redraw switch: off holds every paint, on paints the whole window once.
    void ApplyRedraw();
    void ApplyVisibility();
    // Makes the window transient for its owner's; only a hidden window takes it.
    void ApplyOwner();
    void Restack();
    void ApplyFocus();
    void LayOutChildren();
    int MenuBarHeight() const;
    Qt::WindowFlags FlagsWanted() const;

    ui::Form& form_;
    ViewContext& ctx_;
    QMenuBar* menuBar_;
    QWidget* client_;
    MenuBarView menus_;
    std::unordered_map<const ui::Control*, std::unique_ptr<ControlView>> views_;
    // Declaration order of the present controls, for stacking.
    std::unordered_map<const ui::Control*, int> order_;
    std::unordered_map<const ui::Control*, std::int64_t> zkeys_;
    bool applying_ = false;
    bool restack_ = true;
    QSize appliedSize_;
    QPoint appliedPos_;
    ui::WindowState appliedState_ = ui::WindowState::Normal;
    Qt::WindowFlags appliedFlags_;
    const ui::Control* appliedFocus_ = nullptr;
    std::string appliedIcon_;
    std::optional<std::pair<ui::MousePointer, std::string>> appliedPointer_;
    bool focusDirty_ = true;
    std::uint64_t controlsLookedAt_ = 0;
    QPointer<FormWindow> owner_;
    bool remapped_ = false;
};

}  // namespace qtview
