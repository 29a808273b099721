// The progress of a stock duplication run: its counters (products read and written, quantity
// written, document number), the progress text of status panel 3, refreshed at a bounded
// interval so that a long run shows where it is without being slowed by it, and an observer
// through which a front end watches the counters at those same moments.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/numbers/quantity.h"

namespace vx::stock {

struct DuplicationCounters {
    std::int64_t productsRead = 0;
    std::int64_t productsWritten = 0;
    runtime::Quantity quantityWritten;
    runtime::Quantity documentNumber;
};

class DuplicationObserver {
public:
    virtual ~DuplicationObserver() = default;

    // Called just before each refresh of the progress text, and once more when the catalogue
    // has been walked to its end.
    virtual void duplicationProgress(const DuplicationCounters& counters) = 0;
};

// Installs `observer` (nullptr: none). The observer must outlive its installation.
void setDuplicationObserver(DuplicationObserver* observer);

// The counters of the run in progress, or of the last run once it has ended.
const DuplicationCounters& lastDuplicationCounters();

// "Lendo Produto: " + `productCode` + two blanks + `count` right-aligned in ten characters.
std::string productProgressText(std::string_view productCode, std::int64_t count);

// The progress of one run, kept by the duplication procedure. Constructing it starts a run:
// the counters go back to 0.
class DuplicationProgress {
public:
    // The least time between two refreshes of the progress text.
    static constexpr std::chrono::milliseconds kRefreshInterval{100};

    DuplicationProgress();
    DuplicationProgress(const DuplicationProgress&) = delete;
    DuplicationProgress& operator=(const DuplicationProgress&) = delete;

    // Records the run's document number.
    void documentTaken(runtime::Quantity number);

    // Counts product `productCode` as read. For the first product, and then when at least
    // kRefreshInterval has passed since the last refresh, the observer is told, the product's
    // progress text goes into panel 3 and the pending window events run once.
    void productRead(std::string_view productCode);

    // Counts a product whose `total` was written to the destination.
    void productWritten(runtime::Quantity total);

    // The catalogue has been walked: the observer is told the final counters.
    void finished();

private:
    std::chrono::steady_clock::time_point m_lastRefresh;
    bool m_refreshed = false;
};

}  // namespace vx::stock
