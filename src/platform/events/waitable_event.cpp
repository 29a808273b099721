/*
 * Implements the flag-based event and a wait that pumps the Qt event queue until the flag is seen,
 * any event arrives or the time runs out.
 */
#include "platform/events/waitable_event.h"

#include <chrono>
#include <thread>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QTimer>

namespace vx::platform::events {

void WaitableEvent::set() {
    m_signalled = true;
    // Wakes a dispatcher blocked in processEvents so the waiting code returns and checks the flag.
    if (auto* dispatcher = QAbstractEventDispatcher::instance()) {
        dispatcher->wakeUp();
    }
}

bool WaitableEvent::consume() {
    const bool was = m_signalled;
    m_signalled = false;
    return was;
}

bool waitForEventOrInput(WaitableEvent* event, std::int32_t milliseconds) {
    if (event != nullptr && event->consume()) {
        return true;
    }
    auto* dispatcher = QAbstractEventDispatcher::instance();
    if (QCoreApplication::instance() == nullptr || dispatcher == nullptr) {
        // Without an event loop nothing can arrive to end the wait early, so the full time is
        // slept; negative times count as 0.
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds < 0 ? 0 : milliseconds));
        return event != nullptr && event->consume();
    }
    // The timer bounds the blocking wait; any other event ends it sooner.
    QTimer bound;
    bound.setSingleShot(true);
    bound.setTimerType(Qt::PreciseTimer);
    bound.start(milliseconds < 0 ? 0 : milliseconds);
    dispatcher->processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    return event != nullptr && event->consume();
}

}  // namespace vx::platform::events
