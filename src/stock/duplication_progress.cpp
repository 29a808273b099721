// The counters of a duplication run and the throttled progress text.
#include "stock/duplication_progress.h"

#include "core/host.h"
#include "runtime/numbers/number_text.h"

namespace vx::stock {
namespace {

// The status panel that productRead writes its text into.
constexpr int kProgressPanel = 3;
// The field width for the read count, formatted with 0 decimals.
constexpr std::int16_t kCountWidth = 10;

// Shared by every run. Each DuplicationProgress construction resets g_counters, which outlive the
// object, so lastDuplicationCounters still reports a finished run. The observer is not owned.
DuplicationObserver* g_observer = nullptr;
DuplicationCounters g_counters;

void notifyObserver() {
    if (g_observer != nullptr)
        g_observer->duplicationProgress(g_counters);
}

}  // namespace

void setDuplicationObserver(DuplicationObserver* observer) {
    g_observer = observer;
}

const DuplicationCounters& lastDuplicationCounters() {
    return g_counters;
}

std::string productProgressText(std::string_view productCode, std::int64_t count) {
    return "Lendo Produto: " + std::string(productCode) + "  " +
           runtime::NumToStr(runtime::Quantity::fromInteger(count), kCountWidth, 0);
}

DuplicationProgress::DuplicationProgress() {
    g_counters = {};
}

void DuplicationProgress::documentTaken(runtime::Quantity number) {
    g_counters.documentNumber = number;
}

// Counts the product on every call. The observer, the panel text and the event pump run only on
// the first call or once kRefreshInterval has passed on the steady clock. Example: calls at 0, 40
// and 120 ms refresh at 0 and 120.
void DuplicationProgress::productRead(std::string_view productCode) {
    ++g_counters.productsRead;
    const auto now = std::chrono::steady_clock::now();
    if (m_refreshed && now - m_lastRefresh < kRefreshInterval)
        return;
    m_refreshed = true;
    m_lastRefresh = now;
    // The observer gets counters that already include this product.
    notifyObserver();
    core::host().setStatusText(kProgressPanel,
                               productProgressText(productCode, g_counters.productsRead));
    core::host().processPendingEvents();
}

void DuplicationProgress::productWritten(runtime::Quantity total) {
    ++g_counters.productsWritten;
    g_counters.quantityWritten += total;
}

void DuplicationProgress::finished() {
    notifyObserver();
}

}  // namespace vx::stock
