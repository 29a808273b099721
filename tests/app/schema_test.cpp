// Tests of the schema scripts: every statement of the program's procedures, taken from the
// procedures' own statement tables and run by the drivers as the library runs them, finds its
// tables and columns, and the keys answer a repeated row with a duplicate and an unknown product
// with a foreign-key failure.
#include <map>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "data/connection/pdbopen.h"
#include "data/statements/statement_definition.h"
#include "platform/dblib/admin.h"
#include "platform/dblib/dialect.h"
#include "platform/dblib/driver.h"
#include "stock/pgparam.h"
#include "stock/pserialtab.h"
#include "stock/putilestduplica.h"
#include "stock/pveest.h"
#include "stock/pvefan.h"
#include "stock/pveparam.h"
#include "support/test_databases.h"

namespace vx::sql {
namespace {

namespace dblib = platform::dblib;
using data::StatementDefinition;
using dblib::ParamSpec;
using dblib::ParamType;
using dblib::ParamValue;
using dblib::Row;
using dblib::StatementKind;
using test::Backend;
using test::TestDatabase;

// ParamSpec holds the type, the digits or precision, the scale and the length; each helper fills
// only the fields its type uses and leaves 0 in the others.
ParamSpec int16(int digits = 4) {
    return {ParamType::Int16, digits, 0, 0};
}
ParamSpec int32(int digits = 6) {
    return {ParamType::Int32, digits, 0, 0};
}
ParamSpec decimal(int precision, int scale) {
    return {ParamType::Decimal, precision, scale, 0};
}
ParamSpec fixedChar(int length) {
    return {ParamType::FixedChar, 0, 0, length};
}
ParamSpec varChar(int length) {
    return {ParamType::VarChar, 0, 0, length};
}
ParamSpec date() {
    return {ParamType::Date, 0, 0, 0};
}

// Removes only trailing spaces, the padding fixed-width CHAR columns come back with; std::get
// throws if the cell does not hold a string.
std::string trimmed(const dblib::Cell& cell) {
    std::string text = std::get<std::string>(cell);
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

// Drivers may return a numeric column as an integer or as a double; integers are converted, and a
// cell holding neither makes std::get throw.
double number(const dblib::Cell& cell) {
    if (const auto* whole = std::get_if<std::int64_t>(&cell))
        return static_cast<double>(*whole);
    return std::get<double>(cell);
}

// 24 specs that match movement()'s 24 values by position; binding relies on that order, so both
// lists must change together.
const std::vector<ParamSpec> kMovementParams = {
    fixedChar(15),  int16(2),       fixedChar(5),   decimal(12, 0), fixedChar(3), int32(6),
    int32(6),       decimal(16, 3), int32(6),       int16(2),       int16(4),     int16(4),
    date(),         date(),         int32(8),       fixedChar(1),   fixedChar(1), decimal(16, 4),
    decimal(16, 4), decimal(16, 4), decimal(16, 4), int16(1),       varChar(120), varChar(60)};

// Every field is fixed except the product and the total, so a second call with the same product
// gives the same key; the duplicate-key check in TheDuplicationStatementsRun depends on this.
std::vector<ParamValue> movement(const std::string& product, double total) {
    return {product,
            std::int64_t{2},
            std::string("MAT"),
            1000000.0,
            std::string("AT"),
            std::int64_t{1},
            std::int64_t{1},
            total,
            std::int64_t{0},
            std::int64_t{0},
            std::int64_t{1},
            std::int64_t{1},
            std::string("2024-05-06"),
            std::string("2024-05-06"),
            std::int64_t{0},
            std::string("E"),
            std::string("E"),
            0.0,
            0.0,
            0.0,
            0.0,
            std::int64_t{0},
            std::string(),
            std::string()};
}

// Eight specs in the order stock() lists its values: establishment, depot, product, three
// quantities at scale 3, a whole number and a date.
const std::vector<ParamSpec> kStockParams = {int16(2),       int32(6),       fixedChar(15),
                                             decimal(16, 3), decimal(16, 3), decimal(16, 3),
                                             decimal(10, 0), date()};

std::vector<ParamValue> stock(std::int64_t establishment, std::int64_t depot,
                              const std::string& product, double total) {
    // The total goes into the first quantity; the two other quantities and the whole-number field
    // are 0.
    return {establishment, depot, product, total, 0.0, 0.0, 0.0, std::string("2024-05-06")};
}

// Every statement the procedures declare, from their own tables.
std::vector<StatementDefinition> everyStatement() {
    // Concatenated in a fixed table order, which sets the order EveryStatementOfTheProceduresRuns
    // runs them in; each call builds a new vector.
    std::vector<StatementDefinition> all;
    for (const std::span<const StatementDefinition> table :
         {stock::putilestduplicaStatements(), stock::pserialtabStatements(),
          stock::pgparamStatements(), stock::pveparamStatements(), stock::pveestStatements(),
          stock::pvefanStatements(), data::pdbopenStatements()}) {
        all.insert(all.end(), table.begin(), table.end());
    }
    return all;
}

// The statement declared under `id`.
StatementDefinition statementOf(const std::string& id) {
    // A linear search over a newly built list; the first statement with that id wins, and an
    // unknown id throws out_of_range.
    for (const StatementDefinition& statement : everyStatement()) {
        if (statement.id == id)
            return statement;
    }
    throw std::out_of_range("no procedure declares " + id);
}

// What the tests bind to a statement: the parameters as its procedure binds them, and values
// that the seeded schema (see Schema::seed) takes without a failure.
struct Sample {
    std::vector<ParamSpec> params;
    std::vector<ParamValue> values;
};

// A uniqueness check of the serial numbers: the establishment 3 before the candidate when
// `leading`, the candidate 5, and the series "A1" after it when `series`.
Sample uniquenessLook(bool leading, bool series = false) {
    // Three shapes: the candidate alone; establishment 3 then candidate 5; or establishment,
    // candidate and series "A1".
    if (series)
        return {{int16(4), decimal(12, 0), fixedChar(2)},
                {std::int64_t{3}, 5.0, std::string("A1")}};
    if (leading)
        return {{int16(4), decimal(12, 0)}, {std::int64_t{3}, 5.0}};
    return {{decimal(12, 0)}, {5.0}};
}

const std::map<std::string, Sample>& samples() {
    // Built once, at the first call. Each statement the procedures declare needs an entry here, or
    // EveryStatementOfTheProceduresRuns reports it. An empty Sample, as for P21072 and the PDBOPEN
    // calls, binds no parameters.
    static const std::map<std::string, Sample> table = {
        // PUTILESTDUPLICA
        {"P21072", {}},
        {"P21073", {{int16(2), fixedChar(15)}, {std::int64_t{1}, std::string("A1")}}},
        {"P21074", {kMovementParams, movement("A1", 1.0)}},
        {"P21075", {kStockParams, stock(2, 1, "A1", 1.0)}},
        {"P21076",
         {{decimal(16, 3), int16(2), int32(6), fixedChar(15)},
          {1.0, std::int64_t{2}, std::int64_t{1}, std::string("A1")}}},
        // PSERIALTAB
        {"P11102", {{int16(4)}, {std::int64_t{1}}}},
        {"P11103", {{int16(4)}, {std::int64_t{1}}}},
        {"P11104", {{int16(4)}, {std::int64_t{1}}}},
        {"P11105", {{int16(4), fixedChar(15)}, {std::int64_t{1}, std::string("KARDEX")}}},
        {"P11106",
         {{decimal(14, 0), decimal(10, 0), fixedChar(20), int16(4), fixedChar(15)},
          {1000001.0, 0.0, std::string(), std::int64_t{1}, std::string("KARDEX")}}},
        {"P11107",
         {{int16(4), fixedChar(15), fixedChar(60), decimal(14, 0), decimal(10, 0), fixedChar(20)},
          {std::int64_t{1}, std::string("KARDEX"), std::string("DOC-MOV.INTERNA-KARDEX"), 1000000.0,
           0.0, std::string()}}},
        {"P11108", uniquenessLook(false)},
        {"P11109", uniquenessLook(true)},
        {"P111010", uniquenessLook(false)},
        {"P111011", uniquenessLook(false)},
        {"P111012", uniquenessLook(false)},
        {"P111013", uniquenessLook(true)},
        {"P111014", uniquenessLook(false)},
        {"P111015", uniquenessLook(false)},
        {"P111016", uniquenessLook(false)},
        {"P111017", uniquenessLook(false)},
        {"P111018", uniquenessLook(false)},
        {"P111019", uniquenessLook(false)},
        {"P111020", uniquenessLook(false)},
        {"P111021", uniquenessLook(false)},
        {"P111022", uniquenessLook(false)},
        {"P111023", uniquenessLook(true)},
        {"P111024", uniquenessLook(true)},
        {"P111025", uniquenessLook(true, true)},
        {"P111026", uniquenessLook(true, true)},
        {"P111027", uniquenessLook(true)},
        {"P111028", uniquenessLook(true)},
        // PGPARAM
        {"P12072", {{fixedChar(15)}, {std::string("P-VRPL01")}}},
        {"P12073",
         {{varChar(80), varChar(40), int32(8), int16(1), fixedChar(15)},
          {std::string("NOVO"), std::string(""), std::int64_t{4}, std::int64_t{7},
           std::string("P-VRPL01")}}},
        {"P12074",
         {{fixedChar(15), int16(1), varChar(80), varChar(40), int32(8)},
          {std::string("P-VRPL01"), std::int64_t{8}, std::string("TEXTO 1"), std::string("TEXTO 2"),
           std::int64_t{3}}}},
        // PVEPARAM
        {"P10882", {{fixedChar(15)}, {std::string("P-VRPL01")}}},
        // PVEEST
        {"P01592", {{int16(4)}, {std::int64_t{0}}}},
        {"P01593", {{int16(4)}, {std::int64_t{0}}}},
        // PVEFAN
        {"P01612", {{int16(2)}, {std::int64_t{3}}}},
        // PDBOPEN
        {"P08602", {}},
        {"P08604", {}},
        {"P08605", {}},
        {"P08606", {}},
    };
    return table;
}

// A fixed call token; TheSessionCallsRecordTheCall expects it back unchanged from
// gravasessao_calls.
const std::string kToken = "0123456789ABCDEF0123456789ABCDEF";

class Schema : public ::testing::TestWithParam<Backend> {
protected:
    // Each test gets a new database and its own driver connection; statements run through
    // m_connection, and the tests commit it before they read results through m_db.
    void SetUp() override {
        m_db = std::make_unique<TestDatabase>(GetParam(), true);
        m_connection = dblib::openDriverConnection(m_db->source());
    }

    // The rows the statements of the samples read and write around.
    void seed() const {
        // Products A1 and B2; establishments 1 and 3 only; depots 1 to 3 of establishment 1, with
        // depot 3 inactive; user 0, whose dusrxestb is 3, which P01592 reads back.
        m_db->exec(
            "INSERT INTO mpro (mprocod, mpronome) VALUES ('A1', 'PRODUTO A'), ('B2', 'PRODUTO B');"
            "INSERT INTO dest (destcod, destfan, destpar51) VALUES (1, 'MATRIZ', 0),"
            " (3, 'FILIAL', 0);"
            "INSERT INTO mdep (destcod, mdepcod, mdepativo) VALUES (1, 1, 0), (1, 2, 0), (1, 3, 1);"
            "INSERT INTO dusr (dusrcod, dusrnome, dusrestb, dusrxestb) VALUES (0, 'X', 0, 3)");
    }

    // Runs `text` as the library does (translated, prepared, executed) and answers its rows.
    std::vector<Row> runText(const std::string& text, StatementKind kind, int fetchSize,
                             const std::vector<ParamSpec>& params,
                             const std::vector<ParamValue>& values) {
        // The text is translated for the connection's dialect, with numbered placeholders for
        // PostgreSQL and question marks for the other drivers.
        const dblib::TranslatedStatement translated = dblib::translateStatement(
            text, m_connection->dialect(),
            m_db->source().driver == dblib::DriverKind::PostgreSql ? dblib::Placeholders::Numbered
                                                                   : dblib::Placeholders::Question);
        auto prepared = m_connection->prepare(translated, kind, params, fetchSize);
        prepared->execute(values);
        std::vector<Row> rows;
        Row row;
        // Rows are fetched only when the translated statement returns rows; `row` is reused for
        // each fetch and copied into the result.
        while (translated.returnsRows && prepared->next(row))
            rows.push_back(row);
        prepared->close();
        return rows;
    }

    // Runs `statement` with its kind and the parameters of its sample, with `values`.
    std::vector<Row> run(const StatementDefinition& statement,
                         const std::vector<ParamValue>& values) {
        // PDBOPEN's calls of the session procedure are completed with the call token.
        const std::string text = statement.program == std::string("PDBOPEN")
                                     ? data::sessionCallText(statement, kToken)
                                     : statement.text;
        // samples().at throws out_of_range for a statement without a sample, so callers that may
        // meet one check with find first.
        return runText(text, static_cast<StatementKind>(statement.kind), statement.fetchSize,
                       samples().at(statement.id).params, values);
    }

    std::vector<Row> run(const std::string& id, const std::vector<ParamValue>& values) {
        return run(statementOf(id), values);
    }

    // The native code of the failure statement `id` meets with `values`, 0 when it succeeds.
    std::int32_t failureOf(const std::string& id, const std::vector<ParamValue>& values) {
        // Only a DbFailure is turned into its native code; any other exception reaches the test.
        try {
            run(id, values);
        } catch (const dblib::DbFailure& failure) {
            return failure.nativeCode();
        }
        return 0;
    }

    std::int64_t count(const std::string& sql) const { return std::stoll(m_db->scalar(sql)); }

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<dblib::DriverConnection> m_connection;
};

// All statements run on one connection with no commit between them, so writes from earlier
// statements are visible to later ones. One commit follows, after which mkar holds the single
// movement from P21074 and gravasessao_calls holds one row per PDBOPEN call, 4 in all.
TEST_P(Schema, EveryStatementOfTheProceduresRuns) {
    seed();
    for (const StatementDefinition& statement : everyStatement()) {
        SCOPED_TRACE(std::string(statement.program) + " " + statement.id);
        const auto sample = samples().find(statement.id);
        // A missing sample is reported and skipped, instead of letting samples().at throw and stop
        // the loop.
        if (sample == samples().end()) {
            ADD_FAILURE() << "no sample values for this statement";
            continue;
        }
        EXPECT_NO_THROW(run(statement, sample->second.values));
    }
    m_connection->commit();
    EXPECT_EQ(count("SELECT count(*) FROM mkar"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM gravasessao_calls"), 4);
}

TEST_P(Schema, TheDuplicationStatementsRun) {
    seed();
    // Three origin rows of A1; depot 3 is the one seed() marks inactive.
    m_db->exec(
        "INSERT INTO mest (destcod, mdepcod, mprocod, mestqtdis, mestqtres, mestqtemb) VALUES "
        "(1, 1, 'A1', 10.5, 1, 0.25), (1, 2, 'A1', 3, 0, 0), (1, 3, 'A1', 100, 0, 0)");

    // Column 0 is the product name and column 1 the code, with A1's row first.
    const auto catalogue = run("P21072", {});
    ASSERT_EQ(catalogue.size(), 2u);
    EXPECT_EQ(trimmed(catalogue[0][0]), "PRODUTO A");
    EXPECT_EQ(trimmed(catalogue[1][1]), "B2");

    const auto origin = run("P21073", {std::int64_t{1}, std::string("A1")});
    ASSERT_EQ(origin.size(), 2u);  // the inactive depot 3 is left out
    double total = 0;
    // Columns 4 to 6 are summed per row: depot 1 gives 10.5 + 1 + 0.25 = 11.75 and depot 2 gives
    // 3, so the total is 14.75.
    for (const Row& row : origin)
        total += number(row[4]) + number(row[5]) + number(row[6]);
    EXPECT_DOUBLE_EQ(total, 14.75);

    // Each insert succeeds once, and the same values a second time fail with the duplicate-key
    // code.
    EXPECT_EQ(failureOf("P21074", movement("A1", total)), 0);
    EXPECT_EQ(failureOf("P21074", movement("A1", total)), dblib::native::kDuplicateKey);
    EXPECT_EQ(failureOf("P21075", stock(2, 1, "A1", total)), 0);
    EXPECT_EQ(failureOf("P21075", stock(2, 1, "A1", total)), dblib::native::kDuplicateKey);
    // Adds the total to the stock row just written at establishment 2, depot 1: 14.75 + 14.75 =
    // 29.5, checked below.
    run("P21076", {total, std::int64_t{2}, std::int64_t{1}, std::string("A1")});
    // A destination depot without an MDEP row takes stock too.
    EXPECT_EQ(failureOf("P21075", stock(2, 7, "A1", total)), 0);
    // A product that is not in the catalogue does not.
    EXPECT_EQ(failureOf("P21075", stock(2, 1, "ZZ", total)), dblib::native::kForeignKey);
    // The movement insert also refuses a product that is not in the catalogue.
    EXPECT_EQ(failureOf("P21074", movement("ZZ", total)), dblib::native::kForeignKey);
    m_connection->commit();

    // Only the first four characters are compared, so any extra digits a backend prints after 29.5
    // do not matter.
    EXPECT_EQ(
        m_db->scalar("SELECT mestqtdis FROM mest WHERE destcod = 2 AND mdepcod = 1").substr(0, 4),
        "29.5");
    // The constants of the texts land in their columns.
    EXPECT_EQ(m_db->query("SELECT mkardtalt, mkarpar98, mkarversao, mkarpar99 FROM mkar WHERE "
                          "mkarqtbx = 0 AND mkarrpl2 = 0"),
              (std::vector<std::vector<std::string>>{{"1753-01-01", "1753-01-01", "", ""}}));
    // The stock row written at depot 7 shows the same constant columns; its two other quantities
    // are 0.
    EXPECT_EQ(m_db->query("SELECT mestdtalt, mestpar83, mestlocal, mestmd5 FROM mest WHERE "
                          "destcod = 2 AND mdepcod = 7 AND mestqtres = 0 AND mestqtemb = 0"),
              (std::vector<std::vector<std::string>>{{"1753-01-01", "1753-01-01", "", ""}}));
}

// Before the insert, P11105 finds no KARDEX serial. After it, the serial reads 1000000 in column
// 2, and P11106 then sets it to 1000001.
TEST_P(Schema, TheSerialStatementsRun) {
    seed();
    const std::vector<ParamValue> kardex = {std::int64_t{1}, std::string("KARDEX")};
    const std::vector<ParamValue>& newRow = samples().at("P11107").values;

    EXPECT_TRUE(run("P11105", kardex).empty());
    EXPECT_EQ(failureOf("P11107", newRow), 0);
    EXPECT_EQ(failureOf("P11107", newRow), dblib::native::kDuplicateKey);
    auto rows = run("P11105", kardex);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(number(rows[0][2]), 1000000.0);
    run("P11106", samples().at("P11106").values);
    rows = run("P11105", kardex);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(number(rows[0][2]), 1000001.0);
    m_connection->commit();

    // Each of these reads finds the one serial row of establishment 1, with 0 in column 1.
    for (const char* id : {"P11102", "P11103", "P11104"}) {
        SCOPED_TRACE(id);
        rows = run(id, {std::int64_t{1}});
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(number(rows[0][1]), 0.0);
    }
    // 22 is the length of "DOC-MOV.INTERNA-KARDEX"; the rest of the column is padding.
    EXPECT_EQ(m_db->scalar("SELECT dsernome FROM dser").substr(0, 22), "DOC-MOV.INTERNA-KARDEX");
}

TEST_P(Schema, TheParameterAndLookUpStatementsRun) {
    seed();
    const std::vector<ParamValue> key = {std::string("P-VRPL01")};
    const std::vector<ParamValue>& values = samples().at("P12074").values;
    EXPECT_EQ(failureOf("P12074", values), 0);
    // The parameter insert works once and then meets a duplicate key; P12073 then rewrites the
    // row, and P10882 reads back its new values (7, "NOVO", 4).
    EXPECT_EQ(failureOf("P12074", values), dblib::native::kDuplicateKey);

    auto rows = run("P12072", key);
    ASSERT_EQ(rows.size(), 1u);
    run("P12073", samples().at("P12073").values);
    m_connection->commit();
    rows = run("P10882", key);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(number(rows[0][1]), 7.0);
    EXPECT_EQ(trimmed(rows[0][2]), "NOVO");
    EXPECT_EQ(number(rows[0][4]), 4.0);
    EXPECT_EQ(number(rows[0][5]), 0.0);

    // P01592 reads user 0 seeded with dusrxestb 3; P01593 removes that user, which leaves dusr
    // empty.
    const std::vector<ParamValue> userZero = {std::int64_t{0}};
    rows = run("P01592", userZero);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(number(rows[0][3]), 3.0);
    run("P01593", userZero);
    m_connection->commit();
    EXPECT_EQ(count("SELECT count(*) FROM dusr"), 0);

    // Establishment 3 is seeded with the name "FILIAL".
    rows = run("P01612", {std::int64_t{3}});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(trimmed(rows[0][1]), "FILIAL");
}

TEST_P(Schema, EveryUniquenessCheckFindsItsRow) {
    // A row of each check's table that holds candidate 5 (of establishment 3, series "A1").
    const std::vector<std::pair<const char*, const char*>> rowsWithFive = {
        {"P11108", "INSERT INTO dcli (dclicod) VALUES (5)"},
        {"P111010", "INSERT INTO dfor (dforcod) VALUES (5)"},
        {"P11109", "INSERT INTO caped (destcod, capcod) VALUES (3, 5)"},
        {"P111021", "INSERT INTO drep (drepcod) VALUES (5)"},
        {"P111011", "INSERT INTO agenda (agdcod) VALUES (5)"},
        {"P111013", "INSERT INTO maladir (destcod, mdcod) VALUES (3, 5)"},
        {"P111012", "INSERT INTO coc (coccod) VALUES (5)"},
        {"P111014", "INSERT INTO dtra (dtracod) VALUES (5)"},
        {"P111015", "INSERT INTO ptit (ptitcod, ptitser, dforcod) VALUES (5, 'A', 1), (5, 'B', 1)"},
        {"P111016", "INSERT INTO cbxlan (cbxdoc, cbxser, cbxfor) VALUES (5, 'A', 1), (5, 'A', 2)"},
        {"P111017", "INSERT INTO eblivro (eblreg) VALUES (5)"},
        {"P111018", "INSERT INTO ebibmovimento (ebmprot, ebexemplar) VALUES (5, 1), (5, 2)"},
        {"P111022", "INSERT INTO epro (epcod) VALUES (5)"},
        {"P111019", "INSERT INTO commesa (commesa) VALUES (5)"},
        {"P111020", "INSERT INTO pplano (ppcod) VALUES (5)"},
        {"P111023", "INSERT INTO admcha (destcod, admch) VALUES (3, 5)"},
        {"P111024", "INSERT INTO mdfe (dempcod, mdfcod, mdfserie) VALUES (3, 5, '1')"},
        {"P111025", "INSERT INTO rtit (destcod, rtitcod, rtitser) VALUES (3, 5, 'A1')"},
        {"P111026",
         "INSERT INTO rpag (destcod, rpagtit, rpagser, rparcod) VALUES (3, 5, 'A1', 1), "
         "(3, 5, 'A1', 2)"},
        {"P111027", "INSERT INTO rtit (destcod, rtitcod, rtitser) VALUES (3, 5, 'X')"},
        {"P111028", "INSERT INTO rpag (destcod, rpagtit, rpagser) VALUES (3, 5, 'X')"},
    };
    // Rows build up across the loop because the database is not reset, so a check on a table an
    // earlier entry filled must still find nothing until its own row goes in (P111027 after
    // P111025 on rtit, P111028 after P111026 on rpag). Each look is committed before the row is
    // inserted through m_db.
    for (const auto& [id, row] : rowsWithFive) {
        SCOPED_TRACE(id);
        const std::vector<ParamValue>& values = samples().at(id).values;
        EXPECT_TRUE(run(id, values).empty());
        m_connection->commit();
        m_db->exec(row);
        EXPECT_FALSE(run(id, values).empty());
        m_connection->commit();
    }
}

TEST_P(Schema, TheSessionCallsRecordTheCall) {
    // Runs with no seed(); each session call binds no values and is committed on its own.
    for (const StatementDefinition& call : data::pdbopenStatements()) {
        SCOPED_TRACE(call.id);
        run(call, {});
        m_connection->commit();
    }
    const auto rows = m_db->query("SELECT token, called_at FROM gravasessao_calls");
    // One recorded row per PDBOPEN call, the first carrying the token given to sessionCallText.
    ASSERT_EQ(rows.size(), data::pdbopenStatements().size());
    EXPECT_EQ(rows[0][0], kToken);
    EXPECT_EQ(rows[0][1].size(), 19u);  // yyyy-mm-dd hh:nn:ss
}

// Runs on every backend test::allBackends() lists.
INSTANTIATE_TEST_SUITE_P(Backends, Schema, ::testing::ValuesIn(test::allBackends()),
                         test::BackendParamName());

}  // namespace
}  // namespace vx::sql
