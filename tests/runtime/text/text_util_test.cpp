/*
 * Checks the UTF-8 text helpers. Trimming removes only spaces, never tabs. Counting, cutting and
 * case changes work on characters, so ç, ã and € each count as one.
 */
#include "runtime/text/text_util.h"

#include <gtest/gtest.h>

namespace vx::runtime {
namespace {

TEST(TextUtil, TrimsBlanksOnly) {
    EXPECT_EQ(trim("  a b  "), "a b");
    EXPECT_EQ(trim("\ta\t"), "\ta\t");
    EXPECT_EQ(trimLeft("  a "), "a ");
    EXPECT_EQ(trimRight("  a "), "  a");
    EXPECT_EQ(trim("   "), "");
}

TEST(TextUtil, CountsAndCutsCharactersNotBytes) {
    const std::string text = "ação€x";
    EXPECT_EQ(charCount(text), 6u);
    EXPECT_EQ(leftChars(text, 2), "aç");
    EXPECT_EQ(rightChars(text, 2), "€x");
    // Positions are 1-based: "ão" is characters 3 and 4. A start past the end gives an empty
    // string, and a count beyond the text returns it whole.
    EXPECT_EQ(midChars(text, 3, 2), "ão");
    EXPECT_EQ(midChars(text, 7), "");
    EXPECT_EQ(rightChars(text, 99), text);
    EXPECT_EQ(toUpper("ação"), "AÇÃO");
    EXPECT_EQ(toLower("AÇÃO ×"), "ação ×");
    EXPECT_EQ(repeated("ab", 3), "ababab");
}

}  // namespace
}  // namespace vx::runtime
