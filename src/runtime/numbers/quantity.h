// The fixed-point number in which quantities and document numbers are kept: a signed 64-bit
// count of ten-thousandths, so additions are exact. Conversions from floating values round to
// four decimals, halves to even; a result out of range throws std::overflow_error.
#pragma once

#include <compare>
#include <cstdint>
#include <string>

namespace vx::runtime {

class Quantity {
public:
    static constexpr std::int64_t kScale = 10000;

    constexpr Quantity() = default;

    static constexpr Quantity fromUnits(std::int64_t tenThousandths) {
        Quantity q;
        q.m_units = tenThousandths;
        return q;
    }
    static Quantity fromInteger(std::int64_t value);
    // Rounds to four decimals, halves to even; NaN and values beyond the range throw.
    static Quantity fromDouble(double value);

    constexpr std::int64_t units() const { return m_units; }
    double toDouble() const;

    // The value as a plain decimal text with "." and no trailing zeros ("12.5", "-3", "0").
    std::string toString() const;

    Quantity& operator+=(Quantity other);
    Quantity& operator-=(Quantity other);
    friend Quantity operator+(Quantity a, Quantity b) { return a += b; }
    friend Quantity operator-(Quantity a, Quantity b) { return a -= b; }
    Quantity operator-() const;

    friend constexpr bool operator==(Quantity, Quantity) = default;
    friend constexpr auto operator<=>(Quantity, Quantity) = default;

private:
    std::int64_t m_units = 0;
};

}  // namespace vx::runtime
