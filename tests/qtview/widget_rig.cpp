#include "widget_rig.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QStatusBar>
#include <QTextEdit>
#include <QTreeWidget>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <memory>

#include "addons/addons_windows.h"
#include "diagnostics/diagnostics_windows.h"
#include "displaytext/displaytext_windows.h"
#include "factory/factory_windows.h"
#include "firmware/firmware_windows.h"
#include "parameter/parameter_windows.h"
#include "person_input.h"
#include "platform/settings_store.h"
#include "qtview/control_views.h"
#include "qtview/convert.h"
#include "qtview/form_window.h"
#include "shell/frm_passworteingabe.h"
#include "shell/settings_keys.h"
#include "shell/shell_windows.h"
#include "sim/identity.h"
#include "status/status_windows.h"
#include "tester/tester_windows.h"
#include "tests/support/install_tree.h"
#include "ui/flex_grid.h"
#include "ui/form.h"
#include "ui/menu.h"
#include "ui/request.h"

namespace widgetrig {

namespace {

constexpr char kSupervisorPassword[] = "rig-supervisor";

// Real time a test may take, counted from the test's own start, before a hanging wait is cut
// short (the test then fails). A guard against a hang, not a measure of speed: far above what a
// sound run takes on two busy cores, below what a CI run can spare.
constexpr std::chrono::milliseconds kEmergencyStop{240000};

// Real time a window manager may take to place a new window: a guard, far above what one takes
// on two busy cores.
constexpr std::chrono::milliseconds kWindowSystemGuard{30000};
// How long Qt waits for the window system's events between two turns of such a wait.
constexpr int kWindowSystemPauseMs = 5;
// Real time a window manager may take to give the keyboard to another window when the focused
// one went: a guard, far above the few milliseconds one takes.
constexpr std::chrono::milliseconds kWindowManagerAnswerGuard{2000};

// Real time since the running test began (gtest notes its start on the wall clock).
std::chrono::milliseconds SinceTestStart() {
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    if (test == nullptr) return {};
    const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::system_clock::now().time_since_epoch());
    return std::max(now - std::chrono::milliseconds(test->result()->start_timestamp()),
                    std::chrono::milliseconds{0});
}

}  // namespace

WidgetRig::WidgetRig(sim::Family family, std::optional<int> type)
    : family_(family),
      machine_(loop_, platform::LineModel{}, family, type),
      dlnex_([this](int) { return machine_.WerkzeugEnde(); }, clock_,
             platform::HostEnv(home_.path())),
      qtrv_([this](int) { return machine_.WerkzeugEnde(); }) {
    TestApplication();
    // The serial route and both libraries open this one line, as with machine-sim.
    machine_.maschine.State().identity.route.quietMs = sim::kOneLineRouteQuietMs;
    testsupport::InstallationsbaumKopieren(home_);
    // Kept in the clear here; the program takes it and stores its hash at the start.
    EXPECT_TRUE(platform::SettingsStore::ForHome(platform::HostEnv(home_.path()))
                    .SaveSetting(shell::einstellung::kAnwendung, shell::einstellung::kSektion,
                                 shell::einstellung::kSupervisorPasswort, kSupervisorPassword)
                    .ok());
    view_ = std::make_unique<qtview::QtView>(app_, platform::HostEnv(home_.path()));
    // After the view, which takes the size of the offscreen platform's screen.
    app_.SetScreenSize(1280 * ui::kTwipsPerPixel, 1024 * ui::kTwipsPerPixel);
    anwendung_ = std::make_unique<shell::Anwendung>(app_, platform::HostEnv(home_.path()), dlnex_,
                                                    qtrv_, shell::Hashkosten::Minimal());
    shell::ShellFensterRegistrieren(*anwendung_);
    parameter::ParameterFensterRegistrieren(*anwendung_);
    status::StatusFensterRegistrieren(*anwendung_);
    firmware::FirmwareFensterRegistrieren(*anwendung_);
    displaytext::DisplaytextFensterRegistrieren(*anwendung_);
    tester::TesterFensterRegistrieren(*anwendung_);
    factory::WerkparameterFensterRegistrieren(*anwendung_);
    diagnostics::DiagnoseFensterRegistrieren(*anwendung_);
    addons::AddonsFensterRegistrieren(*anwendung_);
    emergencyStopAt_ = std::chrono::steady_clock::now() + kEmergencyStop - SinceTestStart();
    qtEvents_ = loop_.BeforeIdle([this] { TakeQtEvents(); });
}

