// Resolution of data-source names and the program's settings applied over them.
#include "platform/dblib/data_source.h"

#include <gtest/gtest.h>

#include "platform/os/profile.h"
#include "support/test_support.h"

namespace vx::platform::dblib {
namespace {

// Each test starts with a settings file of four data-source sections installed as the program's
// settings. It ends with no settings file and no registered sources, so neither settings nor
// registrations made by one test reach the next.
class DataSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // There are four sections, each headed "DataSource <name>". Lite gives a relative Database
        // path and no LockTimeoutMs, Central gives every server key but Password, and Sql names
        // only an ODBC DSN. razuzARU has a section so that a registration of the same name has a
        // settings entry to lose to.
        m_settings =
            m_dir.write("utilestduplica.ini",
                        "[DataSource Lite]\nDriver=sqlite\nDatabase=data/estoque.db\n"
                        "[DataSource Central]\nDriver=PostgreSQL\nHost=db.example\n"
                        "Port=5433\nDatabase=suite\nUser=operador\nLockTimeoutMs=250\n"
                        "[DataSource Sql]\nDriver=odbc\nDSN=SuiteSql\n"
                        "[DataSource razuzARU]\nDriver=sqlite\nDatabase=C:\\dados\\x.db\n");
        // Installed here so that every resolveDataSource call in the tests below finds these
        // sections.
        os::setProgramSettingsFile(m_settings);
    }
    void TearDown() override {
        // An empty path leaves the program with no settings file; clearRegisteredDataSources then
        // drops what registerDataSource added during the test.
        os::setProgramSettingsFile({});
        clearRegisteredDataSources();
    }

    test::TempDir m_dir;
    std::filesystem::path m_settings;
};

TEST_F(DataSourceTest, SettingsSectionsNameTheDriverAndItsKeys) {
    const DataSource lite = resolveDataSource("lite");  // names match without regard to case
    EXPECT_EQ(lite.driver, DriverKind::Sqlite);
    // A relative Database is taken from the folder of the settings file, so data/estoque.db
    // becomes <temp dir>/data/estoque.db.
    EXPECT_EQ(lite.database, (m_dir.path() / "data/estoque.db").string());
    // With no LockTimeoutMs key the source gets 1000 ms; Central below sets its own 250.
    EXPECT_EQ(lite.lockTimeoutMs, 1000);

    const DataSource central = resolveDataSource("Central");
    EXPECT_EQ(central.driver, DriverKind::PostgreSql);
    EXPECT_EQ(central.host, "db.example");
    EXPECT_EQ(central.port, "5433");
    EXPECT_EQ(central.database, "suite");
    EXPECT_EQ(central.user, "operador");
    // No Password key leaves the password empty.
    EXPECT_EQ(central.password, "");
    EXPECT_EQ(central.lockTimeoutMs, 250);

    const DataSource sql = resolveDataSource("Sql");
    EXPECT_EQ(sql.driver, DriverKind::Odbc);
    EXPECT_EQ(sql.dsn, "SuiteSql");
}

// Lookup order is a settings section first, then a registration, and only then the name taken as
// an ODBC DSN.
TEST_F(DataSourceTest, SettingsWinOverRegistrationsWhichWinOverOdbc) {
    DataSource registered;
    registered.driver = DriverKind::Sqlite;
    registered.database = "/elsewhere.db";
    registerDataSource("razuzARU", registered);
    registerDataSource("Fallback", registered);

    // razuzARU has both a section and a registration, and the section's path is the one returned.
    EXPECT_NE(resolveDataSource("razuzARU").database, "/elsewhere.db");
    // Registered as Fallback and found as FALLBACK, so registered names also match without regard
    // to case.
    EXPECT_EQ(resolveDataSource("FALLBACK").database, "/elsewhere.db");

    // A name neither in settings nor registered becomes an ODBC source whose DSN is the name
    // itself.
    const DataSource unknown = resolveDataSource("SomeDsn");
    EXPECT_EQ(unknown.driver, DriverKind::Odbc);
    EXPECT_EQ(unknown.dsn, "SomeDsn");
}

