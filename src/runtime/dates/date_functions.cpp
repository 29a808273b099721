#include "runtime/dates/date_functions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include <QDateTime>

#include "platform/os/regional_settings.h"
#include "platform/os/text_encoding.h"
#include "runtime/text/string_functions.h"
#include "runtime/text/text_util.h"

namespace vx::runtime {
namespace {

using platform::os::utf32ToUtf8;
using platform::os::utf8ToUtf32;

constexpr std::int64_t kSecondsPerDay = 86400;
constexpr auto kEmptyDay = static_cast<std::int64_t>(kEmptyDateSerial);
constexpr int kFirstYear = 100;
constexpr int kLastYear = 9999;

std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

std::int64_t floorMod(std::int64_t a, std::int64_t b) {
    return a - floorDiv(a, b) * b;
}

bool isDigit(char32_t c) {
    return c >= U'0' && c <= U'9';
}

// Accumulates a digit without overflowing on absurdly long digit runs.
std::int64_t appendDigit(std::int64_t value, char32_t digit) {
    constexpr std::int64_t kCap = 1'000'000'000'000;
    return value >= kCap ? value : value * 10 + (digit - U'0');
}

// Characters from the 0-based `start`, at most `count`; "" past the end.
std::u32string_view slice(std::u32string_view text, std::size_t start, std::size_t count) {
    return start >= text.size() ? std::u32string_view() : text.substr(start, count);
}

// The number at the start of `text` (blanks, an optional sign, digits); 0 when there is none.
std::int64_t leadingNumber(std::u32string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == U' ') {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == U'-' || text[i] == U'+')) {
        negative = text[i] == U'-';
        ++i;
    }
    std::int64_t value = 0;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        value = appendDigit(value, text[i]);
    }
    return negative ? -value : value;
}

// `text` as a whole number, blanks around it aside; nothing when it is anything else.
std::optional<std::int64_t> plainNumber(std::u32string_view text) {
    const std::size_t first = text.find_first_not_of(U' ');
    if (first == std::u32string_view::npos) {
        return std::nullopt;
    }
    text = text.substr(first, text.find_last_not_of(U' ') - first + 1);
    bool negative = false;
    if (text.front() == U'-' || text.front() == U'+') {
        negative = text.front() == U'-';
        text.remove_prefix(1);
    }
    if (text.empty() || !std::all_of(text.begin(), text.end(), isDigit)) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    for (const char32_t c : text) {
        value = appendDigit(value, c);
    }
    return negative ? -value : value;
}

// Wildcard match with "#" one digit, "*" any run, "[...]" one of the listed characters; the
// last-star backtracking keeps it linear enough for texts of any length.
bool likeMatch(std::u32string_view text, std::string_view pattern) {
    const auto matchesOne = [&](std::size_t& p, char32_t c) {
        if (pattern[p] == '#') {
            ++p;
            return isDigit(c);
        }
        if (pattern[p] == '[') {
            const std::size_t close = pattern.find(']', p);
            const std::string_view set = pattern.substr(p + 1, close - p - 1);
            p = close + 1;
            return c < 0x80 && set.find(static_cast<char>(c)) != std::string_view::npos;
        }
        return static_cast<char32_t>(pattern[p++]) == c;
    };
    std::size_t t = 0;
    std::size_t p = 0;
    std::size_t starP = std::string_view::npos;
    std::size_t starT = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = ++p;
            starT = t;
            continue;
        }
        std::size_t next = p;
        if (p < pattern.size() && matchesOne(next, text[t])) {
            p = next;
            ++t;
            continue;
        }
        if (starP == std::string_view::npos) {
            return false;
        }
        p = starP;
        t = ++starT;
    }
    while (p < pattern.size() && pattern[p] == '*') {
        ++p;
    }
    return p == pattern.size();
}

bool isParseSeparator(char32_t c) {
    return c == U'/' || c == U'-' || c == U'.' || c == U':' || c == U' ';
}

// A field of the text, a run between separators, as it stands in the joined text.
struct TextField {
    std::size_t start = 0;
    std::size_t length = 0;   // a one-character field counts its padding
    bool afterBlank = false;  // a blank stands between it and the field before
    char32_t separator = 0;   // the last separator before it; 0 for the first field
};

// The text's fields with every one-character field padded to two and the separators dropped,
// and where each field went.
struct JoinedFields {
    std::u32string text;
    std::vector<TextField> fields;
};

// Blanks delimit fields like the other separators, so that an hour written "9:05" after the
// date is padded on its own instead of taking its neighbour's digits.
JoinedFields paddedFields(std::u32string_view text) {
    JoinedFields out;
    std::size_t runStart = 0;
    bool blankBefore = false;
    char32_t separatorBefore = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !isParseSeparator(text[i])) {
            continue;
        }
        const std::size_t length = i - runStart;
        if (length > 0) {
            out.fields.push_back(
                {out.text.size(), std::max<std::size_t>(length, 2), blankBefore, separatorBefore});
            if (length == 1) {
                out.text += U'0';
            }
            out.text += text.substr(runStart, length);
            blankBefore = false;
        }
        if (i < text.size()) {
            blankBefore = blankBefore || text[i] == U' ';
            separatorBefore = text[i];
        }
        runStart = i + 1;
    }
    return out;
}

