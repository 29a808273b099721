// Tests of the runtime's date and time functions: reading under pictures and from fixed texts,
// building, comparing, arithmetic and formatting, with the empty date and times alone.
#include "runtime/dates/date_functions.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "runtime/text/text_util.h"
#include "support/test_support.h"

namespace vx::runtime {
namespace {

// Expected values come from makeDateTimeFromFields, not from any parser under test.
DateTime dt(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    return makeDateTimeFromFields(year, month, day, hour, minute, second);
}

// A time alone: the empty date with that time of day (subtracted, the day being negative).
DateTime timeAlone(int hour, int minute, int second = 0) {
    // For 19:15 the fraction is (19·3600 + 15·60) / 86400 = 69300 / 86400 ≈ 0.8021, so the result
    // lies 0.8021 below kEmptyDateSerial.
    return DateTime(kEmptyDateSerial - (hour * 3600.0 + minute * 60.0 + second) / 86400.0);
}

// Equal to well under a second.
void expectSame(DateTime actual, DateTime expected, const std::string& context) {
    // 1e-7 of a day is about 8.6 milliseconds.
    EXPECT_NEAR(actual.serial(), expected.serial(), 1e-7) << context;
}

TEST(TextToDate, ReadsTextsUnderPictures) {
    struct Case {
        const char* text;
        const char* picture;
        DateTime expected;
        std::int16_t error;
        const char* pictureAfter;
    };
    // Two-digit years pivot at 40: 20 and 39 give 2020 and 2039, while 40 and 45 give 1940 and
    // 1945. A one-digit day or month is padded and a four-digit year widens the picture, so
    // "1/2/2020" under "dd/mm/yy" reads and leaves "DD/MM/YYYY". The blank mask and the empty text
    // give the empty date with error 0, while an impossible day, 31 April or 29 February 2023,
    // gives -1.
    const Case cases[] = {
        {"2024-05-17 14:03:22", "yyyy-mm-dd hh:nn:ss", dt(2024, 5, 17, 14, 3, 22), 0,
         "YYYY-MM-DD HH:NN:SS"},
        {"1/2/2020", "dd/mm/yy", dt(2020, 2, 1), 0, "DD/MM/YYYY"},
        {"01/02/20", "dd/mm/yy", dt(2020, 2, 1), 0, "DD/MM/YY"},
        {"01/02/45", "dd/mm/yy", dt(1945, 2, 1), 0, "DD/MM/YY"},
        {"01/02/39", "dd/mm/yy", dt(2039, 2, 1), 0, "DD/MM/YY"},
        {"01/02/40", "dd/mm/yy", dt(1940, 2, 1), 0, "DD/MM/YY"},
        {"  /  /  ", "dd/mm/yy", DateTime::empty(), 0, "DD/MM/YY"},
        {"", "yyyy-mm-dd hh:nn:ss", DateTime::empty(), 0, "YYYY-MM-DD HH:NN:SS"},
        {"31/04/2020", "dd/mm/yyyy", DateTime::empty(), -1, "DD/MM/YYYY"},
        {"29/02/2023", "dd/mm/yyyy", DateTime::empty(), -1, "DD/MM/YYYY"},
        {"29/02/2024", "dd/mm/yyyy", dt(2024, 2, 29), 0, "DD/MM/YYYY"},
        {"13/13/20", "dd/mm/yy", DateTime::empty(), -1, "DD/MM/YY"},
        {"ab/cd/ef", "dd/mm/yy", DateTime::empty(), -1, "DD/MM/YY"},
        // A time alone replaces the picture whatever it was.
        {"07:15 PM", "dd/mm/yy", timeAlone(19, 15), 0, "hh:nn"},
        {"12:30 AM", "dd/mm/yy", timeAlone(0, 30), 0, "hh:nn"},
        {"12", "dd/mm/yy", timeAlone(12, 0), 0, "hh"},
        {"25:00", "dd/mm/yy", DateTime::empty(), -1, "hh:nn"},
        {"01/02/2020 10:00:00", "dd/mm/yy hh:nn:ss", dt(2020, 2, 1, 10), 0, "DD/MM/YYYY HH:NN:SS"},
        {"1/2/20 10:00:00", "dd/mm/yy hh:nn:ss", dt(2020, 2, 1, 10), 0, "DD/MM/YY HH:NN:SS"},
        // A one-digit hour after the date is padded on its own.
        {"17/05/2024 9:05", "dd/mm/yy hh:nn", dt(2024, 5, 17, 9, 5), 0, "DD/MM/YYYY HH:NN"},
        // No time after the blank: the picture keeps its date part.
        {"1/2/2020 abc", "dd/mm/yy hh:nn:ss", dt(2020, 2, 1), 0, "DD/MM/YYYY "},
        // A date alone under a date-time picture reads as midnight.
        {"2024-05-17", "yyyy-mm-dd hh:nn:ss", dt(2024, 5, 17), 0, "YYYY-MM-DD HH:NN:SS"},
        // Without separators the year is looked for from the fifth character.
        {"01022020", "dd/mm/yy", dt(2020, 2, 1), 0, "DD/MM/YYYY"},
        {"01022020", "ddmmyy", dt(2020, 2, 1), 0, "DDMMYYYY"},
        {"17.05.2024", "dd/mm/yy", dt(2024, 5, 17), 0, "DD/MM/YYYY"},
        // Month-first pictures get their one-digit month and day padded too.
        {"5/17/2024", "mm/dd/yy", dt(2024, 5, 17), 0, "MM/DD/YYYY"},
        {"5/7/2024", "mm/dd/yy", dt(2024, 5, 7), 0, "MM/DD/YYYY"},
        // A long text without a blank is judged under the whole picture, not emptied.
        {"12345678901", "dd/mm/yy", DateTime::empty(), -1, "DD/MM/YYYY"},
    };
    for (const Case& c : cases) {
        std::string picture = c.picture;
        // Preset to 5 so a call that fails to write error shows as a mismatch.
        std::int16_t error = 5;
        const DateTime result = TextToDate(c.text, picture, error);
        expectSame(result, c.expected, c.text);
        EXPECT_EQ(error, c.error) << c.text;
        // TextToDate rewrites its picture to the one it read under: date pictures come back
        // uppercase, time-alone pictures lowercase.
        EXPECT_EQ(picture, c.pictureAfter) << c.text;
    }
}

// A field that is missing, cut short or holds anything but digits is an error, never a date made
// of the digits that happen to stand where the picture looks; the texts that read as what they
// mean read as before.
TEST(TextToDate, RefusesTextsWhoseFieldsDoNotFitThePicture) {
    struct Case {
        const char* text;
        const char* picture;
        DateTime expected;
        std::int16_t error;
    };
    // Trailing text, a letter in a field such as the O in "2O24", an empty field, an extra fifth
    // field or a T where the picture has a blank each fail. A two-digit year under a yyyy picture
    // still reads when the text holds a date alone, "05/02/77" as 1977, but not once a time
    // follows. Time fields beyond the picture's, fractional seconds, a blank between date fields
    // and a T written in the picture are accepted.
    const Case cases[] = {
        // Not dates.
        {"17/05", "dd/mm/yy", DateTime::empty(), -1},
        {"17/05/2O24", "dd/mm/yyyy", DateTime::empty(), -1},
        {"17/05/2024x", "dd/mm/yy", DateTime::empty(), -1},
        {"2024-05-17T14:03:22", "yyyy-mm-dd hh:nn:ss", DateTime::empty(), -1},
        {"05/02/77 08:09:10", "dd/mm/yyyy hh:nn:ss", DateTime::empty(), -1},
        {"1a/05/2024", "dd/mm/yyyy", DateTime::empty(), -1},
        {"17//2024", "dd/mm/yyyy", DateTime::empty(), -1},
        {"17/05/24 14:0x", "dd/mm/yy hh:nn", DateTime::empty(), -1},
        {"17/05/2024/99", "dd/mm/yyyy", DateTime::empty(), -1},
        {"1705202", "ddmmyyyy", DateTime::empty(), -1},
        {"07:15 PMX", "hh:nn", DateTime::empty(), -1},
        {"01.5.24 14", "hh:nn", DateTime::empty(), -1},
        {"311202 14:03:22", "yyyy-mm-dd hh:nn:ss", DateTime::empty(), -1},
        {"17/05/2024 14:03 x", "dd/mm/yyyy hh:nn", DateTime::empty(), -1},
        // Dates, as before.
        {"05/02/77", "dd/mm/yyyy", dt(1977, 2, 5), 0},
        {"05/02/77", "dd/mm/yyyy hh:nn:ss", dt(1977, 2, 5), 0},
        {"170524", "dd/mm/yyyy", dt(2024, 5, 17), 0},
        {"17/05/2024 14", "dd/mm/yyyy hh:nn:ss", dt(2024, 5, 17, 14), 0},
        {"17/05/2024 14:03:22", "dd/mm/yy", dt(2024, 5, 17), 0},
        {"17/05/2024 14:03:22", "dd/mm/yyyy hh:nn", dt(2024, 5, 17, 14, 3), 0},
        {"17/05/2024 07:15 PM", "dd/mm/yyyy hh:nn:ss", dt(2024, 5, 17, 19, 15), 0},
        {"17/05/24 07:15PM", "dd/mm/yy hh:nn:ss", dt(2024, 5, 17, 19, 15), 0},
        {"07:15 p.m.", "dd/mm/yy", timeAlone(19, 15), 0},
        {"2024-05-17 14:03:22.123", "yyyy-mm-dd hh:nn:ss", dt(2024, 5, 17, 14, 3, 22), 0},
        {"2024-05-17T14:03:22", "yyyy-mm-dd", dt(2024, 5, 17), 0},
        {"2024-05-17T14:03:22", "yyyy-mm-ddThh:nn:ss", dt(2024, 5, 17, 14, 3, 22), 0},
        {"20240517143022", "yyyymmddhhnnss", dt(2024, 5, 17, 14, 30, 22), 0},
        {"17 05 2024", "dd/mm/yyyy", dt(2024, 5, 17), 0},
        {"17 05 2024 14:03", "dd/mm/yyyy hh:nn", dt(2024, 5, 17, 14, 3), 0},
        {"20240517 14:03:22", "yyyy-mm-dd hh:nn:ss", dt(2024, 5, 17, 14, 3, 22), 0},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, since TextToDate rewrites the picture.
        std::string picture = c.picture;
        std::int16_t error = 5;
        expectSame(TextToDate(c.text, picture, error), c.expected,
                   std::string(c.text) + " under " + c.picture);
        EXPECT_EQ(error, c.error) << c.text << " under " << c.picture;
    }
}

TEST(TextToDate, NeverCrashesOnOddTexts) {
    // Very long texts, stray separators, non-ASCII text and raw high bytes.
    const std::vector<std::string> texts = {
        "",
        " ",
        "/",
        "::::",
        "/-.: /-.:",
        repeated("/", 5000),
        repeated("1", 100000),
        repeated("1/", 50000),
        repeated("12:", 20000) + " PM",
        "99/99/9999 99:99:99",
        "00/00/00",
        "-1/-1/-1",
        "日本語/テキスト",
        "é/ü/ß 12:3ö",
        "\xff\xfe\x80/\xc3",
        "2024-05-17T14:03:22",
        "+1/+2/+3",
        "1 2 3 4 5 6 7 8 9 10 11 12",
    };
    const std::vector<std::string> pictures = {
        "dd/mm/yy", "yyyy-mm-dd hh:nn:ss", "dd/mm/yy hh:nn:ss", "", "hh", "DDMMYYYY"};
    for (const std::string& text : texts) {
        for (const std::string& original : pictures) {
            std::string picture = original;
            std::int16_t error = 0;
            const DateTime result = TextToDate(text, picture, error);
            // Whatever the text, error is 0 or -1, and -1 always comes with the empty date; substr
            // keeps the long texts out of the message.
            EXPECT_TRUE(error == 0 || error == -1) << text.substr(0, 40);
            if (error != 0) {
                EXPECT_TRUE(result.isEmpty()) << text.substr(0, 40);
            }
        }
        // The fixed-form readers and TimePictureOf are only called here; their results are not
        // checked.
        EXPECT_NO_FATAL_FAILURE(IsoTextToDate(text));
        EXPECT_NO_FATAL_FAILURE(IsoTextToDateTime(text));
        EXPECT_NO_FATAL_FAILURE(CompactTextToDateTime(text));
        EXPECT_NO_FATAL_FAILURE(TimePictureOf(text));
    }
}

TEST(ParseDateWithPicture, RejectsAFourDigitYearUnderATwoDigitPicture) {
    std::int16_t error = 0;
    // TextToDate widens "dd/mm/yy" to "DD/MM/YYYY" for "1/2/2020", but this call answers the empty
    // date with -1.
    EXPECT_TRUE(ParseDateWithPicture("01/02/2020", "dd/mm/yy", DateTime::empty(), error).isEmpty());
    EXPECT_EQ(error, -1);
}

TEST(ParseDateWithPicture, TakesTheFullYearOfAMatchingDefault) {
    std::int16_t error = -1;
    // When the parsed day and month equal the default's, the default's year 1820 is taken in place
    // of the pivoted 2020; a different day, or a four-digit year in the text, gives 2020.
    expectSame(ParseDateWithPicture("01/02/20", "dd/mm/yy", dt(1820, 2, 1), error), dt(1820, 2, 1),
               "same day and month");
    EXPECT_EQ(error, 0);
    expectSame(ParseDateWithPicture("01/02/20", "dd/mm/yy", dt(1820, 2, 2), error), dt(2020, 2, 1),
               "another day");
    expectSame(ParseDateWithPicture("01/02/2020", "dd/mm/yyyy", dt(1820, 2, 1), error),
               dt(2020, 2, 1), "four-digit year");
}

TEST(ParseDateWithPicture, APictureWithoutTokensKeepsTheErrorFlag) {
    for (const std::int16_t entry : {std::int16_t{0}, std::int16_t{-1}}) {
        std::int16_t error = entry;
        // A picture such as "x/y/z", with no field the parser takes, answers the empty date and
        // leaves error as it came in, 0 or -1.
        EXPECT_TRUE(ParseDateWithPicture("01/02/20", "x/y/z", DateTime::empty(), error).isEmpty());
        EXPECT_EQ(error, entry);
    }
}

TEST(TimePictureOf, RecognisesTimeShapes) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // One- or two-digit fields joined by colons give hh:nn:ss or hh:nn; a lone hour needs two
    // digits, with or without AM or PM, and outer blanks are ignored. Anything else, a date
    // included, answers empty.
    const Case cases[] = {
        {"14:03:22", "hh:nn:ss"},
        {"1:2:3", "hh:nn:ss"},
        {"14:03", "hh:nn"},
        {"7:15 PM", "hh:nn"},
        {"12", "hh"},
        {"07 pm", "hh"},
        {"07AM", "hh"},
        {"07x", ""},
        {"123", ""},
        {"1", ""},
        {"", ""},
        {"ab:cd", ""},
        {"01/02/20", ""},
        {" 14:03 ", "hh:nn"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TimePictureOf(c.text), c.expected) << c.text;
    }
}

TEST(IsValidDateText, AnswersTruthValues) {
    // Truth is -1 and falsehood 0; the blank mask counts as valid.
    EXPECT_EQ(IsValidDateText("31/12/2024", "dd/mm/yy"), -1);
    EXPECT_EQ(IsValidDateText("31/04/2024", "dd/mm/yy"), 0);
    EXPECT_EQ(IsValidDateText("  /  /  ", "dd/mm/yy"), -1);
}

TEST(MakeDate, ValidatesAndMapsTwoDigitYears) {
    struct Case {
        std::int32_t year, month, day;
        DateTime expected;
    };
    // Years 0 to 99 pivot at 40 as in texts. 29 February 2023 rolls over to 1 March, while 30
    // February, 31 April and out-of-range months, days or years give the empty date. 100-01-01
    // also gives the empty date, which DateToTextOrMarker writes as 01/01/100.
    const Case cases[] = {
        {5, 3, 1, dt(2005, 3, 1)},        {39, 12, 31, dt(2039, 12, 31)},
        {40, 1, 1, dt(1940, 1, 1)},       {99, 1, 1, dt(1999, 1, 1)},
        {2023, 2, 29, dt(2023, 3, 1)},    {2024, 2, 29, dt(2024, 2, 29)},
        {2024, 2, 30, DateTime::empty()}, {2023, 4, 31, DateTime::empty()},
        {2023, 1, 32, DateTime::empty()}, {2023, 0, 1, DateTime::empty()},
        {2023, 13, 1, DateTime::empty()}, {2023, 1, 0, DateTime::empty()},
        {-1, 1, 1, DateTime::empty()},    {10000, 1, 1, DateTime::empty()},
        {100, 1, 1, DateTime::empty()},   {9999, 12, 31, dt(9999, 12, 31)},
    };
    for (const Case& c : cases) {
        expectSame(
            MakeDate(c.year, c.month, c.day), c.expected,
            std::to_string(c.year) + "-" + std::to_string(c.month) + "-" + std::to_string(c.day));
    }
}

TEST(MakeDateTime, AddsTheTimeAndCarriesExcess) {
    expectSame(MakeDateTime(2024, 5, 17, 14, 3, 22), dt(2024, 5, 17, 14, 3, 22), "plain");
    // 25 hours carry into the next day at 01:00, and 90 minutes plus 75 seconds add up to 1:31:15.
    // An invalid date keeps the time, placed on the empty date.
    expectSame(MakeDateTime(2024, 5, 17, 25, 0, 0), dt(2024, 5, 18, 1), "hour past 24");
    expectSame(MakeDateTime(2024, 5, 17, 0, 90, 75), dt(2024, 5, 17, 1, 31, 15), "minutes");
    expectSame(MakeDateTime(2024, 2, 30, 10, 0, 0), timeAlone(10, 0), "invalid date");
    // Below day 0 the carried day still moves forward in time.
    expectSame(MakeDateTime(100, 1, 1, 25, 0, 0), dt(100, 1, 2, 1), "carry below day 0");
}

TEST(IsoTextToDate, ReadsDatabaseTexts) {
    struct Case {
        const char* text;
        DateTime expected;
    };
    // Only the date part is read, a time after it being ignored; 0001-01-01 gives the empty date,
    // 29 February 2023 rolls to 1 March and "-001-01-01" gives serial 0.
    const Case cases[] = {
        {"2024-05-17", dt(2024, 5, 17)},   {"2024-05-17 14:03:22", dt(2024, 5, 17)},
        {"0001-01-01", DateTime::empty()}, {"", DateTime::empty()},
        {"2023-02-29", dt(2023, 3, 1)},    {"2024-13-01", DateTime::empty()},
        {"abcd-ef-gh", DateTime::empty()}, {"-001-01-01", DateTime(0.0)},
    };
    for (const Case& c : cases) {
        expectSame(IsoTextToDate(c.text), c.expected, c.text);
    }
}

TEST(IsoTextToDateTime, ReadsDatabaseTexts) {
    struct Case {
        const char* text;
        DateTime expected;
    };
    // Fractional seconds are dropped, not rounded: .997 still reads as 22 seconds. 0001-01-01 with
    // a nonzero time gives that time alone, and with 00:00:00 the empty date.
    const Case cases[] = {
        {"2024-05-17 14:03:22", dt(2024, 5, 17, 14, 3, 22)},
        {"2024-05-17 14:03:22.997", dt(2024, 5, 17, 14, 3, 22)},
        {"2024-05-17", dt(2024, 5, 17)},
        {"0001-01-01 00:00:00", DateTime::empty()},
        {"0001-01-01 10:00:00", timeAlone(10, 0)},
        {"", DateTime::empty()},
        {"-001-01-01 00:00:00", DateTime(0.0)},
    };
    for (const Case& c : cases) {
        expectSame(IsoTextToDateTime(c.text), c.expected, c.text);
    }
}

TEST(CompactText, ReadsAndWrites) {
    // The compact reader takes the first eight characters of a date and answers empty for fewer;
    // both writers answer an empty text for the empty date.
    expectSame(CompactTextToDate("20240517"), dt(2024, 5, 17), "date");
    expectSame(CompactTextToDate("2024051799"), dt(2024, 5, 17), "cut to 8");
    expectSame(CompactTextToDate("2024"), DateTime::empty(), "short");
    expectSame(CompactTextToDate("-0010101"), DateTime(0.0), "negative year");
    expectSame(CompactTextToDateTime("20240517140322"), dt(2024, 5, 17, 14, 3, 22), "date-time");
    EXPECT_EQ(DateToCompactText(dt(2024, 5, 17, 14, 3, 22)), "20240517");
    EXPECT_EQ(DateTimeToCompactText(dt(2024, 5, 17, 14, 3, 22)), "20240517140322");
    EXPECT_EQ(DateToCompactText(DateTime::empty()), "");
    EXPECT_EQ(DateTimeToCompactText(DateTime::empty()), "");
}

TEST(CompareDates, ComparesChronologically) {
    struct Case {
        DateTime a;
        const char* op;
        DateTime b;
        std::int16_t expected;
    };
    // The operator text is trimmed, so " >= " reads as ">="; -1 means true and 0 false, and an
    // unknown operator such as "=>", or an empty one, gives 0. Times alone compare by time of day,
    // not by serial: 10:00 lies 0.4167 below kEmptyDateSerial and 09:00 only 0.375 below, yet
    // 10:00 > 09:00 is true.
    const Case cases[] = {
        {timeAlone(10, 0), ">", timeAlone(9, 0), -1},
        {timeAlone(10, 0), "<", timeAlone(9, 0), 0},
        {timeAlone(9, 0), "<", timeAlone(10, 0), -1},
        {timeAlone(9, 0), " >= ", timeAlone(9, 0), -1},
        {timeAlone(9, 0), "<=", timeAlone(9, 0), -1},
        {timeAlone(9, 0), "=", timeAlone(9, 0), -1},
        {timeAlone(9, 0), "<>", timeAlone(9, 0), 0},
        {dt(2024, 5, 17), ">", dt(2024, 5, 16, 23), -1},
        {dt(2024, 5, 17), "<>", dt(2024, 5, 16), -1},
        {dt(2024, 5, 17), "=>", dt(2024, 5, 16), 0},
        {dt(2024, 5, 17), "", dt(2024, 5, 16), 0},
        {dt(1899, 12, 28, 12), "<", dt(1899, 12, 29, 6), -1},
        // Day 0 written both ways: 06:00 (positive) is not after 12:00 (negative).
        {DateTime(0.25), ">", DateTime(-0.5), 0},
        {DateTime(-0.5), ">", DateTime(0.25), -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CompareDates(c.a, c.op, c.b), c.expected)
            << c.a.serial() << " " << c.op << " " << c.b.serial();
    }
}

TEST(DateFunctions, SurviveSerialsBeyondTheCalendar) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Serials far beyond any calendar date still compare by size, NaN equals nothing, and adding
    // to any of them answers the empty date.
    EXPECT_EQ(CompareDates(DateTime(1e300), ">", DateTime(1e299)), -1);
    EXPECT_EQ(CompareDates(DateTime(-1e300), "<", DateTime(-1e299)), -1);
    EXPECT_EQ(CompareDates(DateTime(nan), "=", DateTime::empty()), 0);
    for (const double serial : {1e300, -1e300, nan}) {
        EXPECT_TRUE(DateAddChecked("m", 1, DateTime(serial)).isEmpty()) << serial;
        EXPECT_TRUE(DateAddChecked("s", 1, DateTime(serial)).isEmpty()) << serial;
    }
}

