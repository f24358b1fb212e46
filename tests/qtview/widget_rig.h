#pragma once
// The whole program behind the Qt view (offscreen), driven through its widgets as a person
// drives it: QTest clicks at a widget's position, keys into the focused widget, menus opened and
// their items clicked. A simulated machine of one family sits on the far end of an in-process
// line on COM1 (the serial route and both libraries share it, as over one cable). The clock is
// the virtual one, so the program's seconds (a mode switch, a block's wait) pass in no time; the
// rig hands Qt its events in every turn of the loop, inside the program's waits too, as the real
// program's loop does when it waits. Every wait here is bounded in program time, also where one
// of its turns enters a wait of the program (a modal window, a box, a transfer) that the test
// meant to end and does not: the test then fails at once, saying which wait or plan step did not
// end and what was open, and every wait is cut short. A guard on the real clock cuts short what
// still hangs (a wait that lets no program time pass).
//
//   WidgetRig rig(sim::Family::Standard);
//   rig.Connect(0);                                  // family position of the main window
//   rig.ChooseMenu(rig.Main().mnuTestermode);        // opens the window through its menu
//   rig.Click(window.Button[0]);                     // a click in the button's middle
//   rig.ClickCell(window.Grid, 2, 0);                // a click in a cell as it is shown
//   rig.Type("12"); rig.Key(Qt::Key_Return);         // into the focused widget
//   EXPECT_TRUE(rig.Until([&] { return ...; }));     // turns the loop, at most kWaitMs
//   rig.Shows(window.Label1), rig.CellShows(window.Grid, 2, 2), rig.Machine().Requests()
//
// A person's input goes through the window system in batches, one a turn of the loop (a press
// and its release in two, so the program may work and the view sync between them; a press into
// a window that is not the active one makes it active first, as a window manager does); it is
// handled in the turns that follow. The program often sits
// in a wait of its own (a modal window, a box, a running transfer) where the test's next line
// cannot run; a person's acts there are given beforehand as a plan: each step's act runs inside
// whatever wait is running, in the first turn after the step before in which its condition
// holds. Acts only give input (clicks and keys are handled in later turns), so they never block.
//
//   rig.Plan({{[&] { return loader.Visible(); }, [&] { rig.Click(loader.Start); }},
//             {[&] { return rig.Clickable(loader.Fertig); }, [&] { rig.Click(loader.Fertig); }}});
//   rig.ChooseMenu(rig.Main().mnuLoadDisplaytexte);  // the modal window runs the plan
//   EXPECT_TRUE(rig.Until([&] { return rig.PlanDone(); }));
#include <QPoint>
#include <QString>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/vendor/dlnex_stand_in.h"
#include "platform/vendor/qtrv_stand_in.h"
#include "qt_fixture.h"
#include "shell/application.h"
#include "shell/frm_service.h"
#include "sim/family.h"
#include "sim/machine.h"
#include "tests/platform/temp_folder.h"
#include "tests/support/port_board.h"
#include "tests/support/simulated_machine.h"
#include "ui/loop.h"

class QWidget;
class QWindow;

namespace ui {
class Control;
class FlexGrid;
class Form;
class Menu;
}  // namespace ui

namespace widgetrig {

class WidgetRig {
public:
    // How long Until() waits by default (program time).
    static constexpr std::int64_t kWaitMs = 20000;

    // The program with every window family registered and a copy of the install tree in a
    // temporary home; a test may lay files into Home() before Start().
    explicit WidgetRig(sim::Family family, std::optional<int> type = std::nullopt);
    ~WidgetRig();
    WidgetRig(const WidgetRig&) = delete;
    WidgetRig& operator=(const WidgetRig&) = delete;

    // Loads the main window and shows it; once only.
    void Start();
    // Starts if needed, sets the main window's family scroll bar to `familyPosition` by its
    // arrows and clicks the computer picture; true once online with nothing in the mailbox (and
    // the bus configuration read, where the family has one). The machine's logs are emptied
    // then.
    bool Connect(int familyPosition);

    // Logs in as a supervisor through the password window (its menu, the password typed,
    // Return); the rig's home holds a known password. True once the supervisor menus are there.
    bool LogInAsSupervisor();

