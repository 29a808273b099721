// The count of the catalogue and its statement.
#include "stock/catalogue_size.h"

#include "data/statements/db_layer.h"
#include "data/statements/statement_steps.h"
#include "platform/dblib/vx_db.h"

namespace vx::stock {
namespace {

// The program name under which the statement is declared, fetched, released and committed.
constexpr const char* kProgram = "UTILESTDUPLICA";
constexpr const char* kCountId = "P99001";
constexpr const char* kCountText = "SELECT COUNT(*) FROM [MPRO] WITH (NOLOCK)";

}  // namespace

// The count is read into a 32-bit variable and widened on return. When the fetch returns no row,
// the count stays 0. The statement is released and the default connection committed before
// returning.
std::int64_t catalogueSize() {
    const std::int16_t statement =
        data::declareStatement(kProgram, kCountId, kCountText, data::kStatementSingleRead, 0,
                               [](std::int16_t handle) { data::bindLongColumn(handle, 1); });
    std::int32_t count = 0;
    if (data::fetchFirst(kProgram, statement) != data::kDbStatusNoRow) {
        std::int32_t indicator = 0;
        platform::dblib::VX_DB_GetColLong(statement, 1, count, indicator);
    }
    data::release(kProgram, statement);
    data::commitDefaultConnection(kProgram);
    return count;
}

}  // namespace vx::stock
