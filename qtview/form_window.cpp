#include "qtview/form_window.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QMenuBar>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QWindow>
#include <algorithm>
#include <tuple>
#include <unordered_set>
#include <vector>

#include "qtview/control_view.h"
#include "qtview/convert.h"
#include "qtview/view_context.h"
#include "ui/controls.h"

namespace qtview {

namespace {

bool HasView(ui::ControlKind kind) {
    return kind != ui::ControlKind::Menu && kind != ui::ControlKind::Timer &&
           kind != ui::ControlKind::CommonDialog;
}

bool FixedSize(ui::FormBorder border) {
    return border == ui::FormBorder::FixedSingle || border == ui::FormBorder::FixedDialog ||
           border == ui::FormBorder::FixedToolWindow;
}

Qt::WindowStates QtStateOf(ui::WindowState state) {
    switch (state) {
        case ui::WindowState::Minimized: return Qt::WindowMinimized;
        case ui::WindowState::Maximized: return Qt::WindowMaximized;
        case ui::WindowState::Normal: break;
    }
    return Qt::WindowNoState;
}

ui::WindowState ModelStateOf(Qt::WindowStates state) {
    if (state & Qt::WindowMinimized) return ui::WindowState::Minimized;
    if (state & Qt::WindowMaximized) return ui::WindowState::Maximized;
    return ui::WindowState::Normal;
}

// True while the window applies the model, so that the events it causes are not input.
class ApplyingGuard {
public:
    explicit ApplyingGuard(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
    ~ApplyingGuard() { flag_ = was_; }
    ApplyingGuard(const ApplyingGuard&) = delete;
    ApplyingGuard& operator=(const ApplyingGuard&) = delete;

private:
    bool& flag_;
    bool was_;
};

}  // namespace

FormWindow::FormWindow(ui::Form& form, ViewContext& ctx)
    : QWidget(nullptr, Qt::Window),
      form_(form),
      ctx_(ctx),
      menuBar_(new QMenuBar(this)),
      client_(new QWidget(this)),
      menus_(form, menuBar_, ctx) {
    setObjectName(ToQString(form.Name()));
    menuBar_->setNativeMenuBar(false);
    // Menus in the look of the classic default font; the controls set their own.
    menuBar_->setFont(ToQFont(ui::TextFont{}));
    menuBar_->hide();
    appliedFlags_ = windowFlags();
}

FormWindow::~FormWindow() {
    // The widgets go before the views they call: taking a window down moves the keyboard focus,
    // and a widget that loses it reports to its view. Deleted here, every widget is gone while
    // the views and the menus still stand; QWidget's own teardown then finds no child left.
    delete client_;
    delete menuBar_;
}

QWidget* FormWindow::WidgetOf(const ui::Control& control) const {
    auto it = views_.find(&control);
    return it != views_.end() ? it->second->Widget() : nullptr;
}

void FormWindow::Sync(std::uint64_t seen, bool full, bool input) {
    ApplyingGuard guard(applying_);
    // A view is marked dirty only by a person's input on it (or by a structure change below).
    bool dirty = menus_.Dirty();
    if (input) {
        controlsLookedAt_ += views_.size();
        for (const auto& [control, view] : views_) dirty = dirty || view->Dirty();
    }
    if (dirty) focusDirty_ = true;  // an input ran here: Qt's focus may differ from the model's
    if (full || form_.LastChange() > seen || dirty) {
        // Redraw switched off: before the controls change, so that none of their paints slips
        // through to be dropped.
        if (!form_.Redraw()) ApplyRedraw();
        const bool structure = full || form_.StructureVersion() > seen;
        if (structure) {
            EnsureViews();
            menus_.MarkDirty();
            restack_ = true;
        }
        ApplyControls(full, structure || dirty);
        if (full || form_.Version() > seen || menus_.Dirty()) {
            if (menus_.Dirty()) menus_.Apply();
            ApplyWindow();
        }
        if (restack_) Restack();
    }
    ApplyVisibility();
    ApplyFocus();
}

void FormWindow::ApplyRedraw() {
    // What the widgets asked to paint while updates were off is gone; switched on again, Qt
    // paints the window and each of its widgets anew, once.
    if (form_.Redraw() != updatesEnabled()) setUpdatesEnabled(form_.Redraw());
}

void FormWindow::EnsureViews() {
    const std::vector<ui::Control*> controls = form_.Controls();
    order_.clear();
    std::unordered_set<const ui::Control*> present;
    for (ui::Control* c : controls) {
        order_[c] = static_cast<int>(order_.size());
        present.insert(c);
        if (!HasView(c->Kind()) || views_.count(c) != 0) continue;
        if (auto view = CreateControlView(*c, ctx_, client_)) views_.emplace(c, std::move(view));
    }
    for (auto& [control, view] : views_) {
        if (present.count(control) == 0) {
            // An array element that is not loaded.
            view->Widget()->hide();
            continue;
        }
        QWidget* host = client_;
        if (const ui::Control* container = control->Container()) {
            if (auto it = views_.find(container); it != views_.end())
                host = it->second->ChildHost();
        }
        if (view->Widget()->parentWidget() != host) {
            view->Widget()->setParent(host);
            view->MarkDirty();
        }
    }
}

void FormWindow::ApplyControls(bool full, bool askViews) {
    // The form's marks say which controls changed; a whole read takes them too and drops them.
    const std::vector<ui::Control*> changed = form_.TakeChangedControls();
    if (full) {
        controlsLookedAt_ += views_.size();
        for (auto& [control, view] : views_) ApplyView(control, view);
        return;
    }
    controlsLookedAt_ += changed.size();
    for (ui::Control* c : changed) {
        if (c->Kind() == ui::ControlKind::Menu) menus_.MarkDirty();
        if (auto it = views_.find(c); it != views_.end()) ApplyView(c, it->second);
    }
    if (!askViews) return;
    // New, moved or input-touched views that no change of the model names.
    controlsLookedAt_ += views_.size();
    for (auto& [control, view] : views_) {
        if (view->Dirty()) ApplyView(control, view);
    }
}

void FormWindow::ApplyView(const ui::Control* control, std::unique_ptr<ControlView>& view) {
    if (order_.count(control) == 0) return;  // not present
    ui::Control& model = view->Model();
    if (!view->Fits()) {
        // The control changed what kind of widget it needs: a new one in the old one's place.
        // The old widget goes first, while the view its last events reach is still there.
        QWidget* old = view->Widget();
        QWidget* parent = old->parentWidget();
        delete old;
        view = CreateControlView(model, ctx_, parent);
        restack_ = true;
    }
    QPoint origin;
    if (const ui::Control* container = model.Container()) {
        if (auto it = views_.find(container); it != views_.end())
            origin = it->second->ChildOrigin();
    }
    view->SetOrigin(origin);
    view->Apply();
    auto& z = zkeys_[control];
    if (z != model.ZOrderKey()) {
        z = model.ZOrderKey();
        restack_ = true;
    }
}

Qt::WindowFlags FormWindow::FlagsWanted() const {
    using B = ui::FormBorder;
    const B border = form_.BorderStyle();
    if (border == B::None) return Qt::Window | Qt::FramelessWindowHint;
    Qt::WindowFlags flags =
        (border == B::FixedToolWindow || border == B::SizableToolWindow) ? Qt::Tool : Qt::Window;
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (form_.ControlBox()) {
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (form_.MinButton()) flags |= Qt::WindowMinimizeButtonHint;
        if (form_.MaxButton() && !FixedSize(border)) flags |= Qt::WindowMaximizeButtonHint;
    }
    return flags;
}

int FormWindow::MenuBarHeight() const {
    return menuBar_->isHidden() ? 0 : menuBar_->sizeHint().height();
}

void FormWindow::ApplyWindow() {
    // A window without a caption of its own carries the program's title, never the binary's
    // name that the window system would put there.
    setWindowTitle(ToQString(form_.Caption().empty() ? ctx_.App().Title() : form_.Caption()));
    if (form_.Icon() != appliedIcon_) {
        setWindowIcon(form_.Icon().empty() ? QIcon() : QIcon(ToQString(form_.Icon())));
        appliedIcon_ = form_.Icon();
    }
    SetWidgetColors(client_, ToQColor(form_.BackColor()), ToQColor(form_.ForeColor()), true, true);
    if (!appliedPointer_ || appliedPointer_->first != form_.Pointer() ||
        appliedPointer_->second != form_.MouseIcon()) {
        if (const auto cursor = CursorFor(form_.Pointer(), form_.MouseIcon())) {
            client_->setCursor(*cursor);
        } else {
            client_->unsetCursor();
        }
        appliedPointer_.emplace(form_.Pointer(), form_.MouseIcon());
    }
    const Qt::WindowFlags flags = FlagsWanted();
    if (flags != appliedFlags_) {
        setWindowFlags(flags);  // hides the window; ApplyVisibility shows it again
        appliedFlags_ = flags;
    }
    setEnabled(form_.Enabled());
    ApplyRedraw();
    menuBar_->setVisible(menus_.HasVisibleItems());

    if (form_.State() == ui::WindowState::Normal) {
        const QSize size(Px(form_.ScaleWidth()), Px(form_.ScaleHeight()) + MenuBarHeight());
        const QPoint pos(Px(form_.Left()), Px(form_.Top()));
        if (FixedSize(form_.BorderStyle())) {
            setFixedSize(size);
        } else {
            setMinimumSize(0, 0);
            setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
            resize(size);
        }
        move(pos);
        appliedSize_ = size;
        appliedPos_ = pos;
    }
    LayOutChildren();
}

void FormWindow::ApplyVisibility() {
    ApplyingGuard guard(applying_);
    if (!form_.Loaded() || !form_.Visible()) {
        if (!isHidden()) hide();
        return;
    }
    const Qt::WindowModality modality = form_.ShownModal() ? Qt::ApplicationModal : Qt::NonModal;
    if (windowModality() != modality) {
        // Qt takes the modality only from a hidden window.
        if (!isHidden()) hide();
        setWindowModality(modality);
    }
    ApplyOwner();
    if (form_.State() != appliedState_ || isHidden()) {
        setWindowState(QtStateOf(form_.State()));
        appliedState_ = form_.State();
    }
    if (isHidden()) show();
}

void FormWindow::ApplyOwner() {
    // The window system keeps a window above the one it is transient for, whatever it stacks on
    // its own (also when it leaves the focus on the window a person used last). Qt tells it only
    // when it maps the window: a shown window is taken off the screen and put back for a new
    // owner.
    QWindow* wanted = owner_ != nullptr && owner_->isVisible() ? owner_->windowHandle() : nullptr;
    QWindow* handle = windowHandle();
    if ((handle != nullptr ? handle->transientParent() : nullptr) == wanted) return;
    // An owner that went leaves a shown window where it is.
    if (wanted == nullptr && !isHidden()) return;
    if (!isHidden()) {
        hide();
        remapped_ = true;
    }
    if (handle == nullptr) {
        create();
        handle = windowHandle();
    }
    handle->setTransientParent(wanted);
}

void FormWindow::Restack() {
    restack_ = false;
    struct Entry {
        bool windowed;
        std::int64_t z;
        int order;
        QWidget* widget;
    };
    std::unordered_map<QWidget*, std::vector<Entry>> byParent;
    for (const auto& [control, view] : views_) {
        auto it = order_.find(control);
        if (it == order_.end()) continue;
        byParent[view->Widget()->parentWidget()].push_back(
            {!view->Lightweight(), control->ZOrderKey(), it->second, view->Widget()});
    }
    for (auto& [parent, entries] : byParent) {
        // Graphical controls lie under the windowed ones; then higher keys, then later
        // declarations, in front.
        std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
            return std::tie(a.windowed, a.z, a.order) < std::tie(b.windowed, b.z, b.order);
        });
        for (const Entry& e : entries) e.widget->raise();
    }
}

