// The opening of the configured connection on real folders (drive C in a temporary folder),
// the default SQLite database and the test PostgreSQL server, directly and through psqlODBC:
// bringing old files over, the GRAVASESSAO calls, the kinds of database, and bad files.
#include "data/connection/pdbopen.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "data/connection/rec_dbconn_item.h"
#include "data/connection/vx_db_connection.h"
#include "data/secrets/secret_settings.h"
#include "data/secrets/vx_crypt_s.h"
#include "data/statements/db_layer.h"
#include "data/statements/default_connection.h"
#include "platform/dblib/data_source.h"
#include "platform/dblib/vx_db.h"
#include "platform/os/profile.h"
#include "runtime/text/string_functions.h"
#include "runtime/text/text_util.h"
#include "runtime/vx_error.h"
#include "support/scalar_through_default.h"
#include "support/test_databases.h"
#include "support/test_support.h"

namespace vx::data {
namespace {

namespace db = platform::dblib;
using platform::events::MessageButtons;
using platform::events::MessageIcon;

// A sentinel placed in the kind before PDBOPEN runs: finding it afterward shows PDBOPEN never set
// the kind.
constexpr std::int16_t kUntouched = 99;
// Both paths are relative to the drive root that test::ScopedDrives sets up: kCfg is the
// configuration file read first, and kOld is the older file that gets copied into the
// configuration folder.
constexpr const char* kCfg = "ventrixa/ruvudoda.cfg";
constexpr const char* kOld = "vare/imagens/ruvudoda.xml";
// Compared byte for byte with the message box text, so both constants must match the shown texts
// exactly.
constexpr const char* kNotFound =
    "Arquivo c:\\vare\\imagens\\ruvudoda.xml ou c:\\ventrixa\\ruvudoda.cfg N\xc3\xa3o "
    "encontrado!!!";
constexpr const char* kInvalid = "Estrutura do Arquivo Inv\xc3\xa1lida!!!";

// An unset variable reads as an empty string instead of null, so pgServer gives ":" rather than
// failing.
std::string env(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : value;
}

// The host and port of the test PostgreSQL server, written into the record's server field.
std::string pgServer() {
    return env("VX_TEST_PG_HOST") + ":" + env("VX_TEST_PG_PORT");
}

// The settings of a record as write-config takes them; the password is given in the clear
// and enciphered under a new key.
class Config {
public:
    // The kind is the only setting a record needs; every other one keeps the value declared below,
    // and the data store defaults to "Default".
    explicit Config(std::int16_t kind) : m_kind(kind) {}
    Config& dataStore(const std::string& v) {
        m_dataStore = v;
        return *this;
    }
    Config& dataSource(const std::string& v) {
        m_dataSource = v;
        return *this;
    }
    Config& user(const std::string& v) {
        m_user = v;
        return *this;
    }
    Config& password(const std::string& v) {
        m_password = v;
        return *this;
    }
    Config& connectionData(const std::string& v) {
        m_connectionData = v;
        return *this;
    }
    Config& server(const std::string& v) {
        m_server = v;
        return *this;
    }

