// The progress of a duplication run in the main window's status bar, beside panel 3: a bar of
// the products read out of the catalogue's size, with the rate and the time left, the same
// figures the batch command's terminal bar shows. It follows the run's counters while it
// exists.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include <QPointer>

#include "stock/duplication_progress.h"

class QProgressBar;
class QStatusBar;

namespace vx::windows {

class RunProgressBar final : public stock::DuplicationObserver {
public:
    // Shows an empty bar in `statusBar` (nothing without one) for a catalogue of
    // `catalogueSize` products and watches the run from now on.
    RunProgressBar(QStatusBar* statusBar, std::int64_t catalogueSize);
    // Takes the bar away and stops watching.
    ~RunProgressBar() override;
    RunProgressBar(const RunProgressBar&) = delete;
    RunProgressBar& operator=(const RunProgressBar&) = delete;

    void duplicationProgress(const stock::DuplicationCounters& counters) override;

    // The bar, nullptr without a status bar.
    QProgressBar* bar() const;

    // The bar's text after `productsRead` of `catalogueSize` products in `elapsedSeconds`:
    // "1200 de 5000 produtos  300/s  faltam 0:13".
    static std::string progressText(std::int64_t productsRead, std::int64_t catalogueSize,
                                    double elapsedSeconds);

private:
    QPointer<QProgressBar> m_bar;
    std::int64_t m_catalogueSize;
    std::chrono::steady_clock::time_point m_start;
};

}  // namespace vx::windows
