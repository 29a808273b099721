/*
 * Exercises the delimited-file reader and writer on files that test::ScopedDrives places behind
 * drive-letter paths. Reading follows CVXDFROpen, then CVXDFRNext for each line, then one get call
 * per field until kDfWrongState says the line is used up. A text call returns 0 (kDfDone) or a
 * negative warning that still hands back a field: -5 for a field outside its text delimiters, -6
 * for text cut to the maximum length. Writing follows CVXDFWOpen, put calls for the fields,
 * CVXDFWNext to end each line, and CVXDFWClose. The DfRead and DfWrite functions drive one shared
 * reader and one shared writer and return the same codes.
 */
#include "data/delimited/delimited_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/delimited/delimited_file_funcs.h"
#include "platform/os/windows_path.h"
#include "support/test_support.h"

namespace vx::data {
namespace {

namespace fs = std::filesystem;

// Pairs the code from CVXDFRGetText with its text, so a single vector comparison checks warnings
// as well as texts.
struct Read {
    std::int16_t code;
    std::string text;
};

// Every field of every line through CVXDFRGetText, until the end of the file.
std::vector<Read> readAll(VXDF& file, std::int32_t maxLength) {
    std::vector<Read> out;
    // The outer loop ends on the first CVXDFRNext that is not kDfDone, at end of file or on error.
    // The inner loop ends when GetText reports kDfWrongState, which means no field is left on the
    // line; warning codes still add a field.
    while (file.CVXDFRNext() == kDfDone) {
        std::string text;
        for (std::int16_t code = file.CVXDFRGetText(text, maxLength); code != kDfWrongState;
             code = file.CVXDFRGetText(text, maxLength)) {
            out.push_back({code, text});
        }
    }
    return out;
}

// Lets gtest compare vectors of Read; PrintTo, found in the same namespace, gives readable failure
// messages.
bool operator==(const Read& a, const Read& b) {
    return a.code == b.code && a.text == b.text;
}

void PrintTo(const Read& r, std::ostream* os) {
    *os << "{" << r.code << ", \"" << r.text << "\"}";
}

// With no delimiters, each line is one field with its outer blanks trimmed. The UTF-8 mark is
// dropped, an FF FE mark switches to UTF-16 LE, and without a mark the bytes are read as one-byte
// text, so a lone 0xEF is no mark. An empty line gives one empty field; an empty file gives none.
TEST(VXDF, LinesWithoutDelimitersInEveryEncoding) {
    test::ScopedDrives drives;
    struct Case {
        const char* label;
        std::string bytes;
        std::vector<Read> lines;
    };
    const std::vector<Case> cases = {
        {"blanks around the start tag",
         "  <DBconn.DBconnItem xmlns=\"txawk603_P6X\">  \r\n<x/>\r\n",
         {{0, "<DBconn.DBconnItem xmlns=\"txawk603_P6X\">"}, {0, "<x/>"}}},
        {"ANSI", "a\xE7\xE3o\nlast", {{0, "ação"}, {0, "last"}}},
        {"UTF-8 with its mark", "\xEF\xBB\xBF\xC3\xA7\xC3\xA3o\r\nx\r\n", {{0, "ção"}, {0, "x"}}},
        {"UTF-8 line of one byte",
         "\xEF\xBB\xBF"
         "A\r\nB",
         {{0, "A"}, {0, "B"}}},
        {"UTF-8 three-byte sequence", "\xEF\xBB\xBF\xE1\xB8\x80", {{0, "\xE1\xB8\x80"}}},
        {"UTF-8 passed through byte by byte", "\xEF\xBB\xBF\xE2\x82\xAC", {{0, "â‚¬"}}},
        {"UTF-8 sequence cut by the line end", "\xEF\xBB\xBFx\xC3\r\n", {{0, "xÃ"}}},
        {"239 without a byte-order mark", "\xEFtem\r\n", {{0, "ïtem"}}},
        {"UTF-16 LE", std::string("\xFF\xFEo\0k\0\r\0\n\0\xE7\0", 12), {{0, "ok"}, {0, "ç"}}},
        {"empty line", "\r\nx", {{0, ""}, {0, "x"}}},
        {"empty file", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The file is rewritten for each case, and a new reader is made for each.
        drives.write("data/f.txt", c.bytes);
        VXDF file;
        // The path differs in case from the name written, so the lookup ignores case. A limit of
        // 4000 is large enough that no line is cut.
        ASSERT_EQ(file.CVXDFROpen("C:\\DATA\\F.TXT", 4000, "", ""), kDfDone);
        EXPECT_EQ(readAll(file, 4000), c.lines);
        EXPECT_EQ(file.CVXDFRClose(), kDfDone);
    }
}

TEST(VXDF, LongTextIsCut) {
    test::ScopedDrives drives;
    // Limit 5: "abcdefgh" is cut to "abcde" with -6, and "abcde" fits exactly with 0. The last
    // line is five characters but more bytes once read, and it comes back whole, so the limit
    // counts characters.
    drives.write("data/f.txt", "abcdefgh\r\nabcde\r\na\xE7\xE3o!\r\n");
    VXDF file;
    ASSERT_EQ(file.CVXDFROpen("C:\\data\\f.txt", 5, "", ""), kDfDone);
    const std::vector<Read> expected = {{-6, "abcde"}, {0, "abcde"}, {0, "ação!"}};
    EXPECT_EQ(readAll(file, 5), expected);
}

TEST(VXDF, FieldsAndTextDelimiters) {
    test::ScopedDrives drives;
    struct Case {
        const char* label;
        const char* line;
        const char* fieldDelimiter;
        const char* textDelimiter;
        std::vector<Read> fields;
    };
    // A trailing delimiter adds an empty last field, and blanks outside the text delimiters are
    // dropped. The ';' inside "c;" still splits, so text delimiters do not protect a field
    // delimiter. "\t" written as two characters means a tab, a letter delimiter matches either
    // case, and "||" is matched whole. A cut (-6) takes precedence over a missing text delimiter
    // (-5).
    const std::vector<Case> cases = {
        {"enclosed texts",
         "\"a\"; \"b c\" ;\"\";",
         ";",
         "\"",
         {{0, "a"}, {0, "b c"}, {0, ""}, {0, ""}}},
        {"text not enclosed",
         "\"a\";b;\"c;\"",
         ";",
         "\"",
         {{0, "a"}, {-5, "b"}, {-5, "\"c"}, {-5, "\""}}},
        {"no text delimiter", "a;;b", ";", "", {{-5, "a"}, {0, ""}, {-5, "b"}}},
        {"tab", "'x'\t'y'", "\\t", "'", {{0, "x"}, {0, "y"}}},
        {"letters without regard to case", "1x2X3", "x", "", {{-5, "1"}, {-5, "2"}, {-5, "3"}}},
        {"longer delimiter", "a||b|c", "||", "", {{-5, "a"}, {-5, "b|c"}}},
        {"cut wins over the missing delimiters",
         "abcdefgh;\"abcdefgh\"",
         ";",
         "\"",
         {{-6, "abcdef"}, {-6, "abcdef"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        drives.write("data/f.txt", c.line);
        VXDF file;
        ASSERT_EQ(file.CVXDFROpen("C:\\data\\f.txt", 6, c.fieldDelimiter, c.textDelimiter),
                  kDfDone);
        EXPECT_EQ(readAll(file, 6), c.fields);
    }
}

// GetText is refused before open and before the first Next, and after the line's only field is
// used. Next at end of file keeps answering kDfEndOfFile and leaves the reader open, so the first
// close succeeds. A second close, and Next after it, give kDfWrongState.
TEST(VXDF, ReadingPastTheEndKeepsTheReaderOpen) {
    test::ScopedDrives drives;
    drives.write("data/f.txt", "only\r\n");
    VXDF file;
    std::string text = "unchanged";
    EXPECT_EQ(file.CVXDFRGetText(text, 10), kDfWrongState);
    ASSERT_EQ(file.CVXDFROpen("C:\\data\\f.txt", 10, "", ""), kDfDone);
    EXPECT_EQ(file.CVXDFROpen("C:\\data\\f.txt", 10, "", ""), kDfWrongState);
    EXPECT_EQ(file.CVXDFRGetText(text, 10), kDfWrongState);
    EXPECT_EQ(file.CVXDFRNext(), kDfDone);
    EXPECT_EQ(file.CVXDFRGetText(text, 10), kDfDone);
    EXPECT_EQ(text, "only");
    EXPECT_EQ(file.CVXDFRGetText(text, 10), kDfWrongState);
    EXPECT_EQ(file.CVXDFRNext(), kDfEndOfFile);
    EXPECT_EQ(file.CVXDFRNext(), kDfEndOfFile);
    EXPECT_EQ(file.CVXDFRGetText(text, 10), kDfWrongState);
    EXPECT_EQ(file.CVXDFRClose(), kDfDone);
    EXPECT_EQ(file.CVXDFRClose(), kDfWrongState);
    EXPECT_EQ(file.CVXDFRNext(), kDfWrongState);
}

TEST(VXDF, OpeningFailures) {
    test::ScopedDrives drives;
    drives.write("data/sub/x.txt", "x");
    VXDF file;
    // A missing file gives kDfNotFound and a folder gives kDfOpenFailed; either way the reader
    // stays closed, so Next answers kDfWrongState.
    EXPECT_EQ(file.CVXDFROpen("C:\\data\\missing.txt", 10, "", ""), kDfNotFound);
    EXPECT_EQ(file.CVXDFRNext(), kDfWrongState);
    EXPECT_EQ(file.CVXDFROpen("C:\\data\\sub", 10, "", ""), kDfOpenFailed);
    EXPECT_EQ(file.CVXDFRNext(), kDfWrongState);
}

TEST(VXDF, NumbersUseAPoint) {
    test::ScopedDrives drives;
    // Eleven fields for the eleven values below. Blanks, a leading '+', a bare ".5" and an
    // exponent are accepted; "abc", an empty field, "inf", "+-2" and "1,5" give 0 and still report
    // kDfDone.
    drives.write("data/f.txt", "12.5; -3 ;abc;;1e2;+4;1,5;inf;.5;+-2;-.25");
    const double expected[] = {12.5, -3, 0, 0, 100, 4, 0, 0, 0.5, 0, -0.25};
    // The locale is switched to one whose decimal mark is a comma, so "1,5" reading as 0 shows the
    // point is fixed. The test requires that this locale is installed.
    test::ScopedLocale german("de_DE.UTF-8");
    ASSERT_TRUE(german.available());
    VXDF file;
    ASSERT_EQ(file.CVXDFROpen("C:\\data\\f.txt", 100, ";", ""), kDfDone);
    ASSERT_EQ(file.CVXDFRNext(), kDfDone);
    for (double value : expected) {
        double number = -1;
        EXPECT_EQ(file.CVXDFRGetNumber(number), kDfDone);
        EXPECT_EQ(number, value);
    }
    double number = -1;
    // After the eleventh field the line is used up.
    EXPECT_EQ(file.CVXDFRGetNumber(number), kDfWrongState);
}

TEST(VXDF, Dates) {
    test::ScopedDrives drives;
    struct Case {
        const char* field;
        const char* order;
        const char* separator;
        std::int16_t code;
        int year;
        int month;
        int day;
    };
    // The order letters may be in any case. An empty separator means fixed widths of 2, 2 and 4
    // digits, and outer blanks are trimmed. -5: wrong shape (single digits, seven digits, empty).
    // -7: the shape fits but the values do not (30 February, month 13, letters, an extra
    // separator, year "0020"). -10: an unknown or empty order.
    const Case cases[] = {
        {"01/02/2020", "mdy", "/", 0, 2020, 1, 2}, {"01/02/2020", "DMY", "/", 0, 2020, 2, 1},
        {"2020-01-02", "ymd", "-", 0, 2020, 1, 2}, {" 12/31/1999 ", "mdy", "/", 0, 1999, 12, 31},
        {"01022020", "mdy", "", 0, 2020, 1, 2},    {"01022020", "dmy", "", 0, 2020, 2, 1},
        {"20200102", "ymd", "", 0, 2020, 1, 2},    {"1/2/2020", "mdy", "/", -5, 0, 0, 0},
        {"0102202", "mdy", "", -5, 0, 0, 0},       {"", "mdy", "/", -5, 0, 0, 0},
        {"02/30/2020", "mdy", "/", -7, 0, 0, 0},   {"13/01/2020", "mdy", "/", -7, 0, 0, 0},
        {"01/02/0020", "mdy", "/", -7, 0, 0, 0},   {"ab/cd/efgh", "mdy", "/", -7, 0, 0, 0},
        {"01/02/2020/", "mdy", "/", -7, 0, 0, 0},  {"01/02/2020", "myd", "/", -10, 0, 0, 0},
        {"01022020", "", "", -10, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field + std::string(" ") + c.order);
        drives.write("data/f.txt", c.field + std::string("\r\n"));
        VXDF file;
        ASSERT_EQ(file.CVXDFROpen("C:\\data\\f.txt", 100, "", ""), kDfDone);
        ASSERT_EQ(file.CVXDFRNext(), kDfDone);
        // The date starts non-empty, so a failed read can be seen to empty it.
        runtime::DateTime date(1.0);
        EXPECT_EQ(file.CVXDFRGetDate(date, c.order, c.separator), c.code);
        if (c.code == 0) {
            EXPECT_EQ(date, runtime::makeDateTimeFromFields(c.year, c.month, c.day, 0, 0, 0));
        } else {
            EXPECT_TRUE(date.isEmpty());
        }
        // A date read uses up the field even when it fails, so the next read on the line is
        // refused.
        EXPECT_EQ(file.CVXDFRGetDate(date, c.order, c.separator), kDfWrongState);
    }
}

TEST(VXDF, WriterBuildsDelimitedLines) {
    test::ScopedDrives drives;
    drives.mkdir("data");
    VXDF file;
    EXPECT_EQ(file.CVXDFWPutText("x"), kDfWrongState);
    // The fourth argument 0 starts the file afresh and the fifth 0 writes one-byte text.
    ASSERT_EQ(file.CVXDFWOpen("C:\\data\\out.txt", ";", "\"", 0, 0), kDfDone);
    EXPECT_EQ(file.CVXDFWOpen("C:\\data\\out.txt", ";", "\"", 0, 0), kDfWrongState);
    EXPECT_EQ(file.CVXDFWPutText("ação"), kDfDone);
    EXPECT_EQ(file.CVXDFWPutText("ab", 4), kDfDone);
    EXPECT_EQ(file.CVXDFWPutText("abcdef", 3), kDfDone);
    EXPECT_EQ(file.CVXDFWPutNumber(12.5, 1), kDfDone);
    EXPECT_EQ(file.CVXDFWPutNumber(2.5, 0), kDfDone);
    EXPECT_EQ(file.CVXDFWPutNumber(-0.2, 0), kDfDone);
    EXPECT_EQ(file.CVXDFWPutDate(runtime::makeDateTimeFromFields(2020, 1, 2, 0, 0, 0), "dmy", "/"),
              kDfDone);
    EXPECT_EQ(file.CVXDFWPutDate(runtime::DateTime(), "mdy", "/"), kDfDone);
    EXPECT_EQ(file.CVXDFWPutDate(runtime::DateTime(), "xyz", "/"), kDfBadOrder);
    EXPECT_EQ(file.CVXDFWNext(), kDfDone);
    EXPECT_EQ(file.CVXDFWPutText("pending"), kDfDone);
    EXPECT_EQ(file.CVXDFWClose(), kDfDone);
    EXPECT_EQ(file.CVXDFWClose(), kDfWrongState);
    EXPECT_EQ(test::readFile(drives.native("data/out.txt")),
              "\"a\xE7\xE3o\";\"ab  \";\"abc\";12.5;3;0;02/01/2020;\r\n\"pending\"\r\n");

    // Opened again with the fourth argument 1: the earlier content is kept and the new line added
    // after it. "\t" writes a real tab, and with no text delimiter texts are written bare.
    ASSERT_EQ(file.CVXDFWOpen("C:\\data\\out.txt", "\\t", "", 1, 0), kDfDone);
    EXPECT_EQ(
        file.CVXDFWPutDate(runtime::makeDateTimeFromFields(1999, 12, 31, 0, 0, 0), "ymd", "-"),
        kDfDone);
    EXPECT_EQ(file.CVXDFWPutText("t"), kDfDone);
    EXPECT_EQ(file.CVXDFWNext(), kDfDone);
    EXPECT_EQ(file.CVXDFWClose(), kDfDone);
    EXPECT_EQ(test::readFile(drives.native("data/out.txt")),
              "\"a\xE7\xE3o\";\"ab  \";\"abc\";12.5;3;0;02/01/2020;\r\n\"pending\"\r\n"
              "1999-12-31\tt\r\n");
}

TEST(VXDF, WriterInUtf16ReadsBack) {
    test::ScopedDrives drives;
    drives.mkdir("data");
    VXDF writer;
    // The fifth argument 1 writes UTF-16, with the FF FE mark checked below.
    ASSERT_EQ(writer.CVXDFWOpen("C:\\data\\u.txt", ";", "'", 0, 1), kDfDone);
    writer.CVXDFWPutText("ção");
    writer.CVXDFWPutText("€");
    writer.CVXDFWNext();
    ASSERT_EQ(writer.CVXDFWClose(), kDfDone);
    EXPECT_EQ(test::readFile(drives.native("data/u.txt")).substr(0, 2), "\xFF\xFE");

    VXDF reader;
    ASSERT_EQ(reader.CVXDFROpen("C:\\data\\u.txt", 100, ";", "'"), kDfDone);
    // The reader finds the mark and returns both texts unchanged, including a character beyond the
    // one-byte range.
    const std::vector<Read> expected = {{0, "ção"}, {0, "€"}};
    EXPECT_EQ(readAll(reader, 100), expected);
}

TEST(VXDF, WriterRefusesAPathItCannotCreate) {
    test::ScopedDrives drives;
    VXDF file;
    // A missing folder and an empty path both give kDfNotFound, and the writer stays closed.
    EXPECT_EQ(file.CVXDFWOpen("C:\\missing\\out.txt", ";", "", 0, 0), kDfNotFound);
    EXPECT_EQ(file.CVXDFWOpen("", ";", "", 0, 0), kDfNotFound);
    EXPECT_EQ(file.CVXDFWNext(), kDfWrongState);
}

TEST(DelimitedFileFuncs, SharedReaderAsTheConfigurationCheckUsesIt) {
    test::ScopedDrives drives;
    drives.write("data/RUVUDODA.xml", "<DBconn.DBconnItem xmlns=\"txawk603_P6X\">\r\n<rest/>\r\n");
    // A failed open leaves the shared reader closed. The lower-case path then finds the file
    // written with upper-case letters.
    EXPECT_EQ(DfReadOpen("c:\\data\\missing.xml", 4000, "", ""), kDfNotFound);
    EXPECT_EQ(DfReadNext(), kDfWrongState);

    ASSERT_EQ(DfReadOpen("c:\\data\\ruvudoda.xml", 4000, "", ""), kDfDone);
    EXPECT_EQ(DfReadNext(), kDfDone);
    std::string text;
    EXPECT_EQ(DfReadText(text, 4000), kDfDone);
    EXPECT_EQ(text, "<DBconn.DBconnItem xmlns=\"txawk603_P6X\">");
    double number = 1;
    // The line's only field was read as text, so number and date reads on it are refused.
    EXPECT_EQ(DfReadNumber(number), kDfWrongState);
    runtime::DateTime date;
    EXPECT_EQ(DfReadDate(date, "mdy", "/"), kDfWrongState);
    EXPECT_EQ(DfReadClose(), kDfDone);
    EXPECT_EQ(DfReadClose(), kDfWrongState);
}

TEST(DelimitedFileFuncs, SharedWriter) {
    test::ScopedDrives drives;
    drives.mkdir("data");
    ASSERT_EQ(DfWriteOpen("C:\\data\\w.txt", ",", "", 0, 0), kDfDone);
    EXPECT_EQ(DfWriteText("a"), kDfDone);
    EXPECT_EQ(DfWriteNumber(7, 0), kDfDone);
    EXPECT_EQ(DfWriteDate(runtime::makeDateTimeFromFields(2024, 2, 29, 0, 0, 0), "mdy", ""),
              kDfDone);
    EXPECT_EQ(DfWriteNext(), kDfDone);
    EXPECT_EQ(DfWriteClose(), kDfDone);
    EXPECT_EQ(DfWriteClose(), kDfWrongState);
    // With no text delimiter the text is bare, and "mdy" with an empty separator gives eight
    // digits; 29 February 2024 is accepted.
    EXPECT_EQ(test::readFile(drives.native("data/w.txt")), "a,7,02292024\r\n");
}

}  // namespace
}  // namespace vx::data