WidgetRig::~WidgetRig() {
    loop_.Cancel(qtEvents_);
    anwendung_.reset();
    view_.reset();
}

void WidgetRig::TakeQtEvents() {
    // As qtview's loop driver does in the real program's wait, here in every turn: the view
    // shows the model, Qt handles its events (layouts among them), the view shows what they
    // changed.
    if (managerFirst_) {
        // The focused window went outside a sync: its focus stays with it (in Qt's eyes) until
        // the window manager gives it to another window. Waited for once a window.
        const QWindow* focus = QGuiApplication::focusWindow();
        if (focus == nullptr || focus->isVisible()) {
            answerAwaited_ = nullptr;
        } else if (focus != answerAwaited_) {
            answerAwaited_ = focus;
            (void)QTest::qWaitFor([focus] { return QGuiApplication::focusWindow() != focus; },
                                  static_cast<int>(kWindowManagerAnswerGuard.count()));
        }
    }
    view_->Sync();
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    view_->Sync();
    if (!cutShort_ && std::chrono::steady_clock::now() >= emergencyStopAt_)
        CutShort("the test ran out of time on the real clock");
}

void WidgetRig::TurnFor(std::int64_t latestMs, const char* wait) {
    auto alarm = std::make_shared<platform::CallbackId>();
    const int depth = loop_.Depth();
    WatchTurn(alarm, latestMs, depth, wait);
    turnDepths_.push_back(depth);
    loop_.DoEvents();
    turnDepths_.pop_back();
    loop_.Cancel(*alarm);
}

void WidgetRig::WatchTurn(std::shared_ptr<platform::CallbackId> alarm, std::int64_t atMs,
                          int depth, const char* wait) {
    *alarm = loop_.At(atMs, [this, alarm, depth, wait] {
        // In the rig's own turn the wait ends by itself; after a cut nothing is left to end.
        if (cutShort_ || loop_.Depth() <= depth + 1) return;
        const std::int64_t now = clock_.NowMs();
        // A step pending, or the test at work inside the program's wait (a step's act, a wait
        // of the rig with its own watch), is the plan moving on.
        const bool working = stepArmed_ || turnDepths_.back() > depth;
        const std::int64_t moved = working ? now : lastStepAtMs_;
        if (moved >= 0 && moved + kWaitMs > now) {
            WatchTurn(alarm, moved + kWaitMs, depth, wait);
            return;
        }
        CutShort(std::string(wait) + " sat in a wait of the program that did not end");
    });
}

std::string WidgetRig::Situation() const {
    std::string shown;
    for (const std::string& name : OpenWindows()) shown += (shown.empty() ? "" : ", ") + name;
    return "at " + std::to_string(clock_.NowMs() / 1000) + " s of program time; windows shown: " +
           (shown.empty() ? "none but the main window" : shown) + "; plan: " +
           std::to_string(nextStep_) + " of " + std::to_string(steps_.size()) + " steps done";
}

void WidgetRig::CutShort(const std::string& reason) {
    ADD_FAILURE() << reason << " (" << Situation() << "); the test's waits are cut short";
    const std::vector<ui::Request*> pending = app_.PendingRequests();
    for (ui::Request* request : pending) request->Cancel();
    anwendung_->P().postfach.KommAbbruch = 1;
    // Boxes and modal windows end their waits when they go; the main window stays, so that
    // the program does not end under the test.
    const std::vector<ui::Form*> loaded = app_.LoadedForms();
    for (auto it = loaded.rbegin(); it != loaded.rend(); ++it)
        if ((*it)->Name() != "frmService") (*it)->Unload();
    cutShort_ = true;
}

