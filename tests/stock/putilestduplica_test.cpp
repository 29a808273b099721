// The stock duplication on each real database: what a run reads and skips, what it writes
// (column by column), how it accumulates into an existing stock row, the document numbers it
// takes, its messages and progress texts, and its wait for a row that another connection holds.
#include "stock/putilestduplica.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "core/host.h"
#include "data/statements/db_layer.h"
#include "data/statements/db_values.h"
#include "data/statements/default_connection.h"
#include "platform/dblib/data_source.h"
#include "runtime/dates/date_time.h"
#include "runtime/numbers/quantity.h"
#include "runtime/text/text_util.h"
#include "stock/duplication_progress.h"
#include "support/default_connection_test_base.h"
#include "support/test_databases.h"
#include "support/test_support.h"

namespace vx::stock {
namespace {

using runtime::Quantity;
using test::Backend;

// Establishment 1 has active depots 1 and 2 and the inactive depot 3; establishment 2 already
// stocks P5 in depot 1. Totals at establishment 1: P1 20.25 over two depots and all three
// quantities, P2 only in the inactive depot, P3 0, P4 negative, P5 1.5, P6 no stock; P7 is
// stocked at establishment 3 only (6).
constexpr const char* kFixture =
    "INSERT INTO DEST (destcod, destfan) VALUES (1, 'Matriz'), (2, 'Filial'), (3, 'Outra');"
    "INSERT INTO MDEP (destcod, mdepcod, mdepAtivo) VALUES (1, 1, 0), (1, 2, 0), (1, 3, 1),"
    " (2, 1, 0), (3, 1, 0);"
    "INSERT INTO MPRO (mprocod, mpronome) VALUES ('P1', 'Um'), ('P2', 'Dois'), ('P3', 'Tres'),"
    " ('P4', 'Quatro'), ('P5', 'Cinco'), ('P6', 'Seis'), ('P7', 'Sete');"
    "INSERT INTO MEST (destcod, mdepcod, mprocod, mestqtdis, mestqtres, mestQtEmb) VALUES"
    " (1, 1, 'P1', 10, 2, 3.25), (1, 2, 'P1', 5, 0, 0), (1, 3, 'P2', 8, 0, 0),"
    " (1, 1, 'P3', 4, 0, 0), (1, 2, 'P3', -4, 0, 0), (1, 1, 'P4', -1, 0, 0),"
    " (1, 1, 'P5', 1.5, 0, 0), (3, 1, 'P7', 6, 0, 0);"
    "INSERT INTO MEST (destcod, mdepcod, mprocod, mestqtdis, mestqtmin, mestqtmax, mestqtEtq,"
    " mestData, mestqtres, mestlocal, mestQtEmb) VALUES"
    " (2, 1, 'P5', 100, 7, 9, 3, '2020-05-05', 1, 'A-12', 2);";

// The last progress text of every accepted run; the run-case test and the lock test both expect it
// at the end of the recorded texts.
constexpr const char* kFinished = "Fim de Processamento !!!";
// The one message a run shows when origin or destination is 0, and the only message the refused
// cases expect.
constexpr const char* kRefused = "Informe Estabelecimento Origem/Destino !!!";

// Records the progress texts and counts the event runs and pointer restorations.
class RecordingHost final : public core::Host {
public:
    // Only panel 3 is kept, so `texts` holds the progress texts in order and nothing shown on
    // other panels.
    void setStatusText(int panel, std::string_view text) override {
        if (panel == 3)
            texts.emplace_back(text);
    }
    // Besides counting, it really runs Qt's pending events, so the QTimer in the lock test can
    // fire while the duplication is still inside its wait.
    void processPendingEvents() override {
        ++eventRuns;
        QCoreApplication::processEvents();
    }
    // The run-case test expects at least one restoration per run, refused runs included.
    void restoreMousePointer() override { ++pointerRestores; }

