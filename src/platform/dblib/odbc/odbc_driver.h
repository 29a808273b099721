// Pieces of the ODBC driver that do not need a database: the connection string it hands to
// the driver manager and the translation of a SQLSTATE into a SQL Server error number.
#pragma once

#include <cstdint>
#include <string>

#include "platform/dblib/data_source.h"

namespace vx::platform::dblib {

// The connection string for `source`: its connectionString when given, else "DSN=<dsn>;",
// followed by UID= and PWD= when a user or password is given. Values holding ';', '=' or
// braces, or blanks at either end, are brace-quoted ("}" doubled).
std::string odbcConnectionString(const DataSource& source);

// The SQL Server error number for a statement failure reported with `sqlState` by a database
// other than SQL Server (PostgreSQL classes first, then ODBC's generic ones); 50000 otherwise.
std::int32_t nativeCodeForSqlState(const std::string& sqlState);

}  // namespace vx::platform::dblib
