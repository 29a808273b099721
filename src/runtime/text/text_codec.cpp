/*
 * Implements the codec functions over the runtime's string helpers. Quote escaping and unescaping
 * are both single calls to StrReplace. Base64 converts the UTF-8 text to Windows-1252 bytes and
 * walks them in 3-byte groups, using one 64-character table for both directions. The command-line,
 * LIKE and blank helpers work byte by byte on the text they are given.
 */
#include "runtime/text/text_codec.h"

#include <array>
#include <cstdint>

#include "platform/os/text_encoding.h"
#include "runtime/text/string_functions.h"
#include "runtime/text/text_util.h"

namespace vx::runtime {
namespace {

// Both EscapeQuotes and UnescapeQuotes use this sequence, so the two directions stay in step.
constexpr std::string_view kQuoteEscape = "@\\qt";
// Each character's index is its 6-bit value, e.g. 'A' is 0, 'a' is 26, '0' is 52 and '/' is 63.
constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Gives a character's position in kAlphabet, or -1 for any other character, '=' included.
// Base64Decode rejects its whole input on -1.
int sextet(char c) {
    const std::size_t at = kAlphabet.find(c);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

}  // namespace

std::string EscapeQuotes(std::string_view text) {
    return StrReplace(text, "\"", kQuoteEscape);
}

std::string UnescapeQuotes(std::string_view text) {
    return StrReplace(text, kQuoteEscape, "\"");
}

// Packs each run of up to three bytes into a 24-bit group and emits four 6-bit indices; missing
// trailing bytes count as zero and their places become '='. Example: 'M','a' (0x4D, 0x61) make
// group 0x4D6100, which gives indices 19, 22 and 4 plus one '=', so "TWE=".
std::string Base64Encode(std::string_view text) {
    const std::string bytes = platform::os::utf8ToCp1252(text);
    std::string out;
    // Four characters for each started group of three bytes, e.g. 4 bytes reserve 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        // Casting to uint8_t first keeps bytes above 0x7F from sign-extending into the group.
        std::uint32_t group = static_cast<std::uint8_t>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) {
            group |= static_cast<std::uint8_t>(bytes[i + 1]) << 8;
        }
        if (i + 2 < bytes.size()) {
            group |= static_cast<std::uint8_t>(bytes[i + 2]);
        }
        out.push_back(kAlphabet[(group >> 18) & 63]);
        out.push_back(kAlphabet[(group >> 12) & 63]);
        // The third character exists only when a second byte does, and the fourth only when a
        // third does.
        out.push_back(i + 1 < bytes.size() ? kAlphabet[(group >> 6) & 63] : '=');
        out.push_back(i + 2 < bytes.size() ? kAlphabet[group & 63] : '=');
    }
    return out;
}

// Returns "" when the length is not a multiple of four or when any character is outside the
// alphabet. '=' is accepted only in the third and fourth places of the last group, and after one
// '=' every later character must be '=' too. Example: "TWE=" gives 19, 22, 4 and padding 1, so
// group 0x4D6100 and the bytes 0x4D, 0x61.
std::string Base64Decode(std::string_view encoded) {
    if (encoded.size() % 4 != 0) {
        return {};
    }
    std::string bytes;
    bytes.reserve(encoded.size() / 4 * 3);
    for (std::size_t i = 0; i < encoded.size(); i += 4) {
        const bool last = i + 4 == encoded.size();
        std::array<int, 4> v{};
        int padding = 0;
        for (int j = 0; j < 4; ++j) {
            const char c = encoded[i + j];
            if (c == '=' && last && j >= 2) {
                ++padding;
                v[j] = 0;
                continue;
            }
            v[j] = padding > 0 ? -1 : sextet(c);
            if (v[j] < 0) {
                return {};
            }
        }
        const std::uint32_t group = (v[0] << 18) | (v[1] << 12) | (v[2] << 6) | v[3];
        bytes.push_back(static_cast<char>((group >> 16) & 0xFF));
        // Padding 2 drops the last two bytes of the group, and padding 1 drops the last byte.
        if (padding < 2) {
            bytes.push_back(static_cast<char>((group >> 8) & 0xFF));
        }
        if (padding < 1) {
            bytes.push_back(static_cast<char>(group & 0xFF));
        }
    }
    return platform::os::cp1252ToUtf8(bytes);
}

// For a quoted token, doubled quotes become one and the first lone quote ends the token; restAt
// skips that quote. Example: the text "a""b" c gives a"b and leaves "c ". An unterminated quote
// takes the rest as the token and leaves a single blank.
std::string NextArgument(std::string& text) {
    std::string token;
    std::size_t restAt = 0;
    if (!text.empty() && text.front() == '"') {
        std::size_t i = 1;
        for (; i < text.size(); ++i) {
            if (text[i] == '"') {
                if (i + 1 < text.size() && text[i + 1] == '"') {
                    token.push_back('"');
                    ++i;
                    continue;
                }
                break;
            }
            token.push_back(text[i]);
        }
        restAt = i + 1;
    } else {
        const std::size_t blank = text.find(' ');
        if (blank == std::string::npos) {
            return {};
        }
        token = text.substr(0, blank);
        restAt = blank + 1;
    }
    // The appended blank gives a final unquoted token the terminating blank that the next call
    // needs, e.g. "b" becomes "b ".
    text = trim(restAt < text.size() ? std::string_view(text).substr(restAt) : std::string_view()) +
           " ";
    return token;
}

// Example: " ab%c_ " becomes "*ab*c?*"; the added outer '*' characters pass through the loop
// unchanged.
std::string LikeToPattern(std::string_view likePattern) {
    std::string out = "*" + trim(likePattern) + "*";
    for (char& c : out) {
        if (c == '%') {
            c = '*';
        } else if (c == '_') {
            c = '?';
        }
    }
    return out;
}

// A blank is kept only when the previous output character is not a blank, so leading and trailing
// runs shrink too, e.g. "  a   b " becomes " a b ". Tabs are not blanks here.
std::string SqueezeSpaces(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c != ' ' || out.empty() || out.back() != ' ') {
            out.push_back(c);
        }
    }
    return out;
}

}  // namespace vx::runtime
