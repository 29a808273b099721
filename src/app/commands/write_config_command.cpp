// The write-config command: its options, the record it builds and the file it writes.
#include "app/commands/write_config_command.h"

#include <cstdint>
#include <exception>
#include <filesystem>
#include <iostream>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>

#include "app/terminal.h"
#include "data/connection/pdbopen.h"
#include "data/connection/rec_dbconn_item.h"
#include "data/connection/vx_db_connection.h"
#include "data/secrets/vx_crypt_s.h"
#include "platform/os/atomic_file.h"
#include "platform/os/windows_path.h"
#include "runtime/text/text_util.h"

namespace vx::app {

namespace {

constexpr const char* kName = "write-config";

constexpr std::int16_t kSqlServer = 2;
constexpr std::int16_t kPostgreSql = 3;

// The two characters that come before the key in DBkey.
constexpr const char* kKeyPrefix = "VX";

struct Options {
    const QCommandLineOption kind{
        "kind",
        "Database kind, -32768 to 32767: 2 SQL Server, 3 PostgreSQL, other: the record's "
        "settings as written.",
        "K"};
    const QCommandLineOption dataSource{"datasource", "Data-source name.", "NAME"};
    const QCommandLineOption server{"server", "Server address (kinds 2 and 3).", "HOST"};
    const QCommandLineOption database{"database", "Database name.", "DB"};
    const QCommandLineOption user{"user", "Database user.", "USER"};
    const QCommandLineOption output{
        "output", "File to write (the configuration file the program reads first).", "FILE"};
};

const Options& options() {
    static const Options instance;
    return instance;
}

// What the command line asks to write, trimmed.
struct Request {
    std::int16_t kind = 0;
    std::string source;
    std::string user;
    std::string server;
    std::string database;
    std::string output;

