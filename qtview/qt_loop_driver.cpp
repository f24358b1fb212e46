#include "qtview/qt_loop_driver.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <climits>
#include <vector>

#include "ui/loop.h"

namespace qtview {

QtLoopDriver::QtLoopDriver(ui::Loop& loop, std::function<void()> sync)
    : loop_(loop), sync_(std::move(sync)), deadline_(std::make_unique<QTimer>()) {
    deadline_->setSingleShot(true);
    deadline_->setTimerType(Qt::PreciseTimer);
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    loop_.SetIdleHandler([this](std::int64_t maxWaitMs) { ProcessEvents(maxWaitMs); });
    loop_.SetWatchesReported(true);
    // wakeUp() is thread-safe; it makes a blocked processEvents() return.
    loop_.SetWakeHandler([dispatcher] {
        if (dispatcher != nullptr) dispatcher->wakeUp();
    });
}

void QtLoopDriver::WatchDescriptors() {
    const std::vector<int> fds = loop_.WatchedDescriptors();
    // Switching a notifier on or off wakes Qt's dispatcher for an extra round, so each changes
    // only when the loop's watches change. A watch runs once: a descriptor whose input nobody
    // read (its watch ran, and nobody asked again) is off for the coming wait and cannot fire
    // again and again; one the loop closed is off until a new one takes its number.
    for (auto& [fd, notifier] : notifiers_)
        notifier->setEnabled(std::find(fds.begin(), fds.end(), fd) != fds.end());
    for (int fd : fds) {
        std::unique_ptr<QSocketNotifier>& notifier = notifiers_[fd];
        // Ends the wait and marks the loop's watch: the loop's next turn runs it.
        if (!notifier) {
            notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
            QObject::connect(notifier.get(), &QSocketNotifier::activated,
                             [this, fd] { loop_.MarkReadable(fd); });
        }
    }
}

QtLoopDriver::~QtLoopDriver() {
    loop_.SetIdleHandler(nullptr);
    loop_.SetWakeHandler(nullptr);
}

void QtLoopDriver::SyncView(bool mayWait) {
    if (!sync_) return;
    const std::int64_t now = loop_.clock().NowMs();
    if (mayWait && lastSyncMs_ && now - *lastSyncMs_ < kSyncIntervalMs) return;
    sync_();
    lastSyncMs_ = now;
}

void QtLoopDriver::ProcessEvents(std::int64_t maxWaitMs) {
    // A turn of busy code or a short wait (a poll's pause, the wait for its answer) ends soon
    // in a turn that syncs; a long wait is where a person looks.
    const bool shortTurn = maxWaitMs >= 0 && maxWaitMs <= kShortWaitMs;
    SyncView(shortTurn);
    // The loop opens, closes and watches descriptors only in its turns, between two calls of
    // this: the notifiers follow what it watches now.
    WatchDescriptors();
    if (maxWaitMs == 0) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    } else {
        // The deadline is a Qt timer: its expiry is an event that ends the blocking wait. One
        // timer serves every wait, stopped after it so that it cannot wake the next one.
        if (maxWaitMs > 0)
            deadline_->start(static_cast<int>(std::min<std::int64_t>(maxWaitMs, INT_MAX)));
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        deadline_->stop();
    }
    // Objects that Qt itself released with deleteLater(): no Qt handler is on the stack here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    SyncView(shortTurn);
}

}  // namespace qtview
