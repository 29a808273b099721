// The program setups of the whole-program tests.
#include "program_setup.h"

#include <gtest/gtest.h>

namespace vx::test {

// Each setup names its database as the data source razuzARU: a SQLite file by its path, or a
// server by host, port, name and user. m_dir is declared before m_db, so it exists when
// writeSettings runs here.
ProgramSetup::ProgramSetup(Backend backend) : m_db(backend, false) {
    std::string section = "[DataSource razuzARU]\n";
    if (backend == Backend::Sqlite) {
        section += "Driver=sqlite\nDatabase=" + m_db.source().database + "\n";
    } else {
        section += "Driver=postgresql\nHost=" + m_db.source().host +
                   "\nPort=" + m_db.source().port + "\nDatabase=" + m_db.databaseName() +
                   "\nUser=" + TestDatabase::serverUser() + "\n";
        // The server password stays out of the settings file and reaches every run only through
        // these variables.
        m_environment = {{"VX_DEFAULT_DB_PASSWORD", TestDatabase::serverPassword()},
                         {"PGPASSWORD", TestDatabase::serverPassword()}};
    }
    writeSettings(section);
}

void ProgramSetup::pointAtAbsentServer() {
    // Port 1 on the loopback address is expected to refuse connections. The settings file is
    // replaced, while m_environment is kept as it was.
    writeSettings(
        "[DataSource razuzARU]\nDriver=postgresql\nHost=127.0.0.1\nPort=1\n"
        "Database=nothing\n");
}

void ProgramSetup::pointAtSqliteFile(const std::filesystem::path& file, const std::string& more) {
    // `more` follows the Database line, so its keys land in the same section, e.g.
    // "LockTimeoutMs=100\n".
    writeSettings("[DataSource razuzARU]\nDriver=sqlite\nDatabase=" + file.string() + "\n" + more);
}

void ProgramSetup::writeConfiguration(std::string_view bytes) const {
    // The path lies under the folder that DriveRoot in the settings names.
    m_dir.write("drives/c/ventrixa/ruvudoda.cfg", bytes);
}

ProgramRun ProgramSetup::command(std::vector<std::string> arguments, std::string input) const {
    // The arguments are taken by value, so the settings option can be put before the subcommand
    // without changing the caller's list.
    arguments.insert(arguments.begin(), {"--settings", m_settings.string()});
    return {arguments, std::move(input), m_environment};
}

ProgramResult ProgramSetup::run(std::vector<std::string> arguments, std::string input) const {
    return runProgram(command(std::move(arguments), std::move(input)));
}

void ProgramSetup::prepare(int products) const {
    const ProgramResult demo =
        run({"demo-db", "--products", std::to_string(products), "--datasource", "razuzARU"});
    // A failed ASSERT returns only from prepare, skipping setAccessCode; callers check
    // HasFatalFailure afterwards.
    ASSERT_EQ(demo.exitCode, 0) << demo.out << demo.err;
    setAccessCode();
}

void ProgramSetup::setAccessCode() const {
    // The code is typed twice, once to enter it and once to confirm it.
    const ProgramResult set = run({"set-access-code"}, std::string(kCodeLine) + kCodeLine);
    ASSERT_EQ(set.exitCode, 0) << set.out << set.err;
}

void ProgramSetup::writeSettings(const std::string& section) {
    const std::filesystem::path root = m_dir.path();
    std::filesystem::create_directories(root / "data");
    // test.ini is rewritten whole on each call, so the given section replaces the earlier data
    // source.
    m_settings = m_dir.write(
        "test.ini", "[VXFiles]\nDataPath=" + (root / "data").string() +
                        "\nGraphPath=" + (root / "images").string() +
                        "\n\n[Paths]\nDriveRoot=" + (root / "drives").string() + "\n\n" + section);
}

}  // namespace vx::test
