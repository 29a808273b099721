// The built-in default data source and the built-in account's password.
#include "data/default_connection.h"

#include "platform/dblib/data_source.h"
#include "platform/os/system_info.h"
#include "platform/os/windows_path.h"

namespace vx::data {

void registerDefaultDataSource(const std::string& dataFolder) {
    platform::dblib::DataSource source;
    source.driver = platform::dblib::DriverKind::Sqlite;
    // Folder and file name are joined as plain text, so dataFolder must end in a separator; the
    // joined path is mapped to a native one and registered as an SQLite source.
    source.database = platform::os::toNativePath(dataFolder + kDefaultDatabaseFileName).string();
    platform::dblib::registerDataSource(kDefaultDataSourceName, source);
}

std::string builtInDefaultPassword() {
    // Read from the environment at every call.
    return platform::os::environmentVariable("VX_DEFAULT_DB_PASSWORD");
}

}  // namespace vx::data
