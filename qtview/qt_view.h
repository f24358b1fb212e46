#pragma once
// The Qt front end of the form model: one window per loaded form, kept in step with the model
// after every turn of the loop, and a person's input fed back to the model.
//
//   qtview::QtView view(app, env);   // needs a QApplication; sets itself as the App's view
//   ... loop.DoEvents() now also runs Qt, and blocks in Qt while nothing is due ...
//
// The view must be destroyed before the App, and may be destroyed before or after the forms.
#include <QElapsedTimer>
#include <QImage>
#include <QObject>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/host_env.h"
#include "qtview/dialog_translations.h"
#include "qtview/form_printer.h"
#include "qtview/key_router.h"
#include "qtview/qt_loop_driver.h"
#include "qtview/request_dialogs.h"
#include "qtview/view_context.h"
#include "ui/app.h"

class QWidget;

namespace ui {
class Control;
class Form;
}  // namespace ui

namespace qtview {

class FormWindow;

class QtView final : public QObject, public ui::ViewObserver {
public:
    QtView(ui::App& app, platform::HostEnv env);
    ~QtView() override;
    QtView(const QtView&) = delete;
    QtView& operator=(const QtView&) = delete;

    // Brings every window in step with the model (the loop calls it before it waits and after
    // Qt's events; call it directly to render without a turn).
    void Sync();

    // The window of a form and the widget of a control, once they exist.
    FormWindow* WindowOf(const ui::Form& form) const;
    QWidget* WidgetOf(const ui::Control& control) const;
    // What the form's window shows now (its client area and menu bar).
    QImage Grab(const ui::Form& form);
    // Live values changed and not yet painted (they wait for their pace, see RepaintPacer).
    bool RepaintsWaiting() const;
    const RequestDialogs& Dialogs() const { return dialogs_; }
    // Prints the forms' print requests (the PDFs it wrote instead, in order).
    FormPrinter& Printer() { return printer_; }
    const std::vector<std::filesystem::path>& PrintFiles() const { return printFiles_; }
    // Qt's own texts in the App's dialog language.
    const DialogTranslations& Translations() const { return translations_; }

    // ui::ViewObserver
    void FormLoaded(ui::Form& form) override;
    void FormUnloaded(ui::Form& form) override;
    void FormDestroyed(ui::Form& form) override;
    void RequestPosted(ui::Request& request) override;
    void RequestWithdrawn(ui::Request& request) override;

private:
    FormWindow& EnsureWindow(ui::Form& form);
    // Activates the model's active window when that changed or it came up again, and stacks
    // the shown windows as the model does.
    void ApplyActivation(bool activeShown);
    static bool WindowSystem();
    // Whether an activation that Qt reports now is the window manager's own reaction to the
    // windows the program just showed, hid or stacked.
    bool WindowSystemEcho() const;
    // The program has just changed what the window system shows (stacked its windows or took
    // one away): what the window manager does next, for a while, is its echo.
    void WindowSystemActs();
    // Notes a person's press or key anywhere.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void ApplyScreenPointer();
    void Activated(FormWindow& window);

    ui::App& app_;
    ViewContext ctx_;
    KeyRouter router_;
    RequestDialogs dialogs_;
    FormPrinter printer_;
    DialogTranslations translations_;
    std::vector<std::filesystem::path> printFiles_;
    std::unordered_map<const ui::Form*, std::unique_ptr<FormWindow>> windows_;
    std::uint64_t seen_ = 0;
    // Windows made since the last sync: read whole, whatever the stamps say.
    std::unordered_set<const ui::Form*> fresh_;
    const ui::Form* appliedActive_ = nullptr;
    // The shown windows, front first, as last stacked.
    std::vector<const ui::Form*> appliedOrder_;
    // How long after the program stacked its windows a focus move is the window manager's own
    // echo. A manager answers in its next turn: the window-stack tests on a loaded machine see
    // its echo within 20 ms, so 1 s leaves fifty times that. The price: a person who activates
    // another window by its title bar (Qt sees no press there) within that second, before one
    // can well have seen the new window, finds it undone; a press or key inside the program's
    // windows ends the echo at once.
    static constexpr qint64 kWindowSystemEchoMs = 1000;
    QElapsedTimer stackedAt_;
    bool personSinceStacking_ = false;
    // The window system moved the focus on its own: the next sync activates and stacks again.
    bool reapply_ = false;
    ui::MousePointer appliedPointer_ = ui::MousePointer::Default;
    bool syncing_ = false;
    // A window held its focus back while a mouse button was down: the next sync applies it.
    bool focusPending_ = false;
    std::unique_ptr<QtLoopDriver> driver_;
};

}  // namespace qtview
