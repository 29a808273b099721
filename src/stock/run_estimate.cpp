// The pace of a duplication run.
#include "stock/run_estimate.h"

#include <algorithm>
#include <cstdio>

namespace vx::stock {

RunEstimate estimateRun(std::int64_t productsRead, std::int64_t catalogueSize,
                        double elapsedSeconds) {
    RunEstimate estimate;
    // With no elapsed time the rate stays 0, so nothing is divided by zero, and the estimate below
    // then has no time left.
    if (elapsedSeconds > 0)
        estimate.rate = static_cast<double>(productsRead) / elapsedSeconds;
    // Time left needs a known size and a positive rate, and a count past the catalogue's size
    // leaves 0; 1200 of 5000 read at 300/s gives 3800 / 300 ≈ 12.7 seconds.
    if (catalogueSize > 0 && estimate.rate > 0) {
        const std::int64_t left = std::max<std::int64_t>(catalogueSize - productsRead, 0);
        estimate.secondsLeft = static_cast<double>(left) / estimate.rate;
    }
    return estimate;
}

std::string minutesText(double seconds) {
    // Negative seconds count as 0, and adding 0.5 before truncating rounds to the nearest second:
    // 12.7 becomes 13 and prints as "0:13", 4500 prints as "75:00".
    const auto whole = static_cast<long long>(std::max(seconds, 0.0) + 0.5);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%lld:%02lld", whole / 60, whole % 60);
    return buffer;
}

}  // namespace vx::stock
