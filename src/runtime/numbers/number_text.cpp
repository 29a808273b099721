#include "runtime/numbers/number_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <system_error>

#include "platform/os/regional_settings.h"
#include "platform/os/text_encoding.h"
#include "runtime/text/string_functions.h"
#include "runtime/text/text_util.h"

namespace vx::runtime {
namespace {

using platform::os::utf32ToUtf8;
using platform::os::utf8ToUtf32;

constexpr int kSignificantDigits = 15;
constexpr std::size_t kTextPiece = 240;

// Past this many decimals, either way, no double has a digit that rounding or a cut could change.
constexpr int kMaxDecimals = 400;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string nonFiniteText(double value) {
    if (std::isnan(value)) {
        return "NaN";
    }
    return value < 0 ? "-Infinity" : "Infinity";
}

// The plain text with "." as decimal separator, so that no locale is involved.
std::string invariantPlainText(double value) {
    if (!std::isfinite(value)) {
        return nonFiniteText(value);
    }
    if (value == 0) {
        return "0";
    }
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::general, kSignificantDigits);
    std::string text(buffer.data(), result.ptr);
    std::replace(text.begin(), text.end(), 'e', 'E');
    return text;
}

std::string invariantPlainText(const Value& value) {
    struct Visitor {
        std::string operator()(std::int16_t v) const { return std::to_string(v); }
        std::string operator()(std::int32_t v) const { return std::to_string(v); }
        std::string operator()(Quantity v) const { return v.toString(); }
        std::string operator()(double v) const { return invariantPlainText(v); }
        std::string operator()(DateTime v) const { return invariantPlainText(v.serial()); }
        std::string operator()(const std::string& v) const { return v; }
    };
    return std::visit(Visitor{}, value);
}

std::string withSeparator(std::string text, char separator) {
    std::replace(text.begin(), text.end(), '.', separator);
    return text;
}

// Length of the integer part of the plain text, sign included ("-9" for -9.99). Measured on
// the value cut toward zero, not rounded down: -9.99 rounded down is -10, one digit longer,
// which would count one decimal too few and cost the text a digit it has room for.
std::size_t integerPartLength(const Value& value) {
    if (const auto* quantity = std::get_if<Quantity>(&value)) {
        const std::int64_t units = quantity->units();
        const std::int64_t whole = units / Quantity::kScale;  // cut toward zero
        const std::size_t digits = std::to_string(whole).size() - (whole < 0 ? 1 : 0);
        return digits + (units < 0 ? 1 : 0);
    }
    const double number = numericValue(value);
    return invariantPlainText(std::fabs(std::trunc(number))).size() + (number < 0 ? 1 : 0);
}

// The double nearest to 10^exponent, read from its decimal text so that it is correctly rounded.
double powerOfTen(int exponent) {
    const std::string text = "1e" + std::to_string(exponent);
    double value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        return exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return value;
}

double toSignificantDigits(double value) {
    std::array<char, 64> buffer{};
    const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                       std::chars_format::scientific, kSignificantDigits - 1);
    double rounded = value;
    std::from_chars(buffer.data(), written.ptr, rounded);
    return rounded;
}

// `value` scaled by 10^decimals (negative: divided), rounded to a whole number by `round`, and
// scaled back. Non-finite values, and results that leave the double range, give `value` back.
template <typename Round>
double roundAtDecimals(double value, int decimals, Round round) {
    if (!std::isfinite(value)) {
        return value;
    }
    decimals = std::clamp(decimals, -kMaxDecimals, kMaxDecimals);
    const double scale = powerOfTen(std::abs(decimals));
    if (!std::isfinite(scale)) {
        // Beyond the double range: every value rounds to itself, or to zero.
        return decimals > 0 ? value : 0.0;
    }
    const double scaled = decimals >= 0 ? value * scale : value / scale;
    if (!std::isfinite(scaled)) {
        return value;
    }
    const double rounded = round(scaled);
    const double result = decimals >= 0 ? rounded / scale : rounded * scale;
    return std::isfinite(result) ? result + 0.0 : value;
}

// A decimal number: its sign, its significant digits without leading or trailing zeros (none
// for zero) and how many of them stand before the decimal point (negative or beyond the digits
// for very small or large numbers).
struct Decimal {
    bool negative = false;
    std::string digits;
    long long pointPosition = 0;