    // Each call draws a new key, so two records built from one Config carry different keys and
    // ciphertexts. DBkey holds "VX" followed by the key, and the invalid-file cases depend on that
    // layout when they cut it or swap it.
    RecDBconn_DBconnItem record() const {
        RecDBconn_DBconnItem r;
        const std::string key = newKey();
        r.setvxTv_RecDBconn_DBconnItem_Dbtipo(m_kind);
        r.setvxTv_RecDBconn_DBconnItem_Getdatastore(m_dataStore);
        r.setvxTv_RecDBconn_DBconnItem_Odbcdatasourcename(m_dataSource);
        r.setvxTv_RecDBconn_DBconnItem_Username(m_user);
        r.setvxTv_RecDBconn_DBconnItem_Userpassword(encipherWithKey(m_password, key));
        r.setvxTv_RecDBconn_DBconnItem_Connectiondata(m_connectionData);
        // The server goes into the Odbcdriver field, and the PostgreSQL case expects it back as
        // SERVER= in the connection data.
        r.setvxTv_RecDBconn_DBconnItem_Odbcdriver(m_server);
        r.setvxTv_RecDBconn_DBconnItem_Dbkey("VX" + key);
        return r;
    }
    std::string xml() const { return record().toxml(); }

private:
    std::int16_t m_kind;
    std::string m_dataStore = "Default";
    std::string m_dataSource;
    std::string m_user;
    std::string m_password;
    std::string m_connectionData;
    std::string m_server;
};

// A record element with `count` attributes, which the XML parser checks against each other.
std::string manyAttributes(int count) {
    std::string xml = "<DBconn.DBconnItem xmlns=\"txawk603_P6X\"";
    for (int i = 0; i < count; ++i) {
        // Every attribute gets its own name (a0, a1, …), so the file stays well-formed while
        // checking each attribute against the others grows with the square of the count.
        xml += " a" + std::to_string(i) + "=\"\"";
    }
    return xml + "><UserName>u</UserName></DBconn.DBconnItem>\n";
}

// A record with a blank user, told apart by its kind.
std::string blankUserFile(std::int16_t kind) {
    RecDBconn_DBconnItem r;
    // Only the kind is set, and the user stays blank. The kind PDBOPEN returns therefore shows
    // which file it read.
    r.setvxTv_RecDBconn_DBconnItem_Dbtipo(kind);
    return r.toxml();
}

class PdbopenTest : public ::testing::Test {
protected:
    PdbopenTest() {
        // Settings are read from an empty temporary folder, so no real settings file reaches
        // PDBOPEN.
        platform::os::setProgramSettingsFile(m_settings.path() / "test.ini");
        // The default SQLite database is registered under the default data source name, so every
        // path that keeps the default connection lands in it.
        m_default.registerAs(kDefaultDataSourceName);
    }
    ~PdbopenTest() override {
        // The destructor body runs before the members are destroyed, so DbEnd closes the
        // connection while m_default's database still exists.
        DbEnd();
        db::clearRegisteredDataSources();
        platform::os::setProgramSettingsFile({});
    }

    // PDBOPEN as the duplication window calls it; answers the database kind.
    static std::int16_t open() {
        std::int16_t kind = kUntouched;
        // Mode 1 is the one that opens; OtherModesDoNothing shows that mode 0 changes nothing.
        PDBOPEN(kind, 1);
        return kind;
    }

    static bool declared(const char* id) {
        std::int16_t handle = -1;
        // DbConnection is -1 when nothing is open, so the check is made only on an open
        // connection. The declared statement id shows which path PDBOPEN took: P08602 for no file,
        // P08604 for an invalid file, P08605 for a blank user, and P08606 when PDBOPEN stays on
        // the default connection and calls GRAVASESSAO there for kind 2.
        return DbConnection != -1 && db::VX_DB_StmtIsDef(DbConnection, id, handle) != 0;
    }

    // The GRAVASESSAO calls recorded in a database, as their tokens.
    static std::vector<std::string> calls(const test::TestDatabase& database) {
        // Each call adds one row, so comparing whole vectors also checks how many calls were made.
        std::vector<std::string> tokens;
        for (const auto& row : database.query("SELECT token FROM gravasessao_calls")) {
            tokens.push_back(row.at(0));
        }
        return tokens;
    }

    std::vector<std::string> messages() const {
        std::vector<std::string> texts;
        for (const auto& shown : m_boxes.shown()) {
            // Any box with another icon or other buttons fails the test, not only one with
            // unexpected text.
            EXPECT_EQ(shown.icon, MessageIcon::Information);
            EXPECT_EQ(shown.buttons, MessageButtons::Ok);
            texts.push_back(shown.text);
        }
        return texts;
    }

