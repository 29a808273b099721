// The windowed program as its operators use it: the built program on a real X server (Xvfb),
// driven only by key and mouse events that xdotool sends through the server, on a real SQLite
// database that the checks read with SQL. What the program shows is read back through the
// server as well: a message box's text by Ctrl+C, a status panel's text by selecting it.
#include <gtest/gtest.h>

#include <QProcess>

#include <chrono>
#include <cmath>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "program_runner.h"
#include "program_setup.h"
#include "x_display.h"

namespace vx::test {
namespace {

using namespace std::chrono_literals;

constexpr const char* kCaption = "Utilitario duplicador de Estoque";
constexpr auto kWindowWait = 60s;
constexpr auto kRunWait = 180s;

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty())
            result.push_back(line);
    }
    return result;
}

double number(const std::string& text) {
    return text.empty() || text == "<null>" ? 0 : std::stod(text);
}

// The program on the display, and what an operator does with it.
class Operator {
public:
    Operator(const XDisplay& display, const ProgramSetup& setup) : m_display(display) {
        QProcessEnvironment environment = display.environment();
        for (const auto& [name, value] : setup.environment())
            environment.insert(QString::fromStdString(name), QString::fromStdString(value));
        environment.insert("LOGNAME", "operador");
        m_program.setProcessEnvironment(environment);
        m_program.setProcessChannelMode(QProcess::MergedChannels);
        m_program.start(QString::fromStdString(programPath()),
                        {"--settings", QString::fromStdString(setup.settingsFile().string())});
    }

    ~Operator() {
        if (m_program.state() != QProcess::NotRunning) {
            m_program.kill();
            m_program.waitForFinished();
        }
    }

    Operator(const Operator&) = delete;
    Operator& operator=(const Operator&) = delete;

    // The main window, once it is on screen.
    std::string mainWindow() {
        if (m_main.empty()) {
            waitUntil(
                [&] {
                    for (const std::string& window : windows()) {
                        if (!isDialog(window))
                            m_main = window;
                    }
                    return !m_main.empty();
                },
                kWindowWait);
        }
        return m_main;
    }

    // The next message box the program shows (one not seen before), "" when none comes.
    std::string nextMessageBox() {
        std::string found;
        waitUntil(
            [&] {
                for (const std::string& window : windows()) {
                    if (isDialog(window) && m_seen.insert(window).second) {
                        found = window;
                        return true;
                    }
                }
                return m_program.state() == QProcess::NotRunning;
            },
            kWindowWait);
        return found;
    }

    // The text of message box `box` as its Ctrl+C copies it.
    std::string messageText(const std::string& box) {
        keys(box, {"ctrl+c"});
        std::string copied;
        waitUntil(
            [&] {
                copied = x("xclip", {"-o", "-selection", "clipboard"});
                return copied.find(kCaption) != std::string::npos;
            },
            10s);
        return copied;
    }

    // Answers message box `box` with Enter and waits until it is gone.
    void answer(const std::string& box) {
        keys(box, {"Return"});
        waitUntil(
            [&] {
                const std::vector<std::string> shown = windows();
                return std::find(shown.begin(), shown.end(), box) == shown.end();
            },
            kWindowWait);
    }

    // The next message box's text, answered with Enter.
    std::string answerNextMessage() {
        const std::string box = nextMessageBox();
        if (box.empty())
            return "";
        const std::string text = messageText(box);
        answer(box);
        return text;
    }

    // Keys typed into the main window (its focused control).
    void type(const std::string& text) {
        focus(mainWindow());
        x("xdotool", {"type", "--delay", "30", QString::fromStdString(text)});
    }
    void press(std::initializer_list<const char*> names) { keys(mainWindow(), names); }

