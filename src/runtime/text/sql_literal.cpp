#include "runtime/text/sql_literal.h"

#include <cmath>
#include <cstdio>

#include "runtime/numbers/number_text.h"
#include "runtime/text/string_functions.h"

namespace vx::runtime {
namespace {

std::string quotedText(std::string_view text) {
    return "'" + StrReplace(text, "'", "''") + "'";
}

std::string dateLiteral(DateTime date, bool fourDigitYear) {
    const CivilDateTime parts = splitDateTime(date);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, fourDigitYear ? "#%02d/%02d/%04d#" : "#%02d/%02d/%02d#",
                  parts.month, parts.day, fourDigitYear ? parts.year : parts.year % 100);
    return buffer;
}

// The position of the first "?" that is not inside a quoted literal or a bracketed name. A "#"
// opens nothing: a date literal holds no "?", and a "#" inside a name must not hide the rest.
std::size_t placeholderAt(std::string_view sql) {
    char close = 0;
    for (std::size_t i = 0; i < sql.size(); ++i) {
        const char c = sql[i];
        if (close != 0) {
            if (c == close) {
                close = 0;  // a doubled quote reopens at once on the next character
            }
        } else if (c == '\'' || c == '"') {
            close = c;
        } else if (c == '[') {
            close = ']';
        } else if (c == '?') {
            return i;
        }
    }
    return std::string_view::npos;
}

}  // namespace

std::string SqlBindLiteral(std::string_view sql, const Value& value) {
    const std::size_t at = placeholderAt(sql);
    if (at == std::string_view::npos) {
        return std::string(sql);
    }
    std::string literal;
    if (const auto* text = std::get_if<std::string>(&value)) {
        literal = quotedText(*text);
    } else if (const auto* date = std::get_if<DateTime>(&value)) {
        literal = dateLiteral(*date, true);
    } else {
        literal = ConvertDecimalSeparator("W", ".", plainNumberText(value));
    }
    return std::string(sql.substr(0, at)) + literal + std::string(sql.substr(at + 1));
}

std::string ArrayToList(const std::vector<Value>& elements, std::string_view prefix,
                        std::string_view suffix) {
    std::string out(prefix);
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const Value& element = elements[i];
        out += i == 0 ? "" : ", ";
        if (const auto* text = std::get_if<std::string>(&element)) {
            out += quotedText(*text);
        } else if (const auto* date = std::get_if<DateTime>(&element)) {
            out += dateLiteral(*date, false);
        } else {
            const double rounded = std::nearbyint(numericValue(element));
            // Beyond the 64-bit range (or not a number) the cast would be undefined.
            out += std::fabs(rounded) < 9.2e18
                       ? std::to_string(static_cast<long long>(rounded))
                       : ConvertDecimalSeparator("W", ".", plainNumberText(rounded));
        }
    }
    return out + std::string(suffix);
}

}  // namespace vx::runtime
