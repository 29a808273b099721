/*
 * Checks the shared generator: reseeding with 42 replays the same hundred values in [0,1), a
 * different seed changes the first value, and temp names keep one shape.
 */
#include "runtime/numbers/random.h"

#include <gtest/gtest.h>

#include <regex>

namespace vx::runtime {
namespace {

TEST(Random, SameSeedSameSequenceWithinRange) {
    RandomSeed(42);
    std::vector<double> first;
    for (int i = 0; i < 100; ++i) {
        first.push_back(RandomNumber());
        EXPECT_GE(first.back(), 0.0);
        EXPECT_LT(first.back(), 1.0);
    }
    RandomSeed(42);
    for (double expected : first) {
        EXPECT_EQ(RandomNumber(), expected);
    }
    RandomSeed(43);
    EXPECT_NE(RandomNumber(), first.front());
}

TEST(Random, TempNamesHaveTheirShape) {
    // Names are "0", four digits, then "_vx".
    const std::regex shape("0[0-9]{4}_vx");
    for (int i = 0; i < 200; ++i) {
        EXPECT_TRUE(std::regex_match(RandomTempName(), shape));
    }
}

}  // namespace
}  // namespace vx::runtime
