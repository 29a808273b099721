// What the counters of a duplication run say about its pace: the products read per second so
// far and the time the rest of the catalogue will take at that rate. Every progress display of
// a run (the terminal's bar, the main window's) shows the same figures.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vx::stock {

struct RunEstimate {
    double rate = 0;  // products read per second, 0 before any time has passed
    // Seconds left for the products not read yet; none when the catalogue's size or the rate
    // is not known.
    std::optional<double> secondsLeft;
};

// The estimate after `productsRead` products in `elapsedSeconds`, of a catalogue of
// `catalogueSize` products (0 or less: not known).
RunEstimate estimateRun(std::int64_t productsRead, std::int64_t catalogueSize,
                        double elapsedSeconds);

// `seconds` rounded to whole seconds as "m:ss" ("0:07", "12:30", "75:00").
std::string minutesText(double seconds);

}  // namespace vx::stock
