// The batch duplication and the storing of the access code.
#include "app/duplicate_command.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <stdexcept>
#include <string>

#include <QCoreApplication>

#include "app/terminal.h"
#include "core/host.h"
#include "data/connection/pdbopen.h"
#include "data/secrets/access_code.h"
#include "data/statements/db_layer.h"
#include "platform/dblib/vx_db.h"
#include "platform/events/message_box.h"
#include "runtime/vx_error.h"
#include "stock/catalogue_size.h"
#include "stock/duplication_progress.h"
#include "stock/establishment_lookup.h"
#include "stock/putilestduplica.h"
#include "stock/run_estimate.h"

namespace vx::app {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kExitDone = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

constexpr const char* kPrefix = "utilestduplica: ";

constexpr std::chrono::seconds kPlainLineInterval{1};
constexpr int kBarWidth = 30;

// `text` as a whole number of 1 to `maxDigits` digits, no sign; false for anything else.
bool parseCode(const QString& text, int maxDigits, std::int32_t& value) {
    if (text.isEmpty() || text.size() > maxDigits)
        return false;
    value = 0;
    for (const QChar c : text) {
        if (c < QChar('0') || c > QChar('9'))
            return false;
        value = value * 10 + (c.unicode() - '0');
    }
    return true;
}

std::string secondsText(double seconds) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f s", seconds);
    return buffer;
}

// What the operator sees of a run on standard error: the progress texts of status panel 3
// with the run's counters, as a bar redrawn in place on a terminal, otherwise as plain lines
// at most once a second.
class ProgressDisplay final : public core::Host, public stock::DuplicationObserver {
public:
    // When `terminal` is true, the per-product texts become a bar redrawn in place; otherwise they
    // become plain lines at most once per kPlainLineInterval.
    explicit ProgressDisplay(bool terminal) : m_terminal(terminal) {}

    // The run starts now; `products` is the size of the catalogue, or -1 when not known.
    void start(std::int64_t products) {
        m_products = products;
        m_start = Clock::now();
        m_lastLine = {};
        m_lineShown = false;
    }

    // Ends a bar being redrawn, so that the next text gets a line of its own.
    void breakLine() {
        // Writes the newline only when a bar is on the line, so consecutive plain texts get no
        // blank lines between them.
        if (m_barShown)
            std::cerr << '\n';
        m_barShown = false;
    }

    void setStatusText(int panel, std::string_view text) override {
        // Only panel 3 is shown. Texts starting with "Lendo Produto: " are per-product progress;
        // `rfind(…, 0) == 0` is a prefix test. Every other text is printed on a line of its own.
        if (panel != 3)
            return;
        if (text.rfind("Lendo Produto: ", 0) != 0) {
            // On a terminal, the bar is drawn once more with the latest counters before another
            // text breaks it, so the final counts stay visible above that text.
            if (m_terminal && m_counters.productsRead > 0)
                drawBar();
            breakLine();
            std::cerr << text << '\n';
            return;
        }
        if (m_terminal) {
            drawBar();
            return;
        }
        const Clock::time_point now = Clock::now();
        // Plain output drops product texts that arrive within a second of the last printed line;
        // the counters printed are whatever duplicationProgress last stored.
        if (m_lineShown && now - m_lastLine < kPlainLineInterval)
            return;
        m_lineShown = true;
        m_lastLine = now;
        std::cerr << text << " (" << m_counters.productsRead << " read, "
                  << m_counters.productsWritten << " written)\n";
    }

    void processPendingEvents() override {
        // The batch command may run without an application object, and then there is no event
        // queue to process.
        if (QCoreApplication::instance() != nullptr)
            QCoreApplication::processEvents();
    }

    void restoreMousePointer() override {}

