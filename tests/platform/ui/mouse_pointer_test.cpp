/*
 * Tests the numbered screen mouse pointer. setScreenMousePointer records the number and shows a
 * matching application override cursor, and screenMousePointer reads the number back. Repeated
 * calls do not stack overrides, so one return to the default clears the cursor.
 */
#include "platform/ui/mouse_pointer.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QGuiApplication>

namespace vx::platform::ui {
namespace {

TEST(MousePointer, HourglassIsSavedAndRestoredAsANumber) {
    // The test expects the default pointer at start, with no pointer left set by an earlier test.
    ASSERT_EQ(screenMousePointer(), kDefaultPointer);
    setScreenMousePointer(kHourglassPointer);
    EXPECT_EQ(screenMousePointer(), kHourglassPointer);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // Setting it twice and back leaves no pointer stacked underneath.
    setScreenMousePointer(kHourglassPointer);
    setScreenMousePointer(kDefaultPointer);
    EXPECT_EQ(screenMousePointer(), kDefaultPointer);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(MousePointer, NumbersWithoutACursorLeaveTheDefault) {
    // 3 is remembered even though it shows no override cursor.
    setScreenMousePointer(3);
    EXPECT_EQ(screenMousePointer(), 3);
    // 99 is not kept at all: the number falls back to the default.
    setScreenMousePointer(99);
    EXPECT_EQ(screenMousePointer(), kDefaultPointer);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

}  // namespace
}  // namespace vx::platform::ui