void WidgetRig::Start() {
    if (started_) return;
    started_ = true;
    anwendung_->Start();
    Main().Kanal().SeriellSetzen(ports_);
    ports_.Anschliessen(1, machine_.WerkzeugEnde());
    ports_.SetCommPort(1);
    Settle();
}

bool WidgetRig::Connect(int familyPosition) {
    Start();
    // The scroll bar's arrows, one step a click.
    if (auto* bar = qobject_cast<QAbstractSlider*>(WidgetOf(Main().VScroll))) {
        for (int clicks = 0; clicks < 10 && Main().VScroll.Value() != familyPosition; ++clicks) {
            bar->triggerAction(Main().VScroll.Value() < familyPosition
                                   ? QAbstractSlider::SliderSingleStepAdd
                                   : QAbstractSlider::SliderSingleStepSub);
            Settle();
        }
    }
    EXPECT_EQ(Main().VScroll.Value(), familyPosition);
    Click(Main().DisplayComputer[0]);
    // The single controllers have no bus configuration to read.
    const bool busConfiguration = family_ == sim::Family::Standard ||
                                  family_ == sim::Family::Stm32Head ||
                                  family_ == sim::Family::HybridModule;
    const bool online = Until([this, busConfiguration] {
        return P().verbindung.Online == 1 && P().postfach.Kommando == 0 &&
               (!busConfiguration || P().module.BuskonfigGueltig == state::kWahr);
    });
    EXPECT_TRUE(online) << "not connected: online " << int{P().verbindung.Online}
                        << ", bus configuration " << int{P().module.BuskonfigGueltig}
                        << ", command " << int{P().postfach.Kommando} << ", " << Received().size()
                        << " requests heard (" << HeardCommands()
                        << "), ports: " << testing::PrintToString(ports_.protokoll);
    Settle();
    ClearReceived();
    return online;
}

bool WidgetRig::LogInAsSupervisor() {
    Start();
    ChooseMenu(Main().mnupasswortenter);
    auto& dialog = Window<shell::frmPassworteingabe>();
    if (!Until([&] {
            return dialog.Visible() && QApplication::focusWidget() == WidgetOf(dialog.Passwort1);
        }))
        return false;
    Type(kSupervisorPassword);
    Key(Qt::Key_Return);
    return Until([this] { return P().shell.SupervisorAktiv == state::kWahr; });
}

std::string WidgetRig::HeardCommands() const {
    std::string commands;
    for (const sim::Request& r : Received()) commands += std::to_string(r.command) + " ";
    return commands;
}

std::string WidgetRig::Text(int index, int group) {
    return P().texte.Texte[static_cast<std::size_t>(index)][static_cast<std::size_t>(group)];
}

QWidget* WidgetRig::WidgetOf(const ui::Control& control) {
    view_->Sync();
    return view_->WidgetOf(control);
}

QWidget* WidgetRig::ShownWidget(const ui::Control& control) {
    QWidget* widget = WidgetOf(control);
    if (widget == nullptr) {
        ADD_FAILURE() << control.Name() << " has no widget";
        return nullptr;
    }
    if (!widget->isVisible() || !widget->isEnabled()) {
        ADD_FAILURE() << control.Name() << " is " << (widget->isVisible() ? "disabled" : "hidden");
        return nullptr;
    }
    return widget;
}

void WidgetRig::Deliver(std::function<void()> batch) {
    input_.push_back(std::move(batch));
    if (delivering_) return;
    delivering_ = true;
    loop_.Post([this] { DeliverNext(); });
}

void WidgetRig::DeliverNext() {
    if (input_.empty()) {
        delivering_ = false;
        return;
    }
    const std::function<void()> batch = std::move(input_.front());
    input_.pop_front();
    batch();
    if (input_.empty()) {
        delivering_ = false;
    } else {
        loop_.Post([this] { DeliverNext(); });
    }
}

