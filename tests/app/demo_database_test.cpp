// Tests of the demo database generator on real SQLite and PostgreSQL databases: what it
// writes, where the stock lies, that a seed always gives the same rows and that a second run
// replaces the first.
#include "app/demo_database.h"

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/test_databases.h"

namespace vx::app {
namespace {

using test::Backend;
using test::TestDatabase;

// Large enough that the proportion bounds in CountsMatchTheTables have room to hold for the seeds
// used.
constexpr std::int64_t kProducts = 1000;

// Parameterised by backend; the instantiation at the end runs every test once on SQLite and once
// on PostgreSQL.
class DemoDatabase : public ::testing::TestWithParam<Backend> {};

// Parses the single value that `sql` returns as an integer; std::stoll throws if it is not a
// number.
std::int64_t count(const TestDatabase& db, const std::string& sql) {
    return std::stoll(db.scalar(sql));
}

// Every stock row, in key order, with its quantities as the database gives them.
std::vector<std::vector<std::string>> stockRows(const TestDatabase& db) {
    // Ordered by the full key, so two databases holding the same rows compare equal whatever order
    // they were written in.
    return db.query(
        "SELECT destcod, mdepcod, mprocod, mestqtdis, mestqtres, mestqtemb, mestdata FROM mest "
        "ORDER BY destcod, mdepcod, mprocod");
}

TEST_P(DemoDatabase, CountsMatchTheTables) {
    TestDatabase db(GetParam(), false);
    // Keeps only the last count reported for each table, so the checks below compare the final
    // progress call with the full table size.
    std::map<std::string, std::int64_t> lastProgress;
    const DemoDatabaseCounts counts = createDemoDatabase(
        db.source(), kProducts, 7,
        [&](const std::string& table, std::int64_t rows) { lastProgress[table] = rows; });

    EXPECT_EQ(counts.products, kProducts);
    EXPECT_EQ(count(db, "SELECT count(*) FROM mpro"), kProducts);
    EXPECT_EQ(counts.establishments, 5);
    EXPECT_EQ(count(db, "SELECT count(*) FROM dest"), 5);
    EXPECT_EQ(counts.depots, 20);
    EXPECT_EQ(count(db, "SELECT count(*) FROM mdep"), 20);
    // One inactive depot in each of the 5 establishments, as the next test shows for depot 4.
    EXPECT_EQ(counts.inactiveDepots, 5);
    EXPECT_EQ(counts.stockRows, count(db, "SELECT count(*) FROM mest"));
    // Counted as distinct products because one product can lie in several origin depots.
    EXPECT_EQ(counts.originProducts,
              count(db, "SELECT count(DISTINCT mprocod) FROM mest WHERE destcod = 1"));
    EXPECT_EQ(counts.destinationProducts,
              count(db, "SELECT count(*) FROM mest WHERE destcod = 2 AND mdepcod = 1"));
    // About a third of the catalogue, a tenth of that at the destination.
    EXPECT_GT(counts.originProducts, 280);
    EXPECT_LT(counts.originProducts, 390);
    EXPECT_GT(counts.destinationProducts, 10);
    EXPECT_LT(counts.destinationProducts, 70);

    EXPECT_EQ(lastProgress["mpro"], kProducts);
    EXPECT_EQ(lastProgress["mest"], counts.stockRows);

    EXPECT_EQ(db.scalar("SELECT gobjvr1 FROM gobj WHERE gobjcod = 'P-VRPL01'"), "1");
    EXPECT_EQ(count(db, "SELECT count(*) FROM dusr"), 1);
    EXPECT_EQ(count(db, "SELECT count(*) FROM mkar"), 0);
    EXPECT_EQ(count(db, "SELECT count(*) FROM dser"), 0);
    // Checked only on PostgreSQL, as the comment explains; an unknown product code must be refused
    // after the load.
    if (GetParam() == Backend::Postgres) {
        // The product key of the stock rows holds after the load (the checking connection of
        // SQLite does not switch foreign keys on).
        EXPECT_THROW(db.exec("INSERT INTO mest (destcod, mdepcod, mprocod) VALUES (1, 1, 'NOPE')"),
                     std::runtime_error);
    }
}

TEST_P(DemoDatabase, DepotFourOfEveryEstablishmentIsTheInactiveOne) {
    TestDatabase db(GetParam(), false);
    // Ten products are enough here: the establishments and depots do not depend on the catalogue
    // size.
    createDemoDatabase(db.source(), 10, 1);
    for (int establishment = 1; establishment <= 5; ++establishment) {
        const auto rows = db.query("SELECT mdepcod, mdepativo FROM mdep WHERE destcod = " +
                                   std::to_string(establishment) + " ORDER BY mdepcod");
        // In this schema mdepativo 1 marks the inactive depot and 0 the active ones.
        const std::vector<std::vector<std::string>> expected = {
            {"1", "0"}, {"2", "0"}, {"3", "0"}, {"4", "1"}};
        EXPECT_EQ(rows, expected) << "establishment " << establishment;
    }
    // trim() drops the padding a fixed-width name column can carry.
    EXPECT_EQ(db.scalar("SELECT trim(destfan) FROM dest WHERE destcod = 1"), "MATRIZ CENTRO");
}

TEST_P(DemoDatabase, StockLiesOnlyAtTheOriginAndInTheDestinationDepot) {
    TestDatabase db(GetParam(), false);
    createDemoDatabase(db.source(), kProducts, 7);

    // The only places allowed are establishment 1, depots 1 to 4 (the origin), and establishment
    // 2, depot 1 (the destination); any stock row elsewhere makes this count non-zero.
    EXPECT_EQ(count(db,
                    "SELECT count(*) FROM mest WHERE NOT (destcod = 1 AND mdepcod BETWEEN 1 AND 4) "
                    "AND NOT (destcod = 2 AND mdepcod = 1)"),
              0);
    // Every product stocked at the origin has stock in an active depot there.
    EXPECT_EQ(count(db, "SELECT count(DISTINCT mprocod) FROM mest WHERE destcod = 1"),
              count(db,
                    "SELECT count(DISTINCT mprocod) FROM mest WHERE destcod = 1 AND "
                    "mdepcod <= 3"));
    // The inactive depot holds stock that a duplication must leave out.
    EXPECT_GT(count(db, "SELECT count(*) FROM mest WHERE destcod = 1 AND mdepcod = 4"), 0);
    // What the destination holds is a product that the origin holds too.
    EXPECT_EQ(count(db,
                    "SELECT count(*) FROM mest d WHERE d.destcod = 2 AND NOT EXISTS (SELECT 1 "
                    "FROM mest o WHERE o.destcod = 1 AND o.mprocod = d.mprocod)"),
              0);
    // Every available quantity written is positive.
    EXPECT_EQ(count(db, "SELECT count(*) FROM mest WHERE mestqtdis <= 0"), 0);
    // Every stock row names a product of the catalogue.
    EXPECT_EQ(count(db,
                    "SELECT count(*) FROM mest s WHERE NOT EXISTS (SELECT 1 FROM mpro p "
                    "WHERE p.mprocod = s.mprocod)"),
              0);
}

// Codes are zero-padded to six digits, so text order matches catalogue order: 12 products run from
// "000001" to "000012".
TEST_P(DemoDatabase, ProductCodesFollowTheCatalogueOrder) {
    TestDatabase db(GetParam(), false);
    createDemoDatabase(db.source(), 12, 3);
    const auto codes = db.query("SELECT trim(mprocod) FROM mpro ORDER BY mprocod");
    ASSERT_EQ(codes.size(), 12u);
    EXPECT_EQ(codes.front()[0], "000001");
    EXPECT_EQ(codes.back()[0], "000012");
}

// Three fresh databases: two get seed 42 and one gets seed 43.
TEST_P(DemoDatabase, TheSameSeedGivesTheSameRows) {
    TestDatabase first(GetParam(), false);
    TestDatabase second(GetParam(), false);
    TestDatabase other(GetParam(), false);
    const DemoDatabaseCounts a = createDemoDatabase(first.source(), kProducts, 42);
    const DemoDatabaseCounts b = createDemoDatabase(second.source(), kProducts, 42);
    const DemoDatabaseCounts c = createDemoDatabase(other.source(), kProducts, 43);

    EXPECT_EQ(a.digest, b.digest);
    EXPECT_EQ(a.stockRows, b.stockRows);
    EXPECT_EQ(stockRows(first), stockRows(second));
    const std::string sums = "SELECT sum(mestqtdis), sum(mestqtres), sum(mestqtemb) FROM mest";
    EXPECT_EQ(first.query(sums), second.query(sums));
    const std::string names = "SELECT mprocod, mpronome FROM mpro ORDER BY mprocod";
    EXPECT_EQ(first.query(names), second.query(names));

    // A different seed must change both the digest and the stock rows.
    EXPECT_NE(a.digest, c.digest);
    EXPECT_NE(stockRows(first), stockRows(other));
}

// The generator is run again on a database it has already filled, after rows are added to tables
// its first run leaves empty.
TEST_P(DemoDatabase, ASecondRunReplacesTheFirst) {
    TestDatabase db(GetParam(), false);
    createDemoDatabase(db.source(), kProducts, 7);
    db.exec("INSERT INTO dser (dserest, dserpar, dserserial) VALUES (1, 'KARDEX', 1000005)");
    db.exec(
        "INSERT INTO mkar (mprocod, mkarest, mkarsis, mkardoc, mkarser, mkardep, mkares) "
        "VALUES ('000001', 2, 'MAT', 1000005, 'AT', 1, 'E')");

    // The rerun uses 200 products and the same seed; afterwards every table matches this run
    // alone, and the added mkar and dser rows are gone.
    const DemoDatabaseCounts counts = createDemoDatabase(db.source(), 200, 7);
    EXPECT_EQ(count(db, "SELECT count(*) FROM mpro"), 200);
    EXPECT_EQ(count(db, "SELECT count(*) FROM mest"), counts.stockRows);
    EXPECT_EQ(count(db, "SELECT count(*) FROM dest"), 5);
    EXPECT_EQ(count(db, "SELECT count(*) FROM mkar"), 0);
    EXPECT_EQ(count(db, "SELECT count(*) FROM dser"), 0);
}

TEST_P(DemoDatabase, AnEmptyCatalogueStillHasEstablishmentsAndDepots) {
    TestDatabase db(GetParam(), false);
    // Zero products is accepted: establishments and depots are still created, with no stock.
    const DemoDatabaseCounts counts = createDemoDatabase(db.source(), 0, 7);
    EXPECT_EQ(counts.products, 0);
    EXPECT_EQ(counts.stockRows, 0);
    EXPECT_EQ(count(db, "SELECT count(*) FROM mpro"), 0);
    EXPECT_EQ(count(db, "SELECT count(*) FROM mdep"), 20);
}

TEST_P(DemoDatabase, ACountOutOfRangeIsRefusedAndTouchesNothing) {
    // Unlike the other tests, this one passes true and holds a row written before any generation.
    TestDatabase db(GetParam(), true);
    db.exec("INSERT INTO mpro (mprocod, mpronome) VALUES ('KEEP', 'KEPT')");
    EXPECT_THROW(createDemoDatabase(db.source(), -1, 7), std::invalid_argument);
    // Both ends are checked: -1 and one past kMaxDemoProducts throw invalid_argument, and the KEEP
    // row still being there shows the range is checked before anything is written.
    EXPECT_THROW(createDemoDatabase(db.source(), kMaxDemoProducts + 1, 7), std::invalid_argument);
    EXPECT_EQ(count(db, "SELECT count(*) FROM mpro"), 1);
}

INSTANTIATE_TEST_SUITE_P(Backends, DemoDatabase,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         test::BackendParamName());

}  // namespace
}  // namespace vx::app
