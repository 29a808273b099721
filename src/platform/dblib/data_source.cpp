// Data-source resolution: the settings file's [DataSource NAME] sections, the program's own
// registrations, then ODBC DSNs.
#include "platform/dblib/data_source.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "platform/dblib/ascii_case.h"
#include "platform/os/profile.h"
#include "platform/os/windows_path.h"

namespace vx::platform::dblib {
namespace {

// The map is built on first use and shared by every call in the process; keys are upper-cased
// names, so lookups ignore ASCII case.
std::map<std::string, DataSource>& registrations() {
    static std::map<std::string, DataSource> map;
    return map;
}

// Only blanks and tabs are trimmed, at both ends; a text made of nothing else gives an empty
// string.
std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// A database file named in the settings: a Windows path is mapped, a relative one is taken
// from the settings file's folder.
std::string databaseFile(const std::string& value, const std::filesystem::path& settings) {
    // An empty value stays empty rather than becoming the settings folder.
    if (value.empty())
        return value;
    // The Windows-form test comes before the native absolute test, so such a path is handed to
    // os::toNativePath.
    if (os::isAbsoluteWindowsPath(value))
        return os::toNativePath(value).string();
    const std::filesystem::path path(value);
    if (path.is_absolute())
        return value;
    // With settings /etc/app/app.ini, "data/x.db" gives /etc/app/data/x.db and "../x.db" gives
    // /etc/x.db.
    return (settings.parent_path() / path).lexically_normal().string();
}

}  // namespace

void registerDataSource(const std::string& name, const DataSource& source) {
    registrations()[asciiUpper(name)] = source;
}

void clearRegisteredDataSources() {
    registrations().clear();
}

DataSource resolveDataSource(const std::string& name) {
    const std::filesystem::path settings = os::programSettingsFile();
    const std::string section = "DataSource " + name;
    auto key = [&](const char* k) {
        return trimmed(os::readProfileString(settings, section, k, ""));
    };

    // The driver is compared upper-cased, so "SQLite" matches; any other non-empty value is taken
    // as ODBC.
    const std::string driver = asciiUpper(key("Driver"));
    if (!driver.empty()) {
        DataSource source;
        if (driver == "SQLITE") {
            source.driver = DriverKind::Sqlite;
            source.database = databaseFile(key("Database"), settings);
        } else if (driver == "POSTGRESQL") {
            source.driver = DriverKind::PostgreSql;
            source.host = key("Host");
            source.port = key("Port");
            source.database = key("Database");
            source.user = key("User");
        } else {
            source.driver = DriverKind::Odbc;
            source.dsn = key("DSN");
            source.connectionString = key("ConnectionString");
            source.user = key("User");
            // With neither key set, the data-source name itself serves as the DSN.
            if (source.dsn.empty() && source.connectionString.empty())
                source.dsn = name;
        }
        const std::string timeout = key("LockTimeoutMs");
        // Only digit strings of at most 7 characters are taken, so stoi cannot overflow; "2500"
        // gives 2500, while "-5" or "12345678" keep the default of 1000.
        if (!timeout.empty() && std::all_of(timeout.begin(), timeout.end(), ::isdigit) &&
            timeout.size() < 8) {
            source.lockTimeoutMs = std::stoi(timeout);
        }
        return source;
    }

    // A settings section with a Driver key wins over a registration, which is tried only when the
    // section has none.
    const auto found = registrations().find(asciiUpper(name));
    if (found != registrations().end())
        return found->second;

    // The last resort is an ODBC source whose DSN is the name, with every other field left at its
    // default.
    DataSource odbc;
    odbc.driver = DriverKind::Odbc;
    odbc.dsn = name;
    return odbc;
}

std::map<std::string, std::string> parseConnectionData(const std::string& text) {
    std::map<std::string, std::string> pairs;
    std::size_t start = 0;
    // Looping while start is at most the size also reads the entry after the last ';'.
    // "Database=a; Server=h,1" gives DATABASE "a" and SERVER "h,1". A later duplicate key replaces
    // an earlier one, and a value may itself hold '=' because only the first '=' splits the entry.
    while (start <= text.size()) {
        std::size_t end = text.find(';', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string entry = text.substr(start, end - start);
        const std::size_t equals = entry.find('=');
        if (equals != std::string::npos) {
            const std::string k = asciiUpper(trimmed(entry.substr(0, equals)));
            if (!k.empty())
                pairs[k] = trimmed(entry.substr(equals + 1));
        }
        start = end + 1;
    }
    return pairs;
}

std::string describeDataSource(const std::string& name, const DataSource& source) {
    // The server suffix appears only when a host is set, with ":port" added only when a port is
    // too.
    const std::string server =
        source.host.empty() ? ""
                            : " on " + source.host + (source.port.empty() ? "" : ":" + source.port);
    switch (source.driver) {
        case DriverKind::Sqlite:
            return name + " (SQLite file " + source.database + ")";
        case DriverKind::PostgreSql:
            return name + " (PostgreSQL" +
                   (source.database.empty() ? ", the server's default database"
                                            : " database " + source.database) +
                   server + ")";
        case DriverKind::Odbc:
            return name + " (ODBC " +
                   (source.dsn.empty() ? "connection string" : "DSN " + source.dsn) +
                   (source.database.empty() ? "" : ", database " + source.database) + server + ")";
    }
    return name;
}

DataSource applyOverrides(DataSource source, const std::string& connectionData,
                          const std::string& user, const std::string& password) {
    const auto pairs = parseConnectionData(connectionData);
    if (const auto db = pairs.find("DATABASE"); db != pairs.end() && !db->second.empty()) {
        // A SQLite file given here is placed the same way as in the settings file, relative to
        // that file's folder.
        source.database = source.driver == DriverKind::Sqlite
                              ? databaseFile(db->second, os::programSettingsFile())
                              : db->second;
    }
    if (const auto server = pairs.find("SERVER");
        server != pairs.end() && !server->second.empty()) {
        std::string host = server->second;
        // The split is at the last ',' or ':', so "db1,5433" sets host db1 and port 5433; "db1"
        // alone leaves the port as it was.
        const std::size_t separator = host.find_last_of(",:");
        if (separator != std::string::npos) {
            source.port = host.substr(separator + 1);
            host.resize(separator);
        }
        source.host = host;
    }
    // An empty user or password keeps the value the source already had.
    if (!user.empty())
        source.user = user;
    if (!password.empty())
        source.password = password;
    // Only DATABASE and SERVER are appended, in the map's alphabetical order. A DSN "SUITE" with
    // "Server=db1" gives "DSN=SUITE;SERVER=db1;".
    if (source.driver == DriverKind::Odbc && !connectionData.empty()) {
        // The ODBC driver takes the program's connection data as it is.
        std::string extra;
        for (const auto& [k, v] : pairs) {
            if (k == "DATABASE" || k == "SERVER")
                extra += k + "=" + v + ";";
        }
        if (!extra.empty()) {
            if (source.connectionString.empty())
                source.connectionString = "DSN=" + source.dsn + ";";
            // This makes sure a ';' separates an existing connection string from the pairs
            // appended after it.
            if (source.connectionString.back() != ';')
                source.connectionString += ';';
            source.connectionString += extra;
        }
    }
    return source;
}

}  // namespace vx::platform::dblib
