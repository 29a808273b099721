/*
 * Covers the string helpers whose positions are 1-based 16-bit values with 0 meaning not found.
 * Padding and searching count characters, not UTF-8 bytes, as the "ção" cases show. The tests pin
 * the edge cases callers rely on: empty search strings, widths of zero, texts past 32767
 * characters, and replacements that could loop.
 */
#include "runtime/text/string_functions.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace vx::runtime {
namespace {

TEST(StrReplace, ReplacesEveryExactOccurrence) {
    // Matching is case-sensitive and resumes after each replacement, so "aaa" with "aa" gives
    // "ba", not "bb". An empty search string leaves the text unchanged.
    EXPECT_EQ(StrReplace("prog.exe PROG.EXE", ".exe", ".bat"), "prog.bat PROG.EXE");
    EXPECT_EQ(StrReplace("aaa", "aa", "b"), "ba");
    EXPECT_EQ(StrReplace("abc", "", "x"), "abc");
    EXPECT_EQ(StrReplace("a\"b", "\"", "@\\qt"), "a@\\qtb");
}

TEST(PadLeftRight, FillOrCutToTheWidth) {
    struct Case {
        const char* text;
        int width;
        const char* fill;
        const char* left;
        const char* right;
    };
    // A text longer than the width keeps its rightmost characters for PadLeft and its leftmost for
    // PadRight. An empty fill pads with blanks, a longer fill contributes only its first
    // character, and width 0 gives an empty string.
    const Case cases[] = {
        {"123", 8, "0", "00000123", "12300000"},
        {"7070808090", 8, "0", "70808090", "70708080"},
        {"ab", 4, "", "  ab", "ab  "},
        {"ab", 4, "xyz", "xxab", "abxx"},
        {"ab", 0, "0", "", ""},
        {"ção", 5, "-", "--ção", "ção--"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PadLeft(c.text, static_cast<std::int16_t>(c.width), c.fill), c.left) << c.text;
        EXPECT_EQ(PadRight(c.text, c.width, c.fill), c.right) << c.text;
    }
    // Without a fill argument, blanks are used.
    EXPECT_EQ(PadLeft("5", 3), "  5");
}

TEST(StrSearch, FindsFromEitherEnd) {
    struct Case {
        const char* text;
        const char* find;
        int start;
        int forward;
        int backward;
    };
    // In "a:b:c" from start 3, the forward search finds the colon at 4 and the backward one the
    // colon at 2. Start 0 means from the beginning or from the end. An empty search string returns
    // the start. A start past the end finds nothing forward but searches backward from the last
    // character ("abc", "c", 9 gives 3).
    const Case cases[] = {
        {"a:b:c", ":", 0, 2, 4}, {"a:b:c", ":", 3, 4, 2}, {"a:b:c", ";", 0, 0, 0},
        {"", ":", 0, 0, 0},      {"abc", "", 2, 2, 2},    {"abc", "c", 9, 0, 3},
        {"ção:x", ":", 0, 4, 4},
    };
    for (const Case& c : cases) {
        const auto start = static_cast<std::int16_t>(c.start);
        EXPECT_EQ(StrSearch(c.text, c.find, start), c.forward) << c.text << " " << c.start;
        EXPECT_EQ(StrSearchRev(c.text, c.find, start), c.backward) << c.text << " " << c.start;
    }
}

// Positions past 32767 cannot be told in 16 bits: an occurrence that begins there counts as none,
// and no text, however long, makes the search raise.
TEST(StrSearch, LongTextsNeverRaise) {
    std::string text(40000, '.');
    text.replace(99, 1, ":");     // position 100
    text.replace(34999, 1, ":");  // position 35000
    struct Case {
        const char* find;
        int start;
        int forward;
        int backward;
    };
    // From 101 the only colon ahead sits at 35000, which cannot be reported, so the forward search
    // gives 0 while the backward one still finds 100.
    const Case cases[] = {
        {":", 0, 100, 100}, {":", 101, 0, 100},        {":", 32767, 0, 100},
        {";", 0, 0, 0},     {"", 32767, 32767, 32767},
    };
    for (const Case& c : cases) {
        const auto start = static_cast<std::int16_t>(c.start);
        EXPECT_EQ(StrSearch(text, c.find, start), c.forward) << c.find << " " << c.start;
        EXPECT_EQ(StrSearchRev(text, c.find, start), c.backward) << c.find << " " << c.start;
    }
    // A backward search from the end of 40000 colons reports 32767, the highest position a 16-bit
    // result can hold.
    EXPECT_EQ(StrSearchRev(std::string(40000, ':'), ":"), 32767);
}

TEST(NamespaceLocalName, TakesThePartAfterTheLastColon) {
    // A name with no colon is returned whole, and a trailing colon leaves an empty local name.
    EXPECT_EQ(NamespaceLocalName("DBconn.DBconnItem"), "DBconn.DBconnItem");
    EXPECT_EQ(NamespaceLocalName("a:b:c"), "c");
    EXPECT_EQ(NamespaceLocalName("p:"), "");
    // NewLine is CR LF regardless of platform.
    EXPECT_EQ(NewLine(), "\r\n");
}

TEST(ReplaceEachChar, EndsEvenWhenTheReplacementRecreatesTheSearch) {
    struct Case {
        const char* text;
        const char* find;
        const char* replacement;
        const char* expected;
    };
    // Each step overwrites, in place, the first character of the leftmost occurrence with the
    // replacement's first character, then searches again from the start, so the length never
    // changes. For "aaa" with "aa", position 1 becomes b ("baa"), then position 2 ("bba"), and no
    // "aa" remains. The loop also stops when the overwrite would change nothing, as in "abab". An
    // empty search or replacement leaves the text as it is.
    const Case cases[] = {
        {"dd/mm/yy", "d", " ", "  /mm/yy"},
        {"aaa", "aa", "b", "bba"},
        {"aab", "ab", "b", "bbb"},    // a replacement may create an earlier occurrence
        {"abab", "ab", "a", "abab"},  // overwriting with the same character: nothing to do
        {"abc", "", "x", "abc"},
        {"abc", "b", "", "abc"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReplaceEachChar(c.text, c.find, c.replacement), c.expected) << c.text;
    }
}

TEST(LineWrapping, SplitsAtBlanksBreaksAndHardCuts) {
    // At width 10 the text breaks at the blank before "brown" and again at the CR LF, giving three
    // lines. A word longer than the width is cut every width characters ("abcd", "efgh", "ij"). An
    // empty line between two CR LFs counts, text of blanks alone has no lines, and asking for a
    // line past the end returns the last one.
    const std::string text = "the quick brown fox\r\njumps";
    EXPECT_EQ(LineCount(text, 10), 3);
    EXPECT_EQ(GetLine(text, 1, 10), "the quick");
    EXPECT_EQ(GetLine(text, 2, 10), "brown fox");
    EXPECT_EQ(GetLine(text, 3, 10), "jumps");
    EXPECT_EQ(GetLine(text, 9, 10), "jumps");  // past the end: the last line
    EXPECT_EQ(LineCount("abcdefghij", 4), 3);  // hard cuts
    EXPECT_EQ(GetLine("abcdefghij", 2, 4), "efgh");
    EXPECT_EQ(LineCount("a\r\n\r\nb", 10), 3);
    EXPECT_EQ(LineCount("   ", 5), 0);
    EXPECT_EQ(LineCount("abc", 0), 3);  // a zero width still ends
}

TEST(MessageFill, EachElementAtItsOwnToken) {
    std::vector<std::string> twelve;
    for (int i = 1; i <= 12; ++i) {
        twelve.push_back("e" + std::to_string(i));
    }
    // A two-digit token is used when that element exists, so %10 and %12 take e10 and e12. With
    // only two elements, %10 reads as %1 followed by "0". Tokens without an element (%3, %0) and a
    // lone % stay as written, and substituted values are not scanned for tokens again.
    EXPECT_EQ(MessageFill("%1-%10-%12-%2", twelve), "e1-e10-e12-e2");
    EXPECT_EQ(MessageFill("%1 and %10", {"x", "y"}), "x and x0");  // no tenth element
    EXPECT_EQ(MessageFill("%3 %0 100%", {"a", "b"}), "%3 %0 100%");
    EXPECT_EQ(MessageFill("%1 %2", {"%2", "b"}), "%2 b");  // values are not searched again
}

TEST(LikePatterns, PrefixAndColumnPatterns) {
    // The prefix is the text before the first %, with its surrounding blanks removed.
    EXPECT_EQ(LikePrefix("abc%def%"), "abc");
    EXPECT_EQ(LikePrefix("  abc  "), "abc");
    struct Case {
        const char* text;
        int length;
        const char* expected;
    };
    // Blank text gives a run of % as long as the column, and a short text is padded with % up to
    // the length. A negative length, even the most negative 32-bit one, gives the same result as
    // -1, and blank text then gives an empty pattern.
    const Case cases[] = {
        {"   ", 3, "%%%"},
        {"ab", 5, "ab%%%"},
        {"abcd", 4, "abcd"},
        {"abc", 4, "ab%"},
        {"abcdef", 4, "abcde%"},
        // Lengths no column has: nothing overflows, nothing huge is asked for.
        {"abc", std::numeric_limits<std::int32_t>::min(), "ab%"},
        {"   ", std::numeric_limits<std::int32_t>::min(), ""},
        {"abc", -1, "ab%"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LikePattern(c.text, c.length), c.expected) << c.text;
    }
}

}  // namespace
}  // namespace vx::runtime