bool FormWindow::FocusPending() const {
    return focusDirty_ || form_.ActiveControl() != appliedFocus_;
}

void FormWindow::ApplyFocus() {
    const ui::Control* focus = form_.ActiveControl();
    if (focus == appliedFocus_ && !focusDirty_) return;
    // A widget a person holds pressed keeps the focus until the button is up: taking it away
    // cancels the press, and the click of its release would be lost. The press itself moved
    // Qt's focus (and posted, say, a grid's focus change), so a sync may well fall between.
    if (QGuiApplication::mouseButtons() != Qt::NoButton) return;
    appliedFocus_ = focus;
    focusDirty_ = false;
    QWidget* target = client_;
    if (focus != nullptr) {
        if (auto it = views_.find(focus); it != views_.end()) target = it->second->FocusWidget();
    }
    ApplyingGuard guard(applying_);
    target->setFocus(Qt::OtherFocusReason);
}

void FormWindow::LayOutChildren() {
    const int menuHeight = MenuBarHeight();
    menuBar_->setGeometry(0, 0, width(), menuHeight);
    client_->setGeometry(0, menuHeight, width(), std::max(0, height() - menuHeight));
}

void FormWindow::PostKey(const KeyInput& key) {
    ctx_.PostInput(
        this, form_,
        [this, key] {
            if (!key.text.empty() && key.keyCode != 0) {
                form_.PressTypingKey(key.keyCode, key.shift, key.text);
            } else if (!key.text.empty()) {
                form_.TypeText(key.text);
            } else {
                form_.PressKey(key.keyCode, key.shift);
            }
        },
        [this] { focusDirty_ = true; });
}

