// A base for tests of the statement layer on each real database: a fresh database registered
// as the default connection's data source, with the password of its built-in account, and the
// declare-once and repeat-loop steps the procedures follow.
#pragma once

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "data/statements/db_layer.h"
#include "data/statements/default_connection.h"
#include "data/statements/statement_steps.h"
#include "platform/dblib/data_source.h"
#include "support/test_databases.h"

namespace vx::data {

class DefaultConnectionTest : public ::testing::TestWithParam<test::Backend> {
protected:
    // With `withSchema` the fresh database holds the suite's tables.
    explicit DefaultConnectionTest(bool withSchema = false)
        : m_db(GetParam(), withSchema),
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
        return declareStatement(program, id, text, kind, 0);
    }

    // Runs a write (or a read's first fetch) in the procedures' repeat loop.
    static std::int16_t run(const char* program, std::int16_t handle, bool read) {
        return read ? fetchFirst(program, handle) : execute(program, handle);
    }

    test::TestDatabase m_db;
    test::ScopedEnv m_password;
};

}  // namespace vx::data
