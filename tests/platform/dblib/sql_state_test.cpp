// Tests of the translation of SQLSTATEs into the SQL Server error numbers the program classifies:
// PostgreSQL's codes, ODBC's generic classes, and the states no server is easily brought to.
#include "platform/dblib/sql_state.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/dblib/driver.h"

namespace vx::platform::dblib {
namespace {

TEST(SqlState, MapsToSqlServerNumbers) {
    const std::vector<std::pair<std::string, std::int32_t>> cases = {
        {"23505", native::kDuplicateKey},      {"23503", native::kForeignKey},
        {"23502", native::kNotNull},           {"42P01", native::kMissingObject},
        {"42703", native::kMissingColumn},     {"42601", native::kSyntax},
        {"55P03", native::kLockTimeout},       {"57014", native::kLockTimeout},
        {"40P01", native::kDeadlock},          {"22001", native::kTruncation},
        {"22003", native::kOverflow},          {"22P02", native::kConversion},
        {"08006", native::kConnectionFailure}, {"08S01", native::kConnectionFailure},
        {"28P01", native::kLoginFailed},       {"3D000", native::kCannotOpenDatabase},
        {"42S02", native::kMissingObject},     {"42S22", native::kMissingColumn},
        {"HYT00", native::kLockTimeout},       {"23000", native::kDuplicateKey},
        {"XX000", native::kGeneric},           {"", native::kGeneric},
    };
    for (const auto& [state, code] : cases) {
        EXPECT_EQ(nativeCodeForSqlState(state), code) << state;
    }
}

}  // namespace
}  // namespace vx::platform::dblib
