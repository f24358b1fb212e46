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
    : loop_(loop), sync_(std::move(sync)) {
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    loop_.SetIdleHandler([this](std::int64_t maxWaitMs) { ProcessEvents(maxWaitMs); });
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
        // Only ends the wait: the loop's next turn runs the watch.
        if (!notifier) notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    }
}

QtLoopDriver::~QtLoopDriver() {
    loop_.SetIdleHandler(nullptr);
    loop_.SetWakeHandler(nullptr);
}

void QtLoopDriver::ProcessEvents(std::int64_t maxWaitMs) {
    if (sync_) sync_();
    // The loop opens, closes and watches descriptors only in its turns, between two calls of
    // this: the notifiers follow what it watches now.
    WatchDescriptors();
    if (maxWaitMs == 0) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    } else {
        // The deadline is a Qt timer: its expiry is an event that ends the blocking wait.
        QTimer deadline;
        if (maxWaitMs > 0) {
            deadline.setSingleShot(true);
            deadline.setTimerType(Qt::PreciseTimer);
            deadline.start(static_cast<int>(std::min<std::int64_t>(maxWaitMs, INT_MAX)));
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    // Objects that Qt itself released with deleteLater(): no Qt handler is on the stack here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (sync_) sync_();
}

}  // namespace qtview
