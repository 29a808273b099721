/*
 * Converts between proleptic Gregorian calendar dates and day numbers counted from 1899-12-30, and
 * between DateTime serials and their calendar fields. unixDays counts days from 1970-01-01 and
 * treats March as the first month, so the leap day falls at the end of each year. daysFromCivil
 * shifts that count by kUnixEpochDay, and civilFromDays inverts it with the same era and
 * March-based arithmetic. splitDateTime truncates a serial to its day number, rounds the
 * fraction's magnitude to seconds and hands the day to civilFromDays. makeDateTimeFromFields goes
 * the other way, through daysFromCivil and combineDayAndTime.
 */
#include "runtime/dates/date_time.h"

#include <algorithm>
#include <cmath>

namespace vx::runtime {
namespace {

// Day number of 1970-01-01 counted from 1899-12-30.
constexpr std::int64_t kUnixEpochDay = 25569;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
std::int64_t unixDays(std::int64_t y, unsigned m, unsigned d) {
    // January and February count as months 11 and 12 of the previous year. For 1970-01-01, y
    // becomes 1969, era 4, yoe 369, doy 306 and doe 135080, and 4 * 146097 + 135080 - 719468 gives
    // 0.
    y -= m <= 2 ? 1 : 0;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

}  // namespace

bool isValidCivilDate(int year, int month, int day) {
    // The month range is checked first, so daysInMonth only ever sees 1 to 12 from here.
    return month >= 1 && month <= 12 && day >= 1 && day <= daysInMonth(year, month);
}

int daysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2) {
        const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        return leap ? 29 : 28;
    }
    return kDays[month - 1];
}

std::int64_t daysFromCivil(int year, int month, int day) {
    return unixDays(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + kUnixEpochDay;
}

void civilFromDays(std::int64_t days, int& year, int& month, int& day) {
    const std::int64_t z = days - kUnixEpochDay + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (month <= 2 ? 1 : 0));
}

double combineDayAndTime(std::int64_t days, double timeOfDay) {
    const auto d = static_cast<double>(days);
    // Day -1 with a quarter day gives -1.25; day 2 with it gives 2.25.
    return days >= 0 ? d + timeOfDay : d - timeOfDay;
}

CivilDateTime splitDateTime(DateTime value) {
    // Serials far outside any calendar (or NaN) would not fit the day count; they are held at a
    // distance no real date reaches.
    constexpr double kFarOff = 1e9;
    const double serial = std::isnan(value.serial())
                              ? kEmptyDateSerial
                              : std::clamp(value.serial(), -kFarOff, kFarOff);
    auto days = static_cast<std::int64_t>(std::trunc(serial));
    auto seconds =
        static_cast<std::int64_t>(std::llround(std::fabs(serial - std::trunc(serial)) * 86400.0));
    if (seconds >= 86400) {
        seconds -= 86400;
        days += 1;  // the next calendar day, whichever the sign
    }
    CivilDateTime out;
    civilFromDays(days, out.year, out.month, out.day);
    out.hour = static_cast<int>(seconds / 3600);
    out.minute = static_cast<int>(seconds / 60 % 60);
    out.second = static_cast<int>(seconds % 60);
    return out;
}

DateTime makeDateTimeFromFields(int year, int month, int day, int hour, int minute, int second) {
    const double time = (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
    return DateTime(combineDayAndTime(daysFromCivil(year, month, day), time));
}

}  // namespace vx::runtime
