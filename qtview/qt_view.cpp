#include "qtview/qt_view.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLocale>
#include <QScreen>

#include "platform/host_path.h"
#include "qtview/convert.h"
#include "qtview/form_window.h"
#include "ui/error.h"
#include "ui/form.h"

namespace qtview {

QtView::QtView(ui::App& app, platform::HostEnv env) : app_(app), ctx_(app, env), dialogs_(env), printer_(env) {
    QApplication::setQuitOnLastWindowClosed(false);
    qApp->installEventFilter(&router_);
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

    const bool input = ctx_.TakeInputFlag();
    const std::uint64_t stamp = app_.ChangeStamp();
    if (stamp == seen_ && !input && fresh_.empty() && !focusPending_) return;
    translations_.Apply(app_.DialogLanguage());
    for (ui::Form* form : app_.LoadedForms()) EnsureWindow(*form);
    focusPending_ = false;
    for (auto& [form, window] : windows_) {
        window->Sync(seen_, fresh_.erase(form) > 0, input);
        focusPending_ = focusPending_ || (window->isVisible() && window->FocusPending());
    }
    seen_ = stamp;
    ApplyActivation();
    ApplyScreenPointer();
}

void QtView::ApplyActivation() {
    const ui::Form* active = app_.ActiveForm();
    if (active == appliedActive_) return;
    appliedActive_ = active;
    if (active == nullptr) return;
    // Platforms without a window system (offscreen) have no stacking to change.
    static const bool windowSystem = QGuiApplication::platformName() != "offscreen" &&
                                     QGuiApplication::platformName() != "minimal";
    if (FormWindow* window = WindowOf(*active);
        windowSystem && window != nullptr && window->isVisible()) {
        window->raise();
        window->activateWindow();
    }
}

void QtView::Activated(FormWindow& window) {
    // Only a person's activation of another window than the model's active one is input.
    ui::Form& form = window.Model();
    if (&form == app_.ActiveForm() || &form == appliedActive_) return;
    appliedActive_ = &form;
    ctx_.PostInput(&window, form, [this, &form] {
        if (&form == app_.ActiveForm() || !form.AcceptsInput()) return;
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
    // The window stays for the next load; the sync hides it.
    if (FormWindow* window = WindowOf(form)) window->hide();
}

void QtView::FormDestroyed(ui::Form& form) {
    windows_.erase(&form);
    fresh_.erase(&form);
    if (appliedActive_ == &form) appliedActive_ = nullptr;
}

void QtView::RequestPosted(ui::Request& request) {
    Sync();
    if (request.Kind() == ui::RequestKind::Print) {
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
    dialogs_.Show(request, parent);
}

void QtView::RequestWithdrawn(ui::Request& request) { dialogs_.Withdraw(request); }

}  // namespace qtview