    // The text of status panel 3, selected with a triple click.
    std::string panel3() {
        const std::string window = mainWindow();
        const std::vector<std::string> geometry =
            lines(x("xdotool", {"getwindowgeometry", "--shell", QString::fromStdString(window)}));
        int width = 0;
        int height = 0;
        for (const std::string& line : geometry) {
            if (line.rfind("WIDTH=", 0) == 0)
                width = std::stoi(line.substr(6));
            if (line.rfind("HEIGHT=", 0) == 0)
                height = std::stoi(line.substr(7));
        }
        x("xdotool", {"mousemove", "--window", QString::fromStdString(window),
                      QString::number(width * 2 / 3 + 12), QString::number(height - 8), "click",
                      "--repeat", "3", "--delay", "60", "1"});
        return x("xclip", {"-o", "-selection", "primary"});
    }

    // Waits for the program to end; its exit code, -1 when it did not end or crashed.
    int exitCode(std::chrono::milliseconds timeout = kWindowWait) {
        if (!m_program.waitForFinished(static_cast<int>(timeout.count())))
            return -1;
        return m_program.exitStatus() == QProcess::NormalExit ? m_program.exitCode() : -1;
    }

    std::string output() { return m_program.readAll().toStdString(); }

    // Answers the two messages of the start and types `code` into the password window.
    void logIn(const std::string& code, std::vector<std::string>& messages) {
        messages.push_back(answerNextMessage());  // no configuration file
        messages.push_back(answerNextMessage());  // the version and the hint
        type(code);
        press({"Return"});  // to the Enter button
        press({"Return"});  // confirms
    }

private:
    std::string x(const QString& tool, const QStringList& arguments) {
        return m_display.tool(tool, arguments);
    }

    std::vector<std::string> windows() {
        return lines(
            x("xdotool", {"search", "--onlyvisible", "--name", QString("^%1$").arg(kCaption)}));
    }

    bool isDialog(const std::string& window) {
        return x("xprop", {"-id", QString::fromStdString(window), "_NET_WM_WINDOW_TYPE"})
                   .find("DIALOG") != std::string::npos;
    }

    void focus(const std::string& window) {
        x("xdotool", {"windowfocus", "--sync", QString::fromStdString(window)});
    }

    void keys(const std::string& window, std::initializer_list<const char*> names) {
        focus(window);
        QStringList arguments{"key", "--delay", "30"};
        for (const char* name : names)
            arguments << name;
        x("xdotool", arguments);
    }

    const XDisplay& m_display;
    QProcess m_program;
    std::string m_main;
    std::set<std::string> m_seen;
};

// The database as the checks see it: counts and sums.
struct Snapshot {
    std::string movements;
    std::string stockRows;
    double stock = 0;
    std::string serials;
};

Snapshot snapshot(const TestDatabase& db) {
    return {db.scalar("SELECT COUNT(*) FROM MKAR"), db.scalar("SELECT COUNT(*) FROM MEST"),
            number(db.scalar("SELECT SUM(mestqtdis) FROM MEST")),
            db.scalar("SELECT COUNT(*) FROM DSER")};
}

void expectUnchanged(const TestDatabase& db, const Snapshot& before) {
    const Snapshot after = snapshot(db);
    EXPECT_EQ(after.movements, before.movements);
    EXPECT_EQ(after.stockRows, before.stockRows);
    EXPECT_NEAR(after.stock, before.stock, 1e-6);
    EXPECT_EQ(after.serials, before.serials);
}

class WindowsEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string missing = missingXTools();
        ASSERT_TRUE(missing.empty())
            << "missing X tools: " << missing << " (scripts/test installs them)";
        ASSERT_TRUE(display.ready()) << display.error();
        setup.prepare(300);
    }

    XDisplay display;
    ProgramSetup setup{Backend::Sqlite};
};

TEST_F(WindowsEndToEnd, WrongPasswordEndsTheProgramAndChangesNothing) {
    const Snapshot before = snapshot(setup.db());
    Operator op(display, setup);
    std::vector<std::string> messages;
    op.logIn("987654321", messages);
    EXPECT_NE(messages[0].find("Não encontrado!!!"), std::string::npos) << messages[0];
    EXPECT_NE(messages[1].find("Senha:1....9"), std::string::npos) << messages[1];
    EXPECT_EQ(op.exitCode(), 0) << op.output();
    expectUnchanged(setup.db(), before);
}

