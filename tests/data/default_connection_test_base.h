// A base for tests of the statement layer on each real database: a fresh database registered
// as the default connection's data source, with the password of its built-in account, and the
// declare-once and repeat-loop steps the procedures follow.
#pragma once

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "data/db_layer.h"
#include "data/default_connection.h"
#include "platform/dblib/data_source.h"
#include "platform/dblib/vx_db.h"
#include "support/test_databases.h"

namespace vx::data {

class DefaultConnectionTest : public ::testing::TestWithParam<test::Backend> {
protected:
    DefaultConnectionTest()
        : m_db(GetParam(), false),
          m_password("VX_DEFAULT_DB_PASSWORD", GetParam() == test::Backend::Sqlite
                                                   ? ""
                                                   : test::TestDatabase::serverPassword().c_str()) {
        m_db.registerAs(kDefaultDataSourceName);
    }
    ~DefaultConnectionTest() override {
        DbEnd();
        platform::dblib::clearRegisteredDataSources();
    }

    // Declares statement `id` of `program` once, as the procedures do.
    static std::int16_t declare(const char* program, const std::string& id, const std::string& text,
                                std::int16_t kind) {
        DbEnsureConnection();
        std::int16_t handle = -1;
        if (!StmtIsDefined(DbConnection, id, handle)) {
            DbCheck(
                platform::dblib::VX_DB_Declare_StmtEx(DbConnection, program, id, "", kind, handle),
                DbConnection, "", program, 3);
            platform::dblib::VX_DB_Set_StmtCmdText(handle, text);
        }
        return handle;
    }

    // Runs a write (or a read's first fetch) in the procedures' repeat loop.
    static std::int16_t run(const char* program, std::int16_t handle, bool read) {
        std::int16_t status = 0;
        do {
            const std::int16_t result = read ? platform::dblib::VX_DB_StmtFetchFirst(handle)
                                             : platform::dblib::VX_DB_StmtExecute(handle);
            status = DbCheckRetry(result, DbConnection, "", program, 3, true);
        } while (DbAction != kDbActionGoOn);
        return status;
    }

    test::TestDatabase m_db;
    test::ScopedEnv m_password;
};

}  // namespace vx::data
