// The piece of the ODBC driver that needs no database: the connection string it hands to the
// driver manager.
#pragma once

#include <string>

#include "platform/dblib/data_source.h"

namespace vx::platform::dblib {

// The connection string for `source`: its connectionString when given, else "DSN=<dsn>;",
// followed by UID= and PWD= when a user or password is given. Values holding ';', '=' or
// braces, or blanks at either end, are brace-quoted ("}" doubled).
std::string odbcConnectionString(const DataSource& source);

}  // namespace vx::platform::dblib