    shell::Anwendung& A() { return *anwendung_; }
    state::Programm& P() { return anwendung_->P(); }
    shell::frmService& Main() { return anwendung_->Fenster<shell::frmService>(); }
    template <class F>
    F& Window() {
        return anwendung_->Fenster<F>();
    }
    sim::Machine& Machine() { return machine_.maschine; }
    // The serial ports behind the main window (the machine's line on COM1); a test may lay
    // more lines on other ports or the machine's line on another one.
    testsupport::Portfeld& Ports() { return ports_; }
    const std::shared_ptr<platform::ByteEndpoint>& MachineLine() const {
        return machine_.WerkzeugEnde();
    }
    qtview::QtView& View() { return *view_; }
    ui::Loop& Loop() { return loop_; }
    const TempFolder& Home() const { return home_; }
    // The language's text of the program (index and group as in the language file).
    std::string Text(int index, int group);

    // --- a person's input ---
    // The widget showing a control after a sync (nullptr when there is none).
    QWidget* WidgetOf(const ui::Control& control);
    // Press and release of the left button at `at` (widget coordinates; the widget's middle by
    // default). Fails the test when the control has no visible, enabled widget.
    void Click(const ui::Control& control, std::optional<QPoint> at = std::nullopt);
    void DoubleClick(const ui::Control& control, std::optional<QPoint> at = std::nullopt);
    // A click in the middle of a grid cell where the grid shows it; fails the test when the cell
    // is not on screen (scrolled out of view or hidden).
    void ClickCell(const ui::FlexGrid& grid, int row, int col);
    // Chooses item `index` of a closed list (opened by a click, the item reached by arrow keys
    // and taken by Return) or of a list box (a click on the item).
    void ChooseItem(const ui::Control& list, int index);
    // A click on the row of a tree's item with this text; its parents must be open.
    void ClickTreeItem(const ui::Control& tree, const QString& text);
    // Opens the item's branch, as a click on its arrow does.
    void ExpandTreeItem(const ui::Control& tree, const QString& text);
    // Opens each menu above `item` from the window's menu bar as a person does (its title runs
    // its Click) and clicks the item in the open menu.
    void ChooseMenu(const ui::Menu& item);
    // The window's title-bar close, as a person closes it.
    void CloseWindow(const ui::Form& form);
    // The open or save dialog shown for the program's request, when one is open.
    QWidget* FileDialog() const;
    // A person's answer in that dialog: the name typed into its file-name box and Return.
    void AnswerFileDialog(const QString& name);
    // Text typed and a key pressed into the widget that has Qt's keyboard focus when the key
    // arrives.
    void Type(const QString& text);
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

    // --- what the widgets show (after a sync) ---
    // The text a control's widget shows: a label's, a button's or box's caption, a text box's
    // text, a closed list's current text, a list's selected item, the status bar's panels
    // joined by " | ", a progress bar's value.
    std::string Shows(const ui::Control& control);
    // The text a grid shows in a cell; nullopt when the cell is not on screen.
    std::optional<std::string> CellShows(const ui::FlexGrid& grid, int row, int col);
    // Whether the control's widget is on screen and takes a click.
    bool Clickable(const ui::Control& control);
    // The names of the shown windows but the main window (a window the program only hid counts
    // as closed, as a person sees it).
    std::vector<std::string> OpenWindows() const;

    // --- time ---
    // Turns the loop until `done` holds or `limitMs` of program time have passed; false then (a
    // file dialog or system box still open at the limit is cancelled; a wait of the program that
    // still runs kWaitMs later, with no plan step pending or run meanwhile, fails the test).
    bool Until(const std::function<bool()>& done, std::int64_t limitMs = kWaitMs);
    // Turns the loop while the window system acts, which it does on the real clock: until `done`
    // holds or `real` has passed (false then). Between turns Qt waits for the window system's
    // events a few milliseconds, so program time goes on about as the real time does.
    bool UntilWindowSystem(const std::function<bool()>& done, std::chrono::milliseconds real);
    // A few turns and a sync: the program has handled what was given and the view shows it.
    void Settle();
    // The view shows the model after Qt has taken the window system's answer, as the program's
    // own loop may do where it paces its syncs (qtview's loop driver): a window the program takes
    // away is hidden at once, and the window manager gives the keyboard to a window of its choice
    // before the view shows which one the program activates instead. With this on, a turn that
    // hid the window with Qt's focus waits (on the real clock, bounded) for that answer before it
    // syncs. Off by default: the rig shows the model before it hands Qt its events.
    void WindowManagerAnswersFirst(bool on) { managerFirst_ = on; }
    // `act` runs at the start of the first turn in which `cond` holds, inside whatever wait is
    // running.
    void When(std::function<bool()> cond, std::function<void()> act);
    // A person's acts in order (see above); a new plan follows the steps still open.
    struct Step {
        std::function<bool()> when;
        std::function<void()> act;
        // Program time the step may wait for `when`, counted from when the step before ran (or
        // the plan was given): past it the test fails, naming the step.
        std::int64_t limitMs = kWaitMs;
    };
    void Plan(std::vector<Step> steps);
    bool PlanDone() const { return nextStep_ == steps_.size(); }
    // How many steps have run (for a failure message).
    std::size_t StepsDone() const { return nextStep_; }

