// Date and fixed-point values at the library boundary, and the server's clock.
#include "data/statements/db_values.h"

#include <cmath>
#include <cstdio>

#include "data/statements/db_layer.h"
#include "platform/dblib/vx_db.h"
#include "runtime/dates/date_functions.h"
#include "runtime/text/text_util.h"

namespace vx::data {

namespace db = platform::dblib;

namespace {

constexpr const char* kServerDateTimePicture = "yyyy-mm-dd hh:nn:ss";
constexpr std::size_t kServerDateTimeLength = 19;

// The date-time read from the server's clock, as PDTSRVH gives it.
runtime::DateTime serverDateTime() {
    // ServerDateTimeText ensures the connection before it reads `DbConnection` through its
    // reference, so the handle is valid even on first use.
    const std::string text = ServerDateTimeText(DbConnection);
    std::string picture = kServerDateTimePicture;
    std::int16_t errorFlag = 0;
    return runtime::TextToDate(text, picture, errorFlag);
}

}  // namespace

std::int16_t SetDateParameter(std::int16_t statement, std::int16_t number, runtime::DateTime date) {
    // The day number is the serial without its time of day, which is subtracted below day 0.
    const auto day = static_cast<std::int64_t>(std::trunc(date.serial()));
    std::string text = "0001-01-01";
    // Only the empty-date serial becomes "0001-01-01"; every other day goes through civilFromDays.
    if (day != static_cast<std::int64_t>(runtime::kEmptyDateSerial)) {
        int year = 0;
        int month = 0;
        int dayOfMonth = 0;
        runtime::civilFromDays(day, year, month, dayOfMonth);
        char buffer[16];
        // Sixteen bytes hold the ten characters "yyyy-mm-dd" and the terminator; 10 is also the
        // length passed to VX_DB_SetStr below.
        std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", year, month, dayOfMonth);
        text = buffer;
    }
    return db::VX_DB_SetStr(statement, number, text, 10, 0);
}

std::int16_t GetDecimalColumn(std::int16_t statement, std::int16_t number,
                              runtime::Quantity& variable, std::int32_t& indicator) {
    // The variable's current value seeds `value` before the library fills it.
    double value = variable.toDouble();
    const std::int16_t result = db::VX_DB_GetColDouble(statement, number, value, indicator);
    variable = runtime::Quantity::fromDouble(value);
    return result;
}

std::string ServerDateTimeText(const std::int16_t& connection) {
    // The library writes into this buffer of 24 blanks; only the first 19 characters, the length
    // of "yyyy-mm-dd hh:nn:ss", are kept.
    std::string buffer(24, ' ');
    DbEnsureConnection();
    if (db::VX_DB_GetSvrDateTime(connection, buffer) != 0) {
        return "";
    }
    return runtime::leftChars(buffer, kServerDateTimeLength);
}

void PDTSRV(runtime::DateTime& date) {
    // DateOnly drops the time of day from the server's reading.
    date = runtime::DateOnly(serverDateTime());
    endProcedure();
}

void PDTSRVH(runtime::DateTime& dateTime) {
    dateTime = serverDateTime();
    endProcedure();
}

}  // namespace vx::data
