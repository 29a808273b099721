// PVEPARAM: reads a named parameter of the suite from the parameter table GOBJ, or from the
// local parameter file ".\imagens\ventrixa.ini" for the keys that live there.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "data/statements/statement_definition.h"

namespace vx::stock {

// Reads parameter `key`. `mode` is always set: 0 when there is no row, the stored mode
// otherwise (7 reads as 0 and 8 as 1); `text1`, `text2` (right-trimmed) and `number` are set
// only when a value is found. "HVERAO" answers whether now lies inside its summer-time window
// (mode 1) with number 1, and is stored as off once the window has passed. Rows flagged for it,
// and a few keys always, take their values from the first matching section of the local
// parameter file when that file exists.
void PVEPARAM(std::string& key, std::int16_t& mode, std::string& text1, std::string& text2,
              std::int32_t& number);

// The statements PVEPARAM declares: the read "P10882".
std::span<const data::StatementDefinition> pveparamStatements();

}  // namespace vx::stock
