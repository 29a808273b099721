/*
 * VXDF reads and writes delimited text files one line at a time. Reading goes CVXDFROpen, which
 * picks the encoding from the first byte, then CVXDFRNext for each line, which splits it into
 * fields, then get calls that each take the next field in order, and CVXDFRClose. Writing goes
 * CVXDFWOpen, then put calls that add fields to a line being built, CVXDFWNext to write that line
 * and start a new one, and CVXDFWClose, which also writes a line left unfinished. Reading and
 * writing keep separate state, so one object can do both at once. Every call answers a kDf code
 * instead of raising, and a call made in the wrong state answers kDfWrongState.
 */
#include "data/delimited/delimited_file.h"

#include <array>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/os/text_encoding.h"
#include "platform/os/windows_path.h"
#include "runtime/text/string_functions.h"
#include "runtime/text/text_util.h"

namespace vx::data {
namespace {

namespace fs = std::filesystem;
using runtime::charCount;
using runtime::leftChars;
using runtime::midChars;
using runtime::rightChars;
using runtime::trim;

// What a UTF-8 byte-order mark looks like once its bytes were read as ANSI characters.
constexpr std::string_view kBomAsAnsi = "\xC3\xAF\xC2\xBB\xC2\xBF";  // "ï»¿"

// Unknown stands for any order text other than the three accepted ones, which dateOrderOf compares
// without regard to case, so "DMY" is accepted.
enum class DateOrder { Mdy, Dmy, Ymd, Unknown };

DateOrder dateOrderOf(std::string_view order) {
    const std::string lowered = runtime::toLower(order);
    if (lowered == "mdy") {
        return DateOrder::Mdy;
    }
    if (lowered == "dmy") {
        return DateOrder::Dmy;
    }
    if (lowered == "ymd") {
        return DateOrder::Ymd;
    }
    return DateOrder::Unknown;
}

std::string tabDelimiter(std::string_view delimiter) {
    // The two characters backslash and t become a real tab, so a caller may pass a tab delimiter
    // as "\\t"; any other text is kept as it is.
    return runtime::StrReplace(delimiter, "\\t", "\t");
}

// UTF-8 lines of an ANSI-read file: the lead bytes 225 (three bytes) and 195 to 198 (two
// bytes) start the sequences that are decoded; every other byte stays its ANSI character, and
// a sequence cut short by the end of the line too.
std::string decodeUtf8Line(std::string_view ansiLine) {
    // The line is first turned back into one byte per Windows-1252 character, so that each byte of
    // the file can be looked at again.
    const std::string bytes = platform::os::utf8ToCp1252(ansiLine);
    std::string out;
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    std::size_t i = 0;
    while (i < bytes.size()) {
        const unsigned char lead = at(i);
        // The test i + 2 < size makes sure both continuation bytes lie in the line; they are not
        // checked, and masking with 63 keeps their low six bits whatever they are.
        if (lead == 225 && i + 2 < bytes.size()) {
            const char32_t c = (lead & 15) * 4096 + (at(i + 1) & 63) * 64 + (at(i + 2) & 63);
            out += platform::os::utf32ToUtf8(std::u32string(1, c));
            i += 3;
        } else if (lead >= 195 && lead <= 198 && i + 1 < bytes.size()) {
            // For the bytes 195 and 169: (195 & 31) * 64 + (169 & 63) = 3 * 64 + 41 = 233.
            const char32_t c = (lead & 31) * 64 + (at(i + 1) & 63);
            out += platform::os::utf32ToUtf8(std::u32string(1, c));
            i += 2;
        } else {
            out += platform::os::cp1252ToUtf8(bytes.substr(i, 1));
            ++i;
        }
    }
    return out;
}

// `line` split at every occurrence of `delimiter`, letters matched without regard to case.
std::vector<std::string> splitFields(const std::string& line, const std::string& delimiter) {
    // With no delimiter the whole line is a single field.
    if (delimiter.empty()) {
        return {line};
    }
    // Case folding keeps every character's UTF-8 length, so positions carry over.
    const std::string foldedLine = runtime::toLower(line);
    const std::string foldedDelimiter = runtime::toLower(delimiter);
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        // The search runs on the folded copies, but the pieces come from the original line, so
        // fields keep their case: "aXb" split at "x" gives "a" and "b". A line ending in the
        // delimiter gets an empty last field, and an empty line gives one empty field.
        const std::size_t hit = foldedLine.find(foldedDelimiter, start);
        if (hit == std::string::npos) {
            fields.push_back(line.substr(start));
            return fields;
        }
        fields.push_back(line.substr(start, hit - start));
        start = hit + foldedDelimiter.size();
    }
}

// A whole non-negative number of at most nine digits; nullopt otherwise.
std::optional<int> parseDigits(std::string_view text) {
    const std::string part = trim(text);
    // No sign is accepted, and the nine-digit limit keeps std::stoi within int; " 07 " gives 7.
    if (part.empty() || part.size() > 9 ||
        part.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    return std::stoi(part);
}

// The year, month and day texts of a date field.
struct DateParts {
    std::string year;
    std::string month;
    std::string day;
};

// Splits the date field `s` at every `separator` into three parts in `order`; answers kDfDone,
// or the code that refuses the field.
std::int16_t separatedDateParts(const std::string& s, std::string_view separator, DateOrder order,
                                DateParts& parts) {
    // Eight digits plus two separators is the shortest field accepted, so "1/2/2024" with "/" (8
    // characters, fewer than 10) is refused. Length is checked before order, so a short field
    // gives kDfBadField even with an unknown order.
    if (charCount(s) < 8 + 2 * charCount(separator)) {
        return kDfBadField;
    }
    if (order == DateOrder::Unknown) {
        return kDfBadOrder;
    }
    std::vector<std::string> texts;
    std::size_t start = 0;
    for (std::size_t hit = s.find(separator); hit != std::string::npos;
         hit = s.find(separator, start)) {
        texts.push_back(s.substr(start, hit - start));
        start = hit + separator.size();
    }
    texts.push_back(s.substr(start));
    // More or fewer than three parts, as in "01/02/2024/5", is refused.
    if (texts.size() != 3) {
        return kDfBadDate;
    }
    // The default targets take the parts as month, day, year (Mdy).
    std::array<std::string*, 3> targets{&parts.month, &parts.day, &parts.year};
    if (order == DateOrder::Dmy) {
        targets = {&parts.day, &parts.month, &parts.year};
    } else if (order == DateOrder::Ymd) {
        targets = {&parts.year, &parts.month, &parts.day};
    }
    for (std::size_t i = 0; i < texts.size(); ++i) {
        *targets[i] = texts[i];
    }
    return kDfDone;
}

// Cuts the date field `s` without separators ("mmddyyyy", "ddmmyyyy" or "yyyymmdd") into its
// parts; answers kDfDone, or the code that refuses the field.
std::int16_t fixedDateParts(const std::string& s, DateOrder order, DateParts& parts) {
    // midChars counts from 1. In the Mdy and Dmy forms the year is the last four characters and
    // day and month the first four; in Ymd the day is the last two, so any characters in between a
    // longer field are ignored. "20240315" in Ymd gives "2024", "03" and "15".
    if (charCount(s) < 8) {
        return kDfBadField;
    }
    switch (order) {
        case DateOrder::Mdy:
            parts = {rightChars(s, 4), midChars(s, 1, 2), midChars(s, 3, 2)};
            return kDfDone;
        case DateOrder::Dmy:
            parts = {rightChars(s, 4), midChars(s, 3, 2), midChars(s, 1, 2)};
            return kDfDone;
        case DateOrder::Ymd:
            parts = {midChars(s, 1, 4), midChars(s, 5, 2), rightChars(s, 2)};
            return kDfDone;
        case DateOrder::Unknown:
            break;
    }
    return kDfBadOrder;
}

// A decimal number with "." as the point that fills the whole text; nullopt otherwise.
std::optional<double> parseDecimal(std::string_view text) {
    const std::string number = trim(text);
    // A leading "+" or "-" is allowed, and then the text must start with a digit or ".".
    const bool hasSign = !number.empty() && (number.front() == '+' || number.front() == '-');
    const std::size_t firstDigit = hasSign ? 1 : 0;
    if (number.size() <= firstDigit ||
        std::string_view("0123456789.").find(number[firstDigit]) == std::string_view::npos) {
        return std::nullopt;  // also keeps "inf", "nan" and doubled signs out
    }
    // The conversion takes a "-" but no "+".
    const char* begin = number.data() + (number.front() == '+' ? 1 : 0);
    const char* end = number.data() + number.size();
    double value = 0;
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    // The whole text must be used: "1,5" stops at the comma and is refused. An exponent is
    // accepted, so "1e3" gives 1000.
    if (ec != std::errc() || ptr != end) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::int16_t VXDF::CVXDFROpen(std::string_view fileName, std::int32_t /*lineLength*/,
                              std::string_view fieldDelimiter, std::string_view textDelimiter) {
    // A second open without a close is refused; the line length is not used.
    if (m_readOpen) {
        return kDfWrongState;
    }
    m_fieldDelimiter = tabDelimiter(fieldDelimiter);
    m_textDelimiter = textDelimiter;

    const fs::path file = platform::os::toNativePath(fileName);
    std::error_code ec;
    if (!fs::exists(file, ec)) {
        // Only a missing file gives kDfNotFound; any other failure of the existence test gives
        // kDfOpenFailed.
        return ec && ec != std::errc::no_such_file_or_directory ? kDfOpenFailed : kDfNotFound;
    }
    // An empty file gives no first byte and keeps kDfUtf16. A first byte of 255 means UTF-16 and
    // 239 means UTF-8; any other byte means ANSI. A UTF-8 file is still opened as ANSI and decoded
    // one line at a time.
    m_encoding = kDfUtf16;
    {
        std::ifstream probe(file, std::ios::binary);
        const int first = probe.get();
        if (first == 255) {
            m_encoding = kDfUtf16;
        } else if (first == 239) {
            m_encoding = kDfUtf8;
        } else if (first != std::char_traits<char>::eof()) {
            m_encoding = kDfAnsi;
        }
    }
    const auto encoding = m_encoding == kDfUtf16 ? platform::os::TextEncoding::Utf16Le
                                                 : platform::os::TextEncoding::Ansi;
    // A directory counts as a file that cannot be opened.
    if (fs::is_directory(file, ec) || !m_reader.open(file, encoding)) {
        return kDfOpenFailed;
    }
    m_readOpen = true;
    m_firstLine = true;
    m_fields.clear();
    m_nextField = 0;
    // Marked exhausted, so a get call before the first CVXDFRNext answers kDfWrongState.
    m_exhausted = true;
    return kDfDone;
}

std::int16_t VXDF::CVXDFRNext() {
    if (!m_readOpen) {
        return kDfWrongState;
    }
    // The previous line's fields are dropped even when no line follows, so a get after end of file
    // answers kDfWrongState.
    m_fields.clear();
    m_nextField = 0;
    m_exhausted = true;
    if (m_reader.atEnd()) {
        return kDfEndOfFile;
    }
    const std::optional<std::string> read = m_reader.readLine();
    if (!read) {
        // A missing line counts as end of file unless the reader reports a failure.
        return m_reader.isFailed() ? kDfLineFailed : kDfEndOfFile;
    }
    std::string line = *read;
    if (m_encoding == kDfUtf8) {
        line = decodeUtf8Line(line);
        // Only a real byte-order mark goes: a first byte of 239 may also start plain text.
        if (m_firstLine && line.starts_with(kBomAsAnsi)) {
            line.erase(0, kBomAsAnsi.size());
        }
    }
    m_firstLine = false;
    m_fields = splitFields(line, m_fieldDelimiter);
    m_exhausted = false;
    return kDfDone;
}

std::optional<std::string> VXDF::takeField() {
    // Each field is taken once, in order; after the last one every take answers nullopt until the
    // next line is read.
    if (m_exhausted || m_nextField >= m_fields.size()) {
        m_exhausted = true;
        return std::nullopt;
    }
    std::string field = m_fields[m_nextField++];
    m_exhausted = m_nextField >= m_fields.size();
    return field;
}

std::int16_t VXDF::CVXDFRGetText(std::string& text, std::int32_t maxLength) {
    const std::optional<std::string> field = takeField();
    if (!field) {
        text.clear();
        return kDfWrongState;
    }
    std::string s = trim(*field);
    std::int16_t code = kDfDone;
    // With a field delimiter set, a non-empty field must begin and end with the text delimiter,
    // and the one character at each end is compared with the whole delimiter: "\"abc\"" gives abc.
    // A field that does not match is returned trimmed but answered kDfBadField.
    if (!m_fieldDelimiter.empty() && !s.empty()) {
        const std::size_t length = charCount(s);
        if (length >= 2 && leftChars(s, 1) == m_textDelimiter &&
            rightChars(s, 1) == m_textDelimiter) {
            s = midChars(s, 2, length - 2);
        } else {
            code = kDfBadField;
        }
    }
    // A negative maxLength counts as 0, so every non-empty text is cut to "" with kDfTextCut.
    // kDfTextCut replaces kDfBadField.
    const auto limit = static_cast<std::size_t>(maxLength < 0 ? 0 : maxLength);
    if (charCount(s) > limit) {
        s = leftChars(s, limit);
        code = kDfTextCut;
    }
    text = std::move(s);
    return code;
}

std::int16_t VXDF::CVXDFRGetNumber(double& number) {
    const std::optional<std::string> field = takeField();
    if (!field) {
        number = 0;
        return kDfWrongState;
    }
    // A field that is not a number gives 0 with kDfDone, so "abc" cannot be told from "0".
    number = parseDecimal(*field).value_or(0.0);
    return kDfDone;
}

std::int16_t VXDF::CVXDFRGetDate(runtime::DateTime& date, std::string_view order,
                                 std::string_view separator) {
    // The date is emptied first, so every refusal leaves an empty date.
    date = runtime::DateTime::empty();
    const std::optional<std::string> field = takeField();
    if (!field) {
        return kDfWrongState;
    }
    const std::string s = trim(*field);
    if (s.empty()) {
        return kDfBadField;
    }
    DateParts parts;
    // With no separator the field is read in its fixed-width form.
    const std::int16_t split = separator.empty()
                                   ? fixedDateParts(s, dateOrderOf(order), parts)
                                   : separatedDateParts(s, separator, dateOrderOf(order), parts);
    if (split != kDfDone) {
        return split;
    }
    const std::optional<int> year = parseDigits(parts.year);
    const std::optional<int> month = parseDigits(parts.month);
    const std::optional<int> day = parseDigits(parts.day);
    // Two-digit years would land in another century, so they do not make the same date.
    if (!year || !month || !day || *year < 100 || *year > 9999 ||
        !runtime::isValidCivilDate(*year, *month, *day)) {
        return kDfBadDate;
    }
    // The date value is the day count from daysFromCivil, with no time of day.
    date = runtime::DateTime(static_cast<double>(runtime::daysFromCivil(*year, *month, *day)));
    return kDfDone;
}

std::int16_t VXDF::CVXDFRClose() {
    if (!m_readOpen) {
        return kDfWrongState;
    }
    m_reader.close();
    m_readOpen = false;
    m_fields.clear();
    // Fields are dropped on close, so a get call after it answers kDfWrongState.
    m_exhausted = true;
    return kDfDone;
}

std::int16_t VXDF::CVXDFWOpen(std::string_view fileName, std::string_view fieldDelimiter,
                              std::string_view textDelimiter, std::int16_t append,
                              std::int16_t encoding) {
    if (m_writeOpen) {
        return kDfWrongState;
    }
    // A blank name answers kDfNotFound, the same code as a failed open, and leaves the object
    // closed for writing.
    if (trim(fileName).empty()) {
        return kDfNotFound;
    }
    // Only kDfUtf16 writes UTF-16LE; every other value, kDfUtf8 included, writes ANSI.
    const auto textEncoding = encoding == kDfUtf16 ? platform::os::TextEncoding::Utf16Le
                                                   : platform::os::TextEncoding::Ansi;
    if (!m_writer.open(platform::os::toNativePath(fileName), textEncoding, append != 0)) {
        return kDfNotFound;
    }
    m_writeFieldDelimiter = tabDelimiter(fieldDelimiter);
    m_writeTextDelimiter = textDelimiter;
    m_outputLine.clear();
    m_pendingSeparator.clear();
    m_outputStarted = false;
    m_writeOpen = true;
    return kDfDone;
}

void VXDF::appendField(std::string_view field) {
    // The separator is added in front of the next field, so no line starts or ends with a
    // delimiter.
    m_outputLine += m_pendingSeparator;
    m_outputLine += field;
    m_pendingSeparator = m_writeFieldDelimiter;
    m_outputStarted = true;
}

std::int16_t VXDF::CVXDFWPutText(std::string_view text, std::optional<std::int32_t> length) {
    if (!m_writeOpen) {
        return kDfWrongState;
    }
    // With a length, the text is padded on the right to that length, a negative length counting as
    // 0. The value is then wrapped in the text delimiter.
    const std::string value =
        length ? runtime::PadRight(text, *length < 0 ? 0 : *length) : std::string(text);
    appendField(m_writeTextDelimiter + value + m_writeTextDelimiter);
    return kDfDone;
}

std::int16_t VXDF::CVXDFWPutNumber(double number, std::int16_t decimals) {
    if (!m_writeOpen) {
        return kDfWrongState;
    }
    // Adding 0 turns -0 into 0, so that no "-0" is written.
    number = std::isfinite(number) ? number + 0.0 : 0.0;
    std::array<char, 512> buffer{};
    std::to_chars_result written{};
    // With decimals, up to 15 significant digits are written in general form (2.5 as "2.5", 1e20
    // as "1e+20"). With none, the value is rounded half away from zero in fixed form: 2.5 gives
    // "3", and -0.4 rounds to -0, which adding 0.0 turns into "0". The 512 characters hold even
    // the longest fixed-form double.
    if (decimals != 0) {
        written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), number,
                                std::chars_format::general, 15);
    } else {
        written = std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                                std::round(number) + 0.0, std::chars_format::fixed, 0);
    }
    appendField(std::string_view(buffer.data(), written.ptr - buffer.data()));
    return kDfDone;
}

