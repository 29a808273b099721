// The date-time value shared by the whole program: a double counting days from 1899-12-30 00:00
// (the OLE Automation date). For day numbers of 0 and above the time of day is added as a
// fraction; below 0 it is subtracted, so the fraction's magnitude is always the time of day. The
// empty date, 0100-01-01 (day number -657434), stands for the absence of a date everywhere.
#pragma once

#include <compare>
#include <cstdint>

namespace vx::runtime {

inline constexpr double kEmptyDateSerial = -657434.0;

class DateTime {
public:
    // The empty date.
    constexpr DateTime() = default;
    constexpr explicit DateTime(double serial) : m_serial(serial) {}

    static constexpr DateTime empty() { return DateTime(); }

    constexpr double serial() const { return m_serial; }
    constexpr bool isEmpty() const { return m_serial == kEmptyDateSerial; }

    // Numeric order of the serials (below day 0 that is not the chronological order of two
    // times of the same day; see CompareDates).
    friend constexpr bool operator==(DateTime, DateTime) = default;
    friend constexpr auto operator<=>(DateTime a, DateTime b) { return a.m_serial <=> b.m_serial; }

private:
    double m_serial = kEmptyDateSerial;
};

// The calendar fields of a date-time, the time rounded to the second.
struct CivilDateTime {
    int year = 100;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// Whether y-m-d is a date of the proleptic Gregorian calendar (any year).
bool isValidCivilDate(int year, int month, int day);

// Days of month `month` (1-12) of `year`.
int daysInMonth(int year, int month);

// The day number (days since 1899-12-30) of a valid calendar date.
std::int64_t daysFromCivil(int year, int month, int day);

// The calendar date of a day number.
void civilFromDays(std::int64_t days, int& year, int& month, int& day);

// The serial of a day number and a time of day given as a fraction of a day (0 <= t < 1):
// added from day 0 on, subtracted below it.
double combineDayAndTime(std::int64_t days, double timeOfDay);

// Splits a date-time into its calendar fields; the time is rounded to the nearest second and a
// rounding up to midnight moves to the next day.
CivilDateTime splitDateTime(DateTime value);

// Builds a date-time from valid fields; the hour, minute and second must lie in their ranges.
DateTime makeDateTimeFromFields(int year, int month, int day, int hour, int minute, int second);

}  // namespace vx::runtime