void WidgetRig::DeliverAll() {
    const std::int64_t latest = clock_.NowMs() + kWaitMs;
    for (int turn = 0; turn < 200 && delivering_ && !cutShort_; ++turn) {
        loop_.Post([] {});
        TurnFor(latest, "delivering a person's input");
    }
    view_->Sync();
}

void WidgetRig::ClickAt(QWidget* widget, QPoint at, bool twice) {
    // Through the window system, as a person's pointer: moved there and pressed, then released,
    // each in a batch of its own, so the program sees what it sees from a person (the widget
    // under the pointer, hover, focus, the popup that takes the click, work of the loop between
    // the press and the release).
    if (!WaitOnScreen(widget)) return;
    const persontest::WindowPoint point = persontest::PointIn(widget, at);
    if (twice) {
        Deliver([point] { persontest::DoubleClick(point); });
        return;
    }
    Deliver([point] { persontest::Press(point); });
    Deliver([point] { persontest::Release(point); });
}

void WidgetRig::KeysTo(QWidget* target, const QString& text, Qt::Key key,
                       Qt::KeyboardModifiers modifiers) {
    QPointer<QWidget> fixed = target;
    const bool toFocus = target == nullptr;
    auto deliver = [this, fixed, toFocus](std::function<void(QWidget*)> press) {
        Deliver([fixed, toFocus, press] {
            QWidget* to = toFocus ? QApplication::focusWidget() : fixed.data();
            if (to == nullptr) {
                ADD_FAILURE() << "no widget takes the key";
                return;
            }
            press(to);
        });
    };
    for (const QChar c : text) deliver([c](QWidget* to) { persontest::TypeInto(to, QString(c)); });
    if (key != Qt::Key_unknown)
        deliver([key, modifiers](QWidget* to) { persontest::KeyInto(to, key, modifiers); });
}

void WidgetRig::Click(const ui::Control& control, std::optional<QPoint> at) {
    if (QWidget* widget = ShownWidget(control))
        ClickAt(widget, at.value_or(widget->rect().center()), false);
}

void WidgetRig::DoubleClick(const ui::Control& control, std::optional<QPoint> at) {
    if (QWidget* widget = ShownWidget(control))
        ClickAt(widget, at.value_or(widget->rect().center()), true);
}

void WidgetRig::ClickCell(const ui::FlexGrid& grid, int row, int col) {
    QWidget* widget = ShownWidget(grid);
    if (widget == nullptr) return;
    const qtview::ShownCell cell = qtview::GridCellShown(*widget, row, col);
    if (cell.rect.isEmpty()) {
        ADD_FAILURE() << grid.Name() << " does not show cell (" << row << ", " << col << ")";
        return;
    }
    ClickAt(widget, cell.rect.center(), false);
}

void WidgetRig::ChooseItem(const ui::Control& list, int index) {
    QWidget* widget = ShownWidget(list);
    if (widget == nullptr) return;
    if (auto* items = qobject_cast<QListWidget*>(widget)) {
        QListWidgetItem* item = items->item(index);
        if (item == nullptr) {
            ADD_FAILURE() << list.Name() << " has no item " << index;
            return;
        }
        items->scrollToItem(item);
        ClickAt(items->viewport(), items->visualItemRect(item).center(), false);
        return;
    }
    auto* combo = qobject_cast<QComboBox*>(widget);
    if (combo == nullptr || index < 0 || index >= combo->count()) {
        ADD_FAILURE() << list.Name() << " is no list with an item " << index;
        return;
    }
    ClickAt(combo, combo->rect().center(), false);
    DeliverAll();
    QAbstractItemView* popup = combo->view();
    if (!popup->isVisible()) {
        ADD_FAILURE() << list.Name() << ": the click did not open the list";
        return;
    }
    int at = popup->currentIndex().isValid() ? popup->currentIndex().row() : -1;
    if (at < 0) {
        KeysTo(popup, {}, Qt::Key_Home);
        at = 0;
    }
    for (; at < index; ++at) KeysTo(popup, {}, Qt::Key_Down);
    for (; at > index; --at) KeysTo(popup, {}, Qt::Key_Up);
    KeysTo(popup, {}, Qt::Key_Return);
}

