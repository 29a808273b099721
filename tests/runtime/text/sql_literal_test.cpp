/*
 * Checks SqlBindLiteral, which puts a value written as an SQL literal in place of the first ? of a
 * statement. Text is quoted with its single quotes doubled, and dates are written between # signs.
 * A ? inside quotes, brackets or a #date# is not taken as the placeholder. ArrayToList joins such
 * literals with ", " between caller-given delimiters.
 */
#include "runtime/text/sql_literal.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace vx::runtime {
namespace {

TEST(SqlBindLiteral, SplicesEachKindOfValue) {
    struct Case {
        const char* sql;
        Value value;
        const char* expected;
    };
    // Each case fills only the first free placeholder, so "a = ? AND b = ?" keeps its second ?.
    // The injection-like text stays inside one literal because its quote is doubled.
    const Case cases[] = {
        {"SELECT * FROM t WHERE a = ?", std::int16_t{12}, "SELECT * FROM t WHERE a = 12"},
        {"a = ?", 1.5, "a = 1.5"},
        {"a = ?", Quantity::fromUnits(-25), "a = -0.0025"},
        {"a = ?", std::string("x"), "a = 'x'"},
        {"a = ?", std::string("O'Brien"), "a = 'O''Brien'"},
        {"a = ?", std::string("'; DROP TABLE t; --"), "a = '''; DROP TABLE t; --'"},
        {"a = ?", makeDateTimeFromFields(2024, 5, 7, 10, 0, 0), "a = #05/07/2024#"},
        {"a = ? AND b = ?", std::int32_t{1}, "a = 1 AND b = ?"},
        {"a = 'what?' AND b = ?", std::int32_t{2}, "a = 'what?' AND b = 2"},
        {"no placeholder", std::int32_t{3}, "no placeholder"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SqlBindLiteral(c.sql, c.value), c.expected) << c.sql;
    }
}

TEST(SqlBindLiteral, AHashOutsideADateDoesNotHideThePlaceholder) {
    EXPECT_EQ(SqlBindLiteral("SELECT [No#] FROM t WHERE a = ?", std::int32_t{4}),
              "SELECT [No#] FROM t WHERE a = 4");
    // The # of [No#] must not open a date that would swallow the placeholder, while a real #date#
    // is skipped as a unit.
    EXPECT_EQ(SqlBindLiteral("a = #01/02/2024# AND b = ?", std::int32_t{5}),
              "a = #01/02/2024# AND b = 5");
    EXPECT_EQ(SqlBindLiteral("SELECT [Why?] FROM t WHERE a = ?", std::int32_t{6}),
              "SELECT [Why?] FROM t WHERE a = 6");
}

TEST(SqlBindLiteral, ABoundTextCannotTakeTheNextPlaceholder) {
    // The first pass fills a, so the ? now inside 'x?' must be treated as quoted text when the
    // second pass looks for the next placeholder.
    const std::string once = SqlBindLiteral("a = ? AND b = ?", std::string("x?"));
    EXPECT_EQ(SqlBindLiteral(once, std::int32_t{5}), "a = 'x?' AND b = 5");
}

TEST(SqlBindLiteral, NumbersUseAPointOnDecimalCommaMachines) {
    // Under this locale a decimal comma is usual; ASSERT stops the test if the locale is not
    // installed, rather than passing vacuously.
    test::ScopedLocale comma("pt_BR.UTF-8");
    ASSERT_TRUE(comma.available());
    EXPECT_EQ(SqlBindLiteral("a = ?", 1234.5), "a = 1234.5");
}

TEST(ArrayToList, JoinsLiterals) {
    const std::vector<Value> elements = {std::int16_t{1}, 2.5, 3.5, std::string("it's"),
                                         makeDateTimeFromFields(2024, 12, 31, 0, 0, 0)};
    // Inside a list, doubles are rounded to whole numbers half to even (2.5 gives 2, 3.5 gives 4).
    // Dates here use a two-digit year, unlike the four-digit form SqlBindLiteral writes.
    EXPECT_EQ(ArrayToList(elements, "(", ")"), "(1, 2, 4, 'it''s', #12/31/24#)");
    EXPECT_EQ(ArrayToList({}, "(", ")"), "()");
}

TEST(ArrayToList, NumbersBeyondTheIntegerRangeKeepTheirValue) {
    // Values too large to round to an integer keep their value and are written in exponent form.
    EXPECT_EQ(ArrayToList({1e300, -2.5e20}, "", ""), "1E+300, -2.5E+20");
}

}  // namespace
}  // namespace vx::runtime
