// A one-row query run on the default connection through the data-access library, for tests
// that check which database and account the default connection reached.
#pragma once

#include <cstdint>
#include <string>

#include "data/statements/db_layer.h"
#include "platform/dblib/vx_db.h"

namespace vx::data {

// The text of the single value `sql` answers, run as statement `id` (declared on its first use
// on the default connection, kind 2); "<failed>" when the fetch does not succeed.
inline std::string scalarThroughDefault(const std::string& id, const std::string& sql) {
    namespace db = platform::dblib;
    std::int16_t handle = -1;
    if (db::VX_DB_StmtIsDef(DbConnection, id, handle) == 0) {
        db::VX_DB_Declare_StmtEx(DbConnection, "TEST", id, "", 2, handle);
        db::VX_DB_Set_StmtCmdText(handle, sql);
        db::VX_DB_BindColCharEx(handle, 1, 0, 100, 0);
    }
    std::string value;
    std::int32_t indicator = 0;
    if (db::VX_DB_StmtFetchFirst(handle) != 0) {
        return "<failed>";
    }
    db::VX_DB_GetColStr(handle, 1, value, indicator);
    db::VX_DB_SetClosable(handle);
    return value;
}

}  // namespace vx::data
