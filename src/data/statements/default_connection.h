// The built-in default connection: its data-source name, where that data source points when
// the settings file does not name it (an SQLite file in the data folder, so that a new user
// needs no server), and the built-in account's password.
#pragma once

#include <string>

namespace vx::data {

// The data-source name of the built-in default connection.
inline constexpr const char* kDefaultDataSourceName = "razuzARU";

// The embedded default database's file name inside the data folder.
inline constexpr const char* kDefaultDatabaseFileName = "estoque.db";

// Registers the built-in default data source as the SQLite file kDefaultDatabaseFileName in
// `dataFolder` (a folder in the program's Windows form, ending in "\"). A [DataSource razuzARU]
// section of the settings file still takes precedence.
void registerDefaultDataSource(const std::string& dataFolder);

// The password of the built-in account of the default connection:
// builtInPassword(BuiltInAccount::DefaultConnection), so the environment variable
// VX_DEFAULT_DB_PASSWORD first, then the stored setting, else "".
std::string builtInDefaultPassword();

}  // namespace vx::data
