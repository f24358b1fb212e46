#include "qtview/qt_loop_driver.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <climits>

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

QtLoopDriver::~QtLoopDriver() {
    loop_.SetIdleHandler(nullptr);
    loop_.SetWakeHandler(nullptr);
}

void QtLoopDriver::ProcessEvents(std::int64_t maxWaitMs) {
    if (sync_) sync_();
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