    bool isZero() const { return digits.empty(); }
};

void normalize(Decimal& number) {
    const std::size_t first = number.digits.find_first_not_of('0');
    if (first == std::string::npos) {
        number = Decimal{};
        return;
    }
    number.digits.erase(0, first);
    number.pointPosition -= static_cast<long long>(first);
    number.digits.erase(number.digits.find_last_not_of('0') + 1);
}

// From "[-]digits[.digits]".
Decimal decimalFromText(std::string_view text) {
    Decimal number;
    if (!text.empty() && text.front() == '-') {
        number.negative = true;
        text.remove_prefix(1);
    }
    const std::size_t point = std::min(text.find('.'), text.size());
    number.digits = std::string(text.substr(0, point));
    number.pointPosition = static_cast<long long>(point);
    if (point < text.size()) {
        number.digits += text.substr(point + 1);
    }
    normalize(number);
    return number;
}

// A finite double at 15 significant digits.
Decimal decimalFromDouble(double value) {
    Decimal number;
    if (value == 0) {
        return number;
    }
    std::array<char, 64> buffer{};
    const auto written =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(value),
                      std::chars_format::scientific, kSignificantDigits - 1);
    const std::string_view text(buffer.data(),
                                static_cast<std::size_t>(written.ptr - buffer.data()));
    const std::size_t e = text.find('e');
    number.negative = value < 0;
    number.digits = std::string(text.substr(0, 1)) + std::string(text.substr(2, e - 2));
    std::string_view exponent = text.substr(e + 1);
    if (!exponent.empty() && exponent.front() == '+') {
        exponent.remove_prefix(1);
    }
    int exponentValue = 0;
    std::from_chars(exponent.data(), exponent.data() + exponent.size(), exponentValue);
    number.pointPosition = exponentValue + 1;
    normalize(number);
    return number;
}

// A non-text value as a decimal: integers and quantities exactly, doubles and date-times at 15
// significant digits (callers deal with texts and non-finite doubles first).
Decimal decimalOf(const Value& value) {
    if (std::holds_alternative<Quantity>(value) || std::holds_alternative<std::int16_t>(value) ||
        std::holds_alternative<std::int32_t>(value)) {
        return decimalFromText(invariantPlainText(value));
    }
    return decimalFromDouble(numericValue(value));
}

// `number` rounded to `places` decimals, halves away from zero.
Decimal roundedTo(Decimal number, long long places) {
    const long long keep = number.pointPosition + places;
    if (keep >= static_cast<long long>(number.digits.size())) {
        return number;
    }
    if (keep < 0) {
        return Decimal{};
    }
    const bool up = number.digits[static_cast<std::size_t>(keep)] >= '5';
    number.digits.resize(static_cast<std::size_t>(keep));
    if (up) {
        while (!number.digits.empty() && number.digits.back() == '9') {
            number.digits.pop_back();
        }
        if (number.digits.empty()) {
            number.digits = "1";
            ++number.pointPosition;
        } else {
            ++number.digits.back();
        }
    }
    normalize(number);
    return number;
}

// The digits before the decimal point, "" when the integer part is zero.
std::string integerDigits(const Decimal& number) {
    if (number.pointPosition <= 0) {
        return {};
    }
    const auto position = static_cast<std::size_t>(number.pointPosition);
    std::string digits = number.digits.substr(0, position);
    digits.append(position - digits.size(), '0');
    return digits;
}

// The `index`-th digit after the decimal point (0-based).
char fractionDigit(const Decimal& number, long long index) {
    const long long at = number.pointPosition + index;
    return at >= 0 && at < static_cast<long long>(number.digits.size())
               ? number.digits[static_cast<std::size_t>(at)]
               : '0';
}

// Number of digits after the decimal point up to the last non-zero one.
long long fractionLength(const Decimal& number) {
    return std::max(0LL, static_cast<long long>(number.digits.size()) - number.pointPosition);
}

// "[-]integer[.fraction]" with at least one integer digit and exactly `decimals` fraction
// digits; `number` is already rounded to them.
std::string fixedText(const Decimal& number, int decimals, char separator) {
    std::string text = number.negative && !number.isZero() ? "-" : "";
    const std::string whole = integerDigits(number);
    text += whole.empty() ? "0" : whole;
    if (decimals > 0) {
        text += separator;
        for (int i = 0; i < decimals; ++i) {
            text += fractionDigit(number, i);
        }
    }
    return text;
}

