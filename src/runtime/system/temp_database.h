// The temporary work database and the helpers for the local catalogue database, both kept by
// the local desktop database engine. The temporary database is created on demand in the
// temporary folder and deleted when it is closed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/localdb/local_database.h"

namespace vx::runtime {

// Non-zero: creates and opens the temporary work database unless it is open. Zero: closes it
// and deletes its file, errors ignored. An engine error other than "the file exists" shows
// " Error no. <n> <description>" and ends the program (throws ProgramEnd).
void TempDatabase(std::int16_t flag);

// The open temporary work database, or nullptr.
platform::localdb::LocalDatabase* TempDatabaseObject();

// Runs `sql` on `database` with every error ignored; nothing happens without a database.
void LocalExecute(platform::localdb::LocalDatabase* database, std::string_view sql);

// Appends a field to a table definition: text fields get their size, text and memo fields allow
// empty values, a counter becomes a 32-bit integer with the auto-increment attribute.
void LocalAddField(platform::localdb::TableDef& table, std::string_view name,
                   platform::localdb::FieldType type, int size);

// Drops the index `name` of `table` (errors ignored) and creates it anew over `fields`.
void LocalAddIndex(platform::localdb::LocalDatabase& database, std::string_view table,
                   std::string_view name, const std::vector<std::string>& fields, bool unique,
                   bool primary);

// Puts `database` into edit mode. While another connection holds the lock, waits (events
// running) until the clock's seconds moved on by more than one, releases the engine's locks
// and tries again; any other error gives up at once. True when in edit mode.
bool LocalEditRetry(platform::localdb::LocalDatabase& database);

}  // namespace vx::runtime