    std::vector<std::string> texts;
    int eventRuns = 0;
    int pointerRestores = 0;
};

// Keeps only the counters of the latest report, which the run-case test compares with the final
// read and written counts.
class RecordingObserver final : public DuplicationObserver {
public:
    void duplicationProgress(const DuplicationCounters& counters) override { last = counters; }
    DuplicationCounters last;
};

// A number of the database's own text ("20.250", "20.25", "1e6") as the fixed-point type.
Quantity number(const std::string& text) {
    // Going through double makes "20.250", "20.25" and "1e6" equal to the same Quantity, whatever
    // text each engine gives back.
    return Quantity::fromDouble(std::stod(text));
}

// A number written without trailing zeros, so that the engines' texts compare.
std::string normalized(const std::string& text) {
    // Applied to every number read back, so stockOf and movements can be compared with case
    // strings such as "101.5".
    return number(text).toString();
}

// Turns the date's serial day count into year, month and day, then prints "YYYY-MM-DD", the form
// Kind::Date compares against the first ten characters of a column.
std::string isoDate(runtime::DateTime date) {
    int year = 0;
    int month = 0;
    int day = 0;
    runtime::civilFromDays(static_cast<std::int64_t>(date.serial()), year, month, day);
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", year, month, day);
    return buffer;
}

// Each test gets a fresh database with the schema, loads the fixture and installs the recording
// host and observer; the destructor removes both before the base ends the connection, so no global
// points at a destroyed member.
class PutilestduplicaOn : public data::DefaultConnectionTest {
protected:
    PutilestduplicaOn() : DefaultConnectionTest(true) {
        m_db.exec(kFixture);
        core::setHost(&m_host);
        setDuplicationObserver(&m_observer);
    }
    ~PutilestduplicaOn() override {
        setDuplicationObserver(nullptr);
        core::setHost(nullptr);
    }

    // The depot goes by reference because the duplication can change the caller's variable (0
    // becomes 1 in DepotZeroBecomesOne).
    void duplicate(std::int16_t origin, std::int16_t destination, std::int32_t& depot) {
        PUTILESTDUPLICA(origin, destination, depot);
    }

    // mestqtdis of a stock row, "" when there is none.
    std::string stockOf(const char* product, int establishment, int depot) const {
        // The product is pasted between quotes as given; the key (product, establishment, depot)
        // picks at most one row.
        const auto rows =
            m_db.query("SELECT mestqtdis FROM MEST WHERE mprocod = '" + std::string(product) +
                       "' AND destcod = " + std::to_string(establishment) +
                       " AND mdepcod = " + std::to_string(depot));
        return rows.empty() ? "" : normalized(rows[0][0]);
    }

    // Every movement as "product establishment depot document quantity", sorted.
    std::vector<std::string> movements() const {
        std::vector<std::string> result;
        for (const auto& row :
             m_db.query("SELECT mprocod, mkarest, mkarDep, mkardoc, mkarqtde FROM MKAR")) {
            result.push_back(runtime::trimRight(row[0]) + " " + row[1] + " " + row[2] + " " +
                             normalized(row[3]) + " " + normalized(row[4]));
        }
        // Sorting makes the list independent of the order each engine returns rows in.
        std::sort(result.begin(), result.end());
        return result;
    }

    // The last KARDEX number of establishment 1, "" when none was ever taken.
    std::string lastSerial() const {
        // The counter is always read at establishment 1, even for the case whose origin is 3 and
        // destination 2, which still expects "1000000" here.
        const auto rows =
            m_db.query("SELECT dserserial FROM DSER WHERE dserEst = 1 AND dserpar = 'KARDEX'");
        return rows.empty() ? "" : normalized(rows[0][0]);
    }