std::string numberInWidth(const Value& value, std::int16_t width, std::int16_t decimals,
                          char separator) {
    if (const auto* text = std::get_if<std::string>(&value)) {
        return *text;
    }
    if (width <= 0) {
        return {};
    }
    const double number = numericValue(value);
    std::string text;
    if (!std::isfinite(number)) {
        text = nonFiniteText(number);
    } else {
        const int a = static_cast<int>(invariantPlainText(value).size());
        const int b = static_cast<int>(integerPartLength(value));
        const int k = a > b ? a - b - 1 : a - b;
        const int w = width;
        int d = decimals;
        if (w < a + d - k) {
            if (w >= b + 2) {
                d = w - b - 1;
            } else if (w < b) {
                d = w - b;
            } else {
                d = 0;
            }
        }
        const double rounded = RoundHalfUp(number, d);
        const int shown = std::max(d, 0);
        text = fixedText(roundedTo(decimalFromDouble(rounded), shown), shown, separator);
    }
    const auto w = static_cast<std::size_t>(width);
    if (text.size() >= w) {
        return text.substr(0, w);
    }
    return std::string(w - text.size(), ' ') + text;
}

bool isPlaceholder(char c) {
    return c == '0' || c == '#';
}

// Number of decimal placeholders of a picture section.
long long decimalPlaces(std::string_view section) {
    const std::size_t point = section.find('.');
    if (point == std::string_view::npos) {
        return 0;
    }
    return std::count_if(section.begin() + static_cast<std::ptrdiff_t>(point) + 1, section.end(),
                         isPlaceholder);
}

// The integer digits `digits` laid out by the integer part of a picture section: each "0" or
// "#" takes a digit from the right ("0" shows a missing one as 0), the first placeholder also
// takes the digits left over, a "," between placeholders groups thousands with ".", and any
// other character stands as it is.
std::string integerSectionText(std::string_view integerPart, const std::string& digits) {
    const std::size_t firstPlaceholder = integerPart.find_first_of("0#");
    const std::size_t lastPlaceholder = integerPart.find_last_of("0#");
    const auto isGroupingComma = [&](std::size_t i) {
        return integerPart[i] == ',' && firstPlaceholder != std::string_view::npos &&
               firstPlaceholder < i && i < lastPlaceholder;
    };
    bool grouping = false;
    for (std::size_t i = 0; i < integerPart.size(); ++i) {
        grouping = grouping || isGroupingComma(i);
    }
    const auto placeholders = static_cast<std::size_t>(
        std::count_if(integerPart.begin(), integerPart.end(), isPlaceholder));

    std::string out;
    // `position` counts from the units digit (0) leftwards.
    const auto emitDigit = [&](char digit, std::size_t position) {
        out += digit;
        if (grouping && position > 0 && position % 3 == 0) {
            out += '.';
        }
    };
    const auto emitExtraDigits = [&](std::size_t from) {
        for (std::size_t position = digits.size(); position-- > from;) {
            emitDigit(digits[digits.size() - 1 - position], position);
        }
    };

    std::size_t seen = 0;
    for (std::size_t i = 0; i < integerPart.size(); ++i) {
        const char c = integerPart[i];
        if (isPlaceholder(c)) {
            const std::size_t position = placeholders - 1 - seen;
            if (seen == 0) {
                emitExtraDigits(placeholders);
            }
            if (position < digits.size()) {
                emitDigit(digits[digits.size() - 1 - position], position);
            } else if (c == '0') {
                emitDigit('0', position);
            }
            ++seen;
        } else if (!isGroupingComma(i)) {
            out += c;
        }
    }
    // Without integer placeholders the integer digits still show, just before the point.
    if (placeholders == 0) {
        emitExtraDigits(0);
    }
    return out;
}

