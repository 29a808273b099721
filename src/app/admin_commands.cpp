// The administration commands write-config and set-password.
#include "app/admin_commands.h"

#include <cstdint>
#include <exception>
#include <filesystem>
#include <iostream>
#include <limits>
#include <string>
#include <system_error>

#include <QFile>
#include <QSaveFile>

#include "app/terminal.h"
#include "data/connection/pdbopen.h"
#include "data/connection/rec_dbconn_item.h"
#include "data/secrets/secret_settings.h"
#include "data/secrets/vx_crypt_s.h"
#include "platform/os/profile.h"
#include "platform/os/windows_path.h"
#include "runtime/text/text_util.h"

namespace vx::app {

namespace {

// The exit codes of the administration commands: done, failure, usage.
constexpr int kExitDone = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

// The kinds for which write-config stores no password of its own; they sign in with a built-in
// account instead.
constexpr std::int16_t kSqlServer = 2;
constexpr std::int16_t kPostgreSql = 3;

// The two characters that come before the key in DBkey.
constexpr const char* kKeyPrefix = "VX";

// Prints the message with a pointer to --help and answers the usage exit code, 2.
int usage(const std::string& command, const std::string& text) {
    std::cerr << "utilestduplica: " << command << ": " << text << "; see --help\n";
    return kExitUsage;
}

// Prints the message alone and answers the failure exit code, 1.
int failure(const std::string& command, const std::string& text) {
    std::cerr << "utilestduplica: " << command << ": " << text << '\n';
    return kExitFailure;
}

// Answers the trimmed value; an option that was not given yields empty text.
std::string optionText(const QCommandLineParser& parser, const QCommandLineOption& option) {
    return runtime::trim(parser.value(option).toStdString());
}

// The connection data of a kind that takes the library's own: a database name becomes
// "DATABASE=name;", connection data ("KEY=value;...") is kept, and the server is added.
std::string libraryConnectionData(const std::string& database, const std::string& server) {
    // For example, database "stock" with server "db1" gives "DATABASE=stock;SERVER=db1;"; "DSN=x"
    // with server "db1" gives "DSN=x;SERVER=db1;"; both empty give empty text.
    std::string data = database;
    if (!data.empty() && data.find('=') == std::string::npos) {
        data = "DATABASE=" + data + ";";
    }
    if (!server.empty()) {
        if (!data.empty() && data.back() != ';') {
            data += ';';
        }
        data += "SERVER=" + server + ";";
    }
    return data;
}

// Writes `text` to `file` whole or not at all: a temporary file beside it, renamed over it.
// A new file is readable by its owner only, since it holds the enciphered password and its key.
bool writeWhole(const std::filesystem::path& file, const std::string& text, std::string& error) {
    // Errors of these two filesystem calls are dropped: a directory that cannot be made shows up
    // when the open fails.
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    const bool existed = std::filesystem::exists(file, ec);
    // QSaveFile writes a temporary file and replaces the target only on commit, so an early return
    // leaves any old file untouched.
    QSaveFile out(QString::fromStdString(file.string()));
    if (!out.open(QIODevice::WriteOnly)) {
        error = out.errorString().toStdString();
        return false;
    }
    // The write's result is not read here; commit fails if a write error occurred.
    out.write(text.data(), static_cast<qint64>(text.size()));
    if (!out.commit()) {
        error = out.errorString().toStdString();
        return false;
    }
    // Only a file this call created gets owner-only permissions.
    if (!existed) {
        QFile::setPermissions(QString::fromStdString(file.string()),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    return true;
}

}  // namespace

int runWriteConfig(const QCommandLineParser& parser, const AdminOptions& options,
                   const QCommandLineOption& dataSource) {
    const std::string command = "write-config";
    // Kind, data source and user are required; server, database and output are optional.
    if (!parser.isSet(options.kind) || !parser.isSet(dataSource) || !parser.isSet(options.user)) {
        return usage(command, "needs --kind K, --datasource NAME and --user USER");
    }
    bool ok = false;
    // toInt gives an int, but the record holds a 16-bit kind, so values such as 40000 are refused
    // here instead of being truncated.
    const int kindNumber = parser.value(options.kind).trimmed().toInt(&ok);
    if (!ok || kindNumber < std::numeric_limits<std::int16_t>::min() ||
        kindNumber > std::numeric_limits<std::int16_t>::max()) {
        return usage(command,
                     "--kind must be a whole number from -32768 to 32767 (2 SQL Server, "
                     "3 PostgreSQL)");
    }
    const auto kind = static_cast<std::int16_t>(kindNumber);
    const std::string source = optionText(parser, dataSource);
    const std::string user = optionText(parser, options.user);
    const std::string server = optionText(parser, options.server);
    const std::string database = optionText(parser, options.database);
    // Checked after trimming, so a value of only blanks counts as empty.
    if (source.empty()) {
        return usage(command, "--datasource must name a data source");
    }
    if (user.empty()) {
        // A blank user makes the program ignore the whole record.
        return usage(command, "--user must not be blank");
    }
    // Defaults to data::kConfigurationFile; the path is used as given and trimmed only to check
    // that it is not blank.
    const std::string output = parser.isSet(options.output)
                                   ? parser.value(options.output).toStdString()
                                   : std::string(data::kConfigurationFile);
    if (runtime::trim(output).empty()) {
        return usage(command, "--output must name a file");
    }

    // Kinds 2 and 3 log in with the built-in account of their database (set-password).
    const bool ownAccount = kind != kSqlServer && kind != kPostgreSql;
    std::string password;
    // The password is read only for own-account kinds; for kinds 2 and 3 it stays empty, and that
    // empty text is what gets enciphered.
    if (ownAccount && !readSecret("Password of " + user + ": ", password)) {
        return failure(command, "no password was given (standard input ended)");
    }

    try {
        // A new key for each record; it goes into DBkey after kKeyPrefix, so the record carries
        // what deciphers its password.
        const std::string key = data::newKey();
        const std::string enciphered = data::encipherWithKey(password, key);
        // Deciphering with the same key must give back exactly the typed password before anything
        // is written.
        if (data::decipherWithKey(enciphered, key) != password) {
            return failure(command,
                           "the password cannot be kept as typed (does it begin or end with a "
                           "blank?); nothing was written");
        }
        data::RecDBconn_DBconnItem record;
        record.setvxTv_RecDBconn_DBconnItem_Dbtipo(kind);
        record.setvxTv_RecDBconn_DBconnItem_Getdatastore("Default");
        record.setvxTv_RecDBconn_DBconnItem_Odbcdatasourcename(source);
        record.setvxTv_RecDBconn_DBconnItem_Username(user);
        record.setvxTv_RecDBconn_DBconnItem_Userpassword(enciphered);
        // Only own-account kinds get the library form with the server added; kinds 2 and 3 keep
        // the database text as typed.
        record.setvxTv_RecDBconn_DBconnItem_Connectiondata(
            ownAccount ? libraryConnectionData(database, server) : database);
        // The server is also kept in the ODBC driver field.
        record.setvxTv_RecDBconn_DBconnItem_Odbcdriver(server);
        record.setvxTv_RecDBconn_DBconnItem_Dbkey(kKeyPrefix + key);

        // The file must read back as written, or the program would open something else.
        const std::string text = record.toxml();
        data::RecDBconn_DBconnItem check;
        // Serialize, parse back and serialize again must give the same text; a parse answer of
        // zero or less counts as failure.
        if (text.empty() || check.fromxml(text) <= 0 || check.toxml() != text) {
            return failure(command,
                           "a value holds characters the configuration file cannot keep; "
                           "nothing was written");
        }
        const std::filesystem::path file = platform::os::toNativePath(output);
        std::string error;
        if (!writeWhole(file, text, error)) {
            return failure(command, "cannot write " + file.string() + ": " + error);
        }
        std::cout << "Wrote the connection configuration (kind " << kind << ", data source "
                  << source << ", user " << user << ") to " << file.string() << '\n';
        // For kinds 2 and 3, tells which built-in account and which environment variable supply
        // the login.
        if (!ownAccount) {
            std::cout << "The program logs in as "
                      << (kind == kSqlServer ? "\"sa\" with the password of account sqlserver"
                                             : "\"postgres\" with the password of account "
                                               "postgresql")
                      << " (set-password or "
                      << (kind == kSqlServer ? "VX_SQLSERVER_PASSWORD" : "VX_POSTGRES_PASSWORD")
                      << ").\n";
        }
        return kExitDone;
    } catch (const std::exception& error) {
        return failure(command, error.what());
    }
}

int runSetPassword(const QCommandLineParser& parser, const AdminOptions& options) {
    const std::string command = "set-password";
    data::BuiltInAccount account{};
    // An unknown account name is a usage error, exit code 2.
    if (!parser.isSet(options.account) ||
        !data::accountFromName(parser.value(options.account).toStdString(), account)) {
        return usage(command, "needs --account sqlserver, postgresql or default");
    }
    std::string password;
    std::string again;
    // Both reads must succeed; either fails once standard input has ended.
    if (!readSecret("New password: ", password) || !readSecret("Repeat it: ", again)) {
        return failure(command, "the password was not given twice (standard input ended)");
    }
    if (password != again) {
        return failure(command, "the two passwords differ; nothing was stored");
    }
    // Checked after the comparison, so two empty answers are still refused.
    if (password.empty()) {
        return failure(command, "the password is empty; nothing was stored");
    }
    try {
        // An exception from storing means nothing was stored, and its message is reported with
        // exit code 1.
        data::storeBuiltInPassword(account, password);
    } catch (const std::exception& error) {
        return failure(command, std::string(error.what()) + "; nothing was stored");
    }
    // Names the settings file that now holds the enciphered password.
    std::cout << "Stored the password of account " << data::accountName(account) << " in "
              << platform::os::programSettingsFile().string() << '\n';
    return kExitDone;
}

}  // namespace vx::app
