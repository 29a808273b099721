// Tests of the numeric field conversions: a field's text kept within its digits and its type.
#include "frame/ui/clamp.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

using namespace vx::frame;

// Each case goes through clampToDigits and through the VXClampInt or VXClampLong wrapper, and both
// must give the same value.
TEST(VXClamp, KeepsNumbersWithinTheFieldDigits) {
    // digits is the field's width, longInteger picks the 32-bit bounds over the 16-bit ones, and
    // beep is the clamped flag expected back.
    struct Case {
        const char* text;
        std::int16_t digits;
        bool longInteger;
        std::int64_t value;
        bool beep;
    };
    // A minus sign takes one of the digits, so "-15" in 2 digits becomes -9; text that is not
    // wholly a number gives 0 without clamping; "40000" fits 5 digits but passes the 16-bit
    // maximum, so it becomes 32767.
    const Case cases[] = {
        {"123", 2, false, 99, true},
        {"-15", 2, false, -9, true},
        {"-9", 2, false, -9, false},
        {"99", 2, false, 99, false},
        {"100", 2, false, 99, true},
        {"abc", 2, false, 0, false},
        {"", 2, false, 0, false},
        {"12abc", 2, false, 0, false},
        {" 7 ", 2, false, 7, false},
        {"12.5", 2, false, 12, false},  // halves to even
        {"13.5", 2, false, 14, false},
        {"40000", 5, false, 32767, true},  // beyond the 16-bit type
        {"1234567", 6, true, 999999, true},
        {"-123456", 6, true, -99999, true},
        {"-99999", 6, true, -99999, false},
        {"1E+15", 6, true, 999999, true},
        {"xyz", 6, true, 0, false},
    };
    for (const Case& c : cases) {
        // The type's bounds are passed separately from the digits, so whichever limit is tighter
        // decides the result.
        const std::int64_t lowest = c.longInteger ? std::numeric_limits<std::int32_t>::min()
                                                  : std::numeric_limits<std::int16_t>::min();
        const std::int64_t highest = c.longInteger ? std::numeric_limits<std::int32_t>::max()
                                                   : std::numeric_limits<std::int16_t>::max();
        const ClampedNumber result = clampToDigits(c.text, c.digits, lowest, highest);
        EXPECT_EQ(result.value, c.value) << c.text;
        EXPECT_EQ(result.clamped, c.beep) << c.text;
        // The wrappers take no bounds and choose the type by their name.
        const std::int64_t converted =
            c.longInteger ? VXClampLong(c.text, c.digits) : VXClampInt(c.text, c.digits);
        EXPECT_EQ(converted, c.value) << c.text;
    }
}

}  // namespace
