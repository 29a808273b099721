// Numbers as text and back: fixed-width number texts for SQL and descriptions, picture
// formatting for field display, decimal-separator conversion, rounding and truncation, reading
// numbers from text, text pictures and the key filter of numeric fields.
//
// Digits are always computed without the C library's locale, so a result depends on the
// machine's regional settings only where a function says so (the "W" separator token,
// plainNumberText, NumToStrLocal, SystemDecimalSeparator). A double is taken at 15 significant
// decimal digits wherever it is written or rounded as a decimal; integers and quantities exactly.
// Infinities and NaN, which the program never makes on purpose, pass through the rounding
// functions unchanged and are written as "Infinity", "-Infinity" and "NaN".
//
// Text pictures (FormatLongText): "@" is a placeholder that takes a character or shows a blank,
// "&" one that takes a character or shows nothing, "<" turns the text's characters to lower case
// and ">" to upper case (the last of the two wins), "!" fills the placeholders from the left
// instead of from the right; any other character is written as it stands. Characters beyond the
// placeholders are never dropped: filling from the right they come before the first placeholder,
// filling from the left after the last one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/value.h"

namespace vx::runtime {

// Shortest text of `value` with at most 15 significant digits: the machine's decimal separator,
// a leading "-" for negatives, no grouping; from 1E+15 up and below 1E-04 a mantissa and an
// exponent of at least two digits ("1E+15", "1.5E-05"). Zero is "0", never "-0".
std::string plainNumberText(double value);

// The same for any value: integers and quantities with all their digits, a date-time as its
// serial number, a text unchanged.
std::string plainNumberText(const Value& value);

// The machine's decimal separator, taken from the way it writes one half with its regional
// settings (the second character of "0,5", or the first of a text such as ".5").
char SystemDecimalSeparator();

// `text` moved from one separator convention to another. Tokens: "." (decimal point, "," between
// thousands), "," (decimal comma, "." between thousands) and "W", the machine's decimal
// separator. Every thousands mark of `from` is replaced by that of `to`; then the first decimal
// separator of `from` after the last mark replaced becomes that of `to`. Only a token's first
// character counts; equal conventions, or an empty token, leave the text unchanged.
std::string ConvertDecimalSeparator(std::string_view from, std::string_view to,
                                    std::string_view text);

// `value` rounded to `decimals` places (negative: tens, hundreds, ...), halves toward plus
// infinity; binary noise within 15 significant digits is ignored, so 1.005 gives 1.01.
double RoundHalfUp(double value, int decimals);

// `value` rounded to `decimals` places by its magnitude, halves to even, sign kept.
double RoundSymmetric(double value, int decimals);

// `value` cut toward zero after `decimals` places, read on its decimal text (so 0.29 stays
// 0.29); a negative count cuts to tens, hundreds, ...
double Truncate(double value, int decimals);

// The same with the count given as any value, of which the integer part is used; a text counts
// by its leading number.
double Truncate(double value, const Value& decimals);

// `value` in exactly `width` characters with "." as decimal separator: `decimals` places when
// they fit, fewer or rounding to tens, hundreds, ... when not, halves up; right-aligned, and a
// text too long for the width keeps its first characters. A text value is returned unchanged;
// a width of 0 or less gives "".
std::string NumToStr(const Value& value, std::int16_t width, std::int16_t decimals);

// As NumToStr, with the machine's decimal separator.
std::string NumToStrLocal(const Value& value, std::int16_t width, std::int16_t decimals);

// `value` formatted with a number picture, always with a decimal comma and "." between thousands:
// up to two sections split by ";" (the second, when not empty, writes negatives by their
// magnitude; without it a negative gets a leading "-"; further sections are ignored), "0" a
// digit or 0, "#" a digit or nothing, the first "." the decimal point (written only when a
// decimal digit follows it), "," between integer placeholders for grouping, anything else
// literal. Rounding to the decimal placeholders is half away from zero, and a value that rounds
// to zero is written with the first section. The integer part is never cut. An empty picture
// gives the number's plain text with a decimal comma. A text value is returned as it is; a
// date-time is formatted as its serial number.
std::string FormatPicture(const Value& value, std::string_view picture);

// FormatPicture, right-justified with blanks to the picture's length; a longer result is kept
// whole.
std::string FormatPicturePadded(const Value& value, std::string_view picture);

// The number picture of a field: width - 1 "#", a "0", and when decimals > 0 a "." followed by
// that many "0".
std::string NumericPicture(std::int16_t width, std::int16_t decimals);

// The leading number of `text` written in the convention `separatorToken` (".", "," or "W"):
// blanks skipped, optional sign, digits with optional thousands marks in groups of three, a
// decimal separator, an optional exponent. 0 when there is no number or it is out of range.
double TextToNumber(std::string_view text, std::string_view separatorToken);

// The leading number of `text` ("." as decimal point) rounded to an integer, halves to even; 0
// when there is none or it does not fit.
std::int16_t TextToInt16(std::string_view text);
std::int32_t TextToInt32(std::string_view text);

// `text` formatted with a text picture (see above), taken in pieces of 240 characters whose
// results are joined; an empty text is formatted once.
std::string FormatLongText(std::string_view text, std::string_view textPicture);

// -1 when `code` is a control character (below 32), else 0.
std::int16_t IsControlKey(std::int16_t code);

// The key filter of numeric fields: `code` itself for "0" to "9", ".", ",", "-" and control
// keys; 0 (the key is dropped) for any other.
std::int16_t NumericKeyFilter(std::int16_t code);

}  // namespace vx::runtime
