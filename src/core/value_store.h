// The program-wide store of named values ("USR", "MODULO", "NOMEMAQUINA", ...), kept in memory
// for the life of the process. Keys match without regard to case. The store does not exist
// until ValueStoreCreate; before that reads find nothing and writes are ignored.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/value.h"

namespace vx::core {

// Makes a new empty store, replacing any earlier one.
void ValueStoreCreate();

// Drops the store.
void ValueStoreRelease();

// Stores `value` under `key`, replacing what was there; ignored without a store.
void ValuePut(std::string_view key, const runtime::Value& value);

// Copies the value under `key` into `variable`; a missing key or store leaves it as it is.
void ValueGet(std::string_view key, runtime::Value& variable);

// The same into typed variables: an integer takes a stored integer that fits it, a text takes a
// stored text; a stored value of another kind leaves the variable as it is.
void ValueGet(std::string_view key, std::int16_t& variable);
void ValueGet(std::string_view key, std::string& variable);

// Removes `key`; ignored when missing.
void ValueRemove(std::string_view key);

// The machine's computer name: the name the system reports, or 255 blanks when it cannot.
void ComputerName(std::string& name);

}  // namespace vx::core