TEST(DateParts, DateOnlyMonthOfAndEndOfMonth) {
    // DateOnly drops the time and answers empty for a time alone; MonthOf answers 0 for the empty
    // date; EndOfMonth moves to the month's last second, which falls on 29 February in 2024.
    expectSame(DateOnly(dt(2024, 5, 17, 14, 3, 22)), dt(2024, 5, 17), "date only");
    EXPECT_TRUE(DateOnly(DateTime::empty()).isEmpty());
    EXPECT_TRUE(DateOnly(timeAlone(10, 0)).isEmpty());
    EXPECT_EQ(MonthOf(dt(2024, 5, 17)), 5);
    EXPECT_EQ(MonthOf(DateTime::empty()), 0);
    expectSame(EndOfMonth(dt(2024, 2, 10, 8)), dt(2024, 2, 29, 23, 59, 59), "leap February");
    expectSame(EndOfMonth(dt(2023, 12, 1)), dt(2023, 12, 31, 23, 59, 59), "December");
    EXPECT_TRUE(EndOfMonth(DateTime::empty()).isEmpty());
}

TEST(TimeConversions, MoveTimesOntoAndOffTheEmptyDate) {
    // 0.25 is 06:00 on day 0; TimeToDateTime moves it onto the empty date and DateTimeToTime
    // brings it back. The empty date maps to 0.0 one way and stays empty the other, and a full
    // date passes both unchanged.
    expectSame(TimeToDateTime(DateTime(0.25)), timeAlone(6, 0), "time alone");
    expectSame(TimeToDateTime(DateTime(45000.5)), DateTime(45000.5), "full date");
    EXPECT_TRUE(TimeToDateTime(DateTime::empty()).isEmpty());
    expectSame(DateTimeToTime(timeAlone(6, 0)), DateTime(0.25), "back");
    expectSame(DateTimeToTime(DateTime::empty()), DateTime(0.0), "empty");
    expectSame(DateTimeToTime(DateTime(0.0)), DateTime(0.0), "zero");
    expectSame(DateTimeToTime(DateTime(45000.5)), DateTime(45000.5), "positive stays");
}