    // --- the machine's side ---
    // The requests the machine received since the last ClearReceived (or the connect).
    const std::vector<sim::Request>& Received() const { return machine_.maschine.Requests(); }
    std::vector<sim::Request> ReceivedOf(std::uint8_t command) const;
    // Their command bytes in order, for a failure message.
    std::string HeardCommands() const;
    void ClearReceived() { machine_.maschine.ClearLogs(); }

private:
    QWidget* ShownWidget(const ui::Control& control);
    // A person's input reaches the program as the window system hands it over: one batch (a
    // pointer move and press, a release, a key) a turn of the loop, in order.
    void Deliver(std::function<void()> batch);
    void DeliverNext();
    // Turns until every batch given so far is delivered.
    void DeliverAll();
    // Keys for `target` (the focused widget at the time, when null): the text's characters,
    // then `key` unless it is Qt::Key_unknown.
    void KeysTo(QWidget* target, const QString& text, Qt::Key key = Qt::Key_unknown,
                Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void ArmNextStep();
    void ClickAt(QWidget* widget, QPoint at, bool twice);
    // Whether the window of `widget` is on the screen: a window system shows a new window only
    // once its window manager has placed it. Until then Qt takes the window for where the program
    // asked it to be, and a point given into it lands elsewhere in the person's eyes (a popup of
    // its menu bar opens where the window is not).
    static bool OnScreen(const QWidget* widget);
    // Waits, on the real clock (the window manager has its own), until the window of `widget` is
    // on the screen; false with a failure when it does not come. Only Qt's events are taken
    // meanwhile, not the program's turns: a click is often given from inside a plan's step, and
    // a turn there could run the next step before this one has clicked.
    bool WaitOnScreen(const QWidget* widget);
    // A click on a menu's entry where the menu shows it when the click is delivered: the loop's
    // turns before may show or hide entries and so move the others.
    void ClickMenuEntry(QWidget* menu, QAction* entry);
    // What the real loop's wait does with Qt's events, and the guard against a hanging test.
    void TakeQtEvents();
    // One turn of the loop for a wait of the rig (`wait` names it). A turn that enters a wait of
    // the program returns only when that ends; the program may wait on while the plan moves on
    // (a step is pending, the test works in a wait of the rig of its own further in, or a step
    // ran less than kWaitMs ago), but past `latestMs` with none of these, the test fails and
    // every wait is cut short.
    void TurnFor(std::int64_t latestMs, const char* wait);
    void WatchTurn(std::shared_ptr<platform::CallbackId> alarm, std::int64_t atMs, int depth,
                   const char* wait);
    // Fails the test with `reason` and what was open, and ends every wait: requests cancelled,
    // the mailbox's run aborted, every window but the main window unloaded.
    void CutShort(const std::string& reason);
    // The shown windows and the plan's progress, for a failure message.
    std::string Situation() const;

    sim::Family family_;
    TempFolder home_;
    platform::VirtualClock clock_;
    ui::Loop loop_{clock_};
    ui::App app_{loop_};
    std::unique_ptr<qtview::QtView> view_;
    testsupport::Simulierte machine_;
    testsupport::Portfeld ports_;
    platform::vendor::DlnexStandIn dlnex_;
    platform::vendor::QtrvStandIn qtrv_;
    std::unique_ptr<shell::Anwendung> anwendung_;
    bool started_ = false;
    std::deque<std::function<void()>> input_;
    bool delivering_ = false;
    bool managerFirst_ = false;
    const QWindow* answerAwaited_ = nullptr;  // the hidden focus window last waited on
    bool cutShort_ = false;
    std::vector<Step> steps_;
    std::size_t nextStep_ = 0;
    bool stepArmed_ = false;
    platform::CallbackId stepLate_{};  // the armed step's limit
    std::int64_t lastStepAtMs_ = -1;   // when a step last ran
    std::vector<int> turnDepths_;      // the loop's depth at each running TurnFor, innermost last
    // Should the program hang in a wait, its requests are cancelled and the link dropped then.
    std::chrono::steady_clock::time_point emergencyStopAt_;
    platform::CallbackId qtEvents_{};
};

}  // namespace widgetrig
