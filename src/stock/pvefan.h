// PVEFAN: the fantasy name of an establishment, from the establishments table DEST.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "data/statements/statement_definition.h"

namespace vx::stock {

// Sets `name` to the establishment's fantasy name, right-trimmed; an establishment that is not
// on file leaves `name` as it is.
void PVEFAN(std::int16_t& establishment, std::string& name);

// The statements PVEFAN declares: the read "P01612".
std::span<const data::StatementDefinition> pvefanStatements();

}  // namespace vx::stock
