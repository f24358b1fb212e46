#include "qtview/qt_view.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLocale>
#include <QScreen>
#include <algorithm>

#include "platform/host_path.h"
#include "qtview/convert.h"
#include "qtview/form_window.h"
#include "ui/error.h"
#include "ui/form.h"

namespace qtview {

QtView::QtView(ui::App& app, platform::HostEnv env)
    : app_(app), ctx_(app, env), dialogs_(env), printer_(env) {
    QApplication::setQuitOnLastWindowClosed(false);
    qApp->installEventFilter(&router_);
    qApp->installEventFilter(this);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QSize size = screen->size();
        app_.SetScreenSize(TwipsOf(size.width()), TwipsOf(size.height()));
    }
    app_.SetDecimalSeparator(ToUtf8(QLocale::system().decimalPoint()));
    app_.SetView(this);
    driver_ = std::make_unique<QtLoopDriver>(app_.MessageLoop(), [this] { Sync(); });
    for (ui::Form* form : app_.LoadedForms()) EnsureWindow(*form);
}

QtView::~QtView() {
    driver_.reset();
    if (app_.View() == this) app_.SetView(nullptr);
    qApp->removeEventFilter(&router_);
    qApp->removeEventFilter(this);
    if (appliedPointer_ != ui::MousePointer::Default) QGuiApplication::restoreOverrideCursor();
    windows_.clear();
}

FormWindow& QtView::EnsureWindow(ui::Form& form) {
    auto it = windows_.find(&form);
    if (it != windows_.end()) return *it->second;
    auto window = std::make_unique<FormWindow>(form, ctx_);
    window->onActivated = [this](FormWindow& w) { Activated(w); };
    fresh_.insert(&form);
    return *windows_.emplace(&form, std::move(window)).first->second;
}

FormWindow* QtView::WindowOf(const ui::Form& form) const {
    auto it = windows_.find(&form);
    return it != windows_.end() ? it->second.get() : nullptr;
}

QWidget* QtView::WidgetOf(const ui::Control& control) const {
    const FormWindow* window = WindowOf(control.OwnerForm());
    return window != nullptr ? window->WidgetOf(control) : nullptr;
}

bool QtView::RepaintsWaiting() const { return ctx_.Pacer().Waiting(); }

QImage QtView::Grab(const ui::Form& form) {
    Sync();
    FormWindow* window = WindowOf(form);
    return window != nullptr ? window->grab().toImage() : QImage();
}

void QtView::Sync() {
    // Qt may deliver events while the windows change; those only post input, but a nested call
    // would read a half-applied window.
    if (syncing_) return;
    syncing_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{syncing_};

    // Live values that waited for their pace: painted in the first sync after it, so that a busy
    // loop needs no wake-up of its own for them.
    ctx_.Pacer().PaintDue();
    const bool input = ctx_.TakeInputFlag();
    const std::uint64_t stamp = app_.ChangeStamp();
    if (stamp == seen_ && !input && fresh_.empty() && !focusPending_ && !reapply_) return;
    reapply_ = false;
    translations_.Apply(app_.DialogLanguage());
    for (ui::Form* form : app_.LoadedForms()) EnsureWindow(*form);
    focusPending_ = false;
    // Back to front, so that windows coming up in the same turn are mapped in the model's order
    // and the window manager, which puts a newly mapped window on top, keeps it.
    std::vector<std::pair<const ui::Form*, FormWindow*>> backToFront;
    backToFront.reserve(windows_.size());
    for (auto& [form, window] : windows_) backToFront.emplace_back(form, window.get());
    std::sort(backToFront.begin(), backToFront.end(), [](const auto& a, const auto& b) {
        return a.first->ZOrderKey() < b.first->ZOrderKey();
    });
    bool activeShown = false;
    for (auto& [form, window] : backToFront) {
        // An owner lies behind the forms it owns: its window is shown by now.
        window->SetOwner(form->Owner() != nullptr ? WindowOf(*form->Owner()) : nullptr);
        const bool wasHidden = window->isHidden();
        window->Sync(seen_, fresh_.erase(form) > 0, input);
        const bool mapped = wasHidden || window->TakeRemapped();
        focusPending_ = focusPending_ || (window->isVisible() && window->FocusPending());
        activeShown = activeShown || (mapped && window->isVisible() && form == app_.ActiveForm());
    }
    seen_ = stamp;
    ApplyActivation(activeShown);
    ApplyScreenPointer();
}

bool QtView::WindowSystem() {
    // Platforms without a window system (offscreen) have no stacking and no activation.
    static const bool windowSystem = QGuiApplication::platformName() != "offscreen" &&
                                     QGuiApplication::platformName() != "minimal";
    return windowSystem;
}

