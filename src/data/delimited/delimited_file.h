// Delimited text files read and written line by line: each line is split into fields at a
// field delimiter, text fields optionally enclosed in a text delimiter. Every operation answers
// a 16-bit code instead of throwing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/text_stream.h"
#include "runtime/dates/date_time.h"

namespace vx::data {

// Codes answered by the operations.
inline constexpr std::int16_t kDfDone = 0;
inline constexpr std::int16_t kDfWrongState = -1;  // not open, already open, no field left
inline constexpr std::int16_t kDfNotFound = -2;    // missing file; a write path refused
inline constexpr std::int16_t kDfLineFailed = -3;  // a line could not be read or written
inline constexpr std::int16_t kDfEndOfFile = -4;
inline constexpr std::int16_t kDfBadField = -5;  // text not enclosed; date empty or too short
inline constexpr std::int16_t kDfTextCut = -6;
inline constexpr std::int16_t kDfBadDate = -7;
inline constexpr std::int16_t kDfOpenFailed = -8;
inline constexpr std::int16_t kDfBadOrder = -10;

// Encodings of a file being read (and asked for when writing).
inline constexpr std::int16_t kDfAnsi = 0;
inline constexpr std::int16_t kDfUtf16 = 1;
inline constexpr std::int16_t kDfUtf8 = 2;

class VXDF {
public:
    VXDF() = default;
    VXDF(const VXDF&) = delete;
    VXDF& operator=(const VXDF&) = delete;

    // Opens `fileName` for reading. The encoding comes from its first byte (255: UTF-16 LE,
    // 239: UTF-8, other: ANSI; empty or missing file: UTF-16). A field delimiter "\t" stands
    // for a tab. `lineLength` is not used. -1 when already open, -2 for a missing file, -8 for
    // any other failure.
    std::int16_t CVXDFROpen(std::string_view fileName, std::int32_t lineLength,
                            std::string_view fieldDelimiter, std::string_view textDelimiter);

    // Reads the next line and splits it into fields. -1 when not open, -4 at the end of the
    // file, -3 when the line cannot be read.
    std::int16_t CVXDFRNext();

    // The next field without surrounding blanks, and without its enclosing text delimiters when
    // a field delimiter is set (-5 when they are missing; the field is given as it is). Cut to
    // `maxLength` characters with -6. -1 when no field is left (text "").
    std::int16_t CVXDFRGetText(std::string& text, std::int32_t maxLength);

    // The next field read as a decimal number with "." as the point (0 when it is not one).
    // -1 when no field is left.
    std::int16_t CVXDFRGetNumber(double& number);

    // The next field read as a date in `order` ("mdy", "dmy" or "ymd") with parts separated by
    // `separator` (or at fixed places without one). -1 when no field is left, -5 when the field
    // is empty or too short, -10 for an unknown order, -7 when the parts form no valid date;
    // `date` is the empty date on every failure.
    std::int16_t CVXDFRGetDate(runtime::DateTime& date, std::string_view order,
                               std::string_view separator);

    // Closes the file being read; -1 when none is open.
    std::int16_t CVXDFRClose();

    // Creates `fileName` (or appends to it when `append` is not 0) for writing lines; encoding
    // 1 writes UTF-16 LE, anything else the ANSI code page. -1 when already open, -2 when the
    // path is refused.
    std::int16_t CVXDFWOpen(std::string_view fileName, std::string_view fieldDelimiter,
                            std::string_view textDelimiter, std::int16_t append,
                            std::int16_t encoding);

    // Adds a text field enclosed in the text delimiter; with `length` the text is cut to it or
    // filled with blanks up to it. -1 when not open.
    std::int16_t CVXDFWPutText(std::string_view text,
                               std::optional<std::int32_t> length = std::nullopt);

    // Adds a number field: with `decimals` not 0 the shortest text of up to 15 significant
    // digits, "." as the point; with 0 the number rounded to an integer. -1 when not open.
    std::int16_t CVXDFWPutNumber(double number, std::int16_t decimals);

    // Adds a date field: the day, month and four-digit year in `order`, two digits for day and
    // month, joined by `separator`; the empty date gives an empty field. -1 when not open, -10
    // for an unknown order.
    std::int16_t CVXDFWPutDate(runtime::DateTime date, std::string_view order,
                               std::string_view separator);

    // Writes the line built so far and starts a new one. -1 when not open, -3 when the write
    // fails.
    std::int16_t CVXDFWNext();

    // Writes a line still being built, then closes the file. -1 when none is open or the data
    // cannot be written.
    std::int16_t CVXDFWClose();

private:
    // The next field, advancing; nullopt when the line is exhausted.
    std::optional<std::string> takeField();

    // Appends one field to the output line after the pending separator.
    void appendField(std::string_view field);

    platform::os::TextFileReader m_reader;
    platform::os::TextFileWriter m_writer;
    bool m_readOpen = false;
    bool m_writeOpen = false;
    bool m_firstLine = true;
    std::int16_t m_encoding = kDfAnsi;
    std::string m_fieldDelimiter;
    std::string m_textDelimiter;
    std::vector<std::string> m_fields;
    std::size_t m_nextField = 0;
    bool m_exhausted = true;

    std::string m_writeFieldDelimiter;
    std::string m_writeTextDelimiter;
    std::string m_outputLine;
    std::string m_pendingSeparator;
    bool m_outputStarted = false;
};

}  // namespace vx::data
