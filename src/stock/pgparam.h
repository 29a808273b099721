// PGPARAM: stores a named parameter of the suite in the parameter table GOBJ.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "data/statements/statement_definition.h"

namespace vx::stock {

// Updates (under the row's update lock) or inserts parameter `key` with `text1`, `text2`,
// `number` and the stored mode 8 when `mode` is 1, else 7, and commits. A row that another
// caller inserted meanwhile is accepted silently.
void PGPARAM(std::string& key, std::int16_t& mode, std::string& text1, std::string& text2,
             std::int32_t& number);

// The statements PGPARAM declares: the locking read "P12072", the update "P12073" and the
// insert "P12074".
std::span<const data::StatementDefinition> pgparamStatements();

}  // namespace vx::stock
