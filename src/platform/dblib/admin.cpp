// The administration connection: a driver connection used directly.
#include "platform/dblib/admin.h"

#include "platform/dblib/drivers.h"

namespace vx::platform::dblib {

// The switch returns for each of the three driver kinds, so the throw after it is reached only for
// a value outside them.
std::unique_ptr<DriverConnection> openDriverConnection(const DataSource& source) {
    switch (source.driver) {
        case DriverKind::Sqlite:
            return openSqliteConnection(source);
        case DriverKind::PostgreSql:
            return openPostgresConnection(source);
        case DriverKind::Odbc:
            return openOdbcConnection(source);
    }
    throw DbFailure(native::kGeneric, "unknown driver", "");
}

// The driver connection is opened in the initializer, so a failure to connect throws out of the
// constructor and leaves no half-built AdminConnection behind.
AdminConnection::AdminConnection(const DataSource& source)
    : m_connection(openDriverConnection(source)) {
}

AdminConnection::~AdminConnection() = default;

// This method and the two below forward unchanged to the driver connection opened by the
// constructor.
Dialect AdminConnection::dialect() const {
    return m_connection->dialect();
}

void AdminConnection::executeScript(const std::string& script) {
    m_connection->executeScript(script);
}

void AdminConnection::bulkInsert(const std::string& table, const std::vector<std::string>& columns,
                                 const std::function<bool(std::vector<ParamValue>&)>& nextRow) {
    m_connection->bulkInsert(table, columns, nextRow);
}

}  // namespace vx::platform::dblib
