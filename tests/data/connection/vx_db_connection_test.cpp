// Connection objects on the library's real named connections: unknown data stores, settings
// read back, closing and opening again with new settings under the same handle.
#include "data/connection/vx_db_connection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/statements/db_layer.h"
#include "data/statements/default_connection.h"
#include "platform/dblib/data_source.h"
#include "platform/dblib/vx_db.h"
#include "support/scalar_through_default.h"
#include "support/test_databases.h"

namespace vx::data {
namespace {

namespace db = platform::dblib;

// Each test gets a fresh SQLite database registered under kDefaultDataSourceName, which is where
// the default connection leads. The destructor ends the library's session with DbEnd before it
// clears the registered data sources, so the next test starts with none.
class VXDBConnectionTest : public ::testing::Test {
protected:
    VXDBConnectionTest() { m_default.registerAs(kDefaultDataSourceName); }
    ~VXDBConnectionTest() override {
        DbEnd();
        db::clearRegisteredDataSources();
    }

    // The second constructor argument is passed as false, as it is for the other database in this
    // file.
    test::TestDatabase m_default{test::Backend::Sqlite, false};
    test::TempDir m_folder;
};

TEST_F(VXDBConnectionTest, NewObjectIsDetached) {
    VXDBConnection connection;
    // A new object is detached: code 2 with the message naming that state.
    EXPECT_EQ(connection.ErrCode(), 2);
    EXPECT_EQ(connection.ErrDescription(), "No data store is attached");
}

TEST_F(VXDBConnectionTest, UnknownDataStoreLeavesTheObjectDetached) {
    // An unknown store name gives code 4. After that, every call answers code 2: setters are
    // dropped (UserName still reads "" after setUserName), getters give "" or 0, and Connect and
    // Disconnect return 2.
    VXDBConnection connection = connectionForDataStore("NoSuchStore");
    EXPECT_EQ(connection.ErrCode(), 4);
    EXPECT_EQ(connection.ErrDescription(), "Bad Datastore Name");
    EXPECT_EQ(connection.Connect(), 2);
    EXPECT_EQ(connection.ErrDescription(), "No data store is attached");
    EXPECT_EQ(connection.Disconnect(), 2);
    connection.setUserName("x");
    EXPECT_EQ(connection.ErrCode(), 2);
    connection.setShowPrompt(1);
    EXPECT_EQ(connection.ErrCode(), 2);
    EXPECT_EQ(connection.UserName(), "");
    EXPECT_EQ(connection.ErrCode(), 2);
    EXPECT_EQ(connection.ShowPrompt(), 0);
    EXPECT_EQ(connection.DataStoreName(), "");
    EXPECT_EQ(connection.ErrCode(), 2);

    // A later attachment to a known store replaces the detached state; a bad one undoes it.
    connection.AttachDataStore("default");
    // "default" is accepted here while other tests use "Default", so the store name is looked up
    // without regard to case. The name is reported back as given.
    EXPECT_EQ(connection.ErrCode(), 0);
    EXPECT_EQ(connection.DataStoreName(), "default");
    // An empty name gives code 4 and returns the object to the detached state; the earlier store
    // is not kept.
    connection.AttachDataStore("");
    EXPECT_EQ(connection.ErrCode(), 4);
    EXPECT_EQ(connection.DataStoreName(), "");
}

TEST_F(VXDBConnectionTest, SettingsReadBackOnTheDefaultConnection) {
    VXDBConnection connection = connectionForDataStore("Default");
    ASSERT_EQ(connection.ErrCode(), 0);
    EXPECT_EQ(connection.DataStoreName(), "Default");
    // The built-in settings of the default connection.
    EXPECT_EQ(connection.OdbcDatasourceName(), kDefaultDataSourceName);
    EXPECT_EQ(connection.UserName(), "sa");
    EXPECT_EQ(connection.ShowPrompt(), 3);

    // Each setter is paired with its getter through pointers to members, so one loop covers every
    // text setting.
    struct Case {
        const char* name;
        void (VXDBConnection::*set)(const std::string&);
        std::string (VXDBConnection::*get)();
    };
    const std::vector<Case> cases = {
        {"UserName", &VXDBConnection::setUserName, &VXDBConnection::UserName},
        {"UserPassword", &VXDBConnection::setUserPassword, &VXDBConnection::UserPassword},
        {"OdbcDatasourceName", &VXDBConnection::setOdbcDatasourceName,
         &VXDBConnection::OdbcDatasourceName},
        {"OdbcFileDatasourceName", &VXDBConnection::setOdbcFileDatasourceName,
         &VXDBConnection::OdbcFileDatasourceName},
        {"OdbcDriverName", &VXDBConnection::setOdbcDriverName, &VXDBConnection::OdbcDriverName},
        {"ConnectionData", &VXDBConnection::setConnectionData, &VXDBConnection::ConnectionData},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The value holds non-ASCII bytes, ';' and '=', and it must come back unchanged, so
        // settings are stored as given and never parsed as connection-string syntax.
        const std::string value = std::string(c.name) + " S\xc3\xa3o;x=1";
        (connection.*c.set)(value);
        EXPECT_EQ(connection.ErrCode(), 0);
        EXPECT_EQ((connection.*c.get)(), value);
        EXPECT_EQ(connection.ErrCode(), 0);
        EXPECT_EQ(connection.ErrDescription(), "No Error");
    }
    // ShowPrompt takes a negative number without complaint and returns it.
    connection.setShowPrompt(-7);
    EXPECT_EQ(connection.ErrCode(), 0);
    EXPECT_EQ(connection.ShowPrompt(), -7);

    // Settings the default connection leaves unset read as 0 or "".
    EXPECT_EQ(connection.ConnectionMethod(), 0);
    EXPECT_EQ(connection.JdbcDriverName(), "");
    EXPECT_EQ(connection.CustomJdbcURL(), "");
    EXPECT_EQ(connection.UseCustomJdbcURL(), 0);
}

TEST_F(VXDBConnectionTest, ReopensTheConnectionWithNewSettingsUnderTheSameHandle) {
    // Two separate databases each hold a marker row with a different name, so the query result
    // shows which one the connection reaches.
    test::TestDatabase other(test::Backend::Sqlite, false);
    other.exec("CREATE TABLE marker (name TEXT); INSERT INTO marker VALUES ('other')");
    other.registerAs("OtherStore");
    m_default.exec("CREATE TABLE marker (name TEXT); INSERT INTO marker VALUES ('default')");

    VXDBConnection connection = connectionForDataStore("Default");
    // DbConnection is the library's global handle; it is saved so the reconnect can be shown to
    // reuse it.
    const std::int16_t handle = DbConnection;
    EXPECT_EQ(scalarThroughDefault("T1", "SELECT name FROM marker"), "default");

    // Changing the data source name alone does not switch databases. Disconnect drops the link,
    // which is why the helper's query returns "<failed>", and Connect opens the new source.
    connection.setOdbcDatasourceName("OtherStore");
    EXPECT_EQ(connection.Disconnect(), 0);
    EXPECT_EQ(scalarThroughDefault("T1", "SELECT name FROM marker"), "<failed>");
    EXPECT_EQ(connection.Connect(), 0);
    EXPECT_EQ(DbConnection, handle);
    EXPECT_EQ(scalarThroughDefault("T1", "SELECT name FROM marker"), "other");
}

TEST_F(VXDBConnectionTest, ConnectThatTheLibraryRefusesGivesThree) {
    // A SQLite data source whose file lies in folders that do not exist, so the library refuses to
    // open it.
    db::DataSource unreachable;
    unreachable.driver = db::DriverKind::Sqlite;
    unreachable.database = (m_folder.path() / "missing" / "folder" / "x.db").string();
    db::registerDataSource("Unreachable", unreachable);

    VXDBConnection connection = connectionForDataStore("Default");
    connection.setOdbcDatasourceName("Unreachable");
    // The library's refusal becomes code 3 with a generic message. The library's own detail is
    // read through VX_DB_GetFirstConnError on the global handle and carries a nonzero native code.
    EXPECT_EQ(connection.Connect(), 3);
    EXPECT_EQ(connection.ErrDescription(), "Internal Error: Function call failed");
    std::string text1;
    std::string text2;
    std::int32_t native = 0;
    db::VX_DB_GetFirstConnError(DbConnection, 512, text1, 512, text2, native);
    EXPECT_NE(native, 0);
}

}  // namespace
}  // namespace vx::data
