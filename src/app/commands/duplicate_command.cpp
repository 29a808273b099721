// The batch duplication: its options, its progress on standard error and its summary.
#include "app/commands/duplicate_command.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <iostream>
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

constexpr const char* kName = "duplicate";

struct Options {
    const QCommandLineOption origin{"origin", "Origin establishment, 1 to 99.", "N"};
    const QCommandLineOption dest{"dest", "Destination establishment, 1 to 99.", "N"};
    const QCommandLineOption depot{"depot", "Destination depot, 0 (meaning 1) to 999999.", "N"};
};

const Options& options() {
    static const Options instance;
    return instance;
}

constexpr std::chrono::seconds kPlainLineInterval{1};
constexpr int kBarWidth = 30;
// The progress line's word for the statement layer's lock-wait text of panel 3.
constexpr const char* kWaitingLabel = "waiting for a lock held by another session";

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
        if (m_barShown)
            std::cerr << '\n';
        m_barShown = false;
    }

    void setStatusText(int panel, std::string_view text) override {
        if (panel != 3)
            return;
        m_waiting = text == data::kLockWaitStatusText;
        if (m_waiting) {
            showWaiting();
            return;
        }
        if (text.rfind("Lendo Produto: ", 0) != 0) {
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
        if (m_lineShown && now - m_lastLine < kPlainLineInterval)
            return;
        m_lineShown = true;
        m_lastLine = now;
        std::cerr << text << " (" << m_counters.productsRead << " read, "
                  << m_counters.productsWritten << " written)\n";
    }

    void processPendingEvents() override {
        if (QCoreApplication::instance() != nullptr)
            QCoreApplication::processEvents();
    }

    void restoreMousePointer() override {}

    void duplicationProgress(const stock::DuplicationCounters& counters) override {
        m_counters = counters;
    }

private:
    // A lock wait is told at once, on the bar or on a line of its own; the next progress text
    // takes its place.
    void showWaiting() {
        if (m_terminal) {
            drawBar();
            return;
        }
        std::cerr << kWaitingLabel << " (" << m_counters.productsRead << " read, "
                  << m_counters.productsWritten << " written)\n";
    }

    void drawBar() {
        const double elapsed = std::chrono::duration<double>(Clock::now() - m_start).count();
        const stock::RunEstimate estimate =
            stock::estimateRun(m_counters.productsRead, m_products, elapsed);
        std::string line = "\r";
        if (m_products > 0) {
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
        // While a lock is waited for, rate and time left mean nothing.
        line += m_waiting ? std::string(", ") + kWaitingLabel : std::string(rateText);
        if (!m_waiting && estimate.secondsLeft)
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
    bool m_waiting = false;
    stock::DuplicationCounters m_counters;
};

// Message boxes of the run, printed on standard error below the progress.
class MessagePrinter final : public platform::events::MessageBoxPresenter {
public:
    explicit MessagePrinter(ProgressDisplay& display) : m_display(display) {}

    platform::events::MessageAnswer present(std::string_view text, std::string_view,
                                            platform::events::MessageIcon,
                                            platform::events::MessageButtons) override {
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
        return failure(kName,
                       "no access code is set; an administrator sets it with "
                       "'utilestduplica set-access-code'");
    }
    std::string code;
    if (!readSecret("Código de acesso: ", code) || !data::checkAccessCode(code)) {
        return failure(kName, "Senha inválida");
    }
    return -1;
}

void printSummary(const std::string& database, double seconds, std::uint64_t statements) {
    const stock::DuplicationCounters& counters = stock::lastDuplicationCounters();
    std::cout << "Database:         " << database << '\n'
              << "Document number:  " << counters.documentNumber.toString() << '\n'
              << "Products read:    " << counters.productsRead << '\n'
              << "Products written: " << counters.productsWritten << '\n'
              << "Total quantity:   " << counters.quantityWritten.toString() << '\n'
              << "Time:             " << secondsText(seconds) << '\n'
              << "Statements sent:  " << statements << '\n';
}

// Runs the duplication with the batch front end installed; answers the exit code.
int duplicate(std::int32_t origin, std::int32_t destination, std::int32_t depot) {
    FrontEnd frontEnd(errorIsTerminal());
    try {
        if (const int refused = refuseWithoutAccessCode(); refused >= 0)
            return refused;

        data::DbStart();
        std::int16_t databaseKind = 0;
        const std::int16_t mode = 1;
        data::PDBOPEN(databaseKind, mode);
        // Where the run writes, before it writes: a configuration file that could not be used
        // leaves the run on the default database.
        const std::string database = platform::dblib::connectionDescription(data::DbConnection);
        frontEnd.display().breakLine();
        std::cerr << "Database: " << database << std::endl;
        // Stock written for an establishment that is not on file would be lost to the suite.
        if (!stock::establishmentOnFile(static_cast<std::int16_t>(destination))) {
            data::DbEnd();
            return failure(kName, stock::kDestinationNotOnFile);
        }

        frontEnd.display().start(errorIsTerminal() ? stock::catalogueSize() : -1);
        const Clock::time_point start = Clock::now();
        const std::uint64_t statementsBefore = platform::dblib::statementsSent();
        auto originCode = static_cast<std::int16_t>(origin);
        auto destinationCode = static_cast<std::int16_t>(destination);
        stock::PUTILESTDUPLICA(originCode, destinationCode, depot);
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        const std::uint64_t statements = platform::dblib::statementsSent() - statementsBefore;
        frontEnd.display().breakLine();
        data::DbEnd();
        printSummary(database, elapsed, statements);
        return kExitDone;
    } catch (const runtime::VxError& error) {
        frontEnd.display().breakLine();
        return failure(kName, "error " + std::to_string(error.number()) + ": " + error.what());
    } catch (const std::exception& error) {
        frontEnd.display().breakLine();
        return failure(kName, error.what());
    }
}

int run(const QCommandLineParser& parser) {
    const Options& option = options();
    std::int32_t origin = 0;
    std::int32_t destination = 0;
    std::int32_t depot = 0;
    if (!parser.isSet(option.origin) || !parseCode(parser.value(option.origin), 2, origin) ||
        !parser.isSet(option.dest) || !parseCode(parser.value(option.dest), 2, destination)) {
        return usageError(kName, "needs --origin N and --dest N, establishments from 0 to 99");
    }
    if (!parser.isSet(option.depot) || !parseCode(parser.value(option.depot), 6, depot)) {
        return usageError(kName, "needs --depot N, a depot from 0 to 999999");
    }
    // The procedure's own refusal, given before the database is opened.
    if (origin == 0 || destination == 0) {
        return failure(kName, "Informe Estabelecimento Origem/Destino !!!");
    }
    return duplicate(origin, destination, depot);
}

}  // namespace

const Command& duplicateCommand() {
    static const Command command{kName,
                                 "Copy the origin's stock into a depot of the destination.",
                                 "--origin N --dest N --depot N",
                                 {options().origin, options().dest, options().depot},
                                 run};
    return command;
}

}  // namespace vx::app
