/*
 * Tests the runtime's blocking waits. WaitForEvent must keep Qt timers firing while it blocks, so
 * callbacks run in their own order. ShellAndWait must return only after the launched program has
 * finished, and raise a VxError when the program cannot be started.
 */
#include "runtime/system/waits.h"

#include <gtest/gtest.h>

#include <QTimer>

#include "runtime/vx_error.h"
#include "support/test_support.h"

namespace vx::runtime {
namespace {

TEST(WaitForEvent, ReturnsWhenTheCalledWindowSetsTheEvent) {
    platform::events::WaitableEvent closed;
    std::vector<int> order;
    QTimer::singleShot(10, [&] { order.push_back(1); });
    QTimer::singleShot(30, [&] {
        order.push_back(2);
        closed.set();
    });
    // Both single-shot timers fire only if this wait keeps processing events. The order {1, 2}
    // shows the 10 ms callback ran before the 30 ms one set the event.
    WaitForEvent(closed);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    WaitMilliseconds(5);
}

TEST(ShellAndWait, WaitsForTheProgramToEnd) {
    test::TempDir dir;
    const auto marker = dir.path() / "done";
    ShellAndWait("/bin/sh", "-c \"sleep 0.2; echo ok > '" + marker.string() + "'\"");
    EXPECT_EQ(test::readFile(marker), "ok\n");
    try {
        ShellAndWait("/no/such/program", "");
        FAIL() << "no error";
    } catch (const VxError& e) {
        EXPECT_EQ(e.number(), 53);
    }
}

}  // namespace
}  // namespace vx::runtime
