/*
 * Tests LockWindowUpdate, which locks drawing of one widget at a time by turning its
 * updatesEnabled off; passing nullptr releases the lock and restores the flag the widget had
 * before.
 */
#include "platform/ui/window_lock.h"

#include <gtest/gtest.h>

#include <memory>

#include <QWidget>

namespace vx::platform::ui {
namespace {

TEST(WindowLock, OneWindowAtATimeAndUnlockGivesDrawingBack) {
    QWidget main;
    QWidget other;
    ASSERT_TRUE(LockWindowUpdate(&main));
    EXPECT_FALSE(main.updatesEnabled());
    // While main is locked another widget is refused and keeps drawing, but locking main again
    // succeeds; unlocking with nothing locked succeeds too.
    EXPECT_FALSE(LockWindowUpdate(&other));
    EXPECT_TRUE(other.updatesEnabled());
    EXPECT_TRUE(LockWindowUpdate(&main));
    ASSERT_TRUE(LockWindowUpdate(nullptr));
    EXPECT_TRUE(main.updatesEnabled());
    EXPECT_TRUE(LockWindowUpdate(nullptr));
    ASSERT_TRUE(LockWindowUpdate(&other));
    EXPECT_TRUE(LockWindowUpdate(nullptr));
}

TEST(WindowLock, AWindowThatDrewNothingBeforeStaysSo) {
    QWidget quiet;
    quiet.setUpdatesEnabled(false);
    ASSERT_TRUE(LockWindowUpdate(&quiet));
    ASSERT_TRUE(LockWindowUpdate(nullptr));
    EXPECT_FALSE(quiet.updatesEnabled());
}

TEST(WindowLock, ADestroyedLockedWindowLocksNothing) {
    auto gone = std::make_unique<QWidget>();
    ASSERT_TRUE(LockWindowUpdate(gone.get()));
    // Deleting the locked widget frees the lock, so next can be locked and unlocked normally.
    gone.reset();
    QWidget next;
    EXPECT_TRUE(LockWindowUpdate(&next));
    EXPECT_TRUE(LockWindowUpdate(nullptr));
    EXPECT_TRUE(next.updatesEnabled());
}

}  // namespace
}  // namespace vx::platform::ui
