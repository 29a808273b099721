/*
 * Tests the text encoders: quote escaping to the @\qt token and back, and Base64 over the
 * Windows-1252 bytes of a text. It also covers taking command-line arguments off the front of a
 * line, and turning an SQL LIKE pattern into * and ? wildcards.
 */
#include "runtime/text/text_codec.h"

#include <gtest/gtest.h>

namespace vx::runtime {
namespace {

TEST(EscapeQuotes, RoundTrips) {
    EXPECT_EQ(EscapeQuotes("say \"hi\""), "say @\\qthi@\\qt");
    EXPECT_EQ(UnescapeQuotes(EscapeQuotes("a\"\"b")), "a\"\"b");
}

TEST(Base64, EncodesAnsiBytesAndRejectsGarbage) {
    struct Case {
        const char* text;
        const char* encoded;
    };
    const Case cases[] = {
        {"", ""},        {"f", "Zg=="},          {"fo", "Zm8="},
        {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"}, {"ç", "5w=="},  // one Windows-1252 byte
    };
    // Each pair is checked in both directions; "ç" is a single byte before encoding, which is why
    // its output carries two padding characters.
    for (const Case& c : cases) {
        EXPECT_EQ(Base64Encode(c.text), c.encoded);
        EXPECT_EQ(Base64Decode(c.encoded), c.text);
    }
    // A wrong length, padding in the middle and a character outside the alphabet all decode to an
    // empty string rather than raising.
    EXPECT_EQ(Base64Decode("Zm9"), "");
    EXPECT_EQ(Base64Decode("Zm=v"), "");
    EXPECT_EQ(Base64Decode("Z!9v"), "");
}

TEST(NextArgument, TakesTokensOffTheFront) {
    // NextArgument removes the leading token and the blanks after it from the line. A quoted token
    // keeps its inner spaces, and its doubled quotes become one. A line with no blank after the
    // token yields "" and is left untouched, so "last" is returned only because a blank follows
    // it.
    std::string line = "prog \"a \"\"quoted\"\" arg\"   last ";
    EXPECT_EQ(NextArgument(line), "prog");
    EXPECT_EQ(line, "\"a \"\"quoted\"\" arg\"   last ");
    EXPECT_EQ(NextArgument(line), "a \"quoted\" arg");
    EXPECT_EQ(line, "last ");
    EXPECT_EQ(NextArgument(line), "last");
    EXPECT_EQ(line, " ");

    std::string noBlank = "alone";
    EXPECT_EQ(NextArgument(noBlank), "");
    EXPECT_EQ(noBlank, "alone");
}

TEST(LikeToPattern, TurnsLikeIntoWildcards) {
    // % becomes * and _ becomes ?; SqueezeSpaces turns each run of blanks into one blank but keeps
    // a trailing one.
    EXPECT_EQ(LikeToPattern(" ab%c_ "), "*ab*c?*");
    EXPECT_EQ(SqueezeSpaces("a   b  c "), "a b c ");
}

}  // namespace
}  // namespace vx::runtime
