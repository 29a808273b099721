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

// Rewrites a procedure call; answers false when `text` is not one.
bool translateCall(const std::string& text, Dialect dialect, TranslatedStatement& out) {
    std::smatch match;
    if (!std::regex_match(text, match, executeProcedure()))
        return false;
    out.isProcedureCall = true;
    const std::string name = asciiLower(match[1].str());
    std::string arguments = match[2].str();
    while (!arguments.empty() && std::isspace(static_cast<unsigned char>(arguments.back()))) {
        arguments.pop_back();
    }
    if (dialect == Dialect::PostgreSql) {
        out.text = "CALL " + name + "(" + arguments + ")";
    } else {
        // SQLite has no procedures: the schema keeps a table that records each call.
        out.text = "INSERT INTO " + name + "_calls (token) VALUES (" + arguments + ")";
    }
    return true;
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
        if (c == '\'') {  // a literal, copied as it is ('' stays inside it)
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
            end = std::min(end + 1, text.size());
            result.append(text, pos, end - pos);
            pos = end;
            continue;
        }
        if (c == '?') {
            ++out.parameterCount;
            result += placeholders == Placeholders::Numbered
                          ? "$" + std::to_string(out.parameterCount)
                          : std::string("?");
            ++pos;
            continue;
        }
        if (matchAt(text, pos, tableHint(), match)) {
            if (asciiLower(match[1].str()) == "updlock")
                out.locksRows = true;
            if (dialect == Dialect::SqlServer)
                result.append(match[0].str());
            pos += static_cast<std::size_t>(match.length(0));
            continue;
        }
        if (dialect != Dialect::SqlServer) {
            if (c == '[') {
                const std::size_t end = text.find(']', pos);
                if (end != std::string::npos) {
                    result += '"' + asciiLower(text.substr(pos + 1, end - pos - 1)) + '"';
                    pos = end + 1;
                    continue;
                }
            }
            const bool wordStart =
                pos == 0 ||
                !(std::isalnum(static_cast<unsigned char>(text[pos - 1])) || text[pos - 1] == '_');
            if (wordStart && (c == 'c' || c == 'C') && matchAt(text, pos, convertInt(), match)) {
                result += match[1].str();
                pos += static_cast<std::size_t>(match.length(0));
                continue;
            }
            if (wordStart && (c == 'c' || c == 'C') && matchAt(text, pos, convertDate(), match)) {
                const std::string date =
                    match[1].str() + "-" + match[2].str() + "-" + match[3].str();
                result += dialect == Dialect::PostgreSql ? "DATE '" + date + "'" : "'" + date + "'";
                pos += static_cast<std::size_t>(match.length(0));
                continue;
            }
        }
        result += c;
        ++pos;
    }

    if (out.locksRows && dialect == Dialect::PostgreSql) {
        while (!result.empty() && std::isspace(static_cast<unsigned char>(result.back()))) {
            result.pop_back();
        }
        result += " FOR UPDATE";
    }
    out.text = std::move(result);
    return out;
}

}  // namespace vx::platform::dblib
