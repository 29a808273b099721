/*
 * Implements Quantity as a signed 64-bit count of ten-thousandths, converting from integers and
 * doubles, back to double and to text, with checked addition, subtraction and negation. Results
 * outside the 64-bit range throw std::overflow_error through overflow() instead of wrapping. A
 * double is scaled by 10000 and rounded with nearbyint, which in the default rounding mode sends
 * halves to even.
 */
#include "runtime/quantity.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace vx::runtime {
namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

[[noreturn]] void overflow() { throw std::overflow_error("Overflow"); }

// Tests before adding because a signed overflow in a + b is undefined; a = kMax - 1 with b = 2
// fails the first test and throws.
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
    // The product itself is rounded, so 1.25 gives 12500 units; a NaN or infinite input fails the
    // isfinite check below.
    const double scaled = std::nearbyint(value * static_cast<double>(kScale));
    // 2^63 is exactly representable; anything at or past it does not fit.
    if (!std::isfinite(scaled) || scaled >= 9223372036854775808.0 ||
        scaled < -9223372036854775808.0) {
        overflow();
    }
    return fromUnits(static_cast<std::int64_t>(scaled));
}

double Quantity::toDouble() const {
    // Split so that large values keep every digit the double can hold.
    const std::int64_t whole = m_units / kScale;
    // Both parts keep the sign: -12345 units give -1 and -0.2345.
    const std::int64_t fraction = m_units % kScale;
    return static_cast<double>(whole) + static_cast<double>(fraction) / kScale;
}

std::string Quantity::toString() const {
    const bool negative = m_units < 0;
    // Work on the magnitude as unsigned so that the smallest value does not overflow.
    const std::uint64_t magnitude =
        negative ? std::uint64_t(0) - static_cast<std::uint64_t>(m_units)
                 : static_cast<std::uint64_t>(m_units);
    std::string text = std::to_string(magnitude / kScale);
    std::string fraction = std::to_string(magnitude % kScale);
    // Pads to four digits so that 5 units read "0005", and trimming then gives "0.0005".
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
