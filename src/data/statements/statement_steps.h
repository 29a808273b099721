// The steps every database procedure takes with its statements on the default connection:
// find or declare a statement by id, run it in the repeat loop that waits for locked rows,
// release it, commit, and bind and set values with the type codes the library is given for
// each kind of value. Every check names the owning procedure, passes an empty error-options
// text and the database kind 3.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "data/statements/statement_definition.h"
#include "runtime/numbers/quantity.h"

namespace vx::data {

// Statement kinds given at declaration.
inline constexpr std::int16_t kStatementHeldRead = 0;    // read kept open across commits; a call
inline constexpr std::int16_t kStatementWrite = 1;       // write or locking read
inline constexpr std::int16_t kStatementSingleRead = 2;  // read fetched once
inline constexpr std::int16_t kStatementLoopRead = 3;    // read fetched in a loop

// Rows asked per request for the statements whose rows are read in a loop.
inline constexpr std::int16_t kLoopFetchSize = 100;

// Binds a newly declared statement's result columns and parameters.
using StatementBinder = std::function<void(std::int16_t statement)>;

// Ensures the default connection and answers the handle of statement `id` of `program`. On its
// first use in the process the statement is declared with `kind` (the declaration checked),
// given `text`, the fetch size when `fetchSize` > 0, and `bind` (when set) is called with it;
// later uses find it again by id and skip all of that.
std::int16_t declareStatement(const std::string& program, const std::string& id,
                              const std::string& text, std::int16_t kind, std::int16_t fetchSize,
                              const StatementBinder& bind = {});

// declareStatement with the program, id, kind, fetch size and text of `statement`.
std::int16_t declareStatement(const StatementDefinition& statement,
                              const StatementBinder& bind = {});

// Fetches the first row, fetches the next row, or runs a write or call, repeating the call
// while the layer asks for it (a locked row is waited for). Each answers the status: kDbStatusOk,
// kDbStatusNoRow, kDbStatusDuplicate, ...; other failures stop the program (VxError 1060).
std::int16_t fetchFirst(const std::string& program, std::int16_t statement);
std::int16_t fetchNext(const std::string& program, std::int16_t statement);
std::int16_t execute(const std::string& program, std::int16_t statement);

// Ends the statement's current run (its rows are let go), checked.
void release(const std::string& program, std::int16_t statement);

// Commits the default connection's work in the repeat loop; nothing when there is no
// connection (DbConnection -1).
void commitDefaultConnection(const std::string& program);

// ---- Bindings of a newly declared statement (numbers from 1) ------------------------------------

void bindShortParameter(std::int16_t statement, std::int16_t number, std::int16_t digits);
void bindLongParameter(std::int16_t statement, std::int16_t number, std::int16_t digits);
void bindDecimalParameter(std::int16_t statement, std::int16_t number, std::int16_t precision,
                          std::int16_t scale);
// A fixed-length text (char) parameter.
void bindCharParameter(std::int16_t statement, std::int16_t number, std::int32_t length);
// A variable-length text (varchar) parameter.
void bindVarCharParameter(std::int16_t statement, std::int16_t number, std::int32_t length);
// A date parameter, set with SetDateParameter.
void bindDateParameter(std::int16_t statement, std::int16_t number);

void bindShortColumn(std::int16_t statement, std::int16_t column);
void bindLongColumn(std::int16_t statement, std::int16_t column);
void bindDoubleColumn(std::int16_t statement, std::int16_t column);
// A text column read into a buffer of `length` characters.
void bindCharColumn(std::int16_t statement, std::int16_t column, std::int32_t length);

// ---- Parameter values -------------------------------------------------------------------------

// Sets a text parameter to the whole of `value` (its length in characters).
std::int16_t setText(std::int16_t statement, std::int16_t number, const std::string& value);

// Sets a decimal parameter to `value` as a floating value.
std::int16_t setDecimal(std::int16_t statement, std::int16_t number, runtime::Quantity value);

}  // namespace vx::data
