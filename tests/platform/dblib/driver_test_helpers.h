// Steps the driver tests share: prepare a statement written in the database's own dialect, run
// a statement and collect every row it answers, and read a query plan.
#pragma once

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/dblib/driver.h"

namespace vx::platform::dblib {

// Prepares `text`, written in the database's own dialect ("?" or "$1" marks, FOR UPDATE, CALL),
// as the driver receives a translated statement: what it does is told from its first word
// (SELECT, EXPLAIN and PRAGMA answer rows) and its parameters are `params`.
inline std::unique_ptr<DriverStatement> prepareNative(DriverConnection& connection,
                                                      const std::string& text, StatementKind kind,
                                                      const std::vector<ParamSpec>& params = {},
                                                      int fetchSize = 100) {
    TranslatedStatement statement;
    statement.text = text;
    statement.parameterCount = static_cast<int>(params.size());
    statement.returnsRows =
        text.starts_with("SELECT") || text.starts_with("EXPLAIN") || text.starts_with("PRAGMA");
    statement.locksRows = text.find("FOR UPDATE") != std::string::npos;
    statement.isProcedureCall = text.starts_with("CALL");
    return connection.prepare(statement, kind, params, fetchSize);
}

// A text parameter (FixedChar, VarChar) of `length` characters.
inline ParamSpec textParam(ParamType type, int length) {
    return {type, 0, 0, length};
}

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

// The lines of the plan an EXPLAIN statement answers for `values`, one text.
inline std::string planOf(DriverStatement& explain, const std::vector<ParamValue>& values = {}) {
    std::string plan;
    for (const Row& line : readAll(explain, values))
        plan += std::get<std::string>(line[0]) + "\n";
    return plan;
}

}  // namespace vx::platform::dblib
