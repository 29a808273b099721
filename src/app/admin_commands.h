// The administration commands: "write-config" writes a connection-configuration record with
// its password enciphered, and "set-password" stores one of the built-in database passwords
// enciphered in the settings file.
#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>

namespace vx::app {

struct AdminOptions {
    const QCommandLineOption kind{"kind",
                                  "write-config: database kind (2 SQL Server, 3 PostgreSQL, "
                                  "other: the record's settings as written).",
                                  "K"};
    const QCommandLineOption server{"server", "write-config: server address (kinds 2 and 3).",
                                    "HOST"};
    const QCommandLineOption database{"database", "write-config: database name or connection data.",
                                      "DB"};
    const QCommandLineOption user{"user", "write-config: database user.", "USER"};
    const QCommandLineOption output{
        "output", "write-config: file to write (the configuration file the program reads first).",
        "FILE"};
    const QCommandLineOption account{
        "account", "set-password: built-in account (sqlserver, postgresql or default).", "NAME"};
};

// "write-config --kind K --datasource NAME [--server HOST] [--database DB] --user USER
// [--output FILE]": reads the password without echo and writes the record. `dataSource` is
// the shared --datasource option. Answers the process exit code: 0 done, 1 failure, 2 usage.
int runWriteConfig(const QCommandLineParser& parser, const AdminOptions& options,
                   const QCommandLineOption& dataSource);

// "set-password --account NAME": reads the password twice without echo and stores it
// enciphered. Answers the process exit code.
int runSetPassword(const QCommandLineParser& parser, const AdminOptions& options);

}  // namespace vx::app
