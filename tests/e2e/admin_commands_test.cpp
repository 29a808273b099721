// The administration commands run as the built program: write-config with the password on
// standard input, its file read back and opened by PDBOPEN on the test PostgreSQL server,
// set-password storing enciphered, and the usage errors and failures.
#include <gtest/gtest.h>

#include <QProcess>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "data/connection/pdbopen.h"
#include "data/connection/rec_dbconn_item.h"
#include "data/secrets/secret_settings.h"
#include "data/secrets/vx_crypt_s.h"
#include "data/statements/db_layer.h"
#include "platform/dblib/data_source.h"
#include "platform/os/profile.h"
#include "program_runner.h"
#include "runtime/text/text_util.h"
#include "support/test_databases.h"
#include "support/test_support.h"

namespace vx::app {
namespace {

namespace fs = std::filesystem;

// A settings file of its own whose drive C lives in a temporary folder; the test process
// reads the same settings, so that it deciphers with the same key material as the program.
class AdminCommandsTest : public ::testing::Test {
protected:
    // The settings file maps drive C to the ScopedDrives root and sets a data path. It is then
    // made this process's settings file too, so that builtInPassword and decipherWithKey read the
    // same file as the program run with --settings.
    AdminCommandsTest() {
        m_ini = m_dir.write(
            "test.ini", "[Paths]\nDriveRoot=" + m_drives.root().string() +
                            "\n\n[VXFiles]\nDataPath=" + (m_dir.path() / "data").string() + "\n");
        platform::os::setProgramSettingsFile(m_ini);
    }
    // The connection is ended before the sources are cleared, and the settings file is reset last.
    ~AdminCommandsTest() override {
        data::DbEnd();
        platform::dblib::clearRegisteredDataSources();
        platform::os::setProgramSettingsFile({});
    }

    // Every run gets --settings with the fixture's file in front of its own arguments. input
    // becomes the program's standard input.
    test::ProgramResult run(const std::vector<std::string>& arguments,
                            const std::string& input = {}) {
        test::ProgramRun run;
        run.arguments = {"--settings", m_ini.string()};
        run.arguments.insert(run.arguments.end(), arguments.begin(), arguments.end());
        run.input = input;
        return test::runProgram(run);
    }

    // This is where write-config puts its file when no --output is given.
    fs::path configFile() const { return m_drives.native("ventrixa/ruvudoda.cfg"); }

    // fromxml must return more than zero. On failure the file's text is printed with the message.
    static data::RecDBconn_DBconnItem readBack(const fs::path& file) {
        data::RecDBconn_DBconnItem record;
        EXPECT_GT(record.fromxml(test::readFile(file)), 0) << test::readFile(file);
        return record;
    }

    // The key is cut out of the stored Dbkey with midChars(…, 3, 37) and then used to decipher the
    // stored password.
    static std::string decipheredPassword(const data::RecDBconn_DBconnItem& record) {
        return data::decipherWithKey(
            record.getvxTv_RecDBconn_DBconnItem_Userpassword(),
            runtime::midChars(record.getvxTv_RecDBconn_DBconnItem_Dbkey(), 3, 37));
    }