    test::ScopedDrives m_drives;
    test::TempDir m_settings;
    test::TestDatabase m_default{test::Backend::Sqlite, true};
    test::RecordingMessageBoxes m_boxes;
};

TEST_F(PdbopenTest, OtherModesDoNothing) {
    std::int16_t kind = kUntouched;
    PDBOPEN(kind, 0);
    EXPECT_EQ(kind, kUntouched);
    EXPECT_FALSE(DbConnected);
    EXPECT_TRUE(m_boxes.shown().empty());
    // Mode 0 does not even create the configuration folder.
    EXPECT_FALSE(std::filesystem::exists(m_drives.native("ventrixa")));
}

TEST_F(PdbopenTest, BringsOldFilesOver) {
    using Files = std::vector<std::pair<std::string, std::optional<std::string>>>;
    // The two files carry different kinds, so a returned 11 means the old file was read and 12
    // means the configuration file was.
    const std::string old = blankUserFile(11);
    const std::string cfg = blankUserFile(12);
    struct Case {
        const char* name;
        Files before;
        // before lists the files written under the drive root, after the bytes expected once
        // PDBOPEN returns, kind its result, and messages the texts of the boxes in order.
        Files after;  // nullopt: no such file
        std::int16_t kind;
        std::vector<std::string> messages;
    };
    // An old file is copied byte for byte, byte-order mark and CR LF included, to RUVUDODA.cfg
    // with its name in upper case, and then read. An existing configuration file wins, and nothing
    // is copied. An old file whose first line is not the start tag is read but not copied. An
    // empty one is deleted and reported as missing. Numbered files are copied only when they start
    // with the tag and are not empty, and RUVUDODA11 is not copied. When the folder cannot be
    // made, the old file is read where it lies.
    const std::vector<Case> cases = {
        {"old file only", {{kOld, old}}, {{kOld, old}, {"ventrixa/RUVUDODA.cfg", old}}, 11, {}},
        {"both files", {{kOld, old}, {kCfg, cfg}}, {{kOld, old}, {kCfg, cfg}}, 12, {}},
        {"first line not the start tag",
         {{kOld, "<?xml version=\"1.0\"?>\n" + old}},
         {{kOld, "<?xml version=\"1.0\"?>\n" + old}, {"ventrixa/RUVUDODA.cfg", std::nullopt}},
         11,
         {}},
        {"byte-order mark and CR LF",
         {{kOld, "\xef\xbb\xbf" + runtime::StrReplace(old, "\n", "\r\n")}},
         {{"ventrixa/RUVUDODA.cfg", "\xef\xbb\xbf" + runtime::StrReplace(old, "\n", "\r\n")}},
         11,
         {}},
        {"names in other cases",
         {{"VARE/Imagens/RuVuDoDa.XML", old}},
         {{"ventrixa/RUVUDODA.cfg", old}},
         11,
         {}},
        {"empty old file",
         {{kOld, ""}},
         {{kOld, std::nullopt}, {"ventrixa/RUVUDODA.cfg", std::nullopt}},
         kUntouched,
         {kNotFound}},
        {"numbered files",
         {{"vare/imagens/RUVUDODA3.xml", old},
          {"vare/imagens/RUVUDODA4.xml", ""},
          {"vare/imagens/RUVUDODA5.xml", "<other/>\n" + old},
          {"vare/imagens/RUVUDODA10.xml", old},
          {"vare/imagens/RUVUDODA11.xml", old}},
         {{"ventrixa/RUVUDODA3.cfg", old},
          {"vare/imagens/RUVUDODA4.xml", std::nullopt},
          {"ventrixa/RUVUDODA5.cfg", std::nullopt},
          {"vare/imagens/RUVUDODA5.xml", "<other/>\n" + old},
          {"ventrixa/RUVUDODA10.cfg", old},
          {"ventrixa/RUVUDODA11.cfg", std::nullopt}},
         kUntouched,
         {kNotFound}},
        {"configuration folder cannot be made",
         {{"ventrixa", "a file where the folder belongs"}, {kOld, old}},
         {{"ventrixa", "a file where the folder belongs"}, {kOld, old}},
         11,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own drives and message recorder, so files and boxes from one case
        // never reach the next.
        test::ScopedDrives drives;
        test::RecordingMessageBoxes boxes;
        for (const auto& [path, bytes] : c.before) {
            // Every before entry holds bytes; only after entries use nullopt.
            drives.write(path, *bytes);
        }
        std::int16_t kind = kUntouched;
        PDBOPEN(kind, 1);
        EXPECT_EQ(kind, c.kind);
        for (const auto& [path, bytes] : c.after) {
            SCOPED_TRACE(path);
            if (bytes) {
                EXPECT_EQ(test::readFile(drives.native(path)), *bytes);
            } else {
                EXPECT_FALSE(std::filesystem::exists(drives.native(path)));
            }
        }
        std::vector<std::string> shown;
        for (const auto& box : boxes.shown()) {
            shown.push_back(box.text);
        }
        EXPECT_EQ(shown, c.messages);
        // In the case where the folder cannot be made, a file stands at that path, so this only
        // checks that something named ventrixa exists.
        EXPECT_TRUE(std::filesystem::exists(drives.native("ventrixa")));
        // No half-made copy is left behind.
        for (const auto& entry : std::filesystem::directory_iterator(drives.root() / "c")) {
            if (entry.is_directory()) {
                for (const auto& file : std::filesystem::directory_iterator(entry.path())) {
                    EXPECT_NE(file.path().extension(), ".tmp") << file.path();
                }
            }
        }
    }
}

TEST_F(PdbopenTest, WithoutConfigurationKeepsTheDefaultAndSaysWhatItLookedFor) {
    // With no file, PDBOPEN declares P08602 and calls GRAVASESSAO once on the default database
    // with the current token. It also creates the configuration folder, even though nothing was
    // copied.
    EXPECT_EQ(open(), kUntouched);
    EXPECT_EQ(messages(), std::vector<std::string>{kNotFound});
    EXPECT_TRUE(declared("P08602"));
    EXPECT_EQ(calls(m_default), std::vector<std::string>{callToken()});
    // The token is 32 characters long.
    EXPECT_EQ(callToken().size(), 32u);
    EXPECT_TRUE(std::filesystem::is_directory(m_drives.native("ventrixa")));
}

TEST_F(PdbopenTest, BlankUserKeepsTheDefaultConnection) {
    // A user of only spaces counts as blank, so PDBOPEN stays on the default source instead of
    // "Elsewhere" and still returns the record's kind.
    RecDBconn_DBconnItem r = Config(3).dataSource("Elsewhere").user("   ").record();
    m_drives.write(kCfg, r.toxml());
    EXPECT_EQ(open(), 3);
    EXPECT_TRUE(messages().empty());
    EXPECT_TRUE(declared("P08605"));
    EXPECT_EQ(calls(m_default), std::vector<std::string>{callToken()});
    VXDBConnection connection = connectionForDataStore("Default");
    EXPECT_EQ(connection.OdbcDatasourceName(), kDefaultDataSourceName);
}

TEST_F(PdbopenTest, KindThatIsNoNumberIsZero) {
    // A kind that is not a number reads as 0; with the user also blank, the blank-user path
    // (P08605) runs.
    m_drives.write(kCfg,
                   "<DBconn.DBconnItem xmlns=\"txawk603_P6X\">\n<DBtipo>dois</DBtipo>\n"
                   "<UserName></UserName>\n</DBconn.DBconnItem>\n");
    EXPECT_EQ(open(), 0);
    EXPECT_TRUE(declared("P08605"));
}

TEST_F(PdbopenTest, FilesThatAreNoRecordAreReportedAndChangeNothing) {
    const std::string good = Config(1).dataSource("Elsewhere").user("u").password("segredo").xml();
    RecDBconn_DBconnItem shortKey = Config(1).user("u").password("segredo").record();
    // A DBkey of only "VX" leaves nothing after the prefix.
    shortKey.setvxTv_RecDBconn_DBconnItem_Dbkey("VX");
    RecDBconn_DBconnItem keyTooShort = Config(1).user("u").password("segredo").record();
    keyTooShort.setvxTv_RecDBconn_DBconnItem_Dbkey(
        runtime::leftChars(keyTooShort.getvxTv_RecDBconn_DBconnItem_Dbkey(), 33));
    struct Case {
        const char* name;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"empty", ""},
        {"not XML", "DATABASE=estoque;SERVER=db1\r\n"},
        {"truncated", good.substr(0, good.size() / 2)},
        {"binary", std::string("\x00\x01\x02\xff\xfe\x80\x90", 7)},
        {"unknown element", runtime::StrReplace(good, "<Alias>", "<Apelido></Apelido><Alias>")},
        {"element of another namespace",
         runtime::StrReplace(good, "<UserName>", "<UserName xmlns=\"other\">")},
        {"another document element", runtime::StrReplace(good, "DBconn.DBconnItem", "Config")},
        {"record in another namespace", runtime::StrReplace(good, "txawk603_P6X", "other")},
        {"DBkey shorter than 3 characters", shortKey.toxml()},
        {"key of 31 characters", keyTooShort.toxml()},
        // Larger than any record: refused unread, however well-formed.
        {"good record past 64 KB", good + "<!--" + std::string(64 * 1024, ' ') + "-->\n"},
        {"40 000 attributes", manyAttributes(40'000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ScopedDrives drives;
        test::RecordingMessageBoxes boxes;
        drives.write(kCfg, c.bytes);
        // The count is taken first, since earlier cases add calls to m_default; each refused file
        // must add exactly one.
        const std::size_t before = calls(m_default).size();
        EXPECT_EQ(open(), kUntouched);
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].text, kInvalid);
        EXPECT_TRUE(declared("P08604"));
        EXPECT_EQ(calls(m_default).size(), before + 1);
        EXPECT_EQ(connectionForDataStore("Default").OdbcDatasourceName(), kDefaultDataSourceName);
        // A refused file is left exactly as written: it is neither deleted nor rewritten.
        EXPECT_EQ(test::readFile(drives.native(kCfg)), c.bytes);
    }
    // 200 MB (a sparse file): refused as soon as it passes the cap, never read whole.
    test::ScopedDrives drives;
    test::RecordingMessageBoxes boxes;
    // The good record is extended to 200 << 20 = 209,715,200 bytes, far past the 64 KB case above.
    std::filesystem::resize_file(drives.write(kCfg, good), std::uintmax_t{200} << 20);
    EXPECT_EQ(open(), kUntouched);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, kInvalid);
}

TEST_F(PdbopenTest, UnknownDataStoreKeepsTheDefaultAndStillCallsForSqlServer) {
    // Data store "Nope" is unknown, so the default connection stays. Because the kind is 2,
    // GRAVASESSAO is still called on the default database, and P08606 is declared.
    m_drives.write(
        kCfg,
        Config(2).dataStore("Nope").dataSource("Elsewhere").user("u").connectionData("x").xml());
    EXPECT_EQ(open(), 2);
    EXPECT_TRUE(messages().empty());
    EXPECT_TRUE(declared("P08606"));
    EXPECT_EQ(calls(m_default), std::vector<std::string>{callToken()});
    EXPECT_EQ(connectionForDataStore("Default").OdbcDatasourceName(), kDefaultDataSourceName);
}

TEST_F(PdbopenTest, PostgreSqlKindConnectsAsPostgresToTheLowerCaseDatabase) {
    test::TestDatabase pg(test::Backend::Postgres, true);
    // The source is registered without an account, so the login that succeeds can only come from
    // what PDBOPEN builds.
    db::registerDataSource("PgStore", pg.sourceWithoutAccount());
    // For kind 3 the built-in postgres account logs in, with its password taken from this
    // variable; the record's user and key are not used.
    test::ScopedEnv password("VX_POSTGRES_PASSWORD", test::TestDatabase::serverPassword().c_str());
    RecDBconn_DBconnItem r = Config(3)
                                 .dataSource("PgStore")
                                 .user("operador")
                                 .connectionData(runtime::toUpper(pg.databaseName()))
                                 .server(pgServer())
                                 .record();
    r.setvxTv_RecDBconn_DBconnItem_Dbkey("X");  // not needed: the built-in account logs in
    m_drives.write(kCfg, r.toxml());

    EXPECT_EQ(open(), 3);
    EXPECT_TRUE(messages().empty());
    VXDBConnection connection = connectionForDataStore("Default");
    // The record's connection data is not used as given: PDBOPEN builds DATABASE=, SERVER= from
    // the server field, and a fixed Encoding=UNICODE.
    EXPECT_EQ(connection.ConnectionData(),
              "DATABASE=" + pg.databaseName() + ";SERVER=" + pgServer() + ";Encoding=UNICODE;");
    EXPECT_EQ(connection.UserName(), "postgres");
    EXPECT_EQ(scalarThroughDefault("T1", "SELECT current_database()"), pg.databaseName());
    EXPECT_EQ(scalarThroughDefault("T2", "SELECT current_user"), "postgres");
    // The PostgreSQL kind calls GRAVASESSAO on neither database and does not declare P08606.
    EXPECT_FALSE(declared("P08606"));
    EXPECT_TRUE(calls(pg).empty());
    EXPECT_TRUE(calls(m_default).empty());
}

TEST_F(PdbopenTest, SqlServerKindConnectsAsSaAndCallsGravasessao) {
    test::TestDatabase pg(test::Backend::Postgres, true);
    db::registerDataSource("PgStore", pg.sourceWithoutAccount());
    // Kind 2 logs in as sa with the password from VX_SQLSERVER_PASSWORD, so the record's "not
    // used" password never reaches the server.
    test::ScopedEnv password("VX_SQLSERVER_PASSWORD", test::TestDatabase::serverPassword().c_str());
    m_drives.write(kCfg, Config(2)
                             .dataSource("PgStore")
                             .user("operador")
                             .password("not used")
                             .connectionData(pg.databaseName())
                             .server(pgServer())
                             .xml());

    EXPECT_EQ(open(), 2);
    EXPECT_TRUE(messages().empty());
    // The call lands in the record's database, not in the default one.
    EXPECT_EQ(calls(pg), std::vector<std::string>{callToken()});
    EXPECT_TRUE(calls(m_default).empty());
    EXPECT_EQ(scalarThroughDefault("T1", "SELECT current_user"), "sa");
}

TEST_F(PdbopenTest, SqlServerKindThroughAnOdbcDsn) {
    test::TestDatabase pg(test::Backend::Postgres, true);
    // unixODBC keeps what it read of a DSN for a while: a DSN named after this database keeps
    // other runs off it.
    const std::string dsn = pg.databaseName();
    test::TempDir dir;
    // ODBCINI points unixODBC at a temporary odbc.ini whose DSN names the server "nowhere" and the
    // database postgres. Because the call still reaches pg's database, the record's server and
    // database must win over the DSN's.
    test::ScopedEnv odbcIni(
        "ODBCINI", dir.write("odbc.ini", "[" + dsn +
                                             "]\nDriver=PostgreSQL Unicode\nServername=nowhere\n"
                                             "Port=" +
                                             env("VX_TEST_PG_PORT") + "\nDatabase=postgres\n")
                       .c_str());
    test::ScopedEnv password("VX_SQLSERVER_PASSWORD", test::TestDatabase::serverPassword().c_str());
    m_drives.write(kCfg, Config(2)
                             .dataSource(dsn)
                             .user("operador")
                             .connectionData(pg.databaseName())
                             .server(env("VX_TEST_PG_HOST"))
                             .xml());

    EXPECT_EQ(open(), 2);
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(calls(pg), std::vector<std::string>{callToken()});
    EXPECT_EQ(scalarThroughDefault("T1", "SELECT current_user"), "sa");
}

TEST_F(PdbopenTest, OtherKindLogsInWithTheRecordsOwnAccount) {
    // Kind 1 uses neither built-in account: it logs in with the record's user and deciphered
    // password and calls no GRAVASESSAO.
    test::TestDatabase pg(test::Backend::Postgres, true);
    db::registerDataSource("PgStore", pg.sourceWithoutAccount());
    m_drives.write(kCfg, Config(1)
                             .dataSource("PgStore")
                             .user(test::TestDatabase::serverUser())
                             .password(test::TestDatabase::serverPassword())
                             .connectionData("DATABASE=" + pg.databaseName() + ";")
                             .xml());

    EXPECT_EQ(open(), 1);
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(scalarThroughDefault("T1", "SELECT current_database()"), pg.databaseName());
    EXPECT_EQ(scalarThroughDefault("T2", "SELECT current_user"), test::TestDatabase::serverUser());
    EXPECT_TRUE(calls(pg).empty());
}

TEST_F(PdbopenTest, AccountTheDatabaseRefusesStopsWithItsOwnText) {
    test::TestDatabase pg(test::Backend::Postgres, true);
    db::registerDataSource("PgStore", pg.sourceWithoutAccount());
    const std::string wrong = "Wrong-Pass-42";
    RecDBconn_DBconnItem otherKey = Config(1)
                                        .dataSource("PgStore")
                                        .user(test::TestDatabase::serverUser())
                                        .password(test::TestDatabase::serverPassword())
                                        .connectionData("DATABASE=" + pg.databaseName())
                                        .record();
    // A fresh key replaces the one the password was enciphered under, so deciphering no longer
    // yields the real password.
    otherKey.setvxTv_RecDBconn_DBconnItem_Dbkey("VX" + newKey());
    struct Case {
        const char* name;
        std::string file;
        const char* sqlServerPassword;
    };
    const std::vector<Case> cases = {
        {"built-in password refused",
         Config(2)
             .dataSource("PgStore")
             .user("operador")
             .connectionData(pg.databaseName())
             .server(pgServer())
             .xml(),
         wrong.c_str()},
        {"password enciphered under another key", otherKey.toxml(), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first case sets the built-in password to a wrong one; the second does not rely on
        // the built-in account at all.
        test::ScopedEnv password("VX_SQLSERVER_PASSWORD", c.sqlServerPassword);
        m_drives.write(kCfg, c.file);
        try {
            open();
            // Reached only if open returns instead of throwing.
            ADD_FAILURE() << "opened";
        } catch (const runtime::VxError& error) {
            // A refused login is raised as error 1060 instead of falling back to the default
            // connection.
            EXPECT_EQ(error.number(), 1060);
            // The login failure as SQL Server numbers it, with the database's own text.
            EXPECT_NE(error.description().find("Error code:  18456 in PDBOPEN Text is: '"),
                      std::string::npos)
                << error.description();
            // The password that was tried must not appear in the error text.
            EXPECT_EQ(error.description().find(wrong), std::string::npos);
        }
        // A failed login leaves no GRAVASESSAO call and DbStarted false. DbEnd then clears the
        // state before the next case writes its file.
        EXPECT_TRUE(calls(pg).empty());
        EXPECT_FALSE(DbStarted);
        DbEnd();
    }
}

}  // namespace
}  // namespace vx::data
