#include "runtime/text/string_functions.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/os/text_encoding.h"
#include "runtime/text/text_util.h"

namespace vx::runtime {
namespace {

using platform::os::utf32ToUtf8;
using platform::os::utf8ToUtf32;

// The last position a 16-bit answer can give.
constexpr std::size_t kLastPosition = std::numeric_limits<std::int16_t>::max();

char32_t fillChar(std::string_view fill) {
    const std::u32string chars = utf8ToUtf32(fill);
    return chars.empty() ? U' ' : chars.front();
}

struct SplitResult {
    std::u32string line;
    std::u32string rest;
};

SplitResult splitLine(const std::u32string& text, std::size_t width) {
    const std::size_t cr = text.find(U'\r');
    const std::u32string candidate = text.substr(0, cr);
    if (candidate.size() <= width) {
        std::size_t next = cr == std::u32string::npos ? text.size() : cr + 1;
        if (next < text.size() && text[next] == U'\n') {
            ++next;
        }
        return {candidate, text.substr(next)};
    }
    // Break at the last blank or CR at or before position width + 1.
    const std::size_t limit = std::min(width + 1, text.size());
    for (std::size_t i = limit; i-- > 0;) {
        if (text[i] == U' ' || text[i] == U'\r') {
            return {text.substr(0, i), text.substr(i + 1)};
        }
    }
    // A hard cut takes at least one character, so that a width of 0 still ends.
    const std::size_t cut = std::max<std::size_t>(width, 1);
    return {text.substr(0, cut), text.substr(cut)};
}

// Splits lines off `text` until it is empty or `wanted` lines were taken (all when negative);
// answers the last line taken and the number taken.
std::pair<std::u32string, std::int32_t> wrapLines(std::string_view text, std::int32_t wanted,
                                                  std::int32_t width) {
    std::u32string rest = utf8ToUtf32(trimRight(text));
    std::u32string last;
    std::int32_t taken = 0;
    const std::size_t w = width < 0 ? 0 : static_cast<std::size_t>(width);
    while (!rest.empty() && (wanted < 0 || taken < wanted)) {
        SplitResult split = splitLine(rest, w);
        last = std::move(split.line);
        rest = std::move(split.rest);
        ++taken;
    }
    return {last, taken};
}

}  // namespace

std::string StrReplace(std::string_view text, std::string_view find, std::string_view replacement) {
    if (find.empty()) {
        return std::string(text);
    }
    std::string out;
    std::size_t from = 0;
    for (std::size_t at = text.find(find); at != std::string_view::npos;
         at = text.find(find, from)) {
        out.append(text.substr(from, at - from));
        out.append(replacement);
        from = at + find.size();
    }
    out.append(text.substr(from));
    return out;
}

std::string NewLine() {
    return "\r\n";
}

std::string NamespaceLocalName(std::string_view qualifiedName) {
    // ":" is one byte in UTF-8, so a byte search finds it; unlike the 16-bit positions of
    // StrSearchRev it works on names of any length.
    const std::size_t colon = qualifiedName.rfind(':');
    return std::string(colon == std::string_view::npos ? qualifiedName
                                                       : qualifiedName.substr(colon + 1));
}

std::string PadLeft(std::string_view text, std::int16_t width, std::string_view fill) {
    const std::u32string chars = utf8ToUtf32(text);
    const std::size_t w = width < 0 ? 0 : static_cast<std::size_t>(width);
    if (chars.size() < w) {
        return utf32ToUtf8(std::u32string(w - chars.size(), fillChar(fill)) + chars);
    }
    return utf32ToUtf8(chars.substr(chars.size() - w));
}

std::string PadRight(std::string_view text, std::int32_t width, std::string_view fill) {
    const std::u32string chars = utf8ToUtf32(text);
    const std::size_t w = width < 0 ? 0 : static_cast<std::size_t>(width);
    if (chars.size() < w) {
        return utf32ToUtf8(chars + std::u32string(w - chars.size(), fillChar(fill)));
    }
    return utf32ToUtf8(chars.substr(0, w));
}

std::int16_t StrSearch(std::string_view text, std::string_view find, std::int16_t start) {
    const std::size_t from = start <= 0 ? 1 : static_cast<std::size_t>(start);
    const std::u32string t = utf8ToUtf32(text);
    if (t.empty()) {
        return 0;
    }
    if (find.empty()) {
        return static_cast<std::int16_t>(from);
    }
    if (from > t.size()) {
        return 0;
    }
    // An occurrence that begins past the last 16-bit position cannot be told: none.
    const std::size_t at = t.find(utf8ToUtf32(find), from - 1);
    return at == std::u32string::npos || at + 1 > kLastPosition ? 0
                                                                : static_cast<std::int16_t>(at + 1);
}

std::int16_t StrSearchRev(std::string_view text, std::string_view find, std::int16_t start) {
    const std::u32string t = utf8ToUtf32(text);
    const std::u32string f = utf8ToUtf32(find);
    if (t.empty() || f.size() > t.size()) {
        return 0;
    }
    // 0-based latest start; no later than the last position a 16-bit answer can give.
    std::size_t last = std::min(t.size() - f.size(), kLastPosition - 1);
    if (start > 0) {
        last = std::min(last, static_cast<std::size_t>(start) - 1);
    }
    const std::size_t at = t.rfind(f, last);
    return at == std::u32string::npos ? 0 : static_cast<std::int16_t>(at + 1);
}

std::string ReplaceEachChar(std::string_view text, std::string_view find,
                            std::string_view replacement) {
    const std::u32string f = utf8ToUtf32(find);
    const std::u32string r = utf8ToUtf32(replacement);
    if (f.empty() || r.empty() || f.front() == r.front()) {
        return std::string(text);
    }
    // Each pass turns one more character into r[0], so the loop ends.
    std::u32string t = utf8ToUtf32(text);
    for (std::size_t at = t.find(f); at != std::u32string::npos; at = t.find(f)) {
        t[at] = r.front();
    }
    return utf32ToUtf8(t);
}

std::string GetLine(std::string_view text, std::int32_t lineNumber, std::int32_t width) {
    return utf32ToUtf8(wrapLines(text, lineNumber, width).first);
}

std::int32_t LineCount(std::string_view text, std::int32_t width) {
    return wrapLines(text, -1, width).second;
}

std::string MessageFill(std::string_view message, const std::vector<std::string>& elements) {
    std::string out;
    std::size_t i = 0;
    while (i < message.size()) {
        if (message[i] != '%') {
            out.push_back(message[i++]);
            continue;
        }
        std::size_t digits = 0;
        while (i + 1 + digits < message.size() && message[i + 1 + digits] >= '0' &&
               message[i + 1 + digits] <= '9') {
            ++digits;
        }
        // The longest leading run of the digits that names an element.
        bool replaced = false;
        for (std::size_t take = std::min<std::size_t>(digits, 9); take > 0; --take) {
            const std::size_t number = std::stoul(std::string(message.substr(i + 1, take)));
            if (number >= 1 && number <= elements.size()) {
                out += elements[number - 1];
                i += 1 + take;
                replaced = true;
                break;
            }
        }
        if (!replaced) {
            out.push_back(message[i++]);
        }
    }
    return out;
}

std::string LikePrefix(std::string_view pattern) {
    const std::size_t percent = pattern.find('%');
    return percent == std::string_view::npos ? trim(pattern)
                                             : std::string(pattern.substr(0, percent));
}

std::string LikePattern(std::string_view text, std::int32_t length) {
    const std::string trimmed = trim(text);
    // In 64 bits, so that no length, however far below zero, wraps round to a huge fill.
    const auto a = static_cast<std::int64_t>(charCount(trimmed));
    const std::int64_t l = length;
    const auto fill = [](std::int64_t n) {
        return std::string(n > 0 ? static_cast<std::size_t>(n) : 0, '%');
    };
    if (a == 0) {
        return fill(l);
    }
    if (l - 2 >= a) {
        return trimmed + fill(l - a);
    }
    if (a == l) {
        return trimmed;
    }
    return leftChars(trimmed, static_cast<std::size_t>(a - 1)) + "%";
}

}  // namespace vx::runtime
