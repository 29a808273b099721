// The translation of a SQLSTATE, as PostgreSQL and ODBC drivers report failures, into the SQL
// Server error number the program classifies.
#pragma once

#include <cstdint>
#include <string>

namespace vx::platform::dblib {

// The SQL Server error number for a failure reported with `sqlState` by a database other than
// SQL Server: PostgreSQL's codes first, then ODBC's generic classes; 50000 when none is closer.
std::int32_t nativeCodeForSqlState(const std::string& sqlState);

}  // namespace vx::platform::dblib