namespace {

QTreeWidgetItem* TreeItem(QTreeWidget* tree, const QString& text) {
    if (tree == nullptr) return nullptr;
    const QList<QTreeWidgetItem*> found =
        tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.front();
}

}  // namespace

void WidgetRig::ClickTreeItem(const ui::Control& tree, const QString& text) {
    auto* widget = qobject_cast<QTreeWidget*>(ShownWidget(tree));
    QTreeWidgetItem* item = TreeItem(widget, text);
    if (item == nullptr) {
        ADD_FAILURE() << tree.Name() << " shows no item \"" << text.toStdString() << "\"";
        return;
    }
    widget->scrollToItem(item);
    const QRect row = widget->visualItemRect(item);
    if (row.isEmpty()) {
        ADD_FAILURE() << tree.Name() << ": \"" << text.toStdString() << "\" is not on screen";
        return;
    }
    ClickAt(widget->viewport(), row.center(), false);
}

void WidgetRig::ExpandTreeItem(const ui::Control& tree, const QString& text) {
    auto* widget = qobject_cast<QTreeWidget*>(ShownWidget(tree));
    QTreeWidgetItem* item = TreeItem(widget, text);
    if (item == nullptr) {
        ADD_FAILURE() << tree.Name() << " shows no item \"" << text.toStdString() << "\"";
        return;
    }
    widget->expandItem(item);
}

void WidgetRig::ChooseMenu(const ui::Menu& item) {
    std::vector<const ui::Menu*> path;
    for (const ui::Menu* m = &item; m != nullptr; m = m->ParentMenu()) path.insert(path.begin(), m);
    view_->Sync();
    qtview::FormWindow* window = view_->WindowOf(item.OwnerForm());
    QMenuBar* bar = window != nullptr ? window->findChild<QMenuBar*>() : nullptr;
    if (bar == nullptr) {
        ADD_FAILURE() << item.Name() << ": its window shows no menu bar";
        return;
    }
    if (!WaitOnScreen(bar)) return;
    QList<QAction*> actions = bar->actions();
    QWidget* owner = bar;
    for (const ui::Menu* step : path) {
        view_->Sync();
        const auto it = std::find_if(actions.begin(), actions.end(), [&](QAction* a) {
            return a->isVisible() && a->text() == qtview::MnemonicText(step->Caption());
        });
        if (it == actions.end()) {
            ADD_FAILURE() << step->Name() << " (\"" << step->Caption() << "\") is not in its menu";
            return;
        }
        QAction* action = *it;
        if (!action->isEnabled()) {
            ADD_FAILURE() << step->Name() << " is disabled";
            return;
        }
        auto* menuBar = qobject_cast<QMenuBar*>(owner);
        auto* menu = qobject_cast<QMenu*>(owner);
        const QRect place =
            menuBar != nullptr ? menuBar->actionGeometry(action) : menu->actionGeometry(action);
        if (step == &item) {
            // The item itself: a click on it runs it and closes the open menus. A submenu
            // opened below by popup() has no menu as its cause, so the click closes only the
            // menus up to it. The cascade a person's pointer opens closes whole: the menus still
            // open close in the batch after the click's.
            ClickMenuEntry(owner, action);
            Deliver([] {
                for (int n = 0; n < 10 && QApplication::activePopupWidget() != nullptr; ++n)
                    QApplication::activePopupWidget()->close();
            });
            Settle();
            return;
        }
        // A menu title: opening it runs its Click, then its items follow.
        QMenu* submenu = action->menu();
        if (submenu == nullptr) {
            ADD_FAILURE() << step->Name() << " has no items";
            return;
        }
        if (menuBar != nullptr) {
            ClickMenuEntry(owner, action);
        } else {
            persontest::Move(persontest::PointIn(owner, place.center()));
            if (!submenu->isVisible()) submenu->popup(owner->mapToGlobal(place.topRight()));
        }
        Settle();
        if (!submenu->isVisible()) {
            ADD_FAILURE() << step->Name() << " did not open";
            return;
        }
        actions = submenu->actions();
        owner = submenu;
    }
}

