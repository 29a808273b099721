/*
 * Tests the text file reader and writer on real files in a temporary folder. The reader splits
 * Ansi text at CR LF, LF and lone CR, and reads UTF-16LE text after its leading byte-order mark.
 * Both encodings come back as UTF-8 strings, and the writer must round-trip both and append to an
 * existing file. readAll drives a reader until atEnd, then checks that one more read fails.
 */
#include "platform/os/text_stream.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace vx::platform::os {
namespace {

// Collects every line until atEnd. A line that fails to read is stored as "<fail>", so the failure
// shows up in the compared list instead of stopping the loop.
std::vector<std::string> readAll(const std::filesystem::path& file, TextEncoding encoding) {
    TextFileReader reader;
    EXPECT_TRUE(reader.open(file, encoding));
    std::vector<std::string> lines;
    while (!reader.atEnd()) {
        lines.push_back(reader.readLine().value_or("<fail>"));
    }
    // Once past the end, readLine must answer an empty optional rather than an empty string.
    EXPECT_FALSE(reader.readLine().has_value());
    return lines;
}

TEST(TextFileReader, SplitsAnsiLinesAtEveryKindOfBreak) {
    test::TempDir dir;
    // The break after "four" is followed by a second CR LF, which yields the empty line. "last"
    // has no break after it and is still returned as a line.
    const auto file = dir.write("a.txt",
                                "one\r\ntwo\nthr\xEA"
                                "e\rfour\r\n\r\nlast");
    EXPECT_EQ(readAll(file, TextEncoding::Ansi),
              (std::vector<std::string>{"one", "two", "thr\u00EAe", "four", "", "last"}));
}

TEST(TextFileReader, ReadsUtf16AndSkipsItsMark) {
    test::TempDir dir;
    // The length of 12 is passed explicitly because the embedded zero bytes would otherwise end
    // the literal. The bytes are the two-byte mark, then "a", a second character, CR, LF and "b",
    // each two bytes wide.
    const auto file = dir.write("u.txt", std::string("\xFF\xFE"
                                                     "a\0\xE7\0\r\0\n\0b\0",
                                                     12));
    EXPECT_EQ(readAll(file, TextEncoding::Utf16Le), (std::vector<std::string>{"a\u00E7", "b"}));
}

TEST(TextFileReader, EmptyAndMissingFiles) {
    test::TempDir dir;
    TextFileReader reader;
    // A missing file fails to open, and the same reader can still open another file afterwards.
    EXPECT_FALSE(reader.open(dir.path() / "missing.txt", TextEncoding::Ansi));
    EXPECT_TRUE(reader.open(dir.write("e.txt", ""), TextEncoding::Ansi));
    EXPECT_TRUE(reader.atEnd());
    EXPECT_FALSE(reader.readLine().has_value());
    // Reaching the end of an empty file does not count as a failure.
    EXPECT_FALSE(reader.isFailed());
}

TEST(TextFileWriter, RoundTripsBothEncodingsAndAppends) {
    test::TempDir dir;
    for (TextEncoding encoding : {TextEncoding::Ansi, TextEncoding::Utf16Le}) {
        const auto file = dir.path() / "w.txt";
        TextFileWriter writer;
        // The third argument chooses appending: false starts the file afresh here, and true below
        // adds to what is already there.
        ASSERT_TRUE(writer.open(file, encoding, false));
        EXPECT_TRUE(writer.writeLine("a\u00E7\u00E3o \u20AC"));
        EXPECT_TRUE(writer.close());
        ASSERT_TRUE(writer.open(file, encoding, true));
        // write adds no line break, so "second" ends the file without one and still reads back as
        // the last line.
        EXPECT_TRUE(writer.write("second"));
        EXPECT_TRUE(writer.close());
        EXPECT_EQ(readAll(file, encoding),
                  (std::vector<std::string>{"a\u00E7\u00E3o \u20AC", "second"}));
    }
    // The last pass of the loop wrote UTF-16LE, so the file on disk must begin with that
    // encoding's byte-order mark.
    EXPECT_EQ(test::readFile(dir.path() / "w.txt").substr(0, 2), "\xFF\xFE");  // one mark only
}

}  // namespace
}  // namespace vx::platform::os