std::int16_t VXDF::CVXDFWPutDate(runtime::DateTime date, std::string_view order,
                                 std::string_view separator) {
    if (!m_writeOpen) {
        return kDfWrongState;
    }
    const DateOrder dateOrder = dateOrderOf(order);
    if (dateOrder == DateOrder::Unknown) {
        return kDfBadOrder;
    }
    if (date.isEmpty()) {
        // An empty date is written as an empty field, without text delimiters.
        appendField("");
        return kDfDone;
    }
    const runtime::CivilDateTime civil = runtime::splitDateTime(date);
    // Each part is padded with zeros, so day 5 becomes "05" and year 987 becomes "0987".
    const std::string day = runtime::PadLeft(std::to_string(civil.day), 2, "0");
    const std::string month = runtime::PadLeft(std::to_string(civil.month), 2, "0");
    const std::string year = runtime::PadLeft(std::to_string(civil.year), 4, "0");
    const std::string sep(separator);
    switch (dateOrder) {
        case DateOrder::Mdy:
            appendField(month + sep + day + sep + year);
            break;
        case DateOrder::Dmy:
            appendField(day + sep + month + sep + year);
            break;
        // Only Ymd reaches here, since an unknown order was refused above.
        default:
            appendField(year + sep + month + sep + day);
            break;
    }
    return kDfDone;
}

std::int16_t VXDF::CVXDFWNext() {
    if (!m_writeOpen) {
        return kDfWrongState;
    }
    // The line is written even with no fields in it, so CVXDFWNext right after an open writes an
    // empty line.
    const bool written = m_writer.writeLine(m_outputLine);
    m_outputLine.clear();
    m_pendingSeparator.clear();
    m_outputStarted = false;
    return written ? kDfDone : kDfLineFailed;
}

std::int16_t VXDF::CVXDFWClose() {
    if (!m_writeOpen) {
        return kDfWrongState;
    }
    // A line built but never ended would otherwise be lost.
    const bool pendingWritten = !m_outputStarted || CVXDFWNext() == kDfDone;
    const bool closed = m_writer.close();
    // The object counts as closed even when the last write or the close fails.
    m_writeOpen = false;
    return pendingWritten && closed ? kDfDone : kDfWrongState;
}

}  // namespace vx::data
