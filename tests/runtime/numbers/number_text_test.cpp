// Number texts, rounding, pictures, separator conversion, reading numbers and text pictures,
// checked under the neutral locale and under machines with a decimal point and a decimal comma.
#include "runtime/numbers/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "support/test_support.h"

namespace vx::runtime {
namespace {

// Locale-independent cases run under each of these, so a result that shifts with the machine
// separator fails. A missing locale fails the test instead of being skipped.
constexpr const char* kLocales[] = {"en_US.UTF-8", "pt_BR.UTF-8", "de_DE.UTF-8"};

// Non-finite inputs show how each routine treats values with no digits.
constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The argument is a raw count of ten-thousandths, so quantity(122500) is 12.25 and quantity(-5000)
// is -0.5.
Value quantity(std::int64_t tenThousandths) {
    return Quantity::fromUnits(tenThousandths);
}

// Wraps a C string as a text Value, which most of these routines echo back unchanged.
Value text(const char* s) {
    return std::string(s);
}

TEST(PlainNumberText, WritesShortestTextWithFifteenDigits) {
    const struct {
        double value;
        const char* expected;
    } cases[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {1.5, "1.5"},
        {-1.5, "-1.5"},
        {0.1, "0.1"},
        {1.005, "1.005"},
        {1.0 / 3.0, "0.333333333333333"},
        {-2.0 / 3.0, "-0.666666666666667"},
        {100.0, "100"},
        {123456789012345.0, "123456789012345"},
        {999999999999999.0, "999999999999999"},
        {1e15, "1E+15"},
        {-1.5e15, "-1.5E+15"},
        {1e100, "1E+100"},
        {0.0001, "0.0001"},
        {0.00001, "1E-05"},
        {-1.25e-7, "-1.25E-07"},
        {kInfinity, "Infinity"},
        {-kInfinity, "-Infinity"},
        {kNaN, "NaN"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(plainNumberText(c.value), c.expected) << c.value;
    }
}

// Every kind of Value goes through the same function. Integers print in full, a DateTime prints as
// its day number with a fraction, and text comes back as given even when it holds a comma.
TEST(PlainNumberText, WritesEveryKindOfValue) {
    EXPECT_EQ(plainNumberText(Value(std::int16_t{-32768})), "-32768");
    EXPECT_EQ(plainNumberText(Value(std::int32_t{2147483647})), "2147483647");
    // A quantity keeps all its digits, beyond the fifteen of a double.
    EXPECT_EQ(plainNumberText(quantity(1234567890123456789)), "123456789012345.6789");
    EXPECT_EQ(plainNumberText(quantity(-5000)), "-0.5");
    EXPECT_EQ(plainNumberText(Value(DateTime(45000.25))), "45000.25");
    EXPECT_EQ(plainNumberText(Value(2.5)), "2.5");
    EXPECT_EQ(plainNumberText(text("1,5 abc")), "1,5 abc");
}

// Only the decimal mark follows the locale. The exponent letter and minus sign stay the same, so
// 1.5e15 becomes "1,5E+15" on a decimal-comma machine.
TEST(PlainNumberText, UsesTheMachineDecimalSeparator) {
    const struct {
        const char* locale;
        const char* half;
        const char* big;
        const char* quantity;
    } cases[] = {
        {"en_US.UTF-8", "-0.5", "1.5E+15", "12.25"},
        {"pt_BR.UTF-8", "-0,5", "1,5E+15", "12,25"},
        {"de_DE.UTF-8", "-0,5", "1,5E+15", "12,25"},
    };
    for (const auto& c : cases) {
        test::ScopedLocale locale(c.locale);
        ASSERT_TRUE(locale.available()) << c.locale;
        EXPECT_EQ(plainNumberText(-0.5), c.half) << c.locale;
        EXPECT_EQ(plainNumberText(1.5e15), c.big) << c.locale;
        EXPECT_EQ(plainNumberText(quantity(122500)), c.quantity) << c.locale;
    }
}

TEST(SystemDecimalSeparator, FollowsTheRegionalSettings) {
    // Before any ScopedLocale is made, the test expects a point.
    EXPECT_EQ(SystemDecimalSeparator(), '.');
    const struct {
        const char* locale;
        char separator;
    } cases[] = {{"en_US.UTF-8", '.'}, {"pt_BR.UTF-8", ','}, {"de_DE.UTF-8", ','}};
    for (const auto& c : cases) {
        test::ScopedLocale locale(c.locale);
        ASSERT_TRUE(locale.available()) << c.locale;
        EXPECT_EQ(SystemDecimalSeparator(), c.separator) << c.locale;
    }
}

// The from and to marks swap the decimal and thousands roles, so "1.234.567,89" read with a comma
// and written with a point becomes "1,234,567.89". A pair that is identical, both W, or has an
// empty side leaves the text as it was.
TEST(ConvertDecimalSeparator, ConvertsBetweenExplicitConventions) {
    const struct {
        const char* from;
        const char* to;
        const char* text;
        const char* expected;
    } cases[] = {
        {".", ",", "1,234.5", "1.234,5"},
        {",", ".", "12,5", "12.5"},
        {",", ".", "1.234.567,89", "1,234,567.89"},
        {".", ",", "-12.5", "-12,5"},
        {".", ",", "1234", "1234"},
        // Only the first separator after the last thousands mark is the decimal one.
        {".", ",", "1.2.3", "1,2.3"},
        {",", ".", "1.234,5,6", "1,234.5,6"},
        {".", ".", "1,234.5", "1,234.5"},
        {"W", "W", "1,234.5", "1,234.5"},
        {"", ",", "1.5", "1.5"},
        {".", "", "1.5", "1.5"},
        {".", ",", "", ""},
    };
    for (const auto& c : cases) {
        // Each case repeats under every locale because explicit conventions must not depend on the
        // machine setting.
        for (const char* name : kLocales) {
            test::ScopedLocale locale(name);
            ASSERT_TRUE(locale.available()) << name;
            EXPECT_EQ(ConvertDecimalSeparator(c.from, c.to, c.text), c.expected)
                << c.from << " -> " << c.to << " " << c.text << " in " << name;
        }
    }
}

// W means the current locale's convention on either side. Reading "1.234,5" as W on a
// decimal-comma machine and writing it with a point gives "1,234.5", and writing to W gives the
// machine's own form back.
TEST(ConvertDecimalSeparator, TakesTheMachineSeparatorForW) {
    const struct {
        const char* locale;
        const char* machineText;
    } cases[] = {
        {"en_US.UTF-8", "1,234.5"},
        {"pt_BR.UTF-8", "1.234,5"},
        {"de_DE.UTF-8", "1.234,5"},
    };
    for (const auto& c : cases) {
        test::ScopedLocale locale(c.locale);
        ASSERT_TRUE(locale.available()) << c.locale;
        EXPECT_EQ(ConvertDecimalSeparator("W", ".", c.machineText), "1,234.5") << c.locale;
        EXPECT_EQ(ConvertDecimalSeparator("W", ",", c.machineText), "1.234,5") << c.locale;
        EXPECT_EQ(ConvertDecimalSeparator(".", "W", "1,234.5"), c.machineText) << c.locale;
        EXPECT_EQ(ConvertDecimalSeparator(",", "W", "1.234,5"), c.machineText) << c.locale;
    }
}

TEST(RoundHalfUp, RoundsHalvesTowardPlusInfinity) {
    const struct {
        double value;
        int decimals;
        double expected;
    } cases[] = {
        {1.005, 2, 1.01},      {2.5, 0, 3.0},
        {-2.5, 0, -2.0},       {-1.5, 0, -1.0},
        {2.675, 2, 2.68},      {0.125, 2, 0.13},
        {-0.125, 2, -0.12},    {12.345, 2, 12.35},
        {2.4999, 0, 2.0},      {1234567.0, -2, 1234600.0},
        {1250.0, -2, 1300.0},  {-1250.0, -2, -1200.0},
        {0.0, 3, 0.0},         {-0.4, 0, 0.0},
        {1.5, 400, 1.5},       {1e300, -400, 0.0},
        {1.7e308, 5, 1.7e308},
    };
    for (const auto& c : cases) {
        const double result = RoundHalfUp(c.value, c.decimals);
        EXPECT_EQ(result, c.expected) << c.value << " " << c.decimals;
        // A value rounded to zero from below, such as -0.4, must come back as positive zero.
        EXPECT_FALSE(result == 0 && std::signbit(result)) << c.value << " " << c.decimals;
    }
    EXPECT_TRUE(std::isnan(RoundHalfUp(kNaN, 2)));
    EXPECT_EQ(RoundHalfUp(-kInfinity, 2), -kInfinity);
}

// Ties go to the even neighbour whatever the sign. 2.5 and -2.5 lose their half, while 3.5 and
// -3.5 grow to 4 and -4. The same holds at -2 places: 1250 gives 1200 and 1350 gives 1400. Values
// that are not ties round to the nearest, so -2.6 gives -3.
TEST(RoundSymmetric, RoundsHalvesToEvenByMagnitude) {
    const struct {
        double value;
        int decimals;
        double expected;
    } cases[] = {
        {2.5, 0, 2.0},   {3.5, 0, 4.0},      {-2.5, 0, -2.0},        {-3.5, 0, -4.0},
        {1.25, 1, 1.2},  {1.35, 1, 1.4},     {1250.0, -2, 1200.0},   {1350.0, -2, 1400.0},
        {-2.6, 0, -3.0}, {12.344, 2, 12.34}, {-1350.0, -2, -1400.0}, {7.0, 500, 7.0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RoundSymmetric(c.value, c.decimals), c.expected) << c.value << " " << c.decimals;
    }
    // -0.4 at zero places must give positive zero here too.
    EXPECT_FALSE(std::signbit(RoundSymmetric(-0.4, 0)));
}

// Negatives cut toward zero, so -2.999 at two places gives -2.99. Negative places clear whole
// digits: 1234.5 at -2 gives 1200, and 5 gives 0. Huge values such as 1e20 and huge place counts
// such as 500 leave the value unchanged.
TEST(Truncate, CutsTowardZeroOnTheDecimalText) {
    const struct {
        double value;
        int decimals;
        double expected;
    } cases[] = {
        {2.999, 2, 2.99},
        {-2.999, 2, -2.99},
        // 0.29 is a little below 0.29 in binary; its text is what counts.
        {0.29, 2, 0.29},
        {0.999999, 2, 0.99},
        {1.23456789, 4, 1.2345},
        {123456789012.345, 2, 123456789012.34},
        {7.0, 0, 7.0},
        {7.9, 0, 7.0},
        {-7.9, 0, -7.0},
        {1e20, 3, 1e20},
        {1234.5, -2, 1200.0},
        {-1234.5, -2, -1200.0},
        {5.0, -2, 0.0},
        {0.1, 500, 0.1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Truncate(c.value, c.decimals), c.expected) << c.value << " " << c.decimals;
    }
    // -0.5 cut to zero places must give positive zero, and NaN stays NaN.
    EXPECT_FALSE(std::signbit(Truncate(-0.5, 0)));
    EXPECT_TRUE(std::isnan(Truncate(kNaN, 1)));
}

// Only the integer part of the count is used, whatever its kind. 2.9 counts as 2 and -0.5 as 0.
// quantity(29999) is 2.9999 and also counts as 2. Text is read for its leading number, so " 3
// places" counts as 3 and "none" as 0.
TEST(Truncate, TakesTheIntegerPartOfAnyCount) {
    const struct {
        Value decimals;
        double expected;
    } cases[] = {
        {Value(2.9), 2.99},
        {Value(std::int16_t{1}), 2.9},
        {Value(std::int32_t{0}), 2.0},
        {quantity(29999), 2.99},
        {text("1"), 2.9},
        {text(" 3 places"), 2.999},
        {text("none"), 2.0},
        {Value(-0.5), 2.0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Truncate(2.9999, c.decimals), c.expected) << plainNumberText(c.decimals);
    }
}

// When the value does not fit, decimals are dropped one by one. 123.456 keeps two in width 6, one
// in width 5, and none in width 4 or 3. If the integer part is still too wide, it is rounded and
// only its leading digits are written: 126 in width 2 gives "13", from 130. Width zero or below
// gives empty text, -0.004 loses its sign once it rounds to zero, and NaN in width 2 is cut to
// "Na".
TEST(NumToStr, FitsTheValueIntoTheWidth) {
    const struct {
        Value value;
        std::int16_t width;
        std::int16_t decimals;
        const char* expected;
    } cases[] = {
        {12.345, 10, 2, "     12.35"},
        {-1.5, 5, 0, "   -1"},
        {1234567.0, 5, 0, "12346"},
        {0.5, 1, 2, "1"},
        {Value(std::int32_t{42}), 10, 0, "        42"},
        {Value(std::int16_t{-7}), 4, 1, "-7.0"},
        {quantity(125000), 10, 2, "     12.50"},
        {quantity(-10000), 10, 0, "        -1"},
        {Value(DateTime(45000.25)), 10, 2, "  45000.25"},
        {0.0, 10, 2, "      0.00"},
        {-0.004, 6, 2, "  0.00"},
        // A negative keeps the decimals it has room for.
        {-9.99, 5, 2, "-9.99"},
        {-99.5, 5, 1, "-99.5"},
        {quantity(-99900), 5, 2, "-9.99"},
        {-0.25, 5, 2, "-0.25"},
        {123.456, 6, 2, "123.46"},
        // Fewer decimals when they do not fit; then none; then rounding to tens.
        {123.456, 5, 2, "123.5"},
        {123.456, 4, 2, " 123"},
        {123.456, 3, 2, "123"},
        {126.0, 2, 0, "13"},
        {1e-5, 10, 2, "      0.00"},
        {2.675, 8, 2, "    2.68"},
        {1e15, 10, 0, "1000000000"},
        {12.0, 10, -1, "        10"},
        {12.5, 0, 2, ""},
        {12.5, -3, 2, ""},
        {kInfinity, 10, 2, "  Infinity"},
        {kNaN, 2, 2, "Na"},
    };
    // Each case expects the same text under every locale, so NumToStr always writes a point.
    for (const char* name : kLocales) {
        test::ScopedLocale locale(name);
        ASSERT_TRUE(locale.available()) << name;
        for (const auto& c : cases) {
            EXPECT_EQ(NumToStr(c.value, c.width, c.decimals), c.expected)
                << plainNumberText(c.value) << " " << c.width << " " << c.decimals << " in "
                << name;
        }
    }
}

// Text is returned as given, with no padding to the width and no cutting when it is longer.
TEST(NumToStr, ReturnsTextUnchanged) {
    EXPECT_EQ(NumToStr(text("abc"), 10, 2), "abc");
    EXPECT_EQ(NumToStr(text("a much longer text"), 3, 0), "a much longer text");
    EXPECT_EQ(NumToStr(text(""), 5, 0), "");
}

// This gives the same fitted text as NumToStr but with the locale's decimal mark, so a result with
// no decimals does not change.
TEST(NumToStrLocal, UsesTheMachineDecimalSeparator) {
    const struct {
        const char* locale;
        const char* expected;
    } cases[] = {
        {"en_US.UTF-8", "     12.35"},
        {"pt_BR.UTF-8", "     12,35"},
        {"de_DE.UTF-8", "     12,35"},
    };
    for (const auto& c : cases) {
        test::ScopedLocale locale(c.locale);
        ASSERT_TRUE(locale.available()) << c.locale;
        EXPECT_EQ(NumToStrLocal(12.345, 10, 2), c.expected) << c.locale;
        EXPECT_EQ(NumToStrLocal(1234567.0, 5, 0), "12346") << c.locale;
    }
}

// In a picture, "," marks grouping and "." the decimal place. Under every locale the output uses
// point grouping and a decimal comma, so 1234567.891 with "#,##0.00" gives "1.234.567,89". Halves
// round away from zero: 2.5 gives 3, -2.5 gives -3 and 1.005 gives "1,01". The part after ";" is
// the negative picture and gets no extra minus; an empty negative part falls back to a minus
// before the first part. Digits fill literal picture text from the right, padded with zeros, as in
// the phone-number picture.
TEST(FormatPicture, WritesPicturesWithADecimalComma) {
    const struct {
        Value value;
        const char* picture;
        const char* expected;
    } cases[] = {
        {Value(std::int16_t{5}), "#0;-0", "5"},
        {Value(std::int16_t{-12}), "#0;-0", "-12"},
        {Value(std::int16_t{0}), "#0;-0", "0"},
        {Value(std::int32_t{-12}), "###0;-##0", "-12"},
        {Value(std::int32_t{123456}), "#####0;-####0", "123456"},
        {Value(std::int32_t{-1234567}), "#####0;-####0", "-1234567"},
        {1234567.891, "#,##0.00", "1.234.567,89"},
        {-1234567.891, "#,##0.00", "-1.234.567,89"},
        {999.999, "#,##0.00", "1.000,00"},
        {12.0, "#,##0", "12"},
        {5.0, "0,000", "0.005"},
        {5.0, "000", "005"},
        {0.5, "#.##", ",5"},
        {0.0, "#", ""},
        {1.005, "0.00", "1,01"},
        {-1.005, "0.00", "-1,01"},
        {2.5, "0", "3"},
        {-2.5, "0", "-3"},
        {1.5, "0.0#", "1,5"},
        {1.0, "0.##", "1"},
        {12.5, ".00", "12,50"},
        {1234567890.0, "(00) 0000-0000", "(12) 3456-7890"},
        {12345.0, "(00) 0000-0000", "(00) 0001-2345"},
        {7.0, "R$ #0.00", "R$ 7,00"},
        {-7.0, "0;(0)", "(7)"},
        {-7.0, "0;", "-7"},
        {-7.0, "0;(0);zero", "(7)"},
        // A negative that rounds to zero shows no sign.
        {-0.3, "#0;-0", "0"},
        {-0.004, "0.00", "0,00"},
        {1e20, "#0", "100000000000000000000"},
        {1.0 / 3.0, "0.00000000000000000", "0,33333333333333300"},
        {quantity(12345678901234567), "#,##0.0000", "1.234.567.890.123,4567"},
        {Value(DateTime(45000.75)), "0.00", "45000,75"},
        {1234.5, "", "1234,5"},
        {text("abc"), "#0", "abc"},
        {kInfinity, "#0", "Infinity"},
    };
    // "#" with zero writes nothing, and an empty picture writes the plain number with a comma,
    // "1234,5".
    for (const char* name : kLocales) {
        test::ScopedLocale locale(name);
        ASSERT_TRUE(locale.available()) << name;
        for (const auto& c : cases) {
            EXPECT_EQ(FormatPicture(c.value, c.picture), c.expected)
                << plainNumberText(c.value) << " with " << c.picture << " in " << name;
        }
    }
}

// The result is padded to the picture's full character count. "#####0" has six characters, so 5
// becomes five spaces and "5"; "#0;-0" counts its negative part too, giving width 5 for -12.
TEST(FormatPicturePadded, RightJustifiesToThePictureLength) {
    const struct {
        Value value;
        const char* picture;
        const char* expected;
    } cases[] = {
        {Value(std::int32_t{5}), "#####0", "     5"},
        {Value(std::int32_t{-12}), "#0;-0", "  -12"},
        {1.5, "#,##0.00", "    1,50"},
        // Never cut: a longer result is kept whole.
        {Value(std::int32_t{12345}), "#0", "12345"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatPicturePadded(c.value, c.picture), c.expected) << c.picture;
    }
}

// The integer part gets width places, hashes then a final zero, followed by one zero for each
// decimal. Width 5 with 2 decimals gives "####0" and ".00". Width 0 still yields "0", and negative
// decimals add no point.
TEST(NumericPicture, BuildsTheFieldPicture) {
    const struct {
        std::int16_t width;
        std::int16_t decimals;
        const char* expected;
    } cases[] = {
        {5, 2, "####0.00"}, {1, 0, "0"}, {3, 0, "##0"}, {0, 0, "0"}, {4, -1, "###0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NumericPicture(c.width, c.decimals), c.expected) << c.width << " " << c.decimals;
    }
}

// The token is the decimal mark. The other of point and comma counts as a thousands mark only when
// exactly three digits follow it, so "1,5" with a point token stops at 1. Leading spaces are
// skipped but a tab is not, and trailing text is ignored. An exponent letter without digits, as in
// "1e", is dropped. Empty text, unreadable text and out-of-range text such as "1E+400" give 0.
TEST(TextToNumber, ReadsTheLeadingNumber) {
    const struct {
        const char* text;
        const char* token;
        double expected;
    } cases[] = {
        {"12.5", ".", 12.5},
        {"12,5", ",", 12.5},
        {"  -3.25abc", ".", -3.25},
        {"+7", ".", 7.0},
        {".5", ".", 0.5},
        {"5.", ".", 5.0},
        {"1e3", ".", 1000.0},
        {"2.5E-2x", ".", 0.025},
        {"1e", ".", 1.0},
        {"1,234.5", ".", 1234.5},
        {"1.234,5", ",", 1234.5},
        {"1,234,567", ".", 1234567.0},
        // A mark not followed by exactly three digits ends the number.
        {"1,5", ".", 1.0},
        {"1,2345", ".", 1.0},
        {"abc", ".", 0.0},
        {"", ".", 0.0},
        {"   ", ".", 0.0},
        {"-", ".", 0.0},
        {"-.e5", ".", 0.0},
        {"1E+400", ".", 0.0},
        {"\t5", ".", 0.0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TextToNumber(c.text, c.token), c.expected) << c.text << " " << c.token;
    }
}

// With "W" the marks come from the current locale, so each machine's own form reads as 1234.5.
TEST(TextToNumber, ReadsTheMachineConventionForW) {
    const struct {
        const char* locale;
        const char* text;
    } cases[] = {
        {"en_US.UTF-8", "1,234.5"},
        {"pt_BR.UTF-8", "1.234,5"},
        {"de_DE.UTF-8", "1.234,5"},
    };
    for (const auto& c : cases) {
        test::ScopedLocale locale(c.locale);
        ASSERT_TRUE(locale.available()) << c.locale;
        EXPECT_EQ(TextToNumber(c.text, "W"), 1234.5) << c.locale;
    }
}

// Halves go to the even integer, so 12.5 gives 12 and 13.5 gives 14. Any result outside
// -32768..32767 gives 0, including 32767.5, which rounds to the even 32768.
TEST(TextToInt16, RoundsHalvesToEvenAndRefusesWhatDoesNotFit) {
    const struct {
        const char* text;
        std::int16_t expected;
    } cases[] = {
        {"12.5", 12},       {"13.5", 14}, {"-2.5", -2}, {"32767", 32767}, {"32767.5", 0},
        {"-32768", -32768}, {"40000", 0}, {"x", 0},     {" 7 items", 7},  {"", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TextToInt16(c.text), c.expected) << c.text;
    }
}

// -2147483648.4 rounds to the minimum and fits, while 2147483648 is one past the maximum and gives
// 0. Exponent text such as "1e9" is read as a number first.
TEST(TextToInt32, RoundsHalvesToEvenAndRefusesWhatDoesNotFit) {
    const struct {
        const char* text;
        std::int32_t expected;
    } cases[] = {
        {"2147483647", 2147483647},
        {"2147483648", 0},
        {"-2147483648.4", -2147483647 - 1},
        {"1e9", 1000000000},
        {"0.5", 0},
        {"1.5", 2},
        {"junk", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TextToInt32(c.text), c.expected) << c.text;
    }
}

// "@" fills from the right with spaces on the left, unless the picture starts with "!", which
// fills from the left and pads on the right. "&" takes characters with no padding. ">" and "<"
// change case, including accented letters, and in "<>" the later mark wins. Empty text gives two
// spaces with "@@" but nothing with "&&".
TEST(FormatLongText, AppliesTextPictures) {
    const struct {
        const char* text;
        const char* picture;
        const char* expected;
    } cases[] = {
        {"abc", "@@@@@", "  abc"},
        {"abc", "!@@@@@", "abc  "},
        {"abc", "&&&&&", "abc"},
        {"abc", "(@@@)", "(abc)"},
        {"12345678", "@@@@-@@@@", "1234-5678"},
        {"123", "@@@@-@@@@", "    - 123"},
        {"123", "!@@@@-@@@@", "123 -    "},
        // Characters beyond the placeholders are kept.
        {"abcdef", "@@@", "abcdef"},
        {"abcdef", "-@@@", "-abcdef"},
        {"abcdef", "!@@@-", "abcdef-"},
        {"abc", ">", "ABC"},
        {"ÁbC", "<@@@", "ábc"},
        {"abc", "<>@@@", "ABC"},
        {"abc", "", "abc"},
        {"", "@@", "  "},
        {"", "&&", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatLongText(c.text, c.picture), c.expected) << c.text << " " << c.picture;
    }
}

// Text over 240 characters is cut into 240-character pieces, and each piece is formatted with the
// whole picture. So 250 characters give two bracketed pieces, while exactly 240 give one.
TEST(FormatLongText, FormatsPiecesOf240Characters) {
    const std::string a240(240, 'a');
    EXPECT_EQ(FormatLongText(a240 + "bbbbbbbbbb", "[&]"), "[" + a240 + "][bbbbbbbbbb]");
    EXPECT_EQ(FormatLongText(a240, "[&]"), "[" + a240 + "]");
    // Pieces are counted in characters, not bytes.
    std::string accented;
    // Each "é" is two bytes in UTF-8, so 240 of them fill 480 bytes yet still make a single piece.
    for (int i = 0; i < 240; ++i) {
        accented += "é";
    }
    EXPECT_EQ(FormatLongText(accented + "x", "[&]"), "[" + accented + "][x]");
}

// Codes below 32, negatives included, give -1 as the true value; all others give 0.
TEST(IsControlKey, TellsCodesBelow32) {
    const struct {
        std::int16_t code;
        std::int16_t expected;
    } cases[] = {{0, -1}, {8, -1}, {13, -1}, {31, -1}, {32, 0}, {'5', 0}, {'A', 0}, {-5, -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(IsControlKey(c.code), c.expected) << c.code;
    }
}

// Digits, point, comma, minus, backspace (8) and carriage return (13) come back unchanged. Any
// other code, even '+' or '/', gives 0.
TEST(NumericKeyFilter, LetsOnlyNumberKeysThrough) {
    const struct {
        std::int16_t code;
        std::int16_t expected;
    } cases[] = {
        {'0', '0'}, {'9', '9'}, {'.', '.'}, {',', ','}, {'-', '-'}, {8, 8},
        {13, 13},   {'a', 0},   {' ', 0},   {'+', 0},   {'/', 0},   {':', 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NumericKeyFilter(c.code), c.expected) << c.code;
    }
}

}  // namespace
}  // namespace vx::runtime