TEST(AgeInYears, CountsCompletedYears) {
    // Only whole years count: one hour short of the 24th birthday gives 23, and the birth hour is
    // ignored, so midnight of the anniversary already gives 24. A 29 February birth completes its
    // year on 1 March in a common year.
    EXPECT_EQ(AgeInYears(dt(2000, 5, 17), dt(2024, 5, 16, 23)), 23);
    EXPECT_EQ(AgeInYears(dt(2000, 5, 17, 12), dt(2024, 5, 17)), 24);
    EXPECT_EQ(AgeInYears(dt(2000, 2, 29), dt(2023, 2, 28)), 22);
    EXPECT_EQ(AgeInYears(dt(2000, 2, 29), dt(2023, 3, 1)), 23);
    EXPECT_EQ(AgeInYears(DateTime::empty(), dt(2023, 3, 1)), 0);
}

TEST(DateNameText, NamesWeekdaysAndMonths) {
    const DateTime friday = dt(2024, 5, 17);
    struct Case {
        std::int16_t kind;
        const char* language;
        const char* expected;
    };
    // Kind 1 names the weekday, while 2 and, in this table, 0 name the month. An empty or unknown
    // language falls back to English.
    const Case cases[] = {
        {1, "ENG", "Friday"},  {2, "", "May"},       {1, "POR", "Sexta feira"}, {0, "POR", "Maio"},
        {1, "ITA", "Venerdi"}, {2, "ITA", "Maggio"}, {1, "SPA", "Viernes"},     {2, "SPA", "Mayo"},
        {1, "CHS", "星期五"},  {2, "CHT", "五月"},   {1, "xx", "Friday"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DateNameText(c.kind, friday, c.language), c.expected) << c.language;
    }
    EXPECT_EQ(DateNameText(1, dt(2024, 5, 19), "POR"), "Domingo");
    EXPECT_EQ(DateNameText(1, dt(2024, 5, 18), "POR"), "Sabado");
    // The empty date has no name.
    EXPECT_EQ(DateNameText(1, DateTime::empty(), "POR"), "");
}