// The fraction of `number` laid out by the fraction part of a picture section: each "0" or "#"
// takes the next decimal ("0" shows a missing one as 0), any other character stands as it is.
// The "," comes first when the section has a point and at least one decimal shows.
std::string fractionSectionText(std::string_view fractionPart, bool hasPoint,
                                const Decimal& number) {
    const long long significant = fractionLength(number);
    long long written = 0;
    long long index = 0;
    for (char c : fractionPart) {
        if (isPlaceholder(c)) {
            written += (index < significant || c == '0') ? 1 : 0;
            ++index;
        }
    }
    std::string out = hasPoint && written > 0 ? "," : "";
    index = 0;
    for (char c : fractionPart) {
        if (isPlaceholder(c)) {
            if (index < significant) {
                out += fractionDigit(number, index);
            } else if (c == '0') {
                out += '0';
            }
            ++index;
        } else {
            out += c;
        }
    }
    return out;
}

// A non-negative number, already rounded to the section's decimals, laid out by one picture
// section with "," as decimal separator and "." between thousands.
std::string applySection(std::string_view section, const Decimal& number) {
    const std::size_t point = std::min(section.find('.'), section.size());
    const bool hasPoint = point < section.size();
    return integerSectionText(section.substr(0, point), integerDigits(number)) +
           fractionSectionText(hasPoint ? section.substr(point + 1) : std::string_view(), hasPoint,
                               number);
}

std::optional<double> leadingNumber(std::string_view text) {
    std::size_t i = text.find_first_not_of(' ');
    if (i == std::string_view::npos) {
        return std::nullopt;
    }
    const std::size_t n = text.size();
    std::string number;
    if (text[i] == '+' || text[i] == '-') {
        if (text[i] == '-') {
            number += '-';
        }
        ++i;
    }
    std::size_t integerCount = 0;
    while (i < n) {
        if (isDigit(text[i])) {
            number += text[i++];
            ++integerCount;
        } else if (text[i] == ',' && integerCount > 0 && i + 3 < n && isDigit(text[i + 1]) &&
                   isDigit(text[i + 2]) && isDigit(text[i + 3]) &&
                   (i + 4 >= n || !isDigit(text[i + 4]))) {
            // A thousands mark counts only before a whole group of three digits.
            number.append(text.substr(i + 1, 3));
            integerCount += 3;
            i += 4;
        } else {
            break;
        }
    }
    std::size_t fractionCount = 0;
    if (i < n && text[i] == '.') {
        std::size_t j = i + 1;
        while (j < n && isDigit(text[j])) {
            ++j;
        }
        fractionCount = j - i - 1;
        if (integerCount + fractionCount > 0) {
            number.append(text.substr(i, j - i));
            i = j;
        }
    }
    if (integerCount + fractionCount == 0) {
        return std::nullopt;
    }
    if (i < n && (text[i] == 'E' || text[i] == 'e')) {
        std::size_t j = i + 1;
        if (j < n && (text[j] == '+' || text[j] == '-')) {
            ++j;
        }
        const std::size_t digitsFrom = j;
        while (j < n && isDigit(text[j])) {
            ++j;
        }
        if (j > digitsFrom) {
            number.append(text.substr(i, j - i));
        }
    }
    double value = 0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    if (result.ec != std::errc{} || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

template <typename Integer>
Integer leadingInteger(std::string_view text) {
    const std::optional<double> number = leadingNumber(text);
    if (!number) {
        return 0;
    }
    const double rounded = std::nearbyint(*number);
    if (rounded < std::numeric_limits<Integer>::min() ||
        rounded > std::numeric_limits<Integer>::max()) {
        return 0;
    }
    return static_cast<Integer>(rounded);
}

// One piece of text laid out by a text picture.
std::u32string applyTextPicture(std::u32string_view text, std::u32string_view picture) {
    const auto placeholders = static_cast<std::size_t>(std::count_if(
        picture.begin(), picture.end(), [](char32_t c) { return c == U'@' || c == U'&'; }));
    const bool fromLeft = picture.find(U'!') != std::u32string_view::npos;
    const std::size_t caseMark = picture.find_last_of(U"<>");

    std::u32string chars(text);
    if (caseMark != std::u32string_view::npos) {
        const std::string utf8 = utf32ToUtf8(chars);
        chars = utf8ToUtf32(picture[caseMark] == U'<' ? toLower(utf8) : toUpper(utf8));
    }
    const std::size_t count = chars.size();
    // Filling from the right, the leftmost placeholders go empty; from the left, the rightmost.
    const std::size_t empty = placeholders > count ? placeholders - count : 0;
    const std::size_t extra = count > placeholders ? count - placeholders : 0;

    std::u32string out;
    if (placeholders == 0 && !fromLeft) {
        out += chars;
    }
    std::size_t next = 0;
    std::size_t seen = 0;
    for (char32_t c : picture) {
        if (c == U'@' || c == U'&') {
            if (!fromLeft && seen == 0) {
                out.append(chars, 0, extra);
                next = extra;
            }
            const bool isEmpty = fromLeft ? seen >= count : seen < empty;
            if (!isEmpty) {
                out += chars[next++];
            } else if (c == U'@') {
                out += U' ';
            }
            ++seen;
            if (fromLeft && seen == placeholders) {
                out.append(chars, next);
            }
        } else if (c != U'<' && c != U'>' && c != U'!') {
            out += c;
        }
    }
    if (placeholders == 0 && fromLeft) {
        out += chars;
    }
    return out;
}

}  // namespace

std::string plainNumberText(double value) {
    return withSeparator(invariantPlainText(value), SystemDecimalSeparator());
}

std::string plainNumberText(const Value& value) {
    if (isText(value)) {
        return std::get<std::string>(value);
    }
    return withSeparator(invariantPlainText(value), SystemDecimalSeparator());
}

char SystemDecimalSeparator() {
    const std::string half = platform::os::regionalNumberText(0.5);
    if (half.size() < 2) {
        return '.';
    }
    const char separator = isDigit(half[1]) ? half[0] : half[1];
    // A separator outside ASCII cannot stand as one character of a UTF-8 text.
    return static_cast<unsigned char>(separator) < 0x80 ? separator : '.';
}

std::string ConvertDecimalSeparator(std::string_view from, std::string_view to,
                                    std::string_view text) {
    if (from.empty() || to.empty()) {
        return std::string(text);
    }
    const auto separatorOf = [](char token) {
        return token == 'W' ? SystemDecimalSeparator() : token;
    };
    const char fromSeparator = separatorOf(from.front());
    const char toSeparator = separatorOf(to.front());
    if (fromSeparator == toSeparator) {
        return std::string(text);
    }
    const auto thousandsMarkOf = [](char separator) { return separator == '.' ? ',' : '.'; };
    const char fromMark = thousandsMarkOf(fromSeparator);
    const char toMark = thousandsMarkOf(toSeparator);

    std::string out(text);
    std::size_t afterLastMark = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (out[i] == fromMark) {
            out[i] = toMark;
            afterLastMark = i + 1;
        }
    }
    const std::size_t point = out.find(fromSeparator, afterLastMark);
    if (point != std::string::npos) {
        out[point] = toSeparator;
    }
    return out;
}

