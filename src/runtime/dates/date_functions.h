// The runtime's date and time functions: reading dates and times from text under a picture
// (operator input, the server's date-time text) and from the fixed texts of the database layer,
// building dates from parts, chronological comparison, date arithmetic and formatting back to
// text. The empty date (0100-01-01) stands for "no date"; a time alone is the empty date with
// that time of day. Truth values are -1 (true) and 0 (false).
//
// Input pictures hold the tokens DD, MM, YY, YYYY, HH, NN (minutes) and SS in any case, with the
// separators "/", "-", ".", ":" and blank. Output pictures hold "dd", "mm", "yy", "yyyy", "hh"
// (24-hour clock), "nn" and "ss" (any case, two digits each, four for "yyyy"); "/" and ":" are
// written as the machine's date and time separators, "\" makes the next character literal and
// every other character is copied.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/dates/date_time.h"

namespace vx::runtime {

// ---- Reading -----------------------------------------------------------------------------------

// The time picture that a trimmed text looks like: "hh:nn:ss" for d*:d*:d*, "hh:nn" for d*:d*,
// "hh" for two digits alone or followed by an AM/PM letter; "" otherwise.
std::string TimePictureOf(std::string_view text);

// Reads `text` under `picture`. A blank text (or one of separators only) is the empty date
// without error. On success `errorFlag` is 0 and the result is the date, the time alone (on the
// empty date) or both; on failure the empty date with `errorFlag` -1. A picture without tokens
// gives the empty date and leaves `errorFlag` as it was. A two-digit year that matches
// `defaultDate` in day, month and last two digits takes that date's full year.
DateTime ParseDateWithPicture(std::string_view text, std::string_view picture, DateTime defaultDate,
                              std::int16_t& errorFlag);

// Reads operator or server text under `picture`, which is adapted in place to the text first:
// upper-cased, given a four-digit year when the text has one, cut to its date part when the
// text has no time, or replaced by a time picture when the text is a time alone. Never throws;
// failures give the empty date with `errorFlag` -1.
DateTime TextToDate(std::string_view text, std::string& picture, std::int16_t& errorFlag);

// -1 when `TextToDate` reads `text` under `picture` without error, else 0.
std::int16_t IsValidDateText(std::string_view text, std::string_view picture);

// "yyyy-mm-dd" (longer texts cut to 10 characters) to a date; "0001-01-01" is the empty date,
// an impossible day or month gives the empty date, a year out of range day number 0.
DateTime IsoTextToDate(std::string_view text);

// "yyyy-mm-dd hh:nn:ss" (cut to 19 characters) to a date-time, as `IsoTextToDate`.
DateTime IsoTextToDateTime(std::string_view text);

// "yyyymmdd" to a date through `MakeDate`; a year out of range gives day number 0.
DateTime CompactTextToDate(std::string_view text);

// "yyyymmddhhnnss" to a date-time through `MakeDateTime`; a year out of range gives day 0.
DateTime CompactTextToDateTime(std::string_view text);

// ---- Building ----------------------------------------------------------------------------------

// The date year-month-day, or the empty date when the day or month is impossible or the year
// lies outside 100-9999. Years 0-39 mean 2000-2039 and 40-99 mean 1940-1999; 29 February of a
// common year is 1 March.
DateTime MakeDate(std::int32_t year, std::int32_t month, std::int32_t day);

// `MakeDate` with a time of day; time fields past their range carry into the next unit (and
// whole days into the date). An impossible date gives the empty date with the time.
DateTime MakeDateTime(std::int32_t year, std::int32_t month, std::int32_t day, std::int32_t hour,
                      std::int32_t minute, std::int32_t second);

// The same date at 00:00; the empty date stays empty.
DateTime DateOnly(DateTime value);

// A value of 1 or more stays; a smaller one (a time alone) becomes the empty date with that time.
DateTime TimeToDateTime(DateTime value);

// 0 and the empty date give 0; a value of 0 or more stays; a negative one gives its time alone.
DateTime DateTimeToTime(DateTime value);

// ---- Comparing and taking apart ----------------------------------------------------------------

// -1 when `a` `op` `b` holds chronologically (op, trimmed: ">", "<", "=", ">=", "<=", "<>"), so
// that a later time of day compares as later also below day 0; 0 otherwise and for any other op.
std::int16_t CompareDates(DateTime a, std::string_view op, DateTime b);

// Whole years from `from` to `to` (one less while the anniversary in to's year is still ahead);
// 0 when either is the empty date.
std::int32_t AgeInYears(DateTime from, DateTime to);

// Month (1-12) of a date; 0 for the empty date.
std::int16_t MonthOf(DateTime value);

// The last day of the date's month at 23:59:59; the empty date stays empty.
DateTime EndOfMonth(DateTime value);

// Weekday name (kind 1) or month name (any other kind) of a date in "ITA", "SPA", "POR", "CHS"
// or "CHT" (Chinese), English otherwise; "" for the empty date.
std::string DateNameText(std::int16_t kind, DateTime value, std::string_view language);

// ---- Arithmetic ---------------------------------------------------------------------------------

// `value` moved by `number` intervals: "yyyy" years, "q" quarters, "m" months (the day kept
// within the month), "y", "d" or "w" days, "ww" weeks, "h" hours, "n" minutes, "s" seconds, in
// any case. The empty date stays empty; an unknown interval or a result outside the years
// 100-9999 gives the empty date.
DateTime DateAddChecked(std::string_view interval, std::int32_t number, DateTime value);

// `DateAddChecked`, the result rebuilt from its fields to the whole second (the time subtracted
// when the result is not positive).
DateTime DateTimeAdd(std::string_view interval, std::int32_t number, DateTime value);

// ---- Formatting --------------------------------------------------------------------------------

// `value` formatted with `picture`; "" for the empty date.
std::string DateToText(DateTime value, std::string_view picture);

// As `DateToText`, but "01/01/100" for the empty date.
std::string DateToTextOrMarker(DateTime value, std::string_view picture);

// As `DateToText`, but a picture that starts with "hh" formats the empty date too (a time alone).
std::string DateTimeToText(DateTime value, std::string_view picture);

// As `DateToText`; an empty result becomes `BlankPicture(picture)`.
std::string DateToTextMasked(DateTime value, std::string_view picture);

// `picture` with every lower-case "y", "m" and "d" turned into a blank ("dd/mm/yy" gives
// "  /  /  ").
std::string BlankPicture(std::string_view picture);

// `DateTimeToText` with "yyyymmdd" and with "yyyymmddhhnnss".
std::string DateToCompactText(DateTime value);
std::string DateTimeToCompactText(DateTime value);

// Splits `picture` at its first "hh" into a date picture and a time picture (both right-trimmed).
// Kinds 0 and 0 mean 10 and 8. Date kind -1 or 8 keeps the date picture, 0 empties it, any other
// widens its two-digit year to four. Without a time part the time picture comes from the time
// kind: 0 or -1 "", 2 "hh", 5 "hh:nn", any other "hh:nn:ss". `value` does not affect the result.
void DateTimePicture(DateTime value, std::int16_t dateKind, std::int16_t timeKind,
                     std::string_view picture, std::string& datePicture, std::string& timePicture);

// `value` formatted with the pictures of `DateTimePicture` joined by a blank (no blank for
// "yy-mm-dd-hh.nn.ss"); "" for the empty date.
std::string DateTimeToPictureText(DateTime value, std::int16_t dateKind, std::int16_t timeKind,
                                  std::string_view picture);

// As `DateTimeToPictureText`; the empty date gives the blank mask of the date picture joined to
// its formatted time.
std::string DateTimeToPictureTextMasked(DateTime value, std::int16_t dateKind,
                                        std::int16_t timeKind, std::string_view picture);

// The current local date-time as "yyyy-mm-dd hh:nn:ss" (always with "-" and ":").
std::string NowText();

}  // namespace vx::runtime