void QtView::ApplyActivation(bool activeShown) {
    const ui::Form* active = app_.ActiveForm();
    const bool activationChanged = active != appliedActive_ || activeShown;
    appliedActive_ = active;
    std::vector<const ui::Form*> order;
    for (const ui::Form* form : app_.FormsInZOrder()) {
        if (const FormWindow* window = WindowOf(*form); window != nullptr && window->isVisible())
            order.push_back(form);
    }
    if (!WindowSystem() || (!activationChanged && order == appliedOrder_)) return;
    // The window manager may raise the window it activates: the model's stacking is applied
    // after it, front last, so that a box stays above the window that opened under it.
    if (FormWindow* window = active != nullptr ? WindowOf(*active) : nullptr;
        activationChanged && window != nullptr && window->isVisible())
        window->activateWindow();
    // Only the windows from the first one out of place on: raising one that is where it belongs
    // would lift it over the box for a moment.
    const auto from =
        std::mismatch(order.rbegin(), order.rend(), appliedOrder_.rbegin(), appliedOrder_.rend())
            .first;
    for (auto it = from; it != order.rend(); ++it) WindowOf(**it)->raise();
    appliedOrder_ = std::move(order);
    WindowSystemActs();
}

void QtView::WindowSystemActs() {
    stackedAt_.start();
    personSinceStacking_ = false;
}

bool QtView::WindowSystemEcho() const {
    // A person's press or key since the program stacked its windows, or a pause longer than a
    // window manager takes to react, makes an activation the person's own.
    return WindowSystem() && stackedAt_.isValid() && !personSinceStacking_ &&
           stackedAt_.elapsed() < kWindowSystemEchoMs;
}

bool QtView::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress || type == QEvent::KeyPress ||
        type == QEvent::NonClientAreaMouseButtonPress)
        personSinceStacking_ = true;
    return QObject::eventFilter(watched, event);
}

void QtView::Activated(FormWindow& window) {
    // Only a person's activation of another window than the model's active one is input.
    ui::Form& form = window.Model();
    if (&form == app_.ActiveForm() || &form == appliedActive_) return;
    if (WindowSystemEcho()) {
        // The window manager focused a window it just mapped, or fell back to one when another
        // went: nobody chose it. The model's window gets the keyboard and the top back.
        appliedActive_ = nullptr;
        appliedOrder_.clear();
        reapply_ = true;
        return;
    }
    appliedActive_ = &form;
    ctx_.PostInput(&window, form, [this, &form] {
        if (&form == app_.ActiveForm() || !form.AcceptsInput()) return;
        // The window manager raised the window a person activated.
        form.ZOrder(0);
        try {
            form.SetFocus();
        } catch (const ui::Error&) {
            // Not shown any more.
        }
    });
}

void QtView::ApplyScreenPointer() {
    const ui::MousePointer pointer = app_.ScreenPointer();
    if (pointer == appliedPointer_) return;
    if (appliedPointer_ != ui::MousePointer::Default) QGuiApplication::restoreOverrideCursor();
    appliedPointer_ = pointer;
    if (const auto cursor = CursorFor(pointer)) QGuiApplication::setOverrideCursor(*cursor);
}

void QtView::FormLoaded(ui::Form& form) { EnsureWindow(form); }

void QtView::FormUnloaded(ui::Form& form) {
    // The window stays for the next load, hidden at once. The window manager then gives the
    // keyboard to a window of its choice (the one used before, often the main window), maybe
    // before the next sync shows which window the program activates instead: that choice is
    // the manager's echo, not a person's, though the person's click closed the window.
    FormWindow* window = WindowOf(form);
    if (window == nullptr || window->isHidden()) return;
    window->hide();
    WindowSystemActs();
}

void QtView::FormDestroyed(ui::Form& form) {
    windows_.erase(&form);
    fresh_.erase(&form);
    if (appliedActive_ == &form) appliedActive_ = nullptr;
    std::erase(appliedOrder_, &form);
}

void QtView::RequestPosted(ui::Request& request) {
    Sync();
    if (request.Kind() == ui::RequestKind::Print) {
        // The print shows every value as it is, also one that waits for its repaint.
        ctx_.Pacer().PaintAll();
        FormWindow* window = request.printForm != nullptr ? WindowOf(*request.printForm) : nullptr;
        if (window == nullptr) return;
        const QImage bild = FormPrinter::Picture(
            *window->Client(), QString::fromStdString(request.printForm->Caption()),
            request.printArea);
        request.printed = printer_.Print(bild);
        if (request.printed.target == ui::PrintTarget::File)
            printFiles_.push_back(platform::HostPath(ctx_.Env(), request.printed.file));
        return;
    }
    QWidget* parent = nullptr;
    if (const ui::Form* active = app_.ActiveForm()) parent = WindowOf(*active);
    dialogs_.Show(request, parent, translations_.Applied());
}

void QtView::RequestWithdrawn(ui::Request& request) { dialogs_.Withdraw(request); }

}  // namespace qtview
