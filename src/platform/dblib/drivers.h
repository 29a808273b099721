// Opening a connection with each driver. Each throws DbFailure when the database cannot be
// reached or refuses the account.
#pragma once

#include <memory>

#include "platform/dblib/data_source.h"
#include "platform/dblib/driver.h"

namespace vx::platform::dblib {

std::unique_ptr<DriverConnection> openSqliteConnection(const DataSource& source);
std::unique_ptr<DriverConnection> openPostgresConnection(const DataSource& source);
std::unique_ptr<DriverConnection> openOdbcConnection(const DataSource& source);

}  // namespace vx::platform::dblib