    RecordingHost m_host;
    RecordingObserver m_observer;
};

// One expected stock row; an empty `available` means the row must not exist.
struct StockRow {
    const char* product;
    int establishment;
    int depot;
    const char* available;  // expected mestqtdis; "" for no row
};

// One scenario: setup SQL, the call's arguments repeated `runs` times, then the expected stock,
// movements, counter, messages and counters of the last run.
struct RunCase {
    const char* name;
    const char* setup;  // run on the fixture first
    std::int16_t origin;
    std::int16_t destination;
    std::int32_t depot;
    // Runs share one depot variable and one database. With 2 runs, P1 at 2/1 becomes 20.25 twice
    // (40.5), P5 becomes 100 + 1.5 + 1.5 = 103, and documents 1000000 and 1000001 are taken.
    int runs;
    // Depot 0 comes back as 1 from an accepted run; the refused origin-zero case leaves it at 0.
    std::int32_t depotAfter;  // the caller's variable afterwards
    std::vector<StockRow> stock;
    std::vector<std::string> movements;
    // "" means no DSER row; it also gives the expected documentNumber, with "" standing for 0. A
    // stored 41 makes the next document 42.
    const char* lastSerial;
    // In the duplicate-movement case the existing MKAR row for P1 with document 1000000 keeps its
    // 99, the message names P1, and the stock of P1 still grows to 20.25.
    std::vector<std::string> messages;
    std::int64_t written;  // products written by the last run
    const char* quantity;  // and their total
};

// Worked example for the first case: P1 at establishment 1 sums active depots 1 and 2, 10 + 5
// available plus 2 reserved plus 3.25, giving 20.25. P5 adds 1.5 to the 100 already at 2/1, giving
// 101.5. P2 (inactive depot only), P3 (sum 0), P4 (negative), P6 and P7 get no row. That is 2
// products written, 21.75 in total, with document 1000000 when DSER is empty.
const RunCase kRunCases[] = {
    {"ActiveDepotsSummedTheRestSkipped",
     "",
     1,
     2,
     1,
     1,
     1,
     {{"P1", 2, 1, "20.25"},
      {"P2", 2, 1, ""},
      {"P3", 2, 1, ""},
      {"P4", 2, 1, ""},
      {"P5", 2, 1, "101.5"},
      {"P6", 2, 1, ""},
      {"P7", 2, 1, ""},
      {"P1", 1, 1, "10"}},
     {"P1 2 1 1000000 20.25", "P5 2 1 1000000 1.5"},
     "1000000",
     {},
     2,
     "21.75"},
    {"DepotZeroBecomesOne",
     "",
     1,
     2,
     0,
     1,
     1,
     {{"P1", 2, 1, "20.25"}, {"P5", 2, 1, "101.5"}},
     {"P1 2 1 1000000 20.25", "P5 2 1 1000000 1.5"},
     "1000000",
     {},
     2,
     "21.75"},
    {"TwoRunsTakeTwoNumbersAndAddTwice",
     "",
     1,
     2,
     1,
     2,
     1,
     {{"P1", 2, 1, "40.5"}, {"P5", 2, 1, "103"}},
     {"P1 2 1 1000000 20.25", "P1 2 1 1000001 20.25", "P5 2 1 1000000 1.5", "P5 2 1 1000001 1.5"},
     "1000001",
     {},
     2,
     "21.75"},
    {"OriginEqualToDestination",
     "",
     1,
     1,
     1,
     1,
     1,
     {{"P1", 1, 1, "30.25"},
      {"P1", 1, 2, "5"},
      {"P2", 1, 3, "8"},
      {"P3", 1, 1, "4"},
      {"P4", 1, 1, "-1"},
      {"P5", 1, 1, "3"}},
     {"P1 1 1 1000000 20.25", "P5 1 1 1000000 1.5"},
     "1000000",
     {},
     2,
     "21.75"},
    {"AnotherOriginIntoANewDepot",
     "",
     3,
     2,
     5,
     1,
     5,
     {{"P7", 2, 5, "6"}, {"P1", 2, 5, ""}, {"P5", 2, 1, "100"}},
     {"P7 2 5 1000000 6"},
     "1000000",
     {},
     1,
     "6"},
    {"SerialContinuesFromTheTable",
     "INSERT INTO DSER (dserEst, dserpar, dserserial) VALUES "
     "(1, 'KARDEX', 41);",
     1,
     2,
     1,
     1,
     1,
     {{"P1", 2, 1, "20.25"}},
     {"P1 2 1 42 20.25", "P5 2 1 42 1.5"},
     "42",
     {},
     2,
     "21.75"},
    {"OriginZeroRefused",
     "",
     0,
     2,
     0,
     1,
     0,
     {{"P1", 2, 1, ""}, {"P5", 2, 1, "100"}},
     {},
     "",
     {kRefused},
     0,
     "0"},
    {"DestinationZeroRefused",
     "",
     1,
     0,
     1,
     1,
     1,
     {{"P1", 1, 1, "10"}, {"P5", 2, 1, "100"}},
     {},
     "",
     {kRefused},
     0,
     "0"},
    {"EmptyCatalogueTakesOneNumber",
     "DELETE FROM MEST; DELETE FROM MPRO;",
     1,
     2,
     1,
     1,
     1,
     {{"P5", 2, 1, ""}},
     {},
     "1000000",
     {},
     0,
     "0"},
    {"DuplicateMovementReportedStockStillChanged",
     "INSERT INTO MKAR (mprocod, mkarest, mkarsis, mkardoc, mkarser, mkarDep, mkarqtde, mkarES)"
     " VALUES ('P1', 2, 'MAT', 1000000, 'AT', 1, 99, 'E');",
     1,
     2,
     1,
     1,
     1,
     {{"P1", 2, 1, "20.25"}, {"P5", 2, 1, "101.5"}},
     {"P1 2 1 1000000 99", "P5 2 1 1000000 1.5"},
     "1000000",
     {"Duplicidade no Mkar ... produto:P1"},
     2,
     "21.75"},
};

// One test per backend walks every case and rebuilds the tables each time, so one case's writes
// never reach the next.
TEST_P(PutilestduplicaOn, RunsAsTheCaseSays) {
    for (const RunCase& c : kRunCases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the fixture on a fresh set of tables.
        m_db.exec(
            "DELETE FROM MKAR; DELETE FROM MEST; DELETE FROM MPRO; DELETE FROM MDEP;"
            " DELETE FROM DEST; DELETE FROM DSER;");
        m_db.exec(kFixture);
        // An empty setup string means there is nothing to run before the call.
        if (*c.setup != '\0')
            m_db.exec(c.setup);
        // Assigning fresh recorders, instead of making new objects, keeps the addresses handed to
        // core::setHost and setDuplicationObserver valid.
        m_host = RecordingHost();
        m_observer = RecordingObserver();
        test::RecordingMessageBoxes shown;

        std::int32_t depot = c.depot;
        for (int run = 0; run < c.runs; ++run)
            duplicate(c.origin, c.destination, depot);

        EXPECT_EQ(depot, c.depotAfter);
        for (const StockRow& row : c.stock) {
            EXPECT_EQ(stockOf(row.product, row.establishment, row.depot), row.available)
                << row.product << " at " << row.establishment << "/" << row.depot;
        }
        EXPECT_EQ(movements(), c.movements);
        EXPECT_EQ(lastSerial(), c.lastSerial);
        std::vector<std::string> texts;
        for (const auto& message : shown.shown())
            texts.push_back(message.text);
        EXPECT_EQ(texts, c.messages);

        const DuplicationCounters& counters = lastDuplicationCounters();
        EXPECT_EQ(counters.productsWritten, c.written);
        EXPECT_EQ(counters.quantityWritten, number(c.quantity));
        // The counters' document number must match the stored serial; refused runs take none, so 0
        // is expected.
        EXPECT_EQ(counters.documentNumber, number(c.lastSerial[0] ? c.lastSerial : "0"));
        EXPECT_GE(m_host.pointerRestores, 1);

        // A refused run shows no progress and reads no product, and the later checks do not apply
        // to it.
        const bool refused = c.origin == 0 || c.destination == 0;
        if (refused) {
            EXPECT_TRUE(m_host.texts.empty());
            EXPECT_EQ(counters.productsRead, 0);
            continue;
        }
        // An assertion rather than an expectation, so back() is never called on an empty list.
        ASSERT_FALSE(m_host.texts.empty());
        EXPECT_EQ(m_host.texts.back(), kFinished);
        // Every catalogue product counts as read, including the skipped ones; for the empty
        // catalogue this is 0, so the first-text check below is skipped.
        const std::int64_t products = std::stoll(m_db.scalar("SELECT COUNT(*) FROM MPRO"));
        EXPECT_EQ(counters.productsRead, products);
        EXPECT_EQ(m_observer.last.productsRead, products);
        EXPECT_EQ(m_observer.last.productsWritten, c.written);
        if (products > 0) {
            // The first product is always shown, counted as the first read.
            EXPECT_EQ(m_host.texts.front(), "Lendo Produto: P1           1");
        }
    }
}

// Decides how expectRow compares a column: text with trailing blanks removed, numbers as Quantity,
// dates by their first ten characters.
enum class Kind { Text, Number, Date };

struct Column {
    const char* name;
    Kind kind;
    std::string expected;
};

// Compares one row of `table` chosen by `where` with `columns`, value by value.
void expectRow(const test::TestDatabase& database, const char* table, const std::string& where,
               const std::vector<Column>& columns) {
    std::string select;
    for (const Column& column : columns)
        select += (select.empty() ? "" : ", ") + std::string(column.name);
    const auto rows = database.query("SELECT " + select + " FROM " + table + " WHERE " + where);
    // Exactly one row must match; otherwise the value checks stop here instead of indexing a
    // missing row.
    ASSERT_EQ(rows.size(), 1u) << table << " " << where;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const Column& column = columns[i];
        const std::string& actual = rows[0][i];
        switch (column.kind) {
            case Kind::Text:
                EXPECT_EQ(runtime::trimRight(actual), column.expected) << column.name;
                break;
            case Kind::Number:
                // The raw text is printed on failure, since the two engines format numbers
                // differently.
                EXPECT_EQ(number(actual), number(column.expected)) << column.name << " " << actual;
                break;
            case Kind::Date:
                // Only the date part is compared; engines that return a time part as well still
                // match.
                EXPECT_EQ(runtime::leftChars(actual, 10), column.expected) << column.name;
                break;
        }
    }
}

// The run date is taken the way the data layer gives it, and 1753-01-01 is the value expected in
// the date columns the run leaves unset.
TEST_P(PutilestduplicaOn, WritesTheRowsColumnByColumn) {
    runtime::DateTime today;
    data::PDTSRV(today);
    const std::string runDate = isoDate(today);
    const std::string noDate = "1753-01-01";

    std::int32_t depot = 1;
    duplicate(1, 2, depot);

    std::vector<Column> movement = {
        {"mprocod", Kind::Text, "P1"},      {"mkarest", Kind::Number, "2"},
        {"mkarsis", Kind::Text, "MAT"},     {"mkardoc", Kind::Number, "1000000"},
        {"mkarser", Kind::Text, "AT"},      {"mkarclifor", Kind::Number, "1"},
        {"mkarDep", Kind::Number, "1"},     {"mkarqtde", Kind::Number, "20.25"},
        {"mkarDepdes", Kind::Number, "0"},  {"mkarestdes", Kind::Number, "0"},
        {"dcccod", Kind::Number, "1"},      {"dccdepto", Kind::Number, "1"},
        {"mkardtlan", Kind::Date, runDate}, {"mkardtval", Kind::Date, runDate},
        {"mkarLote", Kind::Number, "0"},    {"mkarES", Kind::Text, "E"},
        {"mkartipolan", Kind::Text, "E"},   {"mkarcmc", Kind::Number, "0"},
        {"mkarcms", Kind::Number, "0"},     {"mkarprvcc", Kind::Number, "0"},
        {"mkarprcus", Kind::Number, "0"},   {"mkarlan05", Kind::Number, "0"},
        {"mkarhis1", Kind::Text, ""},       {"mkarhis2", Kind::Text, ""},
        {"mkarversao", Kind::Text, ""},     {"mkardtalt", Kind::Date, noDate},
        {"mkarPar98", Kind::Date, noDate},  {"mkarPar99", Kind::Text, ""},
    };
    for (const char* zero :
         {"mkarQtBx",  "mkarQtpcn", "mkarprvccD",   "mkarmatfun",    "mkarprcusD", "mkarICM",
          "mkarIPI",   "mkarTan",   "mkarpar01",    "mkarpar02",     "mkarpar03",  "mkarpar04",
          "mkarpar05", "mkarNrNF",  "mkarTransf01", "mkarTransfUsr", "mkarRPL",    "mkarusr",
          "mkarRPL2",  "mkarPar90", "mkarPar91",    "mkarPar92",     "mkarPar93",  "mkarPar94",
          "mkarPar95", "mkarPar96", "mkarPar97"}) {
        movement.push_back({zero, Kind::Number, "0"});
    }
    // 28 named columns plus 27 zero columns; the count guards against a name dropped from either
    // list.
    ASSERT_EQ(movement.size(), 55u);
    expectRow(m_db, "MKAR", "mprocod = 'P1'", movement);

    std::vector<Column> inserted = {
        {"destcod", Kind::Number, "2"},    {"mdepcod", Kind::Number, "1"},
        {"mprocod", Kind::Text, "P1"},     {"mestqtdis", Kind::Number, "20.25"},
        {"mestData", Kind::Date, runDate}, {"mestlocal", Kind::Text, ""},
        {"mestdtalt", Kind::Date, noDate}, {"mestMD5", Kind::Text, ""},
        {"mestPar83", Kind::Date, noDate}, {"mestPar84", Kind::Text, ""},
    };
    for (const char* zero :
         {"mestqtmin", "mestqtmax", "mestqtEtq", "mestqtres", "mestQtpcn", "mestXqtinv", "mestusr",
          "mestRPL", "mestXinv", "mestpar1", "mestpar2", "mestQtEmb", "mestpar01", "mestpar02",
          "mestpar03", "mestPar80", "mestPar81", "mestPar82"}) {
        inserted.push_back({zero, Kind::Number, "0"});
    }
    // 10 named columns plus 18 zero columns for the row the run inserts.
    ASSERT_EQ(inserted.size(), 28u);
    expectRow(m_db, "MEST", "destcod = 2 AND mdepcod = 1 AND mprocod = 'P1'", inserted);

    // The row that was there only grows in mestqtdis.
    expectRow(m_db, "MEST", "destcod = 2 AND mdepcod = 1 AND mprocod = 'P5'",
              {{"mestqtdis", Kind::Number, "101.5"},
               {"mestqtmin", Kind::Number, "7"},
               {"mestqtmax", Kind::Number, "9"},
               {"mestqtEtq", Kind::Number, "3"},
               {"mestData", Kind::Date, "2020-05-05"},
               {"mestqtres", Kind::Number, "1"},
               {"mestlocal", Kind::Text, "A-12"},
               {"mestQtEmb", Kind::Number, "2"}});

    // The origin is only read.
    EXPECT_EQ(m_db.scalar("SELECT COUNT(*) FROM MEST WHERE destcod = 1"), "7");
    // Establishment 1 has 7 stock rows in the fixture, and they are all still there with P1 at 1/1
    // unchanged.
    EXPECT_EQ(stockOf("P1", 1, 1), "10");
}

// Another connection holds the P5 row at 2/1 while the duplication runs; the run must wait for it
// and finish only after it is released.
TEST_P(PutilestduplicaOn, WaitsForALockedDestinationRowWhileEventsRun) {
    // A short lock timeout makes the layer's repeat loop, which lets events run, do the waiting.
    platform::dblib::DataSource source = m_db.source();
    // Re-registering the default source with a 100 ms lock timeout and reconnecting makes the
    // layer's repeat loop, not the database, do the waiting.
    source.lockTimeoutMs = 100;
    platform::dblib::registerDataSource(data::kDefaultDataSourceName, source);
    data::DbEnsureConnection();

    test::LockHolder holder(m_db,
                            "UPDATE MEST SET mestqtmax = 8 WHERE destcod = 2 AND "
                            "mdepcod = 1 AND mprocod = 'P5'");
    bool released = false;
    bool finishedBeforeRelease = true;
    // After 500 ms the timer notes whether the run already finished, then releases the lock. It
    // can only fire from the host's event processing inside the run, so `released` being true
    // shows the run was pumping events.
    QTimer::singleShot(std::chrono::milliseconds(500), [&] {
        finishedBeforeRelease =
            std::find(m_host.texts.begin(), m_host.texts.end(), kFinished) != m_host.texts.end();
        holder.release();
        released = true;
    });

    std::int32_t depot = 1;
    duplicate(1, 2, depot);

    EXPECT_TRUE(released);
    // False here shows the run was still blocked on the locked row when the lock was released.
    EXPECT_FALSE(finishedBeforeRelease);
    EXPECT_EQ(m_host.texts.back(), kFinished);
    EXPECT_EQ(stockOf("P1", 2, 1), "20.25");
    EXPECT_EQ(stockOf("P5", 2, 1), "101.5");
    // The other connection's change is kept beside ours.
    EXPECT_EQ(
        normalized(m_db.scalar("SELECT mestqtmax FROM MEST WHERE destcod = 2 AND mdepcod = 1 AND "
                               "mprocod = 'P5'")),
        "8");
    // The wait still produces exactly the same two movements and document number as an unblocked
    // run.
    EXPECT_EQ(movements(),
              (std::vector<std::string>{"P1 2 1 1000000 20.25", "P5 2 1 1000000 1.5"}));
}

// Each test runs once on SQLite and once on PostgreSQL.
INSTANTIATE_TEST_SUITE_P(Backends, PutilestduplicaOn,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         test::BackendParamName());

}  // namespace
}  // namespace vx::stock
