// Work on a database outside the program's statement contract, for the administration and
// demo-data commands and the tests: run a schema script, load rows in bulk.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/dblib/data_source.h"
#include "platform/dblib/driver.h"

namespace vx::platform::dblib {

class AdminConnection {
public:
    // Connects to `source`. Throws DbFailure when the database cannot be reached.
    explicit AdminConnection(const DataSource& source);
    ~AdminConnection();
    AdminConnection(const AdminConnection&) = delete;
    AdminConnection& operator=(const AdminConnection&) = delete;

    Dialect dialect() const;

    // See DriverConnection::executeScript and DriverConnection::bulkInsert.
    void executeScript(const std::string& script);
    void bulkInsert(const std::string& table, const std::vector<std::string>& columns,
                    const std::function<bool(std::vector<ParamValue>&)>& nextRow);

private:
    std::unique_ptr<DriverConnection> m_connection;
};

// Opens a driver connection for `source`.
std::unique_ptr<DriverConnection> openDriverConnection(const DataSource& source);

}  // namespace vx::platform::dblib
