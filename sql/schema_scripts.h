// The schema scripts of the suite's tables for each database the program creates databases on.
#pragma once

#include <string_view>

#include "platform/dblib/dialect.h"

namespace vx::sql {

// The script that creates every table (and the GRAVASESSAO procedure or its stand-in) on an
// empty database of `dialect`; empty for SQL Server, whose databases the suite creates.
std::string_view schemaScript(platform::dblib::Dialect dialect);

}  // namespace vx::sql