TEST(DateAddChecked, MovesByIntervals) {
    struct Case {
        const char* interval;
        std::int32_t number;
        DateTime from;
        DateTime expected;
    };
    // Interval letters match without case. Adding months or years clamps to the month's last day:
    // 31 January plus one month is 29 February 2024, and 29 February 2024 plus one year is 28
    // February 2025; q moves three months. In this table y and w move by days and ww by weeks. An
    // unknown interval, a year past 9999 or a result before the empty date answers empty, and a
    // time alone stays a time alone.
    const Case cases[] = {
        {"m", 1, dt(2024, 1, 31, 10, 30), dt(2024, 2, 29, 10, 30)},
        {"M", -2, dt(2024, 1, 15), dt(2023, 11, 15)},
        {"yyyy", 1, dt(2024, 2, 29), dt(2025, 2, 28)},
        {"q", 1, dt(2024, 11, 30), dt(2025, 2, 28)},
        {"d", -1, dt(2024, 3, 1), dt(2024, 2, 29)},
        {"y", 1, dt(2024, 12, 31), dt(2025, 1, 1)},
        {"w", 7, dt(2024, 5, 17), dt(2024, 5, 24)},
        {"ww", 2, dt(2024, 5, 17), dt(2024, 5, 31)},
        {"h", 25, dt(2024, 5, 17, 10), dt(2024, 5, 18, 11)},
        {"n", -61, dt(2024, 5, 17, 0, 30), dt(2024, 5, 16, 23, 29)},
        {"s", 30, dt(2024, 5, 17, 23, 59, 45), dt(2024, 5, 18, 0, 0, 15)},
        {"h", 1, timeAlone(10, 0), timeAlone(11, 0)},
        {"d", 1, DateTime::empty(), DateTime::empty()},
        {"x", 1, dt(2024, 5, 17), DateTime::empty()},
        {"yyyy", 8000, dt(2024, 5, 17), DateTime::empty()},
        {"d", -2, MakeDate(100, 1, 2), DateTime::empty()},
    };
    for (const Case& c : cases) {
        expectSame(DateAddChecked(c.interval, c.number, c.from), c.expected,
                   std::string(c.interval) + " " + std::to_string(c.number));
    }
}

