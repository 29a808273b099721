// A value of any of the runtime's scalar kinds, for the functions that accept "a value": 16-bit
// and 32-bit integers, the fixed-point quantity, double, date-time and text (UTF-8).
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "runtime/dates/date_time.h"
#include "runtime/numbers/quantity.h"

namespace vx::runtime {

using Value = std::variant<std::int16_t, std::int32_t, Quantity, double, DateTime, std::string>;

// The numeric value of a number, or the serial of a date-time; a text gives 0.
double numericValue(const Value& value);

// True for the text kind.
inline bool isText(const Value& value) {
    return std::holds_alternative<std::string>(value);
}

}  // namespace vx::runtime
