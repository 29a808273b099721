// Reading numeric field texts into integer variables.
#include "frame/ui/clamp.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "platform/ui/beep.h"
#include "runtime/numbers/number_text.h"
#include "runtime/text/text_util.h"

namespace vx::frame {

std::optional<double> fieldTextNumber(std::string_view text) {
    std::string number = runtime::trim(text);
    // A leading '+' is dropped because std::from_chars does not accept one. A '+' further in is
    // kept for exponents such as "1e+5".
    if (!number.empty() && number.front() == '+') {
        number.erase(0, 1);
    }
    const char separator = runtime::SystemDecimalSeparator();
    int points = 0;
    for (char& c : number) {
        // The machine's separator becomes '.', which from_chars expects. With ',' as the
        // separator, "1,5" reads as 1.5; '.' is accepted as well.
        if (c == separator) {
            c = '.';
        }
        const bool allowed =
            (c >= '0' && c <= '9') || c == '.' || c == '-' || c == 'e' || c == 'E' || c == '+';
        if (!allowed) {
            return std::nullopt;
        }
        points += c == '.' ? 1 : 0;
    }
    // Refuses an all-blank text and texts with two points, such as "1.2.3".
    if (number.empty() || points > 1) {
        return std::nullopt;
    }
    double value = 0;
    const char* end = number.data() + number.size();
    const auto [stop, error] = std::from_chars(number.data(), end, value);
    // A partial parse such as "5-" fails on stop != end. A value too large for a double, such as
    // "1e999", fails through the error code.
    if (error != std::errc() || stop != end || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

ClampedNumber clampToDigits(std::string_view text, std::int16_t digits, std::int64_t lowest,
                            std::int64_t highest) {
    const std::optional<double> number = fieldTextNumber(text);
    if (!number) {
        return {};
    }
    // Uses the current rounding mode, by default halves to even: "2.5" gives 2 and "3.5" gives 4.
    const double rounded = std::nearbyint(*number);
    const int places = digits < 1 ? 1 : digits;
    const double upperBound = std::pow(10.0, places);
    // With digits 3, high is 1000 - 1 = 999 and low is -100 + 1 = -99. So "1234" gives 999 and
    // "-250" gives -99, both marked clamped.
    const double lowerBound = -std::pow(10.0, places - 1);
    double high = upperBound - 1;
    double low = lowerBound + 1;
    // The type limits narrow the range further. For example, 6 digits for int16 give high =
    // min(999999, 32767) = 32767.
    high = std::min(high, static_cast<double>(highest));
    low = std::max(low, static_cast<double>(lowest));
    if (rounded > high) {
        return {static_cast<std::int64_t>(high), true};
    }
    if (rounded < low) {
        return {static_cast<std::int64_t>(low), true};
    }
    return {static_cast<std::int64_t>(rounded), false};
}

namespace {

template <typename Integer>
Integer clampAndBeep(std::string_view text, std::int16_t digits) {
    const ClampedNumber result = clampToDigits(text, digits, std::numeric_limits<Integer>::min(),
                                               std::numeric_limits<Integer>::max());
    // The result is cut to the range before the cast, so the cast to Integer cannot overflow.
    if (result.clamped) {
        platform::ui::beep();
    }
    return static_cast<Integer>(result.value);
}

}  // namespace

std::int16_t VXClampInt(std::string_view text, std::int16_t digits, std::int16_t /*decimals*/) {
    return clampAndBeep<std::int16_t>(text, digits);
}

std::int32_t VXClampLong(std::string_view text, std::int16_t digits, std::int16_t /*decimals*/) {
    return clampAndBeep<std::int32_t>(text, digits);
}

}  // namespace vx::frame
