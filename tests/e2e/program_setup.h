// A setup of the built program for whole-program runs: a database of one backend named by a
// settings file of the run's own as the default connection's data source, the environment that
// gives it the server's password, and the access code the runs type.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "program_runner.h"
#include "support/test_databases.h"
#include "support/test_support.h"

namespace vx::test {

// The access code the setups store, and as a line of standard input.
inline constexpr const char* kCode = "123456789";
inline constexpr const char* kCodeLine = "123456789\n";

class ProgramSetup {
public:
    explicit ProgramSetup(Backend backend);

    // Points the default connection at a server that is not there.
    void pointAtAbsentServer();

    // Points the default connection at the SQLite file `file`, with `more` keys.
    void pointAtSqliteFile(const std::filesystem::path& file, const std::string& more = "");

    // Writes the connection-configuration file the program reads at start.
    void writeConfiguration(std::string_view bytes) const;

    // A run of the program with `arguments` after the settings option.
    ProgramRun command(std::vector<std::string> arguments, std::string input = "") const;
    ProgramResult run(std::vector<std::string> arguments, std::string input = "") const;

    // Fills the database with a demo catalogue of `products` and sets the access code.
    void prepare(int products) const;
    void setAccessCode() const;

    const TestDatabase& db() const { return m_db; }
    const std::filesystem::path& settingsFile() const { return m_settings; }
    // The folder of the run's own files (settings, data, drives).
    const std::filesystem::path& folder() const { return m_dir.path(); }
    const std::vector<std::pair<std::string, std::string>>& environment() const {
        return m_environment;
    }

private:
    void writeSettings(const std::string& section);

    TempDir m_dir;
    TestDatabase m_db;
    std::filesystem::path m_settings;
    std::vector<std::pair<std::string, std::string>> m_environment;
};

}  // namespace vx::test
