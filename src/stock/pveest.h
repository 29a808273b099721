// PVEEST: the establishment of the current user, from the users table DUSR.
#pragma once

#include <cstdint>
#include <span>

#include "data/statements/statement_definition.h"

namespace vx::stock {

// Replaces `establishment` with the current user's establishment (dusrEstB, or dusrXestB when
// that is not above 0). A row of user 0 is a stray one: it is deleted (and committed) and the
// establishment becomes 1. An establishment of 0 becomes 1; without a row any other value stays.
void PVEEST(std::int16_t& establishment);

// The statements PVEEST declares: the read "P01592" and the delete "P01593".
std::span<const data::StatementDefinition> pveestStatements();

}  // namespace vx::stock
