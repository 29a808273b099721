// The run's progress bar in the status bar: its text, and that it follows the run's counters
// only while it exists.
#include "windows/run_progress_bar.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>

namespace vx::windows {
namespace {

// The expected strings match the reading that the third argument is elapsed seconds: 1200 done in
// 4 s is 300/s, and the 3800 left take about 12.7 s, shown as 0:13. With 0 elapsed the remaining
// time is left out, and with a total of 0 the "de total" part is left out.
TEST(RunProgressBar, Text) {
    EXPECT_EQ(RunProgressBar::progressText(1200, 5000, 4),
              "1200 de 5000 produtos  300/s  faltam 0:13");
    EXPECT_EQ(RunProgressBar::progressText(0, 5000, 0), "0 de 5000 produtos  0/s");
    EXPECT_EQ(RunProgressBar::progressText(40, 0, 2), "40 produtos  20/s");
}

// Three labels give the status bar a panel three to sit beside. The bar is found by its object
// name, and after the inner scope ends the status bar no longer holds it.
TEST(RunProgressBar, SitsBesidePanelThreeWhileTheRunGoesOn) {
    QStatusBar statusBar;
    for (int panel = 1; panel <= 3; ++panel)
        statusBar.addWidget(new QLabel(&statusBar), 1);
    {
        RunProgressBar progress(&statusBar, 2000);
        QProgressBar* bar = statusBar.findChild<QProgressBar*>("vxRunProgress");
        ASSERT_EQ(bar, progress.bar());
        EXPECT_EQ(bar->maximum(), 2000);
        stock::DuplicationCounters counters;
        counters.productsRead = 500;
        progress.duplicationProgress(counters);
        EXPECT_EQ(bar->value(), 500);
        EXPECT_TRUE(bar->format().startsWith("500 de 2000 produtos"));
    }
    EXPECT_EQ(statusBar.findChild<QProgressBar*>("vxRunProgress"), nullptr);
}

}  // namespace
}  // namespace vx::windows
