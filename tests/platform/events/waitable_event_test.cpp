/*
 * Checks two things. WaitableEvent is an auto-reset flag: after one set, the first consume returns
 * true and the next returns false. waitForEventOrInput waits up to its timeout, runs pending Qt
 * events meanwhile, and reports whether the event was set.
 */
#include "platform/events/waitable_event.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>

namespace vx::platform::events {
namespace {

TEST(WaitableEvent, IsAutoReset) {
    WaitableEvent event;
    EXPECT_FALSE(event.consume());
    event.set();
    EXPECT_TRUE(event.consume());
    EXPECT_FALSE(event.consume());
}

TEST(WaitForEventOrInput, RunsPendingEventsAndSeesTheSignal) {
    WaitableEvent event;
    int handled = 0;
    // A handler that runs inside the wait, as the called window's close does.
    QTimer::singleShot(5, [&] {
        ++handled;
        event.set();
    });
    bool signalled = false;
    // Each 1 ms wait may end before the 5 ms timer fires, so the loop retries, up to 10000 times,
    // until the signal is seen.
    for (int i = 0; i < 10000 && !signalled; ++i) {
        signalled = waitForEventOrInput(&event, 1);
    }
    EXPECT_TRUE(signalled);
    EXPECT_EQ(handled, 1);
}

TEST(WaitForEventOrInput, EndsWithoutASignal) {
    WaitableEvent event;
    EXPECT_FALSE(waitForEventOrInput(&event, 20));
    // A null event with a zero timeout is accepted and reports no signal.
    EXPECT_FALSE(waitForEventOrInput(nullptr, 0));
}

}  // namespace
}  // namespace vx::platform::events