TEST(DateTimeAdd, RebuildsToTheWholeSecond) {
    // 0.4 / 86400 is 0.4 of a second past 10:00; after adding a day the result is rebuilt from
    // whole seconds, exactly 10:00 on 18 May.
    const DateTime almost(dt(2024, 5, 17, 10).serial() + 0.4 / 86400.0);
    EXPECT_DOUBLE_EQ(DateTimeAdd("d", 1, almost).serial(), dt(2024, 5, 18, 10).serial());
    EXPECT_DOUBLE_EQ(DateTimeAdd("h", 1, timeAlone(10, 0)).serial(), timeAlone(11, 0).serial());
    EXPECT_TRUE(DateTimeAdd("d", 1, DateTime::empty()).isEmpty());
}

TEST(DateToText, FormatsWithPictures) {
    const DateTime value = dt(2024, 5, 7, 9, 3, 2);
    struct Case {
        const char* picture;
        const char* expected;
    };
    // A backslash makes the next letter literal, and a trailing one is dropped; a lone d or m is
    // not a field and stays as written, while yy still is, giving "d.m.24".
    const Case cases[] = {
        {"dd/mm/yyyy hh:nn:ss", "07/05/2024 09:03:02"},
        {"dd/mm/yy", "07/05/24"},
        {"DD/MM/YYYY", "07/05/2024"},
        {"yyyymmdd", "20240507"},
        {"hh\\:nn", "09:03"},
        {"\\d\\d dd", "dd 07"},
        {"d.m.yy", "d.m.24"},
        {"", ""},
        {"trailing\\", "trailing"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DateToText(value, c.picture), c.expected) << c.picture;
    }
    EXPECT_EQ(DateToText(DateTime::empty(), "dd/mm/yy"), "");
    // DateToText writes nothing for the empty date, while DateToTextOrMarker writes it as
    // 01/01/100.
    EXPECT_EQ(DateToTextOrMarker(DateTime::empty(), "dd/mm/yy"), "01/01/100");
    EXPECT_EQ(DateToTextOrMarker(value, "dd/mm/yy"), "07/05/24");
}

