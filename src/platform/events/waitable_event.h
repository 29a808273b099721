// The event objects and message-pumping waits on which modal windows are built: a window shown
// without modality makes its caller wait on an event that it sets as it closes, while the wait
// lets every pending event of the thread run, so other handlers run inside the wait.
#pragma once

#include <cstdint>

namespace vx::platform::events {

// An auto-reset event of the one user-interface thread, initially not signalled.
class WaitableEvent {
public:
    WaitableEvent() = default;
    WaitableEvent(const WaitableEvent&) = delete;
    WaitableEvent& operator=(const WaitableEvent&) = delete;

    // Signals the event and wakes a wait in progress.
    void set();

    // True when the event was signalled, which resets it.
    bool consume();

private:
    bool m_signalled = false;
};

// Waits at most `milliseconds` for `event`, ending early when any event arrives in the
// thread's queue; runs the pending events of the thread. True when `event` was signalled
// (and so reset). Without a Qt application it only sleeps.
bool waitForEventOrInput(WaitableEvent* event, std::int32_t milliseconds);

}  // namespace vx::platform::events