double RoundHalfUp(double value, int decimals) {
    // Binary noise within 15 significant digits is dropped before the floor, so that
    // 100.99999999999999 becomes 101.
    return roundAtDecimals(value, decimals, [](double scaled) {
        return std::floor(toSignificantDigits(scaled + 0.5));
    });
}

double RoundSymmetric(double value, int decimals) {
    const double magnitude = roundAtDecimals(std::fabs(value), decimals,
                                             [](double scaled) { return std::nearbyint(scaled); });
    return std::isfinite(value) ? std::copysign(magnitude, value) + 0.0 : value;
}

double Truncate(double value, int decimals) {
    if (!std::isfinite(value) || decimals >= kMaxDecimals) {
        return value;
    }
    // Written with more decimals than the cut keeps, so that the writing's own rounding cannot
    // carry into the digits kept.
    const int plainLength = static_cast<int>(invariantPlainText(value).size());
    const int written = std::max(std::max(decimals, 0), plainLength - 3) + 1;
    std::string text(static_cast<std::size_t>(written) + 400, '\0');
    const auto result = std::to_chars(text.data(), text.data() + text.size(), value,
                                      std::chars_format::fixed, written);
    text.resize(static_cast<std::size_t>(result.ptr - text.data()));
    const std::size_t point = text.find('.');
    if (decimals >= 0) {
        text.resize(point + 1 + static_cast<std::size_t>(decimals));
    } else {
        text.resize(point);
        const std::size_t firstDigit = text.front() == '-' ? 1 : 0;
        const auto zeros = std::min<long long>(static_cast<long long>(text.size() - firstDigit),
                                               -static_cast<long long>(decimals));
        std::fill(text.end() - zeros, text.end(), '0');
    }
    double truncated = 0;
    std::from_chars(text.data(), text.data() + text.size(), truncated);
    return truncated + 0.0;
}