TEST(DateToText, WritesTheMachinesSeparators) {
    const DateTime value = dt(2024, 5, 17, 14, 3, 22);
    {
        test::ScopedLocale locale("de_DE.UTF-8");
        // ASSERT ends the test if the system lacks the locale.
        ASSERT_TRUE(locale.available());
        // Under de_DE the picture's "/" becomes the locale's ".", an escaped "\/" stays "/", and
        // "-" is kept; the blank mask keeps its "/", and NowText keeps the ISO shape.
        EXPECT_EQ(DateToText(value, "dd/mm/yyyy hh:nn"), "17.05.2024 14:03");
        EXPECT_EQ(DateToText(value, "dd\\/mm"), "17/05");
        EXPECT_EQ(DateToText(value, "yyyy-mm-dd"), "2024-05-17");
        EXPECT_EQ(DateToTextMasked(DateTime::empty(), "dd/mm/yy"), "  /  /  ");
        // What the machine writes reads back.
        std::string picture = "dd/mm/yy";
        std::int16_t error = -1;
        // TextToDate reads the dotted text back under "dd/mm/yy".
        expectSame(TextToDate(DateToText(value, "dd/mm/yyyy"), picture, error), dt(2024, 5, 17),
                   "de_DE round trip");
        EXPECT_EQ(error, 0);
        EXPECT_TRUE(
            std::regex_match(NowText(), std::regex(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2})")))
            << NowText();
    }
    {
        test::ScopedLocale locale("pt_BR.UTF-8");
        ASSERT_TRUE(locale.available());
        EXPECT_EQ(DateToText(value, "dd/mm/yyyy hh:nn"), "17/05/2024 14:03");
    }
}

TEST(DateTimeToText, FormatsTheEmptyDateAsATimeAlone) {
    // With a time-only picture the empty date is midnight, 00:00; with a date part it writes
    // nothing.
    EXPECT_EQ(DateTimeToText(DateTime::empty(), "hh:nn"), "00:00");
    EXPECT_EQ(DateTimeToText(DateTime::empty(), "dd/mm/yy hh:nn"), "");
    EXPECT_EQ(DateTimeToText(timeAlone(19, 15), "hh:nn"), "19:15");
    EXPECT_EQ(DateTimeToText(dt(2024, 5, 17, 8), "dd/mm/yy hh"), "17/05/24 08");
}

TEST(BlankPicture, BlanksDateLetters) {
    // Lowercase d, m and y become blanks, while the uppercase "DD/MM" and "hh:nn" stay as written.
    EXPECT_EQ(BlankPicture("dd/mm/yy"), "  /  /  ");
    EXPECT_EQ(BlankPicture("dd/mm/yyyy hh:nn"), "  /  /     hh:nn");
    EXPECT_EQ(BlankPicture("DD/MM"), "DD/MM");
    EXPECT_EQ(DateToTextMasked(DateTime::empty(), "dd/mm/yyyy"), "  /  /    ");
    EXPECT_EQ(DateToTextMasked(dt(2024, 5, 17), "dd/mm/yyyy"), "17/05/2024");
}

TEST(DateTimePicture, SplitsAndCompletesPictures) {
    struct Case {
        std::int16_t dateKind, timeKind;
        const char* picture;
        const char* datePicture;
        const char* timePicture;
    };
    // Kind 0 for both derives the parts from the picture: yy widens to yyyy, a missing time part
    // becomes hh:nn:ss, and "yy-mm-dd-hh.nn.ss" splits after the last date separator. Date kinds
    // -1 and 8 keep the picture as given, and time kinds 5, 2 and 3 pick hh:nn, hh and hh:nn:ss.
    // Date kind 0 with time kind 5 gives no date part; date kind 10 gives no time part unless the
    // picture holds one or the time kind asks for it, and with an empty picture no date part.
    const Case cases[] = {
        {0, 0, "dd/mm/yy", "dd/mm/yyyy", "hh:nn:ss"},
        {0, 0, "dd/mm/yy hh:nn", "dd/mm/yyyy", "hh:nn"},
        {0, 0, "yy/mm/dd", "yyyy/mm/dd", "hh:nn:ss"},
        {0, 0, "dd/mm/yyyy", "dd/mm/yyyy", "hh:nn:ss"},
        {0, 0, "yy-mm-dd-hh.nn.ss", "yyyy-mm-dd-", "hh.nn.ss"},
        {-1, 5, "dd/mm/yy", "dd/mm/yy", "hh:nn"},
        {8, 2, "dd/mm/yy", "dd/mm/yy", "hh"},
        {0, 5, "dd/mm/yy", "", "hh:nn"},
        {10, 0, "dd/mm/yy", "dd/mm/yyyy", ""},
        {10, -1, "dd/mm/yy", "dd/mm/yyyy", ""},
        {10, 3, "dd/mm/yy", "dd/mm/yyyy", "hh:nn:ss"},
        {10, 0, "dd/mm/yy hh:nn  ", "dd/mm/yyyy", "hh:nn"},
        {10, 8, "", "", "hh:nn:ss"},
    };
    for (const Case& c : cases) {
        // Preset to "old" so each output shows it was written, even when the answer is empty.
        std::string datePicture = "old";
        std::string timePicture = "old";
        DateTimePicture(DateTime::empty(), c.dateKind, c.timeKind, c.picture, datePicture,
                        timePicture);
        EXPECT_EQ(datePicture, c.datePicture) << c.picture << " " << c.dateKind;
        EXPECT_EQ(timePicture, c.timePicture) << c.picture << " " << c.timeKind;
    }
}

TEST(DateTimeToPictureText, FormatsWithTheCompletedPictures) {
    const DateTime value = dt(2024, 5, 17, 14, 3, 22);
    // The completed pictures are joined by a blank in the first case, and with none after
    // "yyyy-mm-dd-" in the second.
    EXPECT_EQ(DateTimeToPictureText(value, 0, 0, "dd/mm/yy"), "17/05/2024 14:03:22");
    EXPECT_EQ(DateTimeToPictureText(value, 0, 0, "yy-mm-dd-hh.nn.ss"), "2024-05-17-14.03.22");
    EXPECT_EQ(DateTimeToPictureText(value, 10, 0, "dd/mm/yy"), "17/05/2024");
    EXPECT_EQ(DateTimeToPictureText(value, 0, 5, "dd/mm/yy"), "14:03");
    EXPECT_EQ(DateTimeToPictureText(DateTime::empty(), 0, 0, "dd/mm/yy"), "");
    EXPECT_EQ(DateTimeToPictureTextMasked(value, 0, 0, "dd/mm/yy"), "17/05/2024 14:03:22");
    // For the empty date the masked form blanks the date letters and writes the time as zeros;
    // with date kind 10 there is no time part.
    EXPECT_EQ(DateTimeToPictureTextMasked(DateTime::empty(), 0, 0, "dd/mm/yy"),
              "  /  /     00:00:00");
    EXPECT_EQ(DateTimeToPictureTextMasked(DateTime::empty(), 10, 0, "dd/mm/yy"), "  /  /    ");
    EXPECT_EQ(DateTimeToPictureTextMasked(DateTime::empty(), 0, 0, "yy-mm-dd-hh.nn.ss"),
              "    -  -  -00.00.00");
}

TEST(EmptyDate, SurvivesRoundTrips) {
    const DateTime empty = DateTime::empty();
    // 0001-01-01 and the empty compact text read as the empty date, and each written empty form
    // reads back as empty with error 0.
    EXPECT_TRUE(IsoTextToDate("0001-01-01").isEmpty());
    EXPECT_TRUE(IsoTextToDateTime("0001-01-01 00:00:00").isEmpty());
    EXPECT_TRUE(CompactTextToDate(DateToCompactText(empty)).isEmpty());
    EXPECT_TRUE(CompactTextToDateTime(DateTimeToCompactText(empty)).isEmpty());
    // The blank text and the blank mask of a date picture read back as the empty date.
    for (const char* picture : {"dd/mm/yy", "dd/mm/yyyy", "yyyy-mm-dd"}) {
        for (const std::string& text :
             {DateToText(empty, picture), DateToTextMasked(empty, picture)}) {
            std::string ownPicture = picture;
            std::int16_t error = -1;
            EXPECT_TRUE(TextToDate(text, ownPicture, error).isEmpty()) << picture;
            EXPECT_EQ(error, 0) << picture;
        }
    }
    std::string picture = "yyyy-mm-dd hh:nn:ss";
    std::int16_t error = -1;
    // The empty date written under a date-time picture also reads back empty.
    EXPECT_TRUE(TextToDate(DateTimeToText(empty, picture), picture, error).isEmpty());
    EXPECT_EQ(error, 0);
}

TEST(DateTexts, RoundTripThroughTheirPictures) {
    const DateTime value = dt(2024, 5, 17, 14, 3, 22);
    std::string picture = "dd/mm/yy hh:nn:ss";
    std::int16_t error = -1;
    // A written text read back gives the same value within expectSame's tolerance, for the
    // picture, ISO and compact forms and for a time alone.
    expectSame(TextToDate(DateToText(value, "dd/mm/yyyy hh:nn:ss"), picture, error), value,
               "dd/mm/yyyy");
    EXPECT_EQ(error, 0);
    expectSame(IsoTextToDateTime(DateToText(value, "yyyy-mm-dd hh:nn:ss")), value, "iso");
    expectSame(CompactTextToDateTime(DateTimeToCompactText(value)), value, "compact");
    picture = "dd/mm/yy";
    expectSame(TextToDate(DateTimeToText(timeAlone(19, 15), "hh:nn"), picture, error),
               timeAlone(19, 15), "time alone");
    EXPECT_EQ(error, 0);
}

TEST(NowText, HasTheIsoShape) {
    const std::string now = NowText();
    EXPECT_TRUE(std::regex_match(now, std::regex(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2})"))) << now;
    // The ISO reader accepts what NowText writes.
    EXPECT_FALSE(IsoTextToDateTime(now).isEmpty());
}

}  // namespace
}  // namespace vx::runtime