// `text` without the AM/PM mark that may end a time ("PM", "p.m.", "A"), when one follows its
// digits; otherwise `text` as it is.
std::u32string_view withoutDayHalfMark(std::u32string_view text) {
    std::size_t end = text.size();
    std::u32string letters;
    while (end > 0 && (text[end - 1] == U'A' || text[end - 1] == U'P' || text[end - 1] == U'M' ||
                       text[end - 1] == U'.' || text[end - 1] == U' ')) {
        if (text[end - 1] != U'.' && text[end - 1] != U' ') {
            letters.insert(letters.begin(), text[end - 1]);
        }
        --end;
    }
    const bool mark = letters == U"AM" || letters == U"PM" || letters == U"A" || letters == U"P";
    return mark && end > 0 ? text.substr(0, end) : text;
}

// How a day number is built from parts.
enum class DayStatus { Ok, Impossible, OutOfRange };

struct DayResult {
    DayStatus status = DayStatus::Impossible;
    std::int64_t day = 0;
};

DayResult dayFromParts(std::int64_t year, std::int64_t month, std::int64_t day) {
    if (day <= 0 || month <= 0 || day > 31 || month > 12 || (month == 2 && day > 29) ||
        ((month == 4 || month == 6 || month == 9 || month == 11) && day > 30)) {
        return {DayStatus::Impossible, 0};
    }
    if (year >= 0 && year <= 39) {
        year += 2000;
    } else if (year >= 40 && year <= 99) {
        year += 1900;
    }
    if (year < kFirstYear || year > kLastYear) {
        return {DayStatus::OutOfRange, 0};
    }
    // 29 February of a common year rolls into March.
    return {DayStatus::Ok,
            daysFromCivil(static_cast<int>(year), static_cast<int>(month), 1) + day - 1};
}

// The day (the empty date's day when there is none) with a time whose excess carries into days.
DateTime dayWithTime(std::int64_t day, std::int64_t hour, std::int64_t minute,
                     std::int64_t second) {
    const std::int64_t total = hour * 3600 + minute * 60 + second;
    const std::int64_t days = day + floorDiv(total, kSecondsPerDay);
    const auto seconds = static_cast<double>(floorMod(total, kSecondsPerDay));
    return DateTime(combineDayAndTime(days, seconds / kSecondsPerDay));
}

// The fixed-text readers: an impossible date is empty, a year out of range is day number 0.
DateTime fixedTextDate(const DayResult& result) {
    switch (result.status) {
        case DayStatus::Ok:
            return DateTime(static_cast<double>(result.day));
        case DayStatus::OutOfRange:
            return DateTime(0.0);
        case DayStatus::Impossible:
            break;
    }
    return DateTime::empty();
}

DateTime fixedTextDateTime(const DayResult& result, std::int64_t hour, std::int64_t minute,
                           std::int64_t second) {
    if (result.status == DayStatus::OutOfRange) {
        return DateTime(0.0);
    }
    const std::int64_t day = result.status == DayStatus::Ok ? result.day : kEmptyDay;
    return dayWithTime(day, hour, minute, second);
}

// Day number and time of day (fraction, 0 <= t < 1) of a serial.
struct DayAndTime {
    std::int64_t day;
    double time;
};

DayAndTime dayAndTime(DateTime value) {
    // Serials far beyond the calendar, or NaN, which no date function makes, are held to a day
    // count that still converts, so that nothing downstream overflows.
    constexpr double kFarDay = 1e9;
    const double serial =
        std::isnan(value.serial()) ? kFarDay : std::clamp(value.serial(), -kFarDay, kFarDay);
    const double whole = std::trunc(serial);
    return {static_cast<std::int64_t>(whole), std::fabs(serial - whole)};
}

// A key that orders date-times chronologically also below day 0, where the time is subtracted.
double chronologicalKey(DateTime value) {
    const double whole = std::trunc(value.serial());
    return whole + std::fabs(value.serial() - whole);
}

std::int64_t dayNumberOf(const CivilDateTime& fields) {
    return daysFromCivil(fields.year, fields.month, fields.day);
}

char asciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Byte offset of the ASCII `needle` in `text` regardless of case; npos when absent.
std::size_t findNoCase(std::string_view text, std::string_view needle) {
    const auto it = std::search(text.begin(), text.end(), needle.begin(), needle.end(),
                                [](char a, char b) { return asciiLower(a) == asciiLower(b); });
    return it == text.end() ? std::string_view::npos : static_cast<std::size_t>(it - text.begin());
}

bool startsWithNoCase(std::u32string_view text, std::size_t at, std::string_view token) {
    if (text.size() - at < token.size()) {
        return false;
    }
    for (std::size_t i = 0; i < token.size(); ++i) {
        const char32_t c = text[at + i];
        if (c >= 0x80 || asciiLower(static_cast<char>(c)) != token[i]) {
            return false;
        }
    }
    return true;
}

