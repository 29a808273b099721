// A statement as a procedure declares it. Each procedure keeps its statements in one table of
// these, declares them from it, and lets the table be read, so that the schema tests run the
// very texts the procedures run.
#pragma once

#include <cstdint>

namespace vx::data {

struct StatementDefinition {
    const char* program;     // the owning procedure, named in every check
    const char* id;          // the id it is declared and found again under ("P21074")
    std::int16_t kind;       // kStatementHeldRead, kStatementWrite, ...
    std::int16_t fetchSize;  // rows asked per request; 0 leaves the library's own
    const char* text;        // in the library's dialect
};

}  // namespace vx::data