void FormWindow::closeEvent(QCloseEvent* event) {
    // The form decides (QueryUnload, Unload); the window follows the model.
    event->ignore();
    ctx_.PostInput(this, form_, [this] { form_.CloseByUser(); });
}

void FormWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayOutChildren();
    if (applying_ || isHidden() || form_.State() != ui::WindowState::Normal ||
        size() == appliedSize_) {
        return;
    }
    // A person sized the window: the model gets the outer size that gives this client area.
    appliedSize_ = size();
    const int clientWidth = width();
    const int clientHeight = std::max(0, height() - MenuBarHeight());
    ctx_.PostInput(this, form_, [this, clientWidth, clientHeight] {
        const ui::Twips width = TwipsOf(clientWidth) + 2 * form_.BorderWidth();
        const ui::Twips height = TwipsOf(clientHeight) + form_.CaptionHeight() +
                                 form_.MenuBarHeight() + 2 * form_.BorderWidth();
        try {
            form_.Move(form_.Left(), form_.Top(), width, height);
        } catch (const ui::Error&) {
            // Not sizable now (minimized or maximized): the window follows the model again.
        }
    });
}

void FormWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    if (applying_ || !event->spontaneous() || isHidden() || pos() == appliedPos_ ||
        form_.State() != ui::WindowState::Normal) {
        return;
    }
    appliedPos_ = pos();
    const QPoint at = pos();
    ctx_.PostInput(this, form_, [this, at] {
        try {
            form_.Move(TwipsOf(at.x()), TwipsOf(at.y()));
        } catch (const ui::Error&) {
        }
    });
}

void FormWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (applying_) return;
    if (event->type() == QEvent::WindowStateChange) {
        const ui::WindowState state = ModelStateOf(windowState());
        if (state == form_.State() || isHidden()) return;
        appliedState_ = state;
        ctx_.PostInput(this, form_, [this, state] { form_.SetWindowState(state); });
    } else if (event->type() == QEvent::ActivationChange && isActiveWindow() && onActivated) {
        onActivated(*this);
    }
}

}  // namespace qtview
