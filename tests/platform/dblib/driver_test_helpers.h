// Steps the driver tests share: run a statement and collect every row it answers.
#pragma once

#include <vector>

#include "platform/dblib/driver.h"

namespace vx::platform::dblib {

// Runs `statement` with `values`, reads all its rows and lets its result go.
inline std::vector<Row> readAll(DriverStatement& statement,
                                const std::vector<ParamValue>& values = {}) {
    statement.execute(values);
    std::vector<Row> rows;
    Row row;
    while (statement.next(row))
        rows.push_back(row);
    statement.close();
    return rows;
}

}  // namespace vx::platform::dblib
