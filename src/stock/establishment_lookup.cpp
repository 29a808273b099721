// The establishment look-up and its statement, declared under the duplication window's name.
#include "stock/establishment_lookup.h"

#include "data/statements/db_layer.h"
#include "data/statements/statement_steps.h"
#include "platform/dblib/vx_db.h"

namespace vx::stock {
namespace {

constexpr const char* kProgram = "WUTILESTDUPLICA";
constexpr const char* kLookupId = "W17622";
constexpr const char* kLookupText =
    "SELECT [destcod] FROM [DEST] WITH (NOLOCK) WHERE [destcod] = ? ORDER BY [destcod] ";

}  // namespace

bool establishmentOnFile(std::int16_t establishment) {
    const std::int16_t lookup = data::declareStatement(
        kProgram, kLookupId, kLookupText, data::kStatementSingleRead, 0, [](std::int16_t handle) {
            data::bindShortColumn(handle, 1);
            data::bindShortParameter(handle, 1, 4);
        });
    platform::dblib::VX_DB_SetInt(lookup, 1, establishment, 0);
    const bool found = data::fetchFirst(kProgram, lookup) != data::kDbStatusNoRow;
    data::release(kProgram, lookup);
    return found;
}

}  // namespace vx::stock
