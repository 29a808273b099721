/*
 * Checks that Quantity holds a count of ten-thousandths in a 64-bit integer. Sums are exact,
 * fromDouble rounds to the nearest unit with ties to even, and toString drops trailing zeros. Any
 * result outside the integer range throws std::overflow_error instead of wrapping.
 */
#include "runtime/numbers/quantity.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

namespace vx::runtime {
namespace {

TEST(Quantity, AdditionIsExact) {
    Quantity sum;
    for (int i = 0; i < 1000; ++i) {
        // Each step adds exactly 1000 units, so a thousand steps land on 100 with no drift, unlike
        // summing the doubles directly.
        sum += Quantity::fromDouble(0.1);
    }
    EXPECT_EQ(sum, Quantity::fromInteger(100));
    EXPECT_EQ((Quantity::fromDouble(2.5) - Quantity::fromDouble(3.75)).toString(), "-1.25");
}

TEST(Quantity, FromDoubleRoundsHalvesToEven) {
    struct Case {
        double value;
        std::int64_t units;
    };
    // Half-unit cases go to the even count: 0.00005 gives 0, 0.00015 gives 2, -0.00015 gives -2
    // and 2.00025 gives 20002.
    const Case cases[] = {
        {1.23456, 12346}, {0.00005, 0},        {0.00015, 2},   {-0.00015, -2},
        {2.00025, 20002}, {123.4567, 1234567}, {-7.0, -70000}, {1e-9, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Quantity::fromDouble(c.value).units(), c.units) << c.value;
    }
}

TEST(Quantity, TextAndDoubleConversions) {
    EXPECT_EQ(Quantity::fromUnits(0).toString(), "0");
    EXPECT_EQ(Quantity::fromUnits(-5).toString(), "-0.0005");
    EXPECT_EQ(Quantity::fromUnits(120000).toString(), "12");
    // The minimum count still prints, since its text is built without negating the value.
    EXPECT_EQ(Quantity::fromUnits(std::numeric_limits<std::int64_t>::min()).toString(),
              "-922337203685477.5808");
    EXPECT_DOUBLE_EQ(Quantity::fromUnits(123456789).toDouble(), 12345.6789);
}

TEST(Quantity, OverflowThrowsInsteadOfWrapping) {
    const Quantity max = Quantity::fromUnits(std::numeric_limits<std::int64_t>::max());
    const Quantity min = Quantity::fromUnits(std::numeric_limits<std::int64_t>::min());
    EXPECT_THROW(max + Quantity::fromUnits(1), std::overflow_error);
    EXPECT_THROW(min - Quantity::fromUnits(1), std::overflow_error);
    EXPECT_THROW(-min, std::overflow_error);
    // 1e15 needs 1e19 units, more than the int64 maximum of about 9.22e18; a NaN also throws.
    // Likewise max/1000 times 10000 units overflows in fromInteger.
    EXPECT_THROW(Quantity::fromDouble(1e15), std::overflow_error);
    EXPECT_THROW(Quantity::fromDouble(std::numeric_limits<double>::quiet_NaN()),
                 std::overflow_error);
    EXPECT_THROW(Quantity::fromInteger(std::numeric_limits<std::int64_t>::max() / 1000),
                 std::overflow_error);
}

}  // namespace
}  // namespace vx::runtime