void WidgetRig::ClickMenuEntry(QWidget* menu, QAction* entry) {
    // Where the entry is, asked in the batch that presses: the press and the release of one
    // click land at the same point.
    auto point = std::make_shared<persontest::WindowPoint>();
    auto place = [menu, entry] {
        if (auto* bar = qobject_cast<QMenuBar*>(menu)) return bar->actionGeometry(entry).center();
        return qobject_cast<QMenu*>(menu)->actionGeometry(entry).center();
    };
    QPointer<QWidget> alive(menu);
    Deliver([point, place, alive] {
        if (alive == nullptr) return;
        *point = persontest::PointIn(alive, place());
        persontest::Press(*point);
    });
    Deliver([point] { persontest::Release(*point); });
}

void WidgetRig::CloseWindow(const ui::Form& form) {
    view_->Sync();
    if (qtview::FormWindow* window = view_->WindowOf(form)) {
        window->close();
    } else {
        ADD_FAILURE() << form.Name() << " has no window";
    }
}

QWidget* WidgetRig::FileDialog() const {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QFileDialog*>(top);
            dialog != nullptr && dialog->isVisible())
            return dialog;
    return nullptr;
}

void WidgetRig::AnswerFileDialog(const QString& name) {
    QWidget* dialog = FileDialog();
    auto* edit = dialog != nullptr ? dialog->findChild<QLineEdit*>("fileNameEdit") : nullptr;
    if (edit == nullptr) {
        ADD_FAILURE() << "no file dialog with a file-name box is open";
        return;
    }
    ClickAt(edit, edit->rect().center(), false);
    KeysTo(edit, {}, Qt::Key_A, Qt::ControlModifier);
    KeysTo(edit, name, Qt::Key_Return);
}

void WidgetRig::Type(const QString& text) { KeysTo(nullptr, text); }

void WidgetRig::Key(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    KeysTo(nullptr, {}, key, modifiers);
}

std::string WidgetRig::Shows(const ui::Control& control) {
    QWidget* w = WidgetOf(control);
    if (w == nullptr) return {};
    QString text;
    if (auto* label = qobject_cast<QLabel*>(w)) {
        text = label->text();
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        text = button->text();
    } else if (auto* line = qobject_cast<QLineEdit*>(w)) {
        text = line->text();
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) {
        text = plain->toPlainText();
    } else if (auto* rich = qobject_cast<QTextEdit*>(w)) {
        text = rich->toPlainText();
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        text = combo->currentText();
    } else if (auto* list = qobject_cast<QListWidget*>(w)) {
        if (const QListWidgetItem* current = list->currentItem()) text = current->text();
    } else if (auto* progress = qobject_cast<QProgressBar*>(w)) {
        text = QString::number(progress->value());
    } else if (auto* status = qobject_cast<QStatusBar*>(w)) {
        QStringList panels;
        for (const QLabel* panel : status->findChildren<QLabel*>()) panels << panel->text();
        text = panels.join(" | ");
    } else {
        text = w->property("text").toString();
    }
    return text.toStdString();
}

std::optional<std::string> WidgetRig::CellShows(const ui::FlexGrid& grid, int row, int col) {
    QWidget* w = WidgetOf(grid);
    if (w == nullptr) return std::nullopt;
    const qtview::ShownCell cell = qtview::GridCellShown(*w, row, col);
    if (cell.rect.isEmpty()) return std::nullopt;
    return cell.text.toStdString();
}

bool WidgetRig::Clickable(const ui::Control& control) {
    QWidget* w = WidgetOf(control);
    return w != nullptr && w->isVisible() && w->isEnabled() && OnScreen(w);
}