    test::TempDir m_dir;
    test::ScopedDrives m_drives;
    fs::path m_ini;
};

// The password holds a blank and a two-byte UTF-8 character. It must appear in none of the file,
// stdout or stderr. The blanks around the user are trimmed. For kind 1 the database and server
// become the text "DATABASE=…;SERVER=…;". The server also lands in Odbcdriver, the datastore is
// Default, and the Dbkey is 34 characters long.
TEST_F(AdminCommandsTest, WriteConfigKeepsThePasswordEnciphered) {
    const std::string password = "S3cr3t pass\xc3\xa7";
    const test::ProgramResult result =
        run({"write-config", "--kind", "1", "--datasource", "Estoque", "--user", " operador ",
             "--database", "estoque", "--server", "db1:5432"},
            password + "\n");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::string text = test::readFile(configFile());
    EXPECT_EQ(text.find(password), std::string::npos);
    EXPECT_EQ(result.out.find(password), std::string::npos);
    EXPECT_EQ(result.err.find(password), std::string::npos);
    // The form the old location's files have, so the file may also be placed there.
    EXPECT_EQ(text.rfind("<DBconn.DBconnItem xmlns=\"txawk603_P6X\">\n", 0), 0u);
    EXPECT_EQ(fs::status(configFile()).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);

    const data::RecDBconn_DBconnItem record = readBack(configFile());
    EXPECT_EQ(record.getvxTv_RecDBconn_DBconnItem_Dbtipo(), 1);
    EXPECT_EQ(record.getvxTv_RecDBconn_DBconnItem_Getdatastore(), "Default");
    EXPECT_EQ(record.getvxTv_RecDBconn_DBconnItem_Odbcdatasourcename(), "Estoque");
    EXPECT_EQ(record.getvxTv_RecDBconn_DBconnItem_Username(), "operador");
    EXPECT_EQ(record.getvxTv_RecDBconn_DBconnItem_Connectiondata(),
              "DATABASE=estoque;SERVER=db1:5432;");
    EXPECT_EQ(record.getvxTv_RecDBconn_DBconnItem_Odbcdriver(), "db1:5432");
    EXPECT_EQ(record.getvxTv_RecDBconn_DBconnItem_Dbkey().size(), 34u);
    EXPECT_EQ(decipheredPassword(record), password);
}

// Kind 3 gets no standard input and still succeeds, so it asks no password and stores one that
// deciphers to empty. Its connection data is the bare database name. An existing file, readable by
// others, is replaced and narrowed to owner read and write, and the default location is left
// unwritten.
TEST_F(AdminCommandsTest, WriteConfigForABuiltInAccountAsksNoPassword) {
    const fs::path output = m_dir.path() / "out" / "config.cfg";
    m_dir.write("out/config.cfg", "old content");
    fs::permissions(output, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                fs::perms::others_read);
    const test::ProgramResult result =
        run({"write-config", "--kind", "3", "--datasource", "Pg", "--user", "operador",
             "--database", "Estoque", "--server", "db1", "--output", output.string()});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find("postgres"), std::string::npos);
    const data::RecDBconn_DBconnItem record = readBack(output);
    EXPECT_EQ(record.getvxTv_RecDBconn_DBconnItem_Dbtipo(), 3);
    EXPECT_EQ(record.getvxTv_RecDBconn_DBconnItem_Connectiondata(), "Estoque");
    EXPECT_EQ(record.getvxTv_RecDBconn_DBconnItem_Odbcdriver(), "db1");
    EXPECT_EQ(decipheredPassword(record), "");
    EXPECT_FALSE(fs::exists(configFile()));
    // Replaced whole: nothing but the file is left in its folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(output.parent_path()), {}), 1);
    // It holds the key of the password: readable by its owner only, also when it was not.
    EXPECT_EQ(fs::status(output).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

// This needs the test PostgreSQL server named by VX_TEST_PG_HOST and VX_TEST_PG_PORT. PDBOPEN then
// runs in this process with the default database registered under the name the opening looks up.
// PgStore is registered without an account and its password comes from VX_SQLSERVER_PASSWORD. The
// opening must show no message box and must record exactly one call carrying callToken in
// gravasessao_calls.
TEST_F(AdminCommandsTest, ConfigurationWrittenIsOpenedOnTheDatabase) {
    test::TestDatabase pg(test::Backend::Postgres, true);
    const std::string server =
        std::string(std::getenv("VX_TEST_PG_HOST")) + ":" + std::getenv("VX_TEST_PG_PORT");
    const test::ProgramResult result =
        run({"write-config", "--kind", "2", "--datasource", "PgStore", "--user", "operador",
             "--database", pg.databaseName(), "--server", server});
    ASSERT_EQ(result.exitCode, 0) << result.err;

    // The program's opening, in this process, on the file the command wrote.
    test::TestDatabase defaultDatabase(test::Backend::Sqlite, true);
    defaultDatabase.registerAs("razuzARU");
    platform::dblib::registerDataSource("PgStore", pg.sourceWithoutAccount());
    test::ScopedEnv password("VX_SQLSERVER_PASSWORD", test::TestDatabase::serverPassword().c_str());
    test::RecordingMessageBoxes boxes;
    std::int16_t kind = 0;
    // PDBOPEN returns the kind read from the written file, 2, through its first argument.
    data::PDBOPEN(kind, 1);
    EXPECT_EQ(kind, 2);
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(pg.query("SELECT token FROM gravasessao_calls"),
              (std::vector<std::vector<std::string>>{{data::callToken()}}));
}

// The password is given twice on standard input. The settings file gains a PostgreSqlPassword
// entry without the plain text and becomes readable by its owner only.
TEST_F(AdminCommandsTest, SetPasswordStoresItEnciphered) {
    const std::string password = "Pg-Secret-1";
    const test::ProgramResult result =
        run({"set-password", "--account", "PostgreSQL"}, password + "\n" + password + "\n");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out.find(password), std::string::npos);
    EXPECT_EQ(result.err.find(password), std::string::npos);
    const std::string settings = test::readFile(m_ini);
    EXPECT_NE(settings.find("PostgreSqlPassword"), std::string::npos);
    EXPECT_EQ(settings.find(password), std::string::npos);
    // The settings file now holds a secret: readable by its owner only.
    EXPECT_EQ(fs::status(m_ini).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    // The environment variable is cleared, so builtInPassword can only find the password in the
    // settings file.
    test::ScopedEnv none("VX_POSTGRES_PASSWORD", nullptr);
    EXPECT_EQ(data::builtInPassword(data::BuiltInAccount::PostgreSql), password);
}

// Runs of set-password at once, each for its own account, on a settings file without key
// material: every password is stored and every one deciphers with the key material stored.
TEST_F(AdminCommandsTest, SetPasswordRunsAtOnceLoseNothing) {
    // The untouched settings file is kept and written back at the start of each round, so every
    // round begins with no key material and no stored password.
    const std::string fresh = test::readFile(m_ini);
    const std::pair<const char*, data::BuiltInAccount> accounts[] = {
        {"sqlserver", data::BuiltInAccount::SqlServer},
        {"postgresql", data::BuiltInAccount::PostgreSql},
        {"default", data::BuiltInAccount::DefaultConnection},
    };
    test::ScopedEnv noSqlServer("VX_SQLSERVER_PASSWORD", nullptr);
    test::ScopedEnv noPostgres("VX_POSTGRES_PASSWORD", nullptr);
    test::ScopedEnv noDefault("VX_DEFAULT_DB_PASSWORD", nullptr);
    // Eight rounds give the three simultaneous writes more chances to interleave.
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        m_dir.write(m_ini.filename().string(), fresh);
        // Every run is started and left waiting for its password; the passwords then go to all
        // of them at once, so that their writes meet.
        std::vector<std::unique_ptr<QProcess>> runs;
        for (const auto& [name, account] : accounts) {
            runs.push_back(std::make_unique<QProcess>());
            runs.back()->start(QString::fromStdString(test::programPath()),
                               {"--settings", QString::fromStdString(m_ini.string()),
                                "set-password", "--account", name});
            ASSERT_TRUE(runs.back()->waitForStarted());
        }
        // The 300 ms pause is meant to let each program reach its password prompt before any input
        // arrives. The pause does not guarantee this.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        for (std::size_t i = 0; i < runs.size(); ++i) {
            const std::string password =
                std::string(accounts[i].first) + "-pw-" + std::to_string(round);
            const std::string input = password + "\n" + password + "\n";
            // write only queues the bytes in QProcess.
            runs[i]->write(input.data(), static_cast<qint64>(input.size()));
        }
        // QProcess sends what it was given only when asked to.
        for (const auto& process : runs) {
            process->waitForBytesWritten();
            // Closing the write channel gives each program the end of its input once the bytes are
            // out.
            process->closeWriteChannel();
        }
        for (const auto& process : runs) {
            ASSERT_TRUE(process->waitForFinished(60'000));
            EXPECT_EQ(process->exitCode(), 0) << process->readAllStandardError().toStdString();
        }
        // Every account must hold this round's password. A run that overwrote another's entry or
        // key material would fail here.
        for (const auto& [name, account] : accounts) {
            EXPECT_EQ(data::builtInPassword(account),
                      std::string(name) + "-pw-" + std::to_string(round))
                << name;
        }
    }
}

// Values the configuration could never carry as given are refused before anything is written:
// longer than a connection setting holds, a NUL (the library would cut there), or ";", "{" or
// "}" in the server, database or user, which would add keys to the connection data.
TEST_F(AdminCommandsTest, WriteConfigRefusesValuesThatCouldNeverServe) {
    // 256 characters are longer than a connection setting holds, so each field given this value
    // must be refused.
    const std::string tooLong(256, 'x');
    struct Case {
        std::vector<std::string> arguments;
        std::string input;
        const char* says;
    };
    const std::vector<std::string> own = {"write-config", "--kind", "1", "--datasource", "D",
                                          "--user",       "u"};
    // with appends extra options to the shared kind 1 arguments, which need a password on input.
    const auto with = [&](std::vector<std::string> extra) {
        std::vector<std::string> arguments = own;
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        return arguments;
    };
    // Kinds 2 and 3 get no input, since they ask no password. The last case is built with an
    // explicit length of 4 so the NUL stays inside the string.
    const std::vector<Case> cases = {
        {with({"--server", "db1;Trusted_Connection=yes"}), "pw\n", "--server"},
        {with({"--database", "estoque;UID=sa"}), "pw\n", "--database"},
        {with({"--database", "{estoque}"}), "pw\n", "--database"},
        {with({"--server", "db1}"}), "pw\n", "--server"},
        {{"write-config", "--kind", "2", "--datasource", "D", "--user", "u;PWD=x"}, "", "--user"},
        {{"write-config", "--kind", "3", "--datasource", "D", "--user", "{u}"}, "", "--user"},
        {with({"--server", tooLong}), "pw\n", "--server"},
        {with({"--database", tooLong}), "pw\n", "--database"},
        {{"write-config", "--kind", "1", "--datasource", tooLong, "--user", "u"},
         "pw\n",
         "--datasource"},
        {{"write-config", "--kind", "1", "--datasource", "D", "--user", tooLong}, "pw\n", "--user"},
        {own, tooLong + "\n", "password"},
        {own, std::string("p\0w\n", 4), "password"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.back() + " / " + c.says);
        const test::ProgramResult result = run(c.arguments, c.input);
        // A refused value ends with exit code 2, like a usage error. The failures below end with
        // 1.
        EXPECT_EQ(result.exitCode, 2) << result.out << result.err;
        EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
        EXPECT_FALSE(fs::exists(configFile()));
    }
}

// Cases: --kind missing, not a number, or 40000. Blank --datasource or --user counts as missing.
// An empty --output is refused. --account is not a write-config option. oracle is no account.
TEST_F(AdminCommandsTest, UsageErrorsWriteNothing) {
    struct Case {
        std::vector<std::string> arguments;
        const char* says;
    };
    const std::vector<Case> cases = {
        {{"write-config", "--datasource", "D", "--user", "u"}, "--kind"},
        {{"write-config", "--kind", "abc", "--datasource", "D", "--user", "u"}, "--kind"},
        {{"write-config", "--kind", "40000", "--datasource", "D", "--user", "u"}, "--kind"},
        {{"write-config", "--kind", "2", "--user", "u"}, "--datasource"},
        {{"write-config", "--kind", "2", "--datasource", " ", "--user", "u"}, "--datasource"},
        {{"write-config", "--kind", "2", "--datasource", "D"}, "--user"},
        {{"write-config", "--kind", "2", "--datasource", "D", "--user", "  "}, "--user"},
        {{"write-config", "--kind", "2", "--datasource", "D", "--user", "u", "--output", ""},
         "--output"},
        {{"write-config", "--kind", "2", "--datasource", "D", "--user", "u", "--account", "x"},
         "--account"},
        {{"set-password"}, "--account"},
        {{"set-password", "--account", "oracle"}, "--account"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.front() + " " + c.says);
        // Every case gets two password lines, so no refusal comes from missing input.
        const test::ProgramResult result = run(c.arguments, "pw\npw\n");
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
        EXPECT_FALSE(fs::exists(configFile()));
        // The settings file must not gain any Password entry.
        EXPECT_EQ(test::readFile(m_ini).find("Password"), std::string::npos);
    }
}

// Writing folder/x makes m_dir/folder a directory, which the "output is a folder" case passes as
// --output.
TEST_F(AdminCommandsTest, FailuresWriteNothing) {
    m_dir.write("folder/x", "");
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        std::string input;
        const char* says;
    };
    // A blank after the password is refused, not trimmed. Control character 0x01 cannot be kept in
    // XML. set-password needs two matching, non-empty lines with no blank around them.
    const std::vector<Case> cases = {
        {"no password",
         {"write-config", "--kind", "1", "--datasource", "D", "--user", "u"},
         "",
         "no password"},
        {"password with a trailing blank",
         {"write-config", "--kind", "1", "--datasource", "D", "--user", "u"},
         "pass \n",
         "blank"},
        {"value XML cannot keep",
         {"write-config", "--kind", "2", "--datasource", "D\x01", "--user", "u"},
         "",
         "characters"},
        {"output is a folder",
         {"write-config", "--kind", "2", "--datasource", "D", "--user", "u", "--output",
          (m_dir.path() / "folder").string()},
         "",
         "cannot write"},
        {"passwords differ", {"set-password", "--account", "sqlserver"}, "one\ntwo\n", "differ"},
        {"password given once", {"set-password", "--account", "sqlserver"}, "one\n", "twice"},
        {"empty password", {"set-password", "--account", "default"}, "\n\n", "empty"},
        {"blank around password", {"set-password", "--account", "default"}, " a\n a\n", "blank"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const test::ProgramResult result = run(c.arguments, c.input);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
        EXPECT_FALSE(fs::exists(configFile()));
        EXPECT_EQ(test::readFile(m_ini).find("Password"), std::string::npos);
    }
}

}  // namespace
}  // namespace vx::app
