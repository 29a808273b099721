// SQL texts with literal values spliced in, for the local database engine's statements (the
// server's statements always bind their values as parameters instead).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/value.h"

namespace vx::runtime {

// `sql` with its first "?" outside a quoted literal or a bracketed name replaced by the literal
// of `value`: numbers as their plain text with "." as decimal point, dates as "#mm/dd/yyyy#",
// anything else between single quotes with every single quote inside doubled.
std::string SqlBindLiteral(std::string_view sql, const Value& value);

// `prefix` + the elements' literals joined by ", " + `suffix`: numbers as integers (rounded
// half to even; beyond the 64-bit range as their plain text), dates as "#mm/dd/yy#", texts
// quoted as in SqlBindLiteral.
std::string ArrayToList(const std::vector<Value>& elements, std::string_view prefix,
                        std::string_view suffix);

}  // namespace vx::runtime
