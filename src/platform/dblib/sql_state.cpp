// The SQLSTATE table shared by the postgresql and odbc drivers.
#include "platform/dblib/sql_state.h"

#include <map>

#include "platform/dblib/driver.h"

namespace vx::platform::dblib {

// Looks the code up in the exact table first and only then falls back to its two-character class.
// For example, "23505" is found and gives kDuplicateKey, while "08006" is not in the table but
// starts with "08", so it gives kConnectionFailure.
std::int32_t nativeCodeForSqlState(const std::string& sqlState) {
    // Built once, on the first call, as a function-local static. Several codes share one number:
    // five map to kConversion, for instance.
    static const std::map<std::string, std::int32_t> exact = {
        // PostgreSQL
        {"23505", native::kDuplicateKey},
        {"23503", native::kForeignKey},
        {"23502", native::kNotNull},
        {"42P01", native::kMissingObject},
        {"42703", native::kMissingColumn},
        {"42601", native::kSyntax},
        {"55P03", native::kLockTimeout},
        {"57014", native::kLockTimeout},  // statement timeout
        {"40P01", native::kDeadlock},
        {"40001", native::kDeadlock},
        {"22001", native::kTruncation},
        {"22003", native::kOverflow},
        {"22P02", native::kConversion},
        {"22007", native::kConversion},
        {"22008", native::kConversion},
        {"22018", native::kConversion},
        {"22012", native::kDivideByZero},
        {"3D000", native::kCannotOpenDatabase},
        {"42P07", native::kObjectExists},
        // ODBC's generic classes, when the driver gives nothing finer
        {"42S01", native::kObjectExists},
        {"42S02", native::kMissingObject},
        {"42S22", native::kMissingColumn},
        {"HYT00", native::kLockTimeout},
        {"23000", native::kDuplicateKey},
    };
    const auto found = exact.find(sqlState);
    if (found != exact.end())
        return found->second;
    // In standard SQLSTATE, class 08 is connection exceptions and class 28 is invalid
    // authorization.
    if (sqlState.starts_with("08"))
        return native::kConnectionFailure;
    if (sqlState.starts_with("28"))
        return native::kLoginFailed;
    // Any other code, whether from PostgreSQL or ODBC, gets the generic number.
    return native::kGeneric;
}

}  // namespace vx::platform::dblib
