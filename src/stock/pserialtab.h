// PSERIALTAB: hands out document numbers from the serial table DSER, one row per establishment
// and key with the last number issued, under the row's update lock, by the rules of each key.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "data/statements/statement_definition.h"
#include "runtime/numbers/quantity.h"

namespace vx::stock {

// Takes the next number for `establishment` and `key` into `number` and commits. The
// central-numbering switch may replace `key` by its "2" variant ("FATURA" -> "FATURA2"), and
// the caller's variable then holds it. Database failures stop the program through the
// statement layer.
void PSERIALTAB(std::int16_t& establishment, std::string& key, runtime::Quantity& number);

// The statements PSERIALTAB declares: the establishment's read "P11102" to "P11104", the row's
// locking read "P11105", update "P11106" and insert "P11107", then the uniqueness checks' looks
// "P11108" to "P111028".
std::span<const data::StatementDefinition> pserialtabStatements();

}  // namespace vx::stock