double Truncate(double value, const Value& decimals) {
    double count = 0;
    if (const auto* text = std::get_if<std::string>(&decimals)) {
        count = leadingNumber(*text).value_or(0.0);
    } else {
        count = numericValue(decimals);
    }
    if (std::isnan(count)) {
        count = 0;
    }
    count = std::clamp(std::trunc(count), -100000.0, 100000.0);
    return Truncate(value, static_cast<int>(count));
}

std::string NumToStr(const Value& value, std::int16_t width, std::int16_t decimals) {
    return numberInWidth(value, width, decimals, '.');
}

std::string NumToStrLocal(const Value& value, std::int16_t width, std::int16_t decimals) {
    return numberInWidth(value, width, decimals, SystemDecimalSeparator());
}

std::string FormatPicture(const Value& value, std::string_view picture) {
    if (const auto* text = std::get_if<std::string>(&value)) {
        return *text;
    }
    const double number = numericValue(value);
    if (!std::isfinite(number)) {
        return nonFiniteText(number);
    }
    const std::size_t split = std::min(picture.find(';'), picture.size());
    const std::string_view first = picture.substr(0, split);
    std::string_view second;
    if (split < picture.size()) {
        second = picture.substr(split + 1);
        second = second.substr(0, std::min(second.find(';'), second.size()));
    }
    if (first.empty()) {
        return withSeparator(invariantPlainText(value), ',');
    }

    const Decimal exact = decimalOf(value);
    if (exact.negative) {
        const std::string_view negativeSection = second.empty() ? first : second;
        Decimal magnitude = roundedTo(exact, decimalPlaces(negativeSection));
        if (!magnitude.isZero()) {
            magnitude.negative = false;
            const std::string text = applySection(negativeSection, magnitude);
            return second.empty() ? "-" + text : text;
        }
    }
    Decimal magnitude = roundedTo(exact, decimalPlaces(first));
    magnitude.negative = false;
    return applySection(first, magnitude);
}

std::string FormatPicturePadded(const Value& value, std::string_view picture) {
    const std::string text = FormatPicture(value, picture);
    const std::size_t width =
        std::min<std::size_t>(charCount(picture), std::numeric_limits<std::int16_t>::max());
    if (charCount(text) >= width) {
        return text;
    }
    return PadLeft(text, static_cast<std::int16_t>(width));
}

std::string NumericPicture(std::int16_t width, std::int16_t decimals) {
    std::string picture(static_cast<std::size_t>(std::max(width - 1, 0)), '#');
    picture += '0';
    if (decimals > 0) {
        picture += '.';
        picture.append(static_cast<std::size_t>(decimals), '0');
    }
    return picture;
}

double TextToNumber(std::string_view text, std::string_view separatorToken) {
    return leadingNumber(ConvertDecimalSeparator(separatorToken, ".", text)).value_or(0.0);
}

std::int16_t TextToInt16(std::string_view text) {
    return leadingInteger<std::int16_t>(text);
}

std::int32_t TextToInt32(std::string_view text) {
    return leadingInteger<std::int32_t>(text);
}

std::string FormatLongText(std::string_view text, std::string_view textPicture) {
    const std::u32string chars = utf8ToUtf32(text);
    const std::u32string picture = utf8ToUtf32(textPicture);
    const std::u32string_view all(chars);
    std::u32string out;
    std::size_t from = 0;
    do {
        out += applyTextPicture(all.substr(from, kTextPiece), picture);
        from += kTextPiece;
    } while (from < all.size());
    return utf32ToUtf8(out);
}

std::int16_t IsControlKey(std::int16_t code) {
    return code < 32 ? -1 : 0;
}

std::int16_t NumericKeyFilter(std::int16_t code) {
    const bool allowed = (code >= '0' && code <= '9') || code == '.' || code == ',' ||
                         code == '-' || IsControlKey(code) != 0;
    return allowed ? code : 0;
}

}  // namespace vx::runtime
