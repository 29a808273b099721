// The batch duplication run as its users run it: the built program with a settings file of its
// own on a real database, the access code piped in, its exit codes and summary, and runs killed
// at random moments that must leave every product either wholly duplicated or untouched.
#include <gtest/gtest.h>

#include <QProcess>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "program_runner.h"
#include "program_setup.h"
#include "runtime/numbers/quantity.h"
#include "runtime/text/text_util.h"
#include "support/test_databases.h"
#include "support/test_support.h"

namespace vx::test {
namespace {

using runtime::Quantity;

Quantity number(const std::string& text) {
    return Quantity::fromDouble(std::stod(text));
}

// The value after `label` on its line of the summary, "" when the line is missing.
std::string summaryValue(const std::string& out, const std::string& label) {
    const std::size_t at = out.find(label);
    if (at == std::string::npos)
        return "";
    const std::size_t start = out.find_first_not_of(' ', at + label.size());
    return out.substr(start, out.find('\n', start) - start);
}

// What establishment 1 holds in its active depots, per product (the totals a run moves).
std::map<std::string, Quantity> originTotals(const TestDatabase& db) {
    std::map<std::string, Quantity> totals;
    for (const auto& row :
         db.query("SELECT T1.mprocod, T1.mestqtdis, T1.mestqtres, T1.mestQtEmb FROM MEST T1 "
                  "INNER JOIN MDEP T2 ON T2.destcod = T1.destcod AND T2.mdepcod = T1.mdepcod "
                  "WHERE T1.destcod = 1 AND T2.mdepAtivo = 0")) {
        totals[runtime::trimRight(row[0])] += number(row[1]) + number(row[2]) + number(row[3]);
    }
    return totals;
}

// mestqtdis of each product stocked in depot 1 of establishment 2.
std::map<std::string, Quantity> destinationStock(const TestDatabase& db) {
    std::map<std::string, Quantity> stock;
    for (const auto& row :
         db.query("SELECT mprocod, mestqtdis FROM MEST WHERE destcod = 2 AND mdepcod = 1"))
        stock[runtime::trimRight(row[0])] = number(row[1]);
    return stock;
}

struct Expected {
    std::int64_t written = 0;
    Quantity quantity;
};

Expected expectedRun(const std::map<std::string, Quantity>& totals) {
    Expected expected;
    for (const auto& [product, total] : totals) {
        if (total > Quantity()) {
            ++expected.written;
            expected.quantity += total;
        }
    }
    return expected;
}

const std::vector<std::string> kDuplicate = {"duplicate", "--origin", "1", "--dest",
                                             "2",         "--depot",  "1"};

TEST(DuplicateCommand, ExitCodesAndSummary) {
    ProgramSetup setup(Backend::Sqlite);
    const ProgramResult demo =
        setup.run({"demo-db", "--products", "60", "--datasource", "razuzARU"});
    ASSERT_EQ(demo.exitCode, 0) << demo.err;

    const ProgramResult noCode = setup.run(kDuplicate, kCodeLine);
    EXPECT_EQ(noCode.exitCode, 1) << noCode.err;
    EXPECT_NE(noCode.err.find("set-access-code"), std::string::npos) << noCode.err;

    struct SetCase {
        const char* name;
        std::string input;
        int exitCode;
    };
    const SetCase setCases[] = {
        {"Mismatch", "123456789\n123456780\n", 1},
        {"NotNineDigits", "12345678a\n12345678a\n", 2},
        {"InputEnds", "123456789\n", 1},
        {"Stored", std::string(kCodeLine) + kCodeLine, 0},
    };
    for (const SetCase& c : setCases) {
        SCOPED_TRACE(c.name);
        const ProgramResult set = setup.run({"set-access-code"}, c.input);
        EXPECT_EQ(set.exitCode, c.exitCode) << set.out << set.err;
        EXPECT_EQ(set.out.find(kCode), std::string::npos);
        EXPECT_EQ(set.err.find(kCode), std::string::npos);
    }

    struct RunCase {
        const char* name;
        std::vector<std::string> arguments;
        std::string input;
        int exitCode;
        const char* error;  // a text standard error must hold
    };
    const RunCase runCases[] = {
        {"WrongCode", kDuplicate, "987654321\n", 1, "Senha inválida"},
        {"NoCodeTyped", kDuplicate, "", 1, "Senha inválida"},
        {"OriginZero",
         {"duplicate", "--origin", "0", "--dest", "2", "--depot", "1"},
         kCodeLine,
         1,
         "Informe Estabelecimento Origem/Destino !!!"},
        {"DestinationZero",
         {"duplicate", "--origin", "1", "--dest", "0", "--depot", "1"},
         kCodeLine,
         1,
         "Informe Estabelecimento Origem/Destino !!!"},
        {"DestinationNotOnFile",
         {"duplicate", "--origin", "1", "--dest", "9", "--depot", "1"},
         kCodeLine,
         1,
         "Estabelecimento de Destino Não cadastrado !!!"},
        {"OriginNotANumber",
         {"duplicate", "--origin", "x1", "--dest", "2", "--depot", "1"},
         kCodeLine,
         2,
         "--origin"},
        {"OriginThreeDigits",
         {"duplicate", "--origin", "100", "--dest", "2", "--depot", "1"},
         kCodeLine,
         2,
         "--origin"},
        {"DepotSevenDigits",
         {"duplicate", "--origin", "1", "--dest", "2", "--depot", "1000000"},
         kCodeLine,
         2,
         "--depot"},
        {"DepotNegative",
         {"duplicate", "--origin", "1", "--dest", "2", "--depot=-1"},
         kCodeLine,
         2,
         "--depot"},
        {"DepotMissing", {"duplicate", "--origin", "1", "--dest", "2"}, kCodeLine, 2, "--depot"},
    };
    for (const RunCase& c : runCases) {
        SCOPED_TRACE(c.name);
        const ProgramResult result = setup.run(c.arguments, c.input);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.out << result.err;
        EXPECT_NE(result.err.find(c.error), std::string::npos) << result.err;
        // Nothing was duplicated and no document number was taken.
        EXPECT_EQ(setup.db().scalar("SELECT COUNT(*) FROM MKAR"), "0");
        EXPECT_EQ(setup.db().scalar("SELECT COUNT(*) FROM DSER WHERE dserpar = 'KARDEX'"), "0");
    }

    const std::map<std::string, Quantity> totals = originTotals(setup.db());
    const Expected expected = expectedRun(totals);
    ASSERT_GT(expected.written, 0);
    // A damaged configuration file leaves the run on the default database, as designed; the
    // run says so and says which database it wrote to, at its start and in its summary.
    setup.writeConfiguration("<DBconn.DBconnItem xmlns=\"txawk603_P6X\"><UserName>");
    const std::string database = "razuzARU (SQLite file " + setup.db().source().database + ")";
    for (const char* document : {"1000000", "1000001"}) {
        SCOPED_TRACE(document);
        const ProgramResult done = setup.run(kDuplicate, kCodeLine);
        ASSERT_EQ(done.exitCode, 0) << done.out << done.err;
        EXPECT_NE(done.err.find("Estrutura do Arquivo Inv"), std::string::npos) << done.err;
        EXPECT_NE(done.err.find("Database: " + database + "\n"), std::string::npos) << done.err;
        EXPECT_EQ(summaryValue(done.out, "Database:"), database);
        EXPECT_EQ(summaryValue(done.out, "Document number:"), document);
        EXPECT_EQ(summaryValue(done.out, "Products read:"), "60");
        EXPECT_EQ(summaryValue(done.out, "Products written:"), std::to_string(expected.written));
        EXPECT_EQ(number(summaryValue(done.out, "Total quantity:")), expected.quantity);
        EXPECT_NE(done.err.find("Fim de Processamento !!!"), std::string::npos) << done.err;
    }
    EXPECT_EQ(setup.db().scalar("SELECT COUNT(*) FROM MKAR"), std::to_string(2 * expected.written));

    setup.pointAtAbsentServer();
    setup.setAccessCode();
    const ProgramResult down = setup.run(kDuplicate, kCodeLine);
    EXPECT_EQ(down.exitCode, 1) << down.out << down.err;
    EXPECT_NE(down.err.find("error 1060"), std::string::npos) << down.err;
    EXPECT_EQ(down.out.find("Document number:"), std::string::npos) << down.out;

    // Refused before the database is opened: no connection error, only the program's word.
    for (const char* zero : {"--origin", "--dest"}) {
        std::vector<std::string> arguments = kDuplicate;
        *(std::find(arguments.begin(), arguments.end(), zero) + 1) = "0";
        const ProgramResult refused = setup.run(arguments, kCodeLine);
        EXPECT_EQ(refused.exitCode, 1) << refused.out << refused.err;
        EXPECT_NE(refused.err.find("Informe Estabelecimento Origem/Destino !!!"), std::string::npos)
            << refused.err;
        EXPECT_EQ(refused.err.find("1060"), std::string::npos) << refused.err;
    }
    // demo-db tells what it replaces only once it reached the database.
    const ProgramResult demoDown =
        setup.run({"demo-db", "--products", "5", "--datasource", "razuzARU"});
    EXPECT_EQ(demoDown.exitCode, 1) << demoDown.out << demoDown.err;
    EXPECT_EQ(demoDown.out.find("Replacing"), std::string::npos) << demoDown.out;
}

// A database file that is not there is named in the error and not made up.
TEST(DuplicateCommand, MissingDatabaseFileIsNamedNotCreated) {
    ProgramSetup setup(Backend::Sqlite);
    TempDir elsewhere;
    const std::filesystem::path missing = elsewhere.path() / "estoque.db";
    setup.pointAtSqliteFile(missing);
    setup.setAccessCode();
    const ProgramResult result = setup.run(kDuplicate, kCodeLine);
    EXPECT_EQ(result.exitCode, 1) << result.out << result.err;
    EXPECT_NE(result.err.find(missing.string()), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("does not exist"), std::string::npos) << result.err;
    EXPECT_FALSE(std::filesystem::exists(missing));
}

// A run that meets the database locked by another session for a few seconds says so on its
// progress output, and goes on once the lock is let go.
TEST(DuplicateCommand, SaysWhenItWaitsForALockHeldByAnotherSession) {
    ProgramSetup setup(Backend::Sqlite);
    setup.prepare(30);
    if (HasFatalFailure())
        return;
    setup.pointAtSqliteFile(setup.db().source().database, "LockTimeoutMs=100\n");
    setup.setAccessCode();
    LockHolder holder(setup.db(), "UPDATE DEST SET destcod = destcod WHERE destcod = 1");
    QProcess process;
    startProgram(process, setup.command(kDuplicate, kCodeLine));
    process.waitForBytesWritten();  // the access code reaches it now, not after the wait
    // The lock is let go only once the run has said that it waits for it, however long the
    // program takes to get there (a sanitized build on a busy machine is slow).
    std::string err;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (err.find("waiting for a lock held by another session") == std::string::npos &&
           process.state() == QProcess::Running && std::chrono::steady_clock::now() < deadline) {
        process.waitForReadyRead(200);
        err += process.readAllStandardError().toStdString();
    }
    holder.release();
    ASSERT_TRUE(process.waitForFinished(60'000));
    err += process.readAllStandardError().toStdString();
    EXPECT_EQ(process.exitCode(), 0) << err;
    EXPECT_NE(err.find("waiting for a lock held by another session"), std::string::npos) << err;
    EXPECT_EQ(summaryValue(process.readAllStandardOutput().toStdString(), "Products read:"), "30");
}

class DuplicateKilled : public ::testing::TestWithParam<Backend> {};

TEST_P(DuplicateKilled, EveryProductWhollyWrittenOrNotAtAll) {
    constexpr int kProducts = 3000;
    constexpr int kKills = 4;
    ProgramSetup setup(GetParam());
    setup.prepare(kProducts);
    if (HasFatalFailure())
        return;

    const std::map<std::string, Quantity> totals = originTotals(setup.db());
    const std::map<std::string, Quantity> initial = destinationStock(setup.db());
    const Expected expected = expectedRun(totals);
    ASSERT_GT(expected.written, 100);

    // A whole run, to know how long one takes and what it reports.
    const auto start = std::chrono::steady_clock::now();
    const ProgramResult whole = setup.run(kDuplicate, kCodeLine);
    const auto length = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start);
    ASSERT_EQ(whole.exitCode, 0) << whole.out << whole.err;
    const std::string database = summaryValue(whole.out, "Database:");
    EXPECT_EQ(database.rfind("razuzARU (", 0), 0u) << database;
    EXPECT_NE(database.find(GetParam() == Backend::Sqlite ? setup.db().source().database
                                                          : setup.db().databaseName()),
              std::string::npos)
        << database;
    if (GetParam() != Backend::Sqlite) {
        EXPECT_EQ(whole.out.find(TestDatabase::serverPassword()), std::string::npos);
        EXPECT_EQ(whole.err.find(TestDatabase::serverPassword()), std::string::npos);
    }
    EXPECT_EQ(summaryValue(whole.out, "Products read:"), std::to_string(kProducts));
    EXPECT_EQ(summaryValue(whole.out, "Products written:"), std::to_string(expected.written));
    EXPECT_EQ(number(summaryValue(whole.out, "Total quantity:")), expected.quantity);

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<long long> moment(length.count() / 10, length.count() * 9 / 10);
    int killed = 0;
    for (int i = 0; i < kKills; ++i) {
        QProcess process;
        startProgram(process, setup.command(kDuplicate, kCodeLine));
        if (!process.waitForFinished(static_cast<int>(moment(random)))) {
            process.kill();
            ++killed;
        }
        process.waitForFinished();
    }
    EXPECT_GT(killed, 0);
    const ProgramResult last = setup.run(kDuplicate, kCodeLine);
    ASSERT_EQ(last.exitCode, 0) << last.out << last.err;

    std::map<std::string, int> movements;
    for (const auto& row :
         setup.db().query("SELECT mprocod, mkarqtde FROM MKAR WHERE mkarest = 2 AND mkarDep = 1")) {
        const std::string product = runtime::trimRight(row[0]);
        ++movements[product];
        EXPECT_EQ(number(row[1]), totals.at(product)) << product;
    }
    const std::map<std::string, Quantity> after = destinationStock(setup.db());
    for (const auto& row : setup.db().query("SELECT mprocod FROM MPRO")) {
        const std::string product = runtime::trimRight(row[0]);
        const auto total = totals.find(product);
        const int moved = movements.count(product) ? movements.at(product) : 0;
        const auto before = initial.find(product);
        const auto now = after.find(product);
        if (total == totals.end() || total->second <= Quantity()) {
            EXPECT_EQ(moved, 0) << product;
            EXPECT_EQ(now == after.end(), before == initial.end()) << product;
            if (now != after.end() && before != initial.end()) {
                EXPECT_EQ(now->second, before->second) << product;
            }
            continue;
        }
        // The whole run and the last one wrote every product; killed runs a part of them.
        EXPECT_GE(moved, 2) << product;
        Quantity expectedStock = before == initial.end() ? Quantity() : before->second;
        for (int n = 0; n < moved; ++n)
            expectedStock += total->second;
        ASSERT_NE(now, after.end()) << product;
        EXPECT_EQ(now->second, expectedStock) << product << " moved " << moved;
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, DuplicateKilled,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         test::BackendParamName());

}  // namespace
}  // namespace vx::test
