// Conversions between the program's inner text (UTF-8) and the encodings found at its edges:
// the ANSI code page of Windows machines (Windows-1252), UTF-16 little-endian and UTF-32 for
// character-wise work. Nothing here throws on malformed input.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vx::platform::os {

// Decodes UTF-8; every byte of a malformed sequence becomes U+FFFD.
std::u32string utf8ToUtf32(std::string_view text);

// Encodes code points as UTF-8; surrogates and values past U+10FFFF become U+FFFD.
std::string utf32ToUtf8(std::u32string_view text);

// True when `bytes` is well-formed UTF-8 (overlong forms and surrogates rejected).
bool isValidUtf8(std::string_view bytes);

// Number of code points of a UTF-8 text (a malformed byte counts as one).
std::size_t utf8Length(std::string_view text);

// Windows-1252 bytes to UTF-8. The five bytes that the code page leaves undefined map to the
// C1 controls of the same value, as Windows does, so that every byte survives a round trip.
std::string cp1252ToUtf8(std::string_view bytes);

// UTF-8 to Windows-1252 bytes; a character the code page lacks becomes `replacement`.
std::string utf8ToCp1252(std::string_view text, char replacement = '?');

// UTF-16 little-endian bytes to UTF-8; an odd last byte is dropped, lone surrogates become
// U+FFFD.
std::string utf16leToUtf8(std::string_view bytes);

// UTF-8 to UTF-16 little-endian bytes, without a byte-order mark.
std::string utf8ToUtf16le(std::string_view text);

// Decodes a whole text file as Windows does for profile files: a UTF-16 LE or UTF-8 byte-order
// mark decides; otherwise well-formed UTF-8 is taken as such and anything else as Windows-1252.
std::string decodeTextFile(std::string_view bytes);

}  // namespace vx::platform::os
