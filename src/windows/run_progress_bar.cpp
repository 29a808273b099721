// The run's progress bar in the status bar.
#include "windows/run_progress_bar.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include <QProgressBar>
#include <QStatusBar>

#include "stock/run_estimate.h"

namespace vx::windows {
namespace {

constexpr int kBarWidth = 360;  // pixels: room for the text at the status bar's font

// QProgressBar holds int values, so counts past the int range are held at its maximum instead of
// wrapping.
int barValue(std::int64_t count) {
    return static_cast<int>(std::min<std::int64_t>(count, std::numeric_limits<int>::max()));
}

}  // namespace

RunProgressBar::RunProgressBar(QStatusBar* statusBar, std::int64_t catalogueSize)
    : m_catalogueSize(catalogueSize), m_start(std::chrono::steady_clock::now()) {
    if (statusBar != nullptr) {
        auto* bar = new QProgressBar(statusBar);
        bar->setObjectName("vxRunProgress");
        bar->setFixedWidth(kBarWidth);
        // An unknown size of 0 or less gives the range 0..0, which QProgressBar draws as a busy
        // indicator instead of a fraction.
        bar->setRange(0, barValue(std::max<std::int64_t>(catalogueSize, 0)));
        bar->setValue(0);
        bar->setTextVisible(true);
        bar->setFormat(QString::fromStdString(progressText(0, catalogueSize, 0)));
        // After the three panels: beside panel 3.
        statusBar->addWidget(bar);
        bar->show();
        // The QPointer becomes null if the status bar deletes the bar first, and the later checks
        // and the delete rely on that.
        m_bar = bar;
    }
    // The observer is registered only after the bar is set up, so no progress callback finds it
    // half built.
    stock::setDuplicationObserver(this);
}

RunProgressBar::~RunProgressBar() {
    // The observer is cleared before the bar goes, so no callback reaches a bar being deleted; if
    // the bar is already gone, data() is null and the delete does nothing.
    stock::setDuplicationObserver(nullptr);
    delete m_bar.data();
}

QProgressBar* RunProgressBar::bar() const {
    return m_bar.data();
}

void RunProgressBar::duplicationProgress(const stock::DuplicationCounters& counters) {
    if (m_bar == nullptr)
        return;
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
    // The value is capped at the catalogue's size, so a count past it leaves the bar at its
    // maximum.
    m_bar->setValue(barValue(std::min(counters.productsRead, m_catalogueSize)));
    m_bar->setFormat(
        QString::fromStdString(progressText(counters.productsRead, m_catalogueSize, elapsed)));
}

std::string RunProgressBar::progressText(std::int64_t productsRead, std::int64_t catalogueSize,
                                         double elapsedSeconds) {
    const stock::RunEstimate estimate =
        stock::estimateRun(productsRead, catalogueSize, elapsedSeconds);
    // With 1200 of 5000 read after 4 seconds the text is "1200 de 5000 produtos  300/s  faltam
    // 0:13"; with an unknown size the " de ..." part and the time left are both dropped.
    std::string text = std::to_string(productsRead);
    if (catalogueSize > 0)
        text += " de " + std::to_string(catalogueSize);
    text += " produtos";
    char rate[32];
    std::snprintf(rate, sizeof rate, "  %.0f/s", estimate.rate);
    text += rate;
    if (estimate.secondsLeft)
        text += "  faltam " + stock::minutesText(*estimate.secondsLeft);
    return text;
}

}  // namespace vx::windows
