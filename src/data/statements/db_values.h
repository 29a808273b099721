// Value conversions at the data-access library's boundary (dates as "yyyy-mm-dd" texts, the
// fixed-point type as floating values) and the database server's clock.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/dates/date_time.h"
#include "runtime/numbers/quantity.h"

namespace vx::data {

// Sets date parameter `number` of `statement` to "yyyy-mm-dd" (the time of day is never
// written); the empty date is sent as "0001-01-01". Answers the library's result.
std::int16_t SetDateParameter(std::int16_t statement, std::int16_t number, runtime::DateTime date);

// Reads result column `number` of `statement` as a floating value into `variable`, rounded to
// four decimals, halves to even; a NULL reads as 0 with `indicator` -1. Answers the library's
// result. NaN or a value beyond the fixed-point range throws std::overflow_error.
std::int16_t GetDecimalColumn(std::int16_t statement, std::int16_t number,
                              runtime::Quantity& variable, std::int32_t& indicator);

// The server's clock "yyyy-mm-dd hh:nn:ss" through `connection` after the default connection is
// ensured (`connection` is read after that, so DbConnection may be passed before the first
// use); "" when the library fails.
std::string ServerDateTimeText(const std::int16_t& connection);

// The server's current date (at 00:00) into `date`; the empty date when the clock cannot be
// read. Ends as every database procedure does.
void PDTSRV(runtime::DateTime& date);

// The server's current date and time into `dateTime`; otherwise as PDTSRV.
void PDTSRVH(runtime::DateTime& dateTime);

}  // namespace vx::data
