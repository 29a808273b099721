// The pace of a duplication run that every progress display shows.
#include "stock/run_estimate.h"

#include <gtest/gtest.h>

namespace vx::stock {
namespace {

TEST(RunEstimate, RateAndTimeLeft) {
    struct Case {
        std::int64_t read, size;
        double elapsed;
        double rate;
        double left;  // -1: not known
    };
    const Case cases[] = {
        {500, 2000, 2.0, 250, 6},   // 1500 left at 250/s
        {0, 2000, 0.0, 0, -1},      // no time yet: no rate, nothing to tell
        {300, -1, 1.5, 200, -1},    // the catalogue's size is not known
        {2100, 2000, 3.0, 700, 0},  // rows added meanwhile: nothing left, not less
        {10, 0, 1.0, 10, -1},       // an empty catalogue
    };
    for (const Case& c : cases) {
        const RunEstimate estimate = estimateRun(c.read, c.size, c.elapsed);
        EXPECT_DOUBLE_EQ(estimate.rate, c.rate) << c.read << "/" << c.size;
        if (c.left < 0) {
            EXPECT_FALSE(estimate.secondsLeft) << c.read << "/" << c.size;
        } else {
            ASSERT_TRUE(estimate.secondsLeft) << c.read << "/" << c.size;
            EXPECT_DOUBLE_EQ(*estimate.secondsLeft, c.left);
        }
    }
}

TEST(RunEstimate, MinutesText) {
    EXPECT_EQ(minutesText(0), "0:00");
    EXPECT_EQ(minutesText(7.4), "0:07");
    EXPECT_EQ(minutesText(59.6), "1:00");
    EXPECT_EQ(minutesText(750), "12:30");
    EXPECT_EQ(minutesText(4500), "75:00");
    EXPECT_EQ(minutesText(-3), "0:00");
}

}  // namespace
}  // namespace vx::stock