TEST_F(WindowsEndToEnd, OperatorDuplicatesTheStockThenEscEndsTheProgram) {
    const TestDatabase& db = setup.db();
    ASSERT_EQ(db.scalar("SELECT COUNT(*) FROM MEST WHERE destcod = 2 AND mdepcod = 7"), "0");
    // What the run is to move: establishment 1's positive totals over its active depots.
    const std::string totals =
        "SELECT T1.mprocod, SUM(T1.mestqtdis + T1.mestqtres + T1.mestQtEmb) AS total "
        "FROM MEST T1 JOIN MDEP T2 ON T2.destcod = T1.destcod AND T2.mdepcod = T1.mdepcod "
        "WHERE T1.destcod = 1 AND T2.mdepAtivo = 0 GROUP BY T1.mprocod HAVING total > 0";
    const std::vector<std::string> expected =
        db.query("SELECT COUNT(*), SUM(total) FROM (" + totals + ")").front();
    ASSERT_GT(std::stoi(expected[0]), 0);
    const Snapshot before = snapshot(db);

    Operator op(display, setup);
    std::vector<std::string> messages;
    op.logIn(kCode, messages);

    // A destination that is not on file: its message when the field is left, and again when
    // the confirm leaves it; nothing is written.
    op.type("1");
    op.press({"Tab"});
    op.type("9");
    op.press({"Tab"});
    const std::string leftField = op.answerNextMessage();
    EXPECT_NE(leftField.find("Estabelecimento de Destino Não cadastrado !!!"), std::string::npos)
        << leftField;
    op.press({"alt+c"});
    const std::string confirmed = op.answerNextMessage();
    EXPECT_NE(confirmed.find("Estabelecimento de Destino Não cadastrado !!!"), std::string::npos)
        << confirmed;
    expectUnchanged(db, before);

    // The focus is back on the destination, its text selected: a good one replaces it.
    op.type("2");
    op.press({"Tab"});
    op.type("7");
    op.press({"alt+c"});
    std::string panel;
    EXPECT_TRUE(waitUntil(
        [&] {
            panel = op.panel3();
            return panel == "Fim de Processamento !!!";
        },
        kRunWait))
        << panel;

    const std::vector<std::string> moved =
        db.query(
              "SELECT COUNT(*), SUM(mkarqtde), COUNT(DISTINCT mkardoc) FROM MKAR "
              "WHERE mkarest = 2 AND mkarDep = 7")
            .front();
    EXPECT_EQ(moved[0], expected[0]);
    EXPECT_NEAR(number(moved[1]), number(expected[1]), 1e-3);
    EXPECT_EQ(moved[2], "1");
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM MKAR"), expected[0]);
    const std::vector<std::string> stocked =
        db.query("SELECT COUNT(*), SUM(mestqtdis) FROM MEST WHERE destcod = 2 AND mdepcod = 7")
            .front();
    EXPECT_EQ(stocked[0], expected[0]);
    EXPECT_NEAR(number(stocked[1]), number(expected[1]), 1e-3);
    EXPECT_NEAR(snapshot(db).stock, before.stock + number(expected[1]), 1e-3);

    op.press({"Escape"});
    EXPECT_EQ(op.exitCode(), 0) << op.output();
}

TEST_F(WindowsEndToEnd, DatabaseFailureDuringARunIsShownAndEndsTheProgram) {
    Operator op(display, setup);
    std::vector<std::string> messages;
    op.logIn(kCode, messages);
    const std::string stockBefore =
        setup.db().scalar("SELECT SUM(mestqtdis) FROM MEST WHERE destcod = 2");
    setup.db().exec("DROP TABLE MKAR");

    op.type("1");
    op.press({"Tab"});
    op.type("2");
    op.press({"Tab"});
    op.type("1");
    op.press({"alt+c"});
    const std::string error = op.answerNextMessage();
    EXPECT_NE(error.find("Erro em tempo de execução '1060'"), std::string::npos) << error;
    EXPECT_EQ(op.exitCode(), 1) << op.output();
    EXPECT_EQ(setup.db().scalar("SELECT SUM(mestqtdis) FROM MEST WHERE destcod = 2"), stockBefore);
}

}  // namespace
}  // namespace vx::test
