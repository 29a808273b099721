#include "platform/ui/system_metrics.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>

namespace vx::platform::ui {
namespace {

TEST(SystemMetrics, FramesAndCaptionAreThoseOfAnMdiChildWindow) {
    // Grown by the frames and the caption as the work windows are placed, an outer size leaves
    // the intended inner size in a real MDI child.
    QMdiArea area;
    area.resize(800, 600);
    auto* inner = new QLabel;
    QMdiSubWindow* child = area.addSubWindow(inner);
    area.show();
    child->resize(300 + 2 * GetSystemMetrics(SM_CXFRAME),
                  200 + 2 * GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYSIZE) + 1);
    EXPECT_EQ(inner->size(), QSize(300, 200));
    EXPECT_EQ(GetSystemMetrics(SM_CXDLGFRAME), GetSystemMetrics(SM_CXFRAME));
    EXPECT_EQ(GetSystemMetrics(SM_CYCAPTION), GetSystemMetrics(SM_CYSIZE) + 1);
    EXPECT_EQ(GetSystemMetrics(SM_CXBORDER), 1);
    EXPECT_EQ(GetSystemMetrics(SM_CYBORDER), 1);
    EXPECT_EQ(GetSystemMetrics(999), 0);
}

TEST(SystemMetrics, TwipsPerPixelFollowTheScreensLogicalDpi) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_DOUBLE_EQ(twipsPerPixelX(), 1440.0 / screen->logicalDotsPerInchX());
    EXPECT_DOUBLE_EQ(twipsPerPixelY(), 1440.0 / screen->logicalDotsPerInchY());
}

}  // namespace
}  // namespace vx::platform::ui
