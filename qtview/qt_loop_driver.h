#pragma once
// Lets the program's message loop run Qt as well. Every turn of ui::Loop::DoEvents() first
// handles Qt's pending events without waiting; a turn that found nothing to do blocks in Qt's
// event dispatcher until the next timer of the loop is due, input arrives, a descriptor the loop
// watches turns readable or Loop::Wake() is called (from any thread), so an idle program uses no
// processor time. Qt's wait is where the loop learns which watched descriptors turned readable
// (Loop::SetWatchesReported): the loop's turns need no look of their own.
//
// Qt's event handlers never call into the form model: the view posts each user input to the
// loop (see FormWindow), so model handlers run in loop turns, never inside a Qt handler. That
// keeps Qt's frames free of the exceptions with which the program unwinds its waits, and of
// widgets that a handler changes while Qt is still delivering an event to them.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "qtview/repaint_pacer.h"

class QSocketNotifier;
class QTimer;

namespace ui {
class Loop;
}

namespace qtview {

class QtLoopDriver {
public:
    // sync runs before the dispatcher may block and after it has handled events, so that the
    // windows show the model as it is whenever a person can look at them: always around a long
    // wait, around the turns of busy code and short waits (a poll's exchanges, a download) at
    // most once every kSyncIntervalMs, as often as a tester's grids repaint, which nobody can
    // tell from every turn; what a short wait leaves unshown is at most kShortWaitMs old. A
    // QApplication (or QGuiApplication) must exist.
    QtLoopDriver(ui::Loop& loop, std::function<void()> sync);
    ~QtLoopDriver();
    QtLoopDriver(const QtLoopDriver&) = delete;
    QtLoopDriver& operator=(const QtLoopDriver&) = delete;

    static constexpr std::int64_t kSyncIntervalMs = RepaintPacer::kIntervalMs;
    // A wait no longer than this ends soon, by itself or by its input: a poll's pause, the wait
    // for an answer (its timeout is tens of milliseconds, the answer comes in a few). Syncing
    // on both sides of every one would apply a polling window twice per telegram.
    static constexpr std::int64_t kShortWaitMs = 100;

private:
    void ProcessEvents(std::int64_t maxWaitMs);
    // sync, unless `mayWait` (a turn that ends soon) and the last one is not kSyncIntervalMs old.
    void SyncView(bool mayWait);
    // One notifier per descriptor the loop has watched, on while it watches it.
    void WatchDescriptors();

    ui::Loop& loop_;
    std::function<void()> sync_;
    std::map<int, std::unique_ptr<QSocketNotifier>> notifiers_;
    std::optional<std::int64_t> lastSyncMs_;  // none before the first sync
    std::unique_ptr<QTimer> deadline_;  // ends a blocking wait when the loop's next item is due
};

}  // namespace qtview
