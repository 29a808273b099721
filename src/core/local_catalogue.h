// The local catalogue database "VX_DATA.MDB" that start-up opens (VXLocalDB): every database
// procedure ends by letting it release its read locks.
#pragma once

#include "platform/localdb/local_database.h"

namespace vx::core {

// Records the open local catalogue (nullptr: none). The database must outlive the record.
void setLocalCatalogue(platform::localdb::LocalDatabase* database);

// The open local catalogue, or nullptr.
platform::localdb::LocalDatabase* localCatalogue();

// The idle call with the free-locks option on the local catalogue, when one is open.
void releaseLocalCatalogueLocks();

}  // namespace vx::core
