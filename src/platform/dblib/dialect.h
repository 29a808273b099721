// Translation of the program's statements, written once in SQL Server's dialect, into the
// dialect of the database a connection reaches. Only the statement text is rewritten: the
// program's values always travel as bound parameters.
#pragma once

#include <string>

namespace vx::platform::dblib {

enum class Dialect { SqlServer, PostgreSql, Sqlite };

// How parameters are marked in the translated text.
enum class Placeholders { Question, Numbered };  // "?" or "$1", "$2", ...

struct TranslatedStatement {
    std::string text;              // the statement in the target dialect
    int parameterCount = 0;        // "?" marks found outside quoted literals
    bool locksRows = false;        // the statement asked for WITH (UPDLOCK)
    bool returnsRows = false;      // a SELECT
    bool isProcedureCall = false;  // EXECUTE GRAVASESSAO
};

// Translates `text` for `dialect`:
//  - [Name] becomes Name on SQL Server's dialect, lower-case name elsewhere;
//  - WITH (NOLOCK) is dropped; WITH (UPDLOCK) is dropped and `locksRows` set (PostgreSQL gets
//    FOR UPDATE at the end; SQLite locks by taking the write transaction);
//  - convert(int, 0) becomes 0, convert( DATETIME, '17530101', 112 ) a 1753-01-01 date constant;
//  - EXECUTE GRAVASESSAO 'token' becomes CALL gravasessao('token') on PostgreSQL and the
//    insert into gravasessao_calls that the SQLite schema provides;
//  - "?" outside quoted literals becomes "$n" when asked for.
// SQL Server's dialect is left as written.
TranslatedStatement translateStatement(const std::string& text, Dialect dialect,
                                       Placeholders placeholders);

}  // namespace vx::platform::dblib