    void duplicationProgress(const stock::DuplicationCounters& counters) override {
        // Only stores the counters. They reach the screen with the next status text.
        m_counters = counters;
    }

private:
    void drawBar() {
        // Starts with "\r" and ends with "\x1b[K" (clear to end of line), so a shorter bar leaves
        // no leftover characters. For example, 500 read of 2000 products gives 30 * 500 / 2000 = 7
        // '#' and 23 '.'.
        const double elapsed = std::chrono::duration<double>(Clock::now() - m_start).count();
        const stock::RunEstimate estimate =
            stock::estimateRun(m_counters.productsRead, m_products, elapsed);
        std::string line = "\r";
        if (m_products > 0) {
            // min() keeps the bar within kBarWidth if more products are read than the catalogue
            // size given to start().
            const auto filled = static_cast<int>(
                kBarWidth * std::min<std::int64_t>(m_counters.productsRead, m_products) /
                m_products);
            line += "[" + std::string(filled, '#') + std::string(kBarWidth - filled, '.') + "] " +
                    std::to_string(m_counters.productsRead) + "/" + std::to_string(m_products);
        } else {
            line += std::to_string(m_counters.productsRead);
        }
        line += " read, " + std::to_string(m_counters.productsWritten) + " written";
        char rateText[32];
        std::snprintf(rateText, sizeof rateText, ", %.0f/s", estimate.rate);
        line += rateText;
        // The time left appears only when estimateRun gives one.
        if (estimate.secondsLeft)
            line += ", " + stock::minutesText(*estimate.secondsLeft) + " left";
        std::cerr << line << "\x1b[K" << std::flush;
        m_barShown = true;
    }

    const bool m_terminal;
    std::int64_t m_products = -1;
    Clock::time_point m_start;
    Clock::time_point m_lastLine;
    bool m_lineShown = false;
    bool m_barShown = false;
    stock::DuplicationCounters m_counters;
};

// Message boxes of the run, printed on standard error below the progress.
class MessagePrinter final : public platform::events::MessageBoxPresenter {
public:
    explicit MessagePrinter(ProgressDisplay& display) : m_display(display) {}

    platform::events::MessageAnswer present(std::string_view text, std::string_view,
                                            platform::events::MessageIcon,
                                            platform::events::MessageButtons) override {
        // Every box is answered Ok without asking, so a batch run never waits on input. The bar is
        // ended first so the message does not run onto it.
        m_display.breakLine();
        std::cerr << text << '\n';
        return platform::events::MessageAnswer::Ok;
    }

private:
    ProgressDisplay& m_display;
};

// Installs the batch front end for its lifetime.
class FrontEnd {
public:
    // m_display is declared before m_messages, so it exists when MessagePrinter takes its
    // reference. The destructor clears the three hooks in reverse order, before the members are
    // destroyed.
    explicit FrontEnd(bool terminal) : m_display(terminal), m_messages(m_display) {
        core::setHost(&m_display);
        stock::setDuplicationObserver(&m_display);
        platform::events::setMessageBoxPresenter(&m_messages);
    }
    ~FrontEnd() {
        platform::events::setMessageBoxPresenter(nullptr);
        stock::setDuplicationObserver(nullptr);
        core::setHost(nullptr);
    }
    FrontEnd(const FrontEnd&) = delete;
    FrontEnd& operator=(const FrontEnd&) = delete;

    ProgressDisplay& display() { return m_display; }

private:
    ProgressDisplay m_display;
    MessagePrinter m_messages;
};

// Asks for the access code and answers the exit code that refuses the run, or -1 to go on.
int refuseWithoutAccessCode() {
    if (!data::accessCodeIsSet()) {
        std::cerr << kPrefix
                  << "no access code is set; an administrator sets it with "
                     "'utilestduplica set-access-code'\n";
        return kExitFailure;
    }
    std::string code;
    // A failed read and a wrong code get the same message and exit code.
    if (!readSecret("Código de acesso: ", code) || !data::checkAccessCode(code)) {
        std::cerr << kPrefix << "Senha inválida\n";
        return kExitFailure;
    }
    return -1;
}

}  // namespace

