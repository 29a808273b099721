// PVEEST: the current user's establishment from DUSR; a stray row of user 0 is removed.
#include "stock/pveest.h"

#include <array>
#include <string>

#include "data/statements/db_layer.h"
#include "data/statements/statement_steps.h"
#include "platform/dblib/vx_db.h"
#include "stock/pglobal.h"

namespace vx::stock {
namespace {

namespace db = platform::dblib;

constexpr const char* kProgram = "PVEEST";
constexpr data::StatementDefinition kRead{
    kProgram, "P01592", data::kStatementSingleRead, 0,
    "SELECT [dusrcod], [dusrnome], [dusrEstB], [dusrXestB] FROM [DUSR] WITH (NOLOCK) WHERE "
    "[dusrcod] = ? ORDER BY [dusrcod] "};
constexpr data::StatementDefinition kDelete{kProgram, "P01593", data::kStatementWrite, 0,
                                            "DELETE FROM [DUSR]  WHERE [dusrcod] = ?"};
constexpr std::array kStatements = {kRead, kDelete};
constexpr std::int32_t kUserNameLength = 20;

// `statement`, declared on its first use in the process; its only parameter is the user.
std::int16_t declare(const data::StatementDefinition& statement) {
    // The kind is copied into the lambda so it can decide the bindings: only the read binds result
    // columns, while both statements bind the user parameter.
    const std::int16_t kind = statement.kind;
    return data::declareStatement(statement, [kind](std::int16_t handle) {
        if (kind == data::kStatementSingleRead) {
            data::bindShortColumn(handle, 1);
            data::bindCharColumn(handle, 2, kUserNameLength);
            data::bindShortColumn(handle, 3);
            data::bindShortColumn(handle, 4);
        }
        data::bindShortParameter(handle, 1, 4);
    });
}

}  // namespace

std::span<const data::StatementDefinition> pveestStatements() {
    return kStatements;
}

void PVEEST(std::int16_t& establishment) {
    std::int16_t readMode = 0;
    std::int16_t user = 0;
    std::string module;
    std::string machineName;
    std::string text4;
    std::string text5;
    // Only `user` is used; the other outputs are filled and ignored.
    PGLOBAL(readMode, user, module, machineName, text4, text5);

    const std::int16_t read = declare(kRead);
    db::VX_DB_SetInt(read, 1, user, 0);
    const bool found = data::fetchFirst(kProgram, read) != data::kDbStatusNoRow;
    if (found) {
        std::int16_t own = 0;
        std::int16_t fallback = 0;
        std::int32_t indicator = 0;
        // dusrEstB wins when it is above 0; otherwise dusrXestB is used, for example 0 and 3 give
        // 3.
        db::VX_DB_GetColInt(read, 3, own, indicator);
        db::VX_DB_GetColInt(read, 4, fallback, indicator);
        establishment = own > 0 ? own : fallback;
    }
    data::release(kProgram, read);

    // The user 0 row is deleted and committed; establishment 0 then falls through to the default
    // of 1 below.
    if (found && user == 0) {
        const std::int16_t remove = declare(kDelete);
        db::VX_DB_SetInt(remove, 1, user, 0);
        data::execute(kProgram, remove);
        data::release(kProgram, remove);
        data::commitDefaultConnection(kProgram);
        establishment = 0;
    }
    // Also covers a found row whose two columns give 0, and a caller who passed 0 when no row
    // exists.
    if (establishment == 0)
        establishment = 1;
    data::endProcedure();
}

}  // namespace vx::stock