// The connection data is a list of KEY=value pieces split on semicolons. Keys match in any case,
// and empty pieces and keys other than DATABASE and SERVER are passed over. A port may follow the
// server after a comma or a colon. Fields the data does not name keep the source's values, so
// SERVER=db:5433 gives host db, port 5433 and database old.
TEST(DataSourceOverrides, ConnectionDataUserAndPasswordReplaceTheSourcesFields) {
    DataSource pg;
    pg.driver = DriverKind::PostgreSql;
    pg.host = "old";
    pg.database = "old";
    pg.user = "old";

    struct Case {
        const char* data;
        const char* host;
        const char* port;
        const char* database;
    } const cases[] = {
        {"DATABASE=suite;SERVER=10.0.0.5;Encoding=UNICODE;", "10.0.0.5", "", "suite"},
        {"database=suite;server=db,1433", "db", "1433", "suite"},
        {"SERVER=db:5433", "db", "5433", "old"},
        {";trusted_connection=no;;", "old", "", "old"},
    };
    for (const Case& c : cases) {
        // The same user and password are given in every case and replace the source's old user.
        const DataSource result = applyOverrides(pg, c.data, "sa", "secret");
        EXPECT_EQ(result.host, c.host) << c.data;
        EXPECT_EQ(result.port, c.port) << c.data;
        EXPECT_EQ(result.database, c.database) << c.data;
        EXPECT_EQ(result.user, "sa");
        EXPECT_EQ(result.password, "secret");
    }
    // An empty user does not replace anything: the source's old user stays.
    EXPECT_EQ(applyOverrides(pg, "", "", "").user, "old");
}

// For ODBC the pieces are appended after DSN=<dsn>, each ending in a semicolon, to form the
// connection string.
TEST(DataSourceOverrides, OdbcGetsTheDatabaseAndServerInItsConnectionString) {
    DataSource odbc;
    odbc.driver = DriverKind::Odbc;
    odbc.dsn = "SuiteSql";
    const DataSource result = applyOverrides(odbc, "DATABASE=estoque;SERVER=srv01", "sa", "x");
    EXPECT_EQ(result.connectionString, "DSN=SuiteSql;DATABASE=estoque;SERVER=srv01;");
}

// What the operator is told of a data source: its name, driver, file or server and database,
// never a password nor a connection string, which may hold one.
TEST(DescribeDataSource, NamesWhereItPointsAndNoSecret) {
    // Every source carries a user and the password Segredo-1. The find below then shows the
    // description leaves the password out whichever driver is described.
    const auto source = [](DriverKind driver) {
        DataSource s;
        s.driver = driver;
        s.user = "operador";
        s.password = "Segredo-1";
        return s;
    };
    DataSource lite = source(DriverKind::Sqlite);
    lite.database = "/srv/dados/estoque.db";
    DataSource pg = source(DriverKind::PostgreSql);
    pg.database = "suite";
    pg.host = "db1";
    pg.port = "5433";
    // A PostgreSQL source with no host, port or database is described as using the server's
    // default database.
    DataSource pgDefaults = source(DriverKind::PostgreSql);
    DataSource dsn = source(DriverKind::Odbc);
    dsn.dsn = "SuiteSql";
    dsn.database = "estoque";
    dsn.host = "srv01";
    // This connection string holds PWD=Segredo-1, so the description says only that a connection
    // string is used.
    DataSource connectionString = source(DriverKind::Odbc);
    connectionString.connectionString = "Driver={X};Server=s;UID=sa;PWD=Segredo-1;";
    struct Case {
        const char* name;
        DataSource source;
        const char* expected;
    };
    const Case cases[] = {
        {"razuzARU", lite, "razuzARU (SQLite file /srv/dados/estoque.db)"},
        {"Central", pg, "Central (PostgreSQL database suite on db1:5433)"},
        {"Local", pgDefaults, "Local (PostgreSQL, the server's default database)"},
        {"Sql", dsn, "Sql (ODBC DSN SuiteSql, database estoque on srv01)"},
        {"Direct", connectionString, "Direct (ODBC connection string)"},
    };
    for (const Case& c : cases) {
        const std::string text = describeDataSource(c.name, c.source);
        EXPECT_EQ(text, c.expected);
        EXPECT_EQ(text.find("Segredo"), std::string::npos) << text;
    }
}

}  // namespace
}  // namespace vx::platform::dblib