bool WidgetRig::UntilWindowSystem(const std::function<bool()>& done,
                                  std::chrono::milliseconds real) {
    const auto end = std::chrono::steady_clock::now() + real;
    bool held = false;
    const std::int64_t latest = clock_.NowMs() + kWaitMs;
    while (!(held = done()) && std::chrono::steady_clock::now() < end && !cutShort_) {
        QTest::qWait(kWindowSystemPauseMs);
        TurnFor(latest, "a wait for the window system");
    }
    return held;
}

bool WidgetRig::OnScreen(const QWidget* widget) {
    const QWindow* window = widget->window()->windowHandle();
    return window != nullptr && window->isExposed();
}

bool WidgetRig::WaitOnScreen(const QWidget* widget) {
    QPointer<const QWidget> alive(widget);
    if (QTest::qWaitFor([&] { return alive == nullptr || OnScreen(alive); },
                        static_cast<int>(kWindowSystemGuard.count())) &&
        alive != nullptr)
        return true;
    ADD_FAILURE() << "the window did not come on the screen";
    return false;
}

std::vector<std::string> WidgetRig::OpenWindows() const {
    std::vector<std::string> names;
    for (const ui::Form* form : app_.LoadedForms())
        if (form->Visible() && form->Name() != "frmService") names.push_back(form->Name());
    return names;
}

bool WidgetRig::Until(const std::function<bool()>& done, std::int64_t limitMs) {
    const std::int64_t end = clock_.NowMs() + limitMs;
    // A due item at the end, so that an idle loop wakes up for the limit; a dialog still open
    // then is cancelled, so that a wait of the program on it cannot hold the test.
    const platform::CallbackId wake = loop_.At(end, [this] {
        const std::vector<ui::Request*> pending = app_.PendingRequests();
        for (ui::Request* request : pending) request->Cancel();
    });
    bool held = false;
    // A wait of the program that the cancel does not end has kWaitMs more to end by itself.
    while (!(held = done()) && clock_.NowMs() < end && !cutShort_)
        TurnFor(end + kWaitMs, "a wait for a condition");
    loop_.Cancel(wake);
    view_->Sync();
    return held;
}

void WidgetRig::Settle() {
    DeliverAll();
    const std::int64_t latest = clock_.NowMs() + kWaitMs;
    for (int i = 0; i < 5 && !cutShort_; ++i) {
        loop_.Post([] {});
        TurnFor(latest, "a few turns to settle");
    }
    view_->Sync();
}

void WidgetRig::When(std::function<bool()> cond, std::function<void()> act) {
    loop_.When(std::move(cond), std::move(act));
}

void WidgetRig::Plan(std::vector<Step> steps) {
    for (Step& step : steps) steps_.push_back(std::move(step));
    ArmNextStep();
}

void WidgetRig::ArmNextStep() {
    if (stepArmed_ || nextStep_ >= steps_.size()) return;
    stepArmed_ = true;
    const std::size_t step = nextStep_;
    const std::int64_t limit = steps_[step].limitMs;
    stepLate_ = loop_.At(clock_.NowMs() + limit, [this, step, limit] {
        if (cutShort_ || nextStep_ != step) return;
        CutShort("step " + std::to_string(step + 1) + " of the plan did not come within " +
                 std::to_string(limit / 1000) + " s of program time");
    });
    // After a cut the windows are gone: no step acts on what is left.
    loop_.When([this] { return !cutShort_ && steps_[nextStep_].when(); },
               [this] {
                   stepArmed_ = false;
                   loop_.Cancel(stepLate_);
                   lastStepAtMs_ = clock_.NowMs();
                   // A copy: the act may add steps, and the vector may move.
                   const std::function<void()> act = steps_[nextStep_++].act;
                   act();
                   ArmNextStep();
               });
}

std::vector<sim::Request> WidgetRig::ReceivedOf(std::uint8_t command) const {
    std::vector<sim::Request> found;
    for (const sim::Request& r : Received())
        if (r.command == command) found.push_back(r);
    return found;
}

}  // namespace widgetrig
