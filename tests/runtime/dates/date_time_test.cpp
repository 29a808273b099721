/*
 * Checks the serial day numbering of dates, in which day 0 is 1899-12-30 and earlier days are
 * negative. The tests convert between civil dates and day counts in both directions and show how a
 * time of day combines with a negative day number. They also check rounding to the second when a
 * serial is split into fields, that serials far outside the calendar still split into a valid
 * date, and which month and day combinations count as valid.
 */
#include "runtime/dates/date_time.h"

#include <gtest/gtest.h>

#include <limits>

namespace vx::runtime {
namespace {

// Each case converts in both directions. The civil date is packed as yyyymmdd so one comparison
// checks all three fields: for example, 2000-02-29 becomes 20000229.
TEST(DateTime, DayNumbersOfKnownDates) {
    struct Case {
        int year, month, day;
        std::int64_t days;
    };
    const Case cases[] = {
        {1899, 12, 30, 0},    {1900, 1, 1, 2},         {1899, 12, 29, -1},   {100, 1, 1, -657434},
        {2000, 2, 29, 36585}, {9999, 12, 31, 2958465}, {1753, 1, 1, -53688},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(daysFromCivil(c.year, c.month, c.day), c.days) << c.year;
        int y = 0, m = 0, d = 0;
        civilFromDays(c.days, y, m, d);
        EXPECT_EQ(y * 10000 + m * 100 + d, c.year * 10000 + c.month * 100 + c.day);
    }
    // A default-constructed DateTime holds kEmptyDateSerial, and empty() returns a value that
    // reports isEmpty.
    EXPECT_EQ(DateTime().serial(), kEmptyDateSerial);
    EXPECT_TRUE(DateTime::empty().isEmpty());
}

TEST(DateTime, TimeIsSubtractedBelowDayZero) {
    // 1899-12-29 06:00 is -1.25; 0100-01-01 19:15 is the empty date minus the time.
    EXPECT_DOUBLE_EQ(makeDateTimeFromFields(1899, 12, 29, 6, 0, 0).serial(), -1.25);
    // Above zero the fraction is added: 2024-05-17 is day 45429, so noon gives 45429.5.
    EXPECT_DOUBLE_EQ(makeDateTimeFromFields(2024, 5, 17, 12, 0, 0).serial(), 45429.5);
    const CivilDateTime parts = splitDateTime(makeDateTimeFromFields(100, 1, 1, 19, 15, 0));
    EXPECT_EQ(parts.year, 100);
    EXPECT_EQ(parts.hour, 19);
    EXPECT_EQ(parts.minute, 15);
}

// 45429.9999999 is less than a hundredth of a second before midnight, so rounding to the nearest
// second carries into the next day, giving 18 May at 00:00. The negative serial carries forward
// the same way into day 0.
TEST(DateTime, SplitRoundsToTheSecondAcrossMidnight) {
    const CivilDateTime parts = splitDateTime(DateTime(45429.9999999));
    EXPECT_EQ(parts.day, 18);
    EXPECT_EQ(parts.hour, 0);
    const CivilDateTime before = splitDateTime(DateTime(-1.9999999));  // 1899-12-29 23:59:59.99
    EXPECT_EQ(before.day, 30);
    EXPECT_EQ(before.hour, 0);
}

// Huge, infinite and NaN serials must still split into fields that form a valid calendar date.
TEST(DateTime, SplitSurvivesSerialsBeyondTheCalendar) {
    for (double serial : {1e300, -1e300, std::numeric_limits<double>::quiet_NaN(),
                          std::numeric_limits<double>::infinity()}) {
        const CivilDateTime parts = splitDateTime(DateTime(serial));
        EXPECT_TRUE(isValidCivilDate(parts.year, parts.month, parts.day)) << serial;
    }
}

// Century years are leap years only when divisible by 400, so 1900 is rejected and 2000 accepted.
// Month numbers must be within 1..12, and the day must fit the month's length.
TEST(DateTime, ValidatesCalendarDates) {
    EXPECT_TRUE(isValidCivilDate(2024, 2, 29));
    EXPECT_FALSE(isValidCivilDate(2023, 2, 29));
    EXPECT_FALSE(isValidCivilDate(1900, 2, 29));
    EXPECT_TRUE(isValidCivilDate(2000, 2, 29));
    EXPECT_FALSE(isValidCivilDate(2020, 4, 31));
    EXPECT_FALSE(isValidCivilDate(2020, 13, 1));
    EXPECT_FALSE(isValidCivilDate(2020, 0, 1));
}

}  // namespace
}  // namespace vx::runtime
