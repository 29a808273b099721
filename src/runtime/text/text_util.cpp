/*
 * Implements the character-wise helpers. A text with no byte above 0x7F is handled on its bytes
 * directly; any other is converted to UTF-32 first. Case changes always go through UTF-32 and
 * shift letters by 0x20 in the ASCII and Latin-1 ranges. leftChars and rightChars both reduce to
 * midChars, which clamps out-of-range requests.
 */
#include "runtime/text/text_util.h"

#include "platform/os/text_encoding.h"

namespace vx::runtime {
namespace {

using platform::os::utf32ToUtf8;
using platform::os::utf8ToUtf32;

// Subtracts 0x20 for a-z and for U+00E0..U+00FE except U+00F7; every other code point is returned
// unchanged.
char32_t upperOf(char32_t c) {
    if (c >= U'a' && c <= U'z') {
        return c - 0x20;
    }
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) {
        return c - 0x20;
    }
    return c;
}

// Adds 0x20 for A-Z and for U+00C0..U+00DE except U+00D7.
char32_t lowerOf(char32_t c) {
    if (c >= U'A' && c <= U'Z') {
        return c + 0x20;
    }
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) {
        return c + 0x20;
    }
    return c;
}

// An empty text counts as ASCII.
bool isAscii(std::string_view text) {
    for (char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string trim(std::string_view text) {
    return trimLeft(trimRight(text));
}

std::string trimLeft(std::string_view text) {
    // Only U+0020 is removed; an empty or all-blank text gives "".
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string() : std::string(text.substr(first));
}

std::string trimRight(std::string_view text) {
    const std::size_t last = text.find_last_not_of(' ');
    return last == std::string_view::npos ? std::string() : std::string(text.substr(0, last + 1));
}

std::string toUpper(std::string_view text) {
    std::u32string chars = utf8ToUtf32(text);
    for (char32_t& c : chars) {
        c = upperOf(c);
    }
    return utf32ToUtf8(chars);
}

std::string toLower(std::string_view text) {
    std::u32string chars = utf8ToUtf32(text);
    for (char32_t& c : chars) {
        c = lowerOf(c);
    }
    return utf32ToUtf8(chars);
}

std::size_t charCount(std::string_view text) {
    return isAscii(text) ? text.size() : platform::os::utf8Length(text);
}

std::string leftChars(std::string_view text, std::size_t count) {
    return midChars(text, 1, count);
}

// Starts at position length - count + 1, e.g. "abcde" with count 2 starts at 4 and gives "de". A
// count at or above the length returns the whole text, which keeps the subtraction from wrapping.
std::string rightChars(std::string_view text, std::size_t count) {
    const std::size_t length = charCount(text);
    return count >= length ? std::string(text) : midChars(text, length - count + 1);
}

std::string midChars(std::string_view text, std::size_t start, std::size_t count) {
    // Position 0 is treated as position 1.
    if (start == 0) {
        start = 1;
    }
    if (isAscii(text)) {
        // Here byte positions are character positions, and substr clamps count, so npos reaches
        // the end.
        return start > text.size() ? std::string() : std::string(text.substr(start - 1, count));
    }
    const std::u32string chars = utf8ToUtf32(text);
    // A start past the last character gives "". Otherwise start - 1 is at most the size, so substr
    // cannot throw.
    if (start > chars.size()) {
        return {};
    }
    return utf32ToUtf8(std::u32string_view(chars).substr(start - 1, count));
}

std::string repeated(std::string_view text, std::size_t count) {
    std::string out;
    out.reserve(text.size() * count);
    for (std::size_t i = 0; i < count; ++i) {
        out += text;
    }
    return out;
}

}  // namespace vx::runtime
