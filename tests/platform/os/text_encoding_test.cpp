/*
 * Tests conversions among Windows-1252, UTF-8, UTF-16LE and UTF-32. It covers lossless round
 * trips, the replacement character for text Windows-1252 cannot hold, and U+FFFD in place of
 * malformed input rather than an error. It also covers decodeTextFile, which picks the encoding
 * from a byte-order mark, else takes valid UTF-8, else Windows-1252.
 */
#include "platform/os/text_encoding.h"

#include <gtest/gtest.h>

namespace vx::platform::os {
namespace {

TEST(TextEncoding, Cp1252RoundTripsEveryByte) {
    std::string all;
    // All 256 byte values, including the five that Windows-1252 leaves undefined, must survive the
    // trip to UTF-8 and back.
    for (int b = 0; b < 256; ++b) {
        all.push_back(static_cast<char>(b));
    }
    const std::string utf8 = cp1252ToUtf8(all);
    EXPECT_TRUE(isValidUtf8(utf8));
    EXPECT_EQ(utf8ToCp1252(utf8), all);
}

TEST(TextEncoding, Cp1252MapsTheWindowsSpecificCharacters) {
    struct Case {
        std::string cp1252;
        std::string utf8;
    };
    const Case cases[] = {
        {"\x80", "\u20AC"},                // euro sign
        {"\x93X\x94", "\u201CX\u201D"},    // curly quotes
        {"a\xE7\xE3o", "a\u00E7\u00E3o"},  // "ação"
        {"\x81", "\u0081"},                // undefined byte kept as its C1 control
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cp1252ToUtf8(c.cp1252), c.utf8);
        EXPECT_EQ(utf8ToCp1252(c.utf8), c.cp1252);
    }
}

TEST(TextEncoding, CharactersOutsideTheCodePageBecomeTheReplacement) {
    // The default replacement is '?'; a second argument chooses another character.
    EXPECT_EQ(utf8ToCp1252("x\u4E2Dy"), "x?y");
    EXPECT_EQ(utf8ToCp1252("\u4E2D", '#'), "#");
}

TEST(TextEncoding, Utf16RoundTripsSurrogatePairs) {
    // Four code points: three fit one UTF-16 unit each, and the last, above U+FFFF, needs a
    // surrogate pair, so 5 units make 10 bytes.
    const std::string text = "a\u00E7\u20AC\U0001F600";
    const std::string bytes = utf8ToUtf16le(text);
    EXPECT_EQ(bytes.size(), 2u * 5u);
    EXPECT_EQ(utf16leToUtf8(bytes), text);
}

TEST(TextEncoding, MalformedInputNeverFails) {
    EXPECT_EQ(utf16leToUtf8(std::string("\x00\xD8", 2)), "\uFFFD");  // lone high surrogate
    EXPECT_EQ(utf16leToUtf8(std::string("A\x00X", 3)), "A");         // odd last byte dropped
    // A cut-off sequence gives one U+FFFD, while the overlong two-byte form gives one per byte,
    // two in all.
    EXPECT_EQ(utf8ToUtf32("\xC3"), U"\uFFFD");                       // truncated sequence
    EXPECT_EQ(utf8ToUtf32("\xC0\xAF"), U"\uFFFD\uFFFD");             // overlong form
    // An encoded surrogate is invalid UTF-8 even though its byte pattern is well formed.
    EXPECT_FALSE(isValidUtf8("\xED\xA0\x80"));                       // encoded surrogate
    // Code points are counted with the stray 0xFF as one: a, the two-byte sequence and 0xFF give
    // 3.
    EXPECT_EQ(utf8Length("a\xC3\xA7\xFF"), 3u);
}

TEST(TextEncoding, DecodeTextFileFollowsMarksThenContent) {
    // The FF FE mark selects UTF-16LE and is dropped from the result.
    EXPECT_EQ(decodeTextFile(std::string("\xFF\xFE"
                                         "a\x00\xE7\x00",
                                         6)),
              "a\u00E7");
    // The EF BB BF mark selects UTF-8 and is dropped from the result.
    EXPECT_EQ(decodeTextFile("\xEF\xBB\xBF"
                             "a\u00E7"),
              "a\u00E7");
    EXPECT_EQ(decodeTextFile("a\u00E7"), "a\u00E7");  // well-formed UTF-8 without a mark
    // Bytes that are not valid UTF-8 fall back to Windows-1252.
    EXPECT_EQ(decodeTextFile("a\xE7"), "a\u00E7");    // anything else is Windows-1252
}

}  // namespace
}  // namespace vx::platform::os