std::string zeroPadded(int value, int width) {
    char buffer[16] = {};
    std::snprintf(buffer, sizeof buffer, "%0*d", width, value);
    return buffer;
}

std::string formatWithPicture(DateTime value, std::string_view picture) {
    const CivilDateTime f = splitDateTime(value);
    const std::u32string pic = utf8ToUtf32(picture);
    struct Token {
        std::string_view name;
        int value;
    };
    const std::array<Token, 7> tokens{{{"yyyy", f.year},
                                       {"yy", std::abs(f.year % 100)},
                                       {"mm", f.month},
                                       {"dd", f.day},
                                       {"hh", f.hour},
                                       {"nn", f.minute},
                                       {"ss", f.second}}};
    std::string out;
    std::size_t i = 0;
    while (i < pic.size()) {
        if (pic[i] == U'\\') {
            out += utf32ToUtf8(slice(pic, i + 1, 1));
            i += 2;
            continue;
        }
        const auto token = std::find_if(tokens.begin(), tokens.end(), [&](const Token& t) {
            return startsWithNoCase(pic, i, t.name);
        });
        if (token != tokens.end()) {
            out += zeroPadded(token->value, static_cast<int>(token->name.size()));
            i += token->name.size();
            continue;
        }
        if (pic[i] == U'/') {
            out += platform::os::regionalDateSeparator();
        } else if (pic[i] == U':') {
            out += platform::os::regionalTimeSeparator();
        } else {
            out += utf32ToUtf8(slice(pic, i, 1));
        }
        ++i;
    }
    return out;
}

// Adapts the picture (and pads one-digit day and month of the text) as TextToDate describes.
void adaptPictureToText(std::string_view text, std::u32string& t, std::u32string& p) {
    t = utf8ToUtf32(text);
    if (t.size() > 10) {
        t = utf8ToUtf32(trim(text));
        // Without a time after the first blank the picture keeps its date part only. A text
        // without any blank keeps the whole picture, so that it is judged rather than emptied.
        const std::size_t blank = t.find(U' ');
        if (blank != std::u32string::npos &&
            TimePictureOf(utf32ToUtf8(slice(t, blank + 1, std::u32string::npos))).empty()) {
            p.resize(std::min(p.size(), blank + 1));
        }
    } else {
        const std::string timePicture = TimePictureOf(text);
        if (!timePicture.empty()) {
            p = utf8ToUtf32(timePicture);
            return;
        }
    }
    char32_t separator = 0;
    for (const char32_t candidate : {U'/', U'-', U'.'}) {
        if (t.find(candidate) != std::u32string::npos) {
            separator = candidate;
            break;
        }
    }
    p = utf8ToUtf32(toUpper(utf32ToUtf8(p)));
    const std::size_t dd = p.find(U"DD");
    const std::size_t mm = p.find(U"MM");
    const std::size_t yy = p.find(U"YY");
    const bool fourDigitYear = p.find(U"YYYY") != std::u32string::npos;
    const auto widenYear = [&](std::u32string_view yearSlice) {
        const std::optional<std::int64_t> year = plainNumber(yearSlice);
        if (year && *year >= 100 && !fourDigitYear) {
            p.insert(yy, U"YY");
        }
    };
    if (separator != 0) {
        // Day and month are padded in the order they stand in the picture, so that each check
        // looks at a text already aligned up to it (month-first pictures too).
        for (const std::size_t at : {std::min(dd, mm), std::max(dd, mm)}) {
            if (at != std::u32string::npos && at + 1 < t.size() && t[at + 1] == separator) {
                t.insert(at, U"0");
            }
        }
        if (yy != std::u32string::npos) {
            widenYear(slice(t, yy, 5));
        }
    } else if (yy != std::u32string::npos) {
        widenYear(slice(t, yy == 6 ? 4 : yy, 4));
    }
}

// Names by language: months 1-12 then weekdays from Sunday.
struct DateNames {
    std::array<std::string_view, 12> months;
    std::array<std::string_view, 7> weekdays;
};

