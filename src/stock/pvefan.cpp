// PVEFAN: an establishment's fantasy name from DEST.
#include "stock/pvefan.h"

#include <array>

#include "data/statements/db_layer.h"
#include "data/statements/statement_steps.h"
#include "platform/dblib/vx_db.h"
#include "runtime/text/text_util.h"

namespace vx::stock {
namespace {

namespace db = platform::dblib;

// Passed as the program name to each statement step.
constexpr const char* kProgram = "PVEFAN";
constexpr data::StatementDefinition kRead{
    kProgram, "P01612", data::kStatementSingleRead, 0,
    "SELECT [destcod], [destfan] FROM [DEST] WITH (NOLOCK) WHERE [destcod] = ? ORDER BY "
    "[destcod] "};
constexpr std::array kStatements = {kRead};
// Width of the bound destfan column; the fetched name is right-trimmed afterwards.
constexpr std::int32_t kNameLength = 30;

std::int16_t readStatement() {
    return data::declareStatement(kRead, [](std::int16_t handle) {
        data::bindShortColumn(handle, 1);
        data::bindCharColumn(handle, 2, kNameLength);
        // The establishment is the only parameter.
        data::bindShortParameter(handle, 1, 2);
    });
}

}  // namespace

std::span<const data::StatementDefinition> pvefanStatements() {
    return kStatements;
}

void PVEFAN(std::int16_t& establishment, std::string& name) {
    const std::int16_t read = readStatement();
    db::VX_DB_SetInt(read, 1, establishment, 0);
    // The name is only set when a row is found; otherwise the caller's value is kept.
    if (data::fetchFirst(kProgram, read) != data::kDbStatusNoRow) {
        std::int32_t indicator = 0;
        db::VX_DB_GetColStr(read, 2, name, indicator);
        name = runtime::trimRight(name);
    }
    // The handle is released on both paths before the procedure ends.
    data::release(kProgram, read);
    data::endProcedure();
}

}  // namespace vx::stock
