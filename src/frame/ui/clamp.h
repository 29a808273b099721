// Reading the text of a numeric field into its integer variable: the number is kept within the
// field's digits (one digit position goes to the sign), with a beep when it had to be cut.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace vx::frame {

// The number a field's text holds: blanks around it, an optional sign, digits with "." or the
// machine's decimal separator, an optional exponent. nullopt when the text is not a number.
std::optional<double> fieldTextNumber(std::string_view text);

struct ClampedNumber {
    std::int64_t value = 0;
    bool clamped = false;  // the value was out of range (the caller beeps)
};

// `text` rounded to an integer (halves to even; 0 when the text is not a number), kept within
// `digits` positions: 10^digits or more gives 10^digits - 1, -10^(digits-1) or less gives
// -(10^(digits-1) - 1), and never beyond [`lowest`, `highest`]. Fewer than 1 digit counts as 1.
ClampedNumber clampToDigits(std::string_view text, std::int16_t digits, std::int64_t lowest,
                            std::int64_t highest);

// The 16-bit and 32-bit field conversions: clampToDigits within the type, with a beep when the
// value was cut. `decimals` is not used.
std::int16_t VXClampInt(std::string_view text, std::int16_t digits, std::int16_t decimals = 0);
std::int32_t VXClampLong(std::string_view text, std::int16_t digits, std::int16_t decimals = 0);

}  // namespace vx::frame