int runDuplicate(const QCommandLineParser& parser, const DuplicateOptions& options) {
    std::int32_t origin = 0;
    std::int32_t destination = 0;
    std::int32_t depot = 0;
    // The digit limits set the ranges: origin and destination take 1 to 2 digits (0 to 99), the
    // depot 1 to 6 (0 to 999999). Signs, spaces and empty values are usage errors.
    if (!parser.isSet(options.origin) || !parseCode(parser.value(options.origin), 2, origin) ||
        !parser.isSet(options.dest) || !parseCode(parser.value(options.dest), 2, destination)) {
        std::cerr << kPrefix
                  << "duplicate needs --origin N and --dest N, establishments from 0 to 99\n";
        return kExitUsage;
    }
    if (!parser.isSet(options.depot) || !parseCode(parser.value(options.depot), 6, depot)) {
        std::cerr << kPrefix << "duplicate needs --depot N, a depot from 0 to 999999\n";
        return kExitUsage;
    }

    // Installed before the try, so the handlers can still end the bar before printing an error.
    FrontEnd frontEnd(errorIsTerminal());
    try {
        if (const int refused = refuseWithoutAccessCode(); refused >= 0)
            return refused;

        data::DbStart();
        std::int16_t databaseKind = 0;
        const std::int16_t mode = 1;
        data::PDBOPEN(databaseKind, mode);
        // Destination 0 is not looked up. On a missing destination the database is closed before
        // returning.
        if (destination != 0 &&
            !stock::establishmentOnFile(static_cast<std::int16_t>(destination))) {
            std::cerr << kPrefix << stock::kDestinationNotOnFile << '\n';
            data::DbEnd();
            return kExitFailure;
        }

        // With origin or destination 0 the duplication still runs, but the display gets -1, there
        // is no summary, and the exit code is 1. The catalogue size is queried only when the bar
        // will use it.
        const bool known = origin != 0 && destination != 0;
        frontEnd.display().start(known && errorIsTerminal() ? stock::catalogueSize() : -1);
        const Clock::time_point start = Clock::now();
        // Statements are counted as the difference of the global counter around the duplication,
        // so statements sent while opening the database are excluded.
        const std::uint64_t statementsBefore = platform::dblib::statementsSent();
        auto originCode = static_cast<std::int16_t>(origin);
        auto destinationCode = static_cast<std::int16_t>(destination);
        stock::PUTILESTDUPLICA(originCode, destinationCode, depot);
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        const std::uint64_t statements = platform::dblib::statementsSent() - statementsBefore;
        // The bar on standard error is ended before the summary goes to standard output, so the
        // two do not share a line on a terminal.
        frontEnd.display().breakLine();
        data::DbEnd();
        if (!known)
            return kExitFailure;

        const stock::DuplicationCounters& counters = stock::lastDuplicationCounters();
        std::cout << "Document number:  " << counters.documentNumber.toString() << '\n'
                  << "Products read:    " << counters.productsRead << '\n'
                  << "Products written: " << counters.productsWritten << '\n'
                  << "Total quantity:   " << counters.quantityWritten.toString() << '\n'
                  << "Time:             " << secondsText(elapsed) << '\n'
                  << "Statements sent:  " << statements << '\n';
        return kExitDone;
    } catch (const runtime::VxError& error) {
        frontEnd.display().breakLine();
        std::cerr << kPrefix << "error " << error.number() << ": " << error.what() << '\n';
    } catch (const std::exception& error) {
        frontEnd.display().breakLine();
        std::cerr << kPrefix << error.what() << '\n';
    }
    return kExitFailure;
}

int runSetAccessCode() {
    std::string code;
    std::string repeatedCode;
    // Both reads must succeed and match before anything is stored.
    if (!readSecret("Novo código de acesso: ", code) ||
        !readSecret("Repita o código: ", repeatedCode)) {
        std::cerr << kPrefix << "the access code was not given twice; nothing stored\n";
        return kExitFailure;
    }
    if (code != repeatedCode) {
        std::cerr << kPrefix << "the two codes differ; nothing stored\n";
        return kExitFailure;
    }
    try {
        data::setAccessCode(code);
    } catch (const std::invalid_argument& error) {
        // An invalid_argument from setAccessCode counts as a usage error (exit 2); any other
        // failure exits with 1.
        std::cerr << kPrefix << error.what() << '\n';
        return kExitUsage;
    } catch (const std::exception& error) {
        std::cerr << kPrefix << error.what() << '\n';
        return kExitFailure;
    }
    std::cout << "Access code stored.\n";
    return kExitDone;
}

}  // namespace vx::app
