/*
 * Implements Quantity, a signed 64-bit count of ten-thousandths, with conversions from integers
 * and doubles, back to double and to text, and checked addition, subtraction and negation. Any
 * result that would leave the 64-bit range goes through overflow(), which throws
 * std::overflow_error instead of wrapping. A double is read through its shortest fixed decimal
 * text and rounded to four places, halves to even.
 */
#include "runtime/numbers/quantity.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string_view>

namespace vx::runtime {
namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

[[noreturn]] void overflow() {
    throw std::overflow_error("Overflow");
}

// Tests before adding because a signed overflow in a + b is undefined.
std::int64_t checkedAdd(std::int64_t a, std::int64_t b) {
    if ((b > 0 && a > kMax - b) || (b < 0 && a < kMin - b)) {
        overflow();
    }
    return a + b;
}

}  // namespace

Quantity Quantity::fromInteger(std::int64_t value) {
    if (value > kMax / kScale || value < kMin / kScale) {
        overflow();
    }
    return fromUnits(value * kScale);
}

Quantity Quantity::fromDouble(double value) {
    // Round the value's shortest decimal text rather than value * 10000, so that a stored
    // 0.00015 is the half it reads as and not the 1.4999... that the product gives.
    if (!std::isfinite(value) || std::fabs(value) >= 1e15) {
        overflow();
    }
    char buffer[400];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    const bool negative = !text.empty() && text.front() == '-';
    const std::string_view digits = text.substr(negative ? 1 : 0);
    const std::size_t point = digits.find('.');
    const std::string_view whole = digits.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : digits.substr(point + 1);

    // The 1e15 bound keeps this count under 1e19, inside the unsigned range, so the limit check
    // below sees the true value.
    std::uint64_t units = 0;
    for (char c : whole) {
        units = units * 10 + static_cast<std::uint64_t>(c - '0');
    }
    for (std::size_t i = 0; i < 4; ++i) {
        units =
            units * 10 + (i < fraction.size() ? static_cast<std::uint64_t>(fraction[i] - '0') : 0);
    }
    if (fraction.size() > 4) {
        const char first = fraction[4];
        const bool restNonZero = fraction.find_first_not_of('0', 5) != std::string_view::npos;
        // Digits past the fourth decide the rounding: 0.00015 has fraction "00015", which gives
        // units 1 followed by a lone '5' with units odd, so it becomes 2; 0.00025 stays at 2.
        if (first > '5' || (first == '5' && (restNonZero || units % 2 == 1))) {
            ++units;
        }
    }
    // A negative count may reach 2^63, which the subtraction from zero below turns into exactly
    // kMin.
    const std::uint64_t limit = static_cast<std::uint64_t>(kMax) + (negative ? 1 : 0);
    if (units > limit) {
        overflow();
    }
    return fromUnits(negative ? static_cast<std::int64_t>(std::uint64_t(0) - units)
                              : static_cast<std::int64_t>(units));
}

double Quantity::toDouble() const {
    // Split so that large values keep every digit the double can hold.
    const std::int64_t whole = m_units / kScale;
    // Both parts truncate toward zero and share the sign: -12345 units give -1 and -2345, so the
    // result is -1 + -0.2345 = -1.2345.
    const std::int64_t fraction = m_units % kScale;
    return static_cast<double>(whole) + static_cast<double>(fraction) / kScale;
}

std::string Quantity::toString() const {
    const bool negative = m_units < 0;
    // Work on the magnitude as unsigned so that the smallest value does not overflow.
    const std::uint64_t magnitude = negative
                                        ? std::uint64_t(0) - static_cast<std::uint64_t>(m_units)
                                        : static_cast<std::uint64_t>(m_units);
    std::string text = std::to_string(magnitude / kScale);
    std::string fraction = std::to_string(magnitude % kScale);
    // Pads the remainder to four digits so that 5 units read "0005"; trimming trailing zeros then
    // turns 12500 units into "1" and "25", giving "1.25".
    fraction.insert(0, 4 - fraction.size(), '0');
    while (!fraction.empty() && fraction.back() == '0') {
        fraction.pop_back();
    }
    if (!fraction.empty()) {
        text += "." + fraction;
    }
    return negative ? "-" + text : text;
}

Quantity& Quantity::operator+=(Quantity other) {
    m_units = checkedAdd(m_units, other.m_units);
    return *this;
}

Quantity& Quantity::operator-=(Quantity other) {
    // kMin has no positive counterpart to pass to checkedAdd.
    if (other.m_units == kMin) {
        overflow();
    }
    m_units = checkedAdd(m_units, -other.m_units);
    return *this;
}

Quantity Quantity::operator-() const {
    if (m_units == kMin) {
        overflow();
    }
    return fromUnits(-m_units);
}

}  // namespace vx::runtime
