// The built-in default data source and the built-in account's password.
#include "data/statements/default_connection.h"

#include "data/secrets/secret_settings.h"
#include "platform/dblib/data_source.h"
#include "platform/os/windows_path.h"

namespace vx::data {

void registerDefaultDataSource(const std::string& dataFolder) {
    platform::dblib::DataSource source;
    source.driver = platform::dblib::DriverKind::Sqlite;
    // `dataFolder` ends in "\", so appending the file name gives its full path, which toNativePath
    // turns into the running platform's form.
    source.database = platform::os::toNativePath(dataFolder + kDefaultDatabaseFileName).string();
    platform::dblib::registerDataSource(kDefaultDataSourceName, source);
}

std::string builtInDefaultPassword() {
    return builtInPassword(BuiltInAccount::DefaultConnection);
}

}  // namespace vx::data
