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
    std::erase_if(notifiers_, [&fds](const auto& entry) {
        return std::find(fds.begin(), fds.end(), entry.first) == fds.end();
    });
    for (int fd : fds) {
        std::unique_ptr<QSocketNotifier>& notifier = notifiers_[fd];
        if (!notifier) {
            notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
            // Only ends the wait: the loop's next turn runs the watch. Off until the next wait,
            // so that input nobody has read yet does not fire again and again.
            QObject::connect(notifier.get(), &QSocketNotifier::activated,
                             [n = notifier.get()] { n->setEnabled(false); });
        }
        // A no-op while it is on: switching a notifier on wakes the dispatcher, which would cost
        // every wait an extra round through it.
        notifier->setEnabled(true);
    }
}

QtLoopDriver::~QtLoopDriver() {
    loop_.SetIdleHandler(nullptr);
    loop_.SetWakeHandler(nullptr);
}

void QtLoopDriver::ProcessEvents(std::int64_t maxWaitMs) {
    if (sync_) sync_();
    // The loop opens and closes descriptors only in its turns, between two calls of this: the
    // notifiers follow what it watches now and stay on from wait to wait.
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