constexpr DateNames kEnglishNames{
    {"January", "February", "March", "April", "May", "June", "July", "August", "September",
     "October", "November", "December"},
    {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"}};
constexpr DateNames kItalianNames{
    {"Gennaio", "Febbraio", "Marzo", "Aprile", "Maggio", "Giugno", "Luglio", "Agosto", "Settembre",
     "Ottobre", "Novembre", "Dicembre"},
    {"Domenica", "Lunedi", "Martedi", "Mercoledi", "Giovedi", "Venerdi", "Sabato"}};
constexpr DateNames kSpanishNames{
    {"Enero", "Febrero", "Marzo", "Abril", "Mayo", "Junio", "Julio", "Agosto", "Septiembre",
     "Octubre", "Noviembre", "Diciembre"},
    {"Domingo", "Lunes", "Martes", "Miercoles", "Jueves", "Viernes", "Sabado"}};
constexpr DateNames kPortugueseNames{
    {"Janeiro", "Fevereiro", "Marco", "Abril", "Maio", "Junho", "Julho", "Agosto", "Setembro",
     "Outubro", "Novembro", "Dezembro"},
    {"Domingo", "Segunda feira", "Terca feira", "Quarta feira", "Quinta feira", "Sexta feira",
     "Sabado"}};
constexpr DateNames kChineseNames{
    {"一月", "二月", "三月", "四月", "五月", "六月", "七月", "八月", "九月", "十月", "十一月",
     "十二月"},
    {"星期日", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六"}};

const DateNames& namesFor(std::string_view language) {
    if (language == "ITA") {
        return kItalianNames;
    }
    if (language == "SPA") {
        return kSpanishNames;
    }
    if (language == "POR") {
        return kPortugueseNames;
    }
    if (language == "CHS" || language == "CHT") {
        return kChineseNames;
    }
    return kEnglishNames;
}

// The date and time pictures joined: by a blank, except for the timestamp picture whose date
// part already ends in "-"; a missing part adds no blank.
std::string joinPictureTexts(std::string_view picture, const std::string& datePart,
                             const std::string& timePart) {
    if (datePart.empty()) {
        return timePart;
    }
    if (timePart.empty()) {
        return datePart;
    }
    return picture == "yy-mm-dd-hh.nn.ss" ? datePart + timePart : datePart + " " + timePart;
}

// The numbers a date picture's fields read from the text; none for a field the picture lacks.
struct PictureFields {
    std::optional<std::int64_t> day;
    std::optional<std::int64_t> month;
    std::optional<std::int64_t> year;
    std::optional<std::int64_t> hour;
    std::optional<std::int64_t> minute;
    std::optional<std::int64_t> second;
};

// Where a field of the picture stands in the picture without its separators.
struct PictureToken {
    std::size_t at = 0;
    std::size_t length = 0;
    bool time = false;
};

// The fields picture `p` (separators removed) reads, in the order they stand.
std::vector<PictureToken> pictureTokens(const std::u32string& p, bool hasLongYear) {
    std::vector<PictureToken> tokens;
    const auto add = [&](std::u32string_view token, bool time) {
        const std::size_t at = p.find(token);
        if (at != std::u32string::npos) {
            tokens.push_back({at, token.size(), time});
        }
    };
    add(U"DD", false);
    add(U"MM", false);
    add(hasLongYear ? U"YYYY" : U"YY", false);
    add(U"HH", true);
    add(U"NN", true);
    add(U"SS", true);
    std::sort(tokens.begin(), tokens.end(),
              [](const PictureToken& a, const PictureToken& b) { return a.at < b.at; });
    return tokens;
}

// Whether each field of the picture lies within one field of the text and is all digits, as
// wide as the picture's (a two-digit year may stand for a four-digit one at the end of the
// text); time fields may be missing at the end.
bool tokensFitFields(const JoinedFields& joined, const std::vector<PictureToken>& tokens) {
    const std::u32string& t = joined.text;
    for (const PictureToken& token : tokens) {
        if (token.at >= t.size()) {
            if (!token.time) {
                return false;  // a date field is missing
            }
            continue;
        }
        // The fields tile the joined text, so one holds every position of it.
        const auto field =
            std::find_if(joined.fields.begin(), joined.fields.end(), [&](const TextField& f) {
                return token.at >= f.start && token.at < f.start + f.length;
            });
        const std::size_t fieldEnd = field->start + field->length;
        const bool shortYearAtEnd =
            !token.time && token.length == 4 && fieldEnd == t.size() && t.size() - token.at == 2;
        if (token.at + token.length > fieldEnd && !shortYearAtEnd) {
            return false;
        }
        const std::size_t end = std::min(token.at + token.length, fieldEnd);
        if (!std::all_of(t.begin() + static_cast<std::ptrdiff_t>(token.at),
                         t.begin() + static_cast<std::ptrdiff_t>(end), isDigit)) {
            return false;
        }
    }
    return true;
}

// Whether a time written after a blank starts where the picture's hour stands: a date part
// too short or too long before it would move every field.
bool timeStandsAtTheHour(const JoinedFields& joined, const std::u32string& p,
                         const std::vector<PictureToken>& tokens) {
    const auto lastBlank = std::find_if(joined.fields.rbegin(), joined.fields.rend(),
                                        [](const TextField& f) { return f.afterBlank; });
    const auto hour = std::find_if(tokens.begin(), tokens.end(), [&](const PictureToken& token) {
        return p.compare(token.at, 2, U"HH") == 0;
    });
    const bool timeAfterBlank = lastBlank != joined.fields.rend() &&
                                std::any_of(lastBlank.base(), joined.fields.end(),
                                            [](const TextField& f) { return f.separator == U':'; });
    return !timeAfterBlank || hour == tokens.end() || lastBlank->start == hour->at;
}

// Whether what the text holds past the picture's last field may be passed over: after a date,
// a blank and anything (the time a date picture does not read) or "T" and a time; after a
// time, the seconds its picture does not read or their fraction.
bool restMayBePassedOver(const JoinedFields& joined, const std::u32string& p,
                         const std::vector<PictureToken>& tokens) {
    const std::u32string& t = joined.text;
    if (t.size() <= p.size()) {
        return true;
    }
    const bool endsInTime = !tokens.empty() && tokens.back().time;
    const bool endsInSeconds = endsInTime && p.compare(tokens.back().at, 2, U"SS") == 0;
    const auto rest = std::find_if(joined.fields.begin(), joined.fields.end(),
                                   [&](const TextField& f) { return f.start == p.size(); });
    if (rest == joined.fields.end()) {
        return !endsInTime && t[p.size()] == U'T';
    }
    if (rest->afterBlank) {
        return !endsInTime;
    }
    const bool lastField = rest + 1 == joined.fields.end();
    const bool figures =
        std::all_of(t.begin() + static_cast<std::ptrdiff_t>(p.size()), t.end(), isDigit);
    return lastField && figures &&
           ((rest->separator == U':' && endsInTime && !endsInSeconds && rest->length == 2) ||
            (rest->separator == U'.' && endsInSeconds));
}

// Whether the text's fields are the picture's (see the three tests above), the picture's other
// characters standing in the text as they are.
bool fieldsFitPicture(const JoinedFields& joined, const std::u32string& p,
                      const std::vector<PictureToken>& tokens) {
    std::vector<bool> read(p.size(), false);
    for (const PictureToken& token : tokens) {
        std::fill_n(read.begin() + static_cast<std::ptrdiff_t>(token.at), token.length, true);
    }
    const std::u32string& t = joined.text;
    for (std::size_t i = 0; i < std::min(p.size(), t.size()); ++i) {
        if (!read[i] && t[i] != p[i]) {
            return false;
        }
    }
    return tokensFitFields(joined, tokens) && timeStandsAtTheHour(joined, p, tokens) &&
           restMayBePassedOver(joined, p, tokens);
}

// Reads each field of picture `p` (separators removed) at its place in the padded text `t`.
PictureFields readPictureFields(const std::u32string& t, const std::u32string& p,
                                bool hasLongYear) {
    const auto field = [&](std::u32string_view token) -> std::optional<std::int64_t> {
        const std::size_t at = p.find(token);
        if (at == std::u32string::npos) {
            return std::nullopt;
        }
        return leadingNumber(slice(t, at, token.size()));
    };
    return {field(U"DD"), field(U"MM"), hasLongYear ? field(U"YYYY") : field(U"YY"),
            field(U"HH"), field(U"NN"), field(U"SS")};
}

// The day number of the date the fields give (a two-digit year 0-39 in the 2000s, 40-99 in
// the 1900s, or `defaultDate`'s century when the day and month are its own); none when the
// date is not a valid one.
std::optional<std::int64_t> dayOfFields(const PictureFields& fields, bool hasLongYear,
                                        DateTime defaultDate) {
    std::int64_t fullYear = *fields.year;
    if (fullYear >= 0 && fullYear <= 39) {
        fullYear += 2000;
    } else if (fullYear >= 40 && fullYear <= 99) {
        fullYear += 1900;
    }
    if (fullYear < kFirstYear || fullYear > kLastYear ||
        !isValidCivilDate(static_cast<int>(fullYear), static_cast<int>(*fields.month),
                          static_cast<int>(*fields.day))) {
        return std::nullopt;
    }
    if (!defaultDate.isEmpty() && !hasLongYear) {
        const CivilDateTime g = splitDateTime(defaultDate);
        if (g.day == *fields.day && g.month == *fields.month && g.year % 100 == fullYear % 100) {
            fullYear = g.year;
        }
    }
    return daysFromCivil(static_cast<int>(fullYear), static_cast<int>(*fields.month),
                         static_cast<int>(*fields.day));
}

// The fraction of the day the hour, minutes and seconds give, a "P" in the text `t` adding
// twelve hours before noon and an "A" making 12 midnight; none when a field is out of range.
std::optional<double> timeOfFields(const PictureFields& fields, const std::u32string& t) {
    std::int64_t h = *fields.hour;
    const std::int64_t n = fields.minute.value_or(0);
    const std::int64_t s = fields.second.value_or(0);
    if (h >= 24 || n >= 60 || s >= 60) {
        return std::nullopt;
    }
    if (h < 12 && t.find(U'P') != std::u32string::npos) {
        h += 12;
    } else if (h == 12 && t.find(U'A') != std::u32string::npos) {
        h = 0;
    }
    return static_cast<double>(h * 3600 + n * 60 + s) / kSecondsPerDay;
}

}  // namespace

std::string TimePictureOf(std::string_view text) {
    const std::u32string x = utf8ToUtf32(trim(text));
    if (likeMatch(x, "#*:#*:#*")) {
        return "hh:nn:ss";
    }
    if (likeMatch(x, "#*:#*")) {
        return "hh:nn";
    }
    if (likeMatch(x, "##") || likeMatch(x, "## [AapP]*") || likeMatch(x, "##[AapP]*")) {
        return "hh";
    }
    return "";
}

DateTime ParseDateWithPicture(std::string_view text, std::string_view picture, DateTime defaultDate,
                              std::int16_t& errorFlag) {
    const std::u32string upperText = utf8ToUtf32(toUpper(trim(text)));
    if (std::all_of(upperText.begin(), upperText.end(), isParseSeparator)) {
        errorFlag = 0;
        return DateTime::empty();
    }
    std::u32string p = utf8ToUtf32(toUpper(trim(picture)));
    std::erase_if(p, isParseSeparator);
    const std::u32string t = paddedFields(upperText).text;

    const bool hasLongYear = p.find(U"YYYY") != std::u32string::npos;
    const bool hasShortYear = p.find(U"YY") != std::u32string::npos;
    // A four-digit year under a two-digit picture would shift every field after it.
    if (t.size() == p.size() + 2 && hasShortYear && !hasLongYear) {
        errorFlag = -1;
        return DateTime::empty();
    }
    const PictureFields fields = readPictureFields(t, p, hasLongYear);
    const bool hasDate = fields.day && fields.month && fields.year;
    if (!hasDate && !fields.hour) {
        return DateTime::empty();
    }
    // Digits that stand where the picture looks are no date unless the text's fields are the
    // picture's: "17/05" has no year, "2O24" is no year, "77 08" is no four-digit year.
    const std::u32string_view checked =
        fields.hour ? withoutDayHalfMark(upperText) : std::u32string_view(upperText);
    if (!fieldsFitPicture(paddedFields(checked), p, pictureTokens(p, hasLongYear))) {
        errorFlag = -1;
        return DateTime::empty();
    }

    std::int64_t dateDay = kEmptyDay;
    if (hasDate) {
        const std::optional<std::int64_t> day = dayOfFields(fields, hasLongYear, defaultDate);
        if (!day) {
            errorFlag = -1;
            return DateTime::empty();
        }
        dateDay = *day;
        errorFlag = 0;
    }
    double timeOfDay = 0.0;
    if (fields.hour) {
        const std::optional<double> time = timeOfFields(fields, t);
        timeOfDay = time.value_or(0.0);
        errorFlag = time ? 0 : -1;
    }
    if (errorFlag != 0) {
        return DateTime::empty();
    }
    return DateTime(combineDayAndTime(dateDay, timeOfDay));
}

DateTime TextToDate(std::string_view text, std::string& picture, std::int16_t& errorFlag) {
    std::u32string t;
    std::u32string p = utf8ToUtf32(picture);
    adaptPictureToText(text, t, p);
    picture = utf32ToUtf8(p);
    return ParseDateWithPicture(utf32ToUtf8(t), picture, DateTime::empty(), errorFlag);
}

std::int16_t IsValidDateText(std::string_view text, std::string_view picture) {
    std::string ownPicture(picture);
    std::int16_t errorFlag = 0;
    TextToDate(text, ownPicture, errorFlag);
    return errorFlag == 0 ? -1 : 0;
}

DateTime IsoTextToDate(std::string_view text) {
    std::u32string x = utf8ToUtf32(text).substr(0, 10);
    if (x == U"0001-01-01") {
        x = U"0100-01-01";
    }
    return fixedTextDate(dayFromParts(leadingNumber(slice(x, 0, 4)), leadingNumber(slice(x, 5, 2)),
                                      leadingNumber(slice(x, 8, 2))));
}

DateTime IsoTextToDateTime(std::string_view text) {
    std::u32string x = utf8ToUtf32(text).substr(0, 19);
    if (x.starts_with(U"0001-01-01")) {
        x.replace(0, 10, U"0100-01-01");
    }
    return fixedTextDateTime(
        dayFromParts(leadingNumber(slice(x, 0, 4)), leadingNumber(slice(x, 5, 2)),
                     leadingNumber(slice(x, 8, 2))),
        leadingNumber(slice(x, 11, 2)), leadingNumber(slice(x, 14, 2)),
        leadingNumber(slice(x, 17, 2)));
}

DateTime CompactTextToDate(std::string_view text) {
    const std::u32string x = utf8ToUtf32(text).substr(0, 8);
    return fixedTextDate(dayFromParts(leadingNumber(slice(x, 0, 4)), leadingNumber(slice(x, 4, 2)),
                                      leadingNumber(slice(x, 6, 2))));
}

DateTime CompactTextToDateTime(std::string_view text) {
    const std::u32string x = utf8ToUtf32(text).substr(0, 20);
    return fixedTextDateTime(
        dayFromParts(leadingNumber(slice(x, 0, 4)), leadingNumber(slice(x, 4, 2)),
                     leadingNumber(slice(x, 6, 2))),
        leadingNumber(slice(x, 8, 2)), leadingNumber(slice(x, 10, 2)),
        leadingNumber(slice(x, 12, 2)));
}

DateTime MakeDate(std::int32_t year, std::int32_t month, std::int32_t day) {
    const DayResult result = dayFromParts(year, month, day);
    return result.status == DayStatus::Ok ? DateTime(static_cast<double>(result.day))
                                          : DateTime::empty();
}

DateTime MakeDateTime(std::int32_t year, std::int32_t month, std::int32_t day, std::int32_t hour,
                      std::int32_t minute, std::int32_t second) {
    const DayResult result = dayFromParts(year, month, day);
    return dayWithTime(result.status == DayStatus::Ok ? result.day : kEmptyDay, hour, minute,
                       second);
}

DateTime DateOnly(DateTime value) {
    if (value.isEmpty()) {
        return value;
    }
    const CivilDateTime f = splitDateTime(value);
    return MakeDate(f.year, f.month, f.day);
}

DateTime TimeToDateTime(DateTime value) {
    if (value.serial() >= 1.0) {
        return value;
    }
    return DateTime(kEmptyDateSerial - dayAndTime(value).time);
}

DateTime DateTimeToTime(DateTime value) {
    if (value.serial() == 0.0 || value.isEmpty()) {
        return DateTime(0.0);
    }
    if (value.serial() >= 0.0) {
        return value;
    }
    return DateTime(dayAndTime(value).time);
}

std::int16_t CompareDates(DateTime a, std::string_view op, DateTime b) {
    const double x = chronologicalKey(a);
    const double y = chronologicalKey(b);
    const std::string o = trim(op);
    bool result = false;
    if (o == ">") {
        result = x > y;
    } else if (o == "<") {
        result = x < y;
    } else if (o == "=") {
        result = x == y;
    } else if (o == ">=") {
        result = x >= y;
    } else if (o == "<=") {
        result = x <= y;
    } else if (o == "<>") {
        result = x != y;
    }
    return result ? -1 : 0;
}

std::int32_t AgeInYears(DateTime from, DateTime to) {
    if (from.isEmpty() || to.isEmpty()) {
        return 0;
    }
    const CivilDateTime f = splitDateTime(from);
    const CivilDateTime t = splitDateTime(to);
    // An anniversary on 29 February falls on 1 March of a common year.
    const std::int64_t anniversary = daysFromCivil(t.year, f.month, 1) + f.day - 1;
    return t.year - f.year - (anniversary > dayNumberOf(t) ? 1 : 0);
}

std::int16_t MonthOf(DateTime value) {
    return value.isEmpty() ? 0 : static_cast<std::int16_t>(splitDateTime(value).month);
}

DateTime EndOfMonth(DateTime value) {
    if (value.isEmpty()) {
        return value;
    }
    const CivilDateTime f = splitDateTime(value);
    return makeDateTimeFromFields(f.year, f.month, daysInMonth(f.year, f.month), 23, 59, 59);
}

std::string DateNameText(std::int16_t kind, DateTime value, std::string_view language) {
    if (value.isEmpty()) {
        return "";
    }
    const CivilDateTime f = splitDateTime(value);
    const DateNames& names = namesFor(language);
    if (kind == 1) {
        // Day number 0 (1899-12-30) was a Saturday.
        const auto weekday = static_cast<std::size_t>(floorMod(dayNumberOf(f) + 6, 7));
        return std::string(names.weekdays[weekday]);
    }
    return std::string(names.months[static_cast<std::size_t>(f.month - 1)]);
}

DateTime DateAddChecked(std::string_view interval, std::int32_t number, DateTime value) {
    if (value.isEmpty()) {
        return value;
    }
    const std::string code = toLower(trim(interval));
    DayAndTime parts = dayAndTime(value);
    std::int64_t months = 0;
    std::int64_t seconds = 0;
    if (code == "yyyy") {
        months = std::int64_t{number} * 12;
    } else if (code == "q") {
        months = std::int64_t{number} * 3;
    } else if (code == "m") {
        months = number;
    } else if (code == "y" || code == "d" || code == "w") {
        parts.day += number;
    } else if (code == "ww") {
        parts.day += std::int64_t{number} * 7;
    } else if (code == "h") {
        seconds = std::int64_t{number} * 3600;
    } else if (code == "n") {
        seconds = std::int64_t{number} * 60;
    } else if (code == "s") {
        seconds = number;
    } else {
        return DateTime::empty();
    }
    if (months != 0) {
        int year = 0;
        int month = 0;
        int day = 0;
        civilFromDays(parts.day, year, month, day);
        const std::int64_t total = std::int64_t{year} * 12 + (month - 1) + months;
        const std::int64_t newYear = floorDiv(total, 12);
        if (newYear < kFirstYear || newYear > kLastYear) {
            return DateTime::empty();
        }
        const auto newMonth = static_cast<int>(floorMod(total, 12) + 1);
        const int newDay = std::min(day, daysInMonth(static_cast<int>(newYear), newMonth));
        parts.day = daysFromCivil(static_cast<int>(newYear), newMonth, newDay);
    }
    if (seconds != 0) {
        const double timeSeconds = parts.time * kSecondsPerDay + static_cast<double>(seconds);
        const double carriedDays = std::floor(timeSeconds / kSecondsPerDay);
        parts.day += static_cast<std::int64_t>(carriedDays);
        parts.time = (timeSeconds - carriedDays * kSecondsPerDay) / kSecondsPerDay;
    }
    if (parts.day < daysFromCivil(kFirstYear, 1, 1) ||
        parts.day > daysFromCivil(kLastYear, 12, 31)) {
        return DateTime::empty();
    }
    return DateTime(combineDayAndTime(parts.day, parts.time));
}

DateTime DateTimeAdd(std::string_view interval, std::int32_t number, DateTime value) {
    const DateTime moved = DateAddChecked(interval, number, value);
    if (moved.isEmpty()) {
        return moved;
    }
    const CivilDateTime f = splitDateTime(moved);
    const auto day = static_cast<double>(dayNumberOf(f));
    const double time = (f.hour * 3600.0 + f.minute * 60.0 + f.second) / kSecondsPerDay;
    return DateTime(moved.serial() > 0.0 ? day + time : day - time);
}

std::string DateToText(DateTime value, std::string_view picture) {
    return value.isEmpty() ? "" : formatWithPicture(value, picture);
}

std::string DateToTextOrMarker(DateTime value, std::string_view picture) {
    return value.isEmpty() ? "01/01/100" : formatWithPicture(value, picture);
}

std::string DateTimeToText(DateTime value, std::string_view picture) {
    if (value.isEmpty() && findNoCase(picture, "hh") == 0) {
        return formatWithPicture(value, picture);
    }
    return DateToText(value, picture);
}

std::string DateToTextMasked(DateTime value, std::string_view picture) {
    std::string text = DateToText(value, picture);
    return text.empty() ? BlankPicture(picture) : text;
}

std::string BlankPicture(std::string_view picture) {
    std::string mask = ReplaceEachChar(picture, "y", " ");
    mask = ReplaceEachChar(mask, "m", " ");
    return ReplaceEachChar(mask, "d", " ");
}

std::string DateToCompactText(DateTime value) {
    return DateTimeToText(value, "yyyymmdd");
}

std::string DateTimeToCompactText(DateTime value) {
    return DateTimeToText(value, "yyyymmddhhnnss");
}

void DateTimePicture(DateTime /*value*/, std::int16_t dateKind, std::int16_t timeKind,
                     std::string_view picture, std::string& datePicture, std::string& timePicture) {
    if (dateKind == 0 && timeKind == 0) {
        dateKind = 10;
        timeKind = 8;
    }
    const std::size_t timeAt = findNoCase(picture, "hh");
    const bool hasTime = timeAt != std::string_view::npos;
    datePicture = trimRight(picture.substr(0, timeAt));
    timePicture = hasTime ? trimRight(picture.substr(timeAt)) : "";

    if (dateKind == 0) {
        datePicture.clear();
    } else if (dateKind != -1 && dateKind != 8) {
        // Only a two-digit year is widened; "yyyy" would otherwise grow to six digits.
        const std::size_t yearAt = findNoCase(datePicture, "yy");
        if (yearAt != std::string::npos && findNoCase(datePicture, "yyyy") == std::string::npos) {
            datePicture.insert(yearAt, "yy");
        }
    }
    if (!hasTime) {
        switch (timeKind) {
            case 0:
            case -1:
                timePicture.clear();
                break;
            case 2:
                timePicture = "hh";
                break;
            case 5:
                timePicture = "hh:nn";
                break;
            default:
                timePicture = "hh:nn:ss";
                break;
        }
    }
}

std::string DateTimeToPictureText(DateTime value, std::int16_t dateKind, std::int16_t timeKind,
                                  std::string_view picture) {
    std::string datePicture;
    std::string timePicture;
    DateTimePicture(value, dateKind, timeKind, picture, datePicture, timePicture);
    return DateToText(value, joinPictureTexts(picture, datePicture, timePicture));
}

std::string DateTimeToPictureTextMasked(DateTime value, std::int16_t dateKind,
                                        std::int16_t timeKind, std::string_view picture) {
    if (!value.isEmpty()) {
        return DateTimeToPictureText(value, dateKind, timeKind, picture);
    }
    std::string datePicture;
    std::string timePicture;
    DateTimePicture(value, dateKind, timeKind, picture, datePicture, timePicture);
    return joinPictureTexts(picture, BlankPicture(datePicture), DateTimeToText(value, timePicture));
}

std::string NowText() {
    const QDateTime now = QDateTime::currentDateTime();
    const QDate date = now.date();
    const QTime time = now.time();
    const DateTime value = makeDateTimeFromFields(date.year(), date.month(), date.day(),
                                                  time.hour(), time.minute(), time.second());
    return formatWithPicture(value, "yyyy-MM-dd hh\\:nn\\:ss");
}

}  // namespace vx::runtime
