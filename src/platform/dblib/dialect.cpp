// The dialect translation: one pass over the statement text, copying quoted literals as they
// are and rewriting the SQL Server forms the program's statements use.
#include "platform/dblib/dialect.h"

#include <algorithm>
#include <cctype>
#include <regex>

#include "platform/dblib/ascii_case.h"

namespace vx::platform::dblib {
namespace {

// Matches `pattern` exactly at `pos` of `text`; on success fills `match`.
bool matchAt(const std::string& text, std::size_t pos, const std::regex& pattern,
             std::smatch& match) {
    return std::regex_search(text.cbegin() + static_cast<std::ptrdiff_t>(pos), text.cend(), match,
                             pattern, std::regex_constants::match_continuous);
}

const std::regex& tableHint() {
    static const std::regex re(R"(\s*WITH\s*\(\s*(NOLOCK|UPDLOCK)\s*\))", std::regex::icase);
    return re;
}

const std::regex& convertInt() {
    static const std::regex re(R"(convert\s*\(\s*int\s*,\s*(-?[0-9]+)\s*\))", std::regex::icase);
    return re;
}

const std::regex& convertDate() {
    static const std::regex re(
        R"(convert\s*\(\s*DATETIME\s*,\s*'([0-9]{4})([0-9]{2})([0-9]{2})'\s*,\s*112\s*\))",
        std::regex::icase);
    return re;
}

const std::regex& executeProcedure() {
    static const std::regex re(R"(^\s*EXEC(?:UTE)?\s+\[?([A-Za-z_][A-Za-z0-9_]*)\]?\s*(.*)$)",
                               std::regex::icase);
    return re;
}

const std::regex& selectStart() {
    static const std::regex re(R"(^[\s(]*SELECT\b)", std::regex::icase);
    return re;
}

void dropTrailingSpace(std::string& text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
        text.pop_back();
    }
}

// Rewrites a procedure call; answers false when `text` is not one.
bool translateCall(const std::string& text, Dialect dialect, TranslatedStatement& out) {
    std::smatch match;
    if (!std::regex_match(text, match, executeProcedure()))
        return false;
    out.isProcedureCall = true;
    const std::string name = asciiLower(match[1].str());
    std::string arguments = match[2].str();
    dropTrailingSpace(arguments);
    if (dialect == Dialect::PostgreSql) {
        out.text = "CALL " + name + "(" + arguments + ")";
    } else {
        // SQLite has no procedures: the schema keeps a table that records each call.
        out.text = "INSERT INTO " + name + "_calls (token) VALUES (" + arguments + ")";
    }
    return true;
}

// One past the end of the quoted literal that starts at `pos` ('' stays inside it); the end of
// the text when it is not closed.
std::size_t literalEnd(const std::string& text, std::size_t pos) {
    std::size_t end = pos + 1;
    while (end < text.size()) {
        if (text[end] == '\'') {
            if (end + 1 < text.size() && text[end + 1] == '\'') {
                end += 2;
                continue;
            }
            break;
        }
        ++end;
    }
    return std::min(end + 1, text.size());
}

// Rewrites for SQLite or PostgreSQL the SQL Server form that starts at `pos`: a bracketed
// name, convert(int, n) or convert(DATETIME, 'yyyymmdd', 112). Appends the rewrite to `result`
// and answers the length of the form; 0 when none starts there or `dialect` is SQL Server's.
std::size_t rewriteServerForm(const std::string& text, std::size_t pos, Dialect dialect,
                              std::string& result) {
    if (dialect == Dialect::SqlServer)
        return 0;
    const char c = text[pos];
    if (c == '[') {
        const std::size_t end = text.find(']', pos);
        if (end != std::string::npos) {
            result += '"' + asciiLower(text.substr(pos + 1, end - pos - 1)) + '"';
            return end + 1 - pos;
        }
    }
    const bool wordStart = pos == 0 || !(std::isalnum(static_cast<unsigned char>(text[pos - 1])) ||
                                         text[pos - 1] == '_');
    if (!wordStart || (c != 'c' && c != 'C'))
        return 0;
    std::smatch match;
    if (matchAt(text, pos, convertInt(), match)) {
        result += match[1].str();
        return static_cast<std::size_t>(match.length(0));
    }
    if (matchAt(text, pos, convertDate(), match)) {
        const std::string date = match[1].str() + "-" + match[2].str() + "-" + match[3].str();
        result += dialect == Dialect::PostgreSql ? "DATE '" + date + "'" : "'" + date + "'";
        return static_cast<std::size_t>(match.length(0));
    }
    return 0;
}

}  // namespace

TranslatedStatement translateStatement(const std::string& text, Dialect dialect,
                                       Placeholders placeholders) {
    TranslatedStatement out;
    out.returnsRows = std::regex_search(text, selectStart());

    if (dialect != Dialect::SqlServer && translateCall(text, dialect, out)) {
        return out;
    }

    std::string result;
    result.reserve(text.size() + 16);
    std::size_t pos = 0;
    std::smatch match;
    while (pos < text.size()) {
        const char c = text[pos];
        if (c == '\'') {  // a literal, copied as it is
            const std::size_t end = literalEnd(text, pos);
            result.append(text, pos, end - pos);
            pos = end;
        } else if (c == '?') {
            ++out.parameterCount;
            result += placeholders == Placeholders::Numbered
                          ? "$" + std::to_string(out.parameterCount)
                          : std::string("?");
            ++pos;
        } else if (matchAt(text, pos, tableHint(), match)) {
            if (asciiLower(match[1].str()) == "updlock")
                out.locksRows = true;
            if (dialect == Dialect::SqlServer)
                result.append(match[0].str());
            pos += static_cast<std::size_t>(match.length(0));
        } else if (const std::size_t length = rewriteServerForm(text, pos, dialect, result)) {
            pos += length;
        } else {
            result += c;
            ++pos;
        }
    }

    if (out.locksRows && dialect == Dialect::PostgreSql) {
        dropTrailingSpace(result);
        result += " FOR UPDATE";
    }
    out.text = std::move(result);
    return out;
}

}  // namespace vx::platform::dblib