    // Kinds 2 and 3 log in with the built-in account of their database (set-password); the
    // others with the record's user and password.
    bool ownAccount() const { return kind != kSqlServer && kind != kPostgreSql; }
};

std::string optionText(const QCommandLineParser& parser, const QCommandLineOption& option) {
    return runtime::trim(parser.value(option).toStdString());
}

// Why `value` of `what` could never serve as a connection setting, "" when it can: longer than
// a setting holds, or with a NUL, where the library would cut it.
std::string unfit(std::string_view what, const std::string& value) {
    if (value.find('\0') != std::string::npos)
        return std::string(what) + " must not hold a NUL character";
    if (runtime::charCount(value) > data::kConnectionSettingLength)
        return std::string(what) + " is longer than " +
               std::to_string(data::kConnectionSettingLength) + " characters";
    return {};
}

// Why the values of the request could never serve, "" when they can. The server, database and
// user go into the connection data as "KEY=value;": a ";" or a brace would add keys to it.
std::string unfitRequest(const Request& request) {
    const std::pair<const char*, const std::string*> values[] = {
        {"--datasource", &request.source},
        {"--server", &request.server},
        {"--database", &request.database},
        {"--user", &request.user},
    };
    for (const auto& [what, value] : values) {
        if (std::string reason = unfit(what, *value); !reason.empty())
            return reason;
        if (value != &request.source && value->find_first_of(";{}") != std::string::npos)
            return std::string(what) +
                   " must not hold \";\", \"{\" or \"}\": they would add keys to the "
                   "connection data";
    }
    return {};
}

// Fills `request` from the command line; answers kExitDone, or kExitUsage after saying why.
int readRequest(const QCommandLineParser& parser, Request& request) {
    const Options& option = options();
    if (!parser.isSet(option.kind) || !parser.isSet(option.dataSource) ||
        !parser.isSet(option.user)) {
        return usageError(kName, "needs --kind K, --datasource NAME and --user USER");
    }
    bool ok = false;
    const int kindNumber = parser.value(option.kind).trimmed().toInt(&ok);
    if (!ok || kindNumber < std::numeric_limits<std::int16_t>::min() ||
        kindNumber > std::numeric_limits<std::int16_t>::max()) {
        return usageError(kName,
                          "--kind must be a whole number from -32768 to 32767 (2 SQL Server, "
                          "3 PostgreSQL)");
    }
    request.kind = static_cast<std::int16_t>(kindNumber);
    request.source = optionText(parser, option.dataSource);
    request.user = optionText(parser, option.user);
    request.server = optionText(parser, option.server);
    request.database = optionText(parser, option.database);
    if (request.source.empty()) {
        return usageError(kName, "--datasource must name a data source");
    }
    if (request.user.empty()) {
        // A blank user makes the program ignore the whole record.
        return usageError(kName, "--user must not be blank");
    }
    if (const std::string reason = unfitRequest(request); !reason.empty())
        return usageError(kName, reason);
    request.output = parser.isSet(option.output) ? parser.value(option.output).toStdString()
                                                 : std::string(data::kConfigurationFile);
    if (runtime::trim(request.output).empty()) {
        return usageError(kName, "--output must name a file");
    }
    return kExitDone;
}

// The connection data of a kind that takes the library's own: a database name becomes
// "DATABASE=name;", connection data ("KEY=value") is kept, and the server is added.
std::string libraryConnectionData(const std::string& database, const std::string& server) {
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

// The record of `request` with the password enciphered under `key`.
data::RecDBconn_DBconnItem recordOf(const Request& request, const std::string& enciphered,
                                    const std::string& key) {
    data::RecDBconn_DBconnItem record;
    record.setvxTv_RecDBconn_DBconnItem_Dbtipo(request.kind);
    record.setvxTv_RecDBconn_DBconnItem_Getdatastore("Default");
    record.setvxTv_RecDBconn_DBconnItem_Odbcdatasourcename(request.source);
    record.setvxTv_RecDBconn_DBconnItem_Username(request.user);
    record.setvxTv_RecDBconn_DBconnItem_Userpassword(enciphered);
    record.setvxTv_RecDBconn_DBconnItem_Connectiondata(
        request.ownAccount() ? libraryConnectionData(request.database, request.server)
                             : request.database);
    record.setvxTv_RecDBconn_DBconnItem_Odbcdriver(request.server);
    record.setvxTv_RecDBconn_DBconnItem_Dbkey(kKeyPrefix + key);
    return record;
}

// Writes `text` to `file` whole or not at all (`error` says why not): a temporary file beside it,
// renamed over it. The file holds the enciphered password and its key: readable by its owner only
// from its first byte, also when it replaces one that was readable by others.
bool writeWhole(const std::filesystem::path& file, const std::string& text, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    if (std::filesystem::is_directory(file, ec)) {
        error = "cannot write " + file.string() + ": it is a folder";
        return false;
    }
    try {
        platform::os::replaceFileAtomically(file, text, platform::os::FileAccess::OwnerOnly);
    } catch (const std::runtime_error& failure) {
        error = failure.what();
        return false;
    }
    return true;
}

// Tells who the program logs in as for kinds 2 and 3, which keep no password in the record.
void printBuiltInLogin(std::int16_t kind) {
    std::cout << "The program logs in as "
              << (kind == kSqlServer ? "\"sa\" with the password of account sqlserver"
                                     : "\"postgres\" with the password of account "
                                       "postgresql")
              << " (set-password or "
              << (kind == kSqlServer ? "VX_SQLSERVER_PASSWORD" : "VX_POSTGRES_PASSWORD") << ").\n";
}

// Enciphers `password`, builds the record and writes it; answers the exit code.
int writeRecord(const Request& request, const std::string& password) {
    const std::string key = data::newKey();
    const std::string enciphered = data::encipherWithKey(password, key);
    if (data::decipherWithKey(enciphered, key) != password) {
        return failure(kName,
                       "the password cannot be kept as typed (does it begin or end with a "
                       "blank?); nothing was written");
    }
    // The file must read back as written, or the program would open something else.
    const std::string text = recordOf(request, enciphered, key).toxml();
    data::RecDBconn_DBconnItem check;
    if (text.empty() || check.fromxml(text) <= 0 || check.toxml() != text) {
        return failure(kName,
                       "a value holds characters the configuration file cannot keep; "
                       "nothing was written");
    }
    const std::filesystem::path file = platform::os::toNativePath(request.output);
    std::string error;
    if (!writeWhole(file, text, error)) {
        return failure(kName, error);
    }
    std::cout << "Wrote the connection configuration (kind " << request.kind << ", data source "
              << request.source << ", user " << request.user << ") to " << file.string() << '\n';
    if (!request.ownAccount())
        printBuiltInLogin(request.kind);
    return kExitDone;
}

int run(const QCommandLineParser& parser) {
    Request request;
    if (const int refused = readRequest(parser, request); refused != kExitDone)
        return refused;
    std::string password;
    if (request.ownAccount() && !readSecret("Password of " + request.user + ": ", password)) {
        return failure(kName, "no password was given (standard input ended)");
    }
    if (const std::string reason = unfit("the password", password); !reason.empty())
        return usageError(kName, reason + "; nothing was written");
    try {
        return writeRecord(request, password);
    } catch (const std::exception& error) {
        return failure(kName, error.what());
    }
}

}  // namespace

const Command& writeConfigCommand() {
    static const Command command{
        kName,
        "Write the connection-configuration file.",
        "--kind K --datasource NAME [--server HOST] [--database DB] --user USER [--output FILE]",
        {options().kind, options().dataSource, options().server, options().database, options().user,
         options().output},
        run};
    return command;
}

}  // namespace vx::app
