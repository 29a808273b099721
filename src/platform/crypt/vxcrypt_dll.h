// VXCrypt.dll, the cipher library: one key at a time for the whole process, set by VXInitEnc
// and used by VXEncStr and VXDecStr, and a 16-bit checksum of a text.
//
// The cipher is AES-128 in CBC mode. Its key and initial vector are the two halves of
// HMAC-SHA256 keyed with the key material over the key's text exactly as given (blanks
// included), so a text always enciphers the same way under the same keys: the enciphered form
// has no room for a random vector. The plain text is padded to whole blocks of 16 bytes and no
// padding block is added. The enciphered text is Base64, 6 bits per character: with the encode
// flag cleared the standard alphabet with "=" padding; with it set the URL-safe alphabet ("-",
// "_") without padding, fit for cookies and web addresses. The plain flag chooses the padding
// of the plain text: cleared, blanks, which deciphering leaves for the caller to trim; set,
// NUL bytes, which deciphering removes, so that trailing blanks survive. Lengths count bytes.
//
// Buffers are filled like the fixed-size buffers of the library's callers: written from the
// start, never grown, the rest left as it was.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vx::platform::crypt {

// Results of the library calls.
inline constexpr std::int32_t kVXCryptOk = 0;
inline constexpr std::int32_t kVXCryptNoKey = -1;        // no key set yet
inline constexpr std::int32_t kVXCryptBadArgument = -2;  // length, size, context or buffer
inline constexpr std::int32_t kVXCryptBadText = -3;      // not an enciphered text
inline constexpr std::int32_t kVXCryptFailure = -4;      // the cipher itself failed

// Sets the key of later calls from `keyMaterial` and `key`. With no key, makes up a new one,
// 32 random hexadecimal digits in capitals, writes it into `keyBuffer` (followed by a NUL
// when there is room; the buffer must hold 32 characters, as a buffer of 33 blanks does) and
// sets that one; with a key `keyBuffer` is not touched (callers pass "0"). `keyBits` must be
// 128 and `mode` 0. Answers kVXCryptOk or kVXCryptBadArgument (the key then stays as it was).
std::int32_t VXInitEnc(std::string_view keyMaterial, std::optional<std::string_view> key,
                       std::string& keyBuffer, std::int32_t keyBits, std::int32_t mode);

// Enciphers the first `length` bytes of `plain` under the key set and writes the enciphered
// text into `output`, followed by a NUL when there is room. `context` must be 0. Answers
// kVXCryptOk; kVXCryptBadArgument when `length` is negative or longer than `plain` or the
// text does not fit `output` (then left as it was); kVXCryptNoKey; kVXCryptFailure.
std::int32_t VXEncStr(std::int32_t context, std::int32_t length, std::string_view plain,
                      std::string& output, bool plainFlag, bool encodeFlag);

// Deciphers the first `length` bytes (a multiple of 16) enciphered in `enciphered` (blanks
// around it and anything from a NUL on are ignored) and writes the plain text into `output`,
// with no NUL after it. `context` must be 0. Answers kVXCryptOk; kVXCryptBadText when the text
// is not in the encode flag's alphabet; kVXCryptBadArgument when `length` is not a multiple
// of 16, exceeds what the text holds or does not fit `output`; kVXCryptNoKey;
// kVXCryptFailure. `output` is left as it was on any failure. A wrong key is not detected: it
// gives other bytes.
std::int32_t VXDecStr(std::int32_t context, std::int32_t length, std::string_view enciphered,
                      std::string& output, bool plainFlag, bool encodeFlag);

// The CRC-16/CCITT-FALSE checksum (polynomial 0x1021, start 0xFFFF) of the bytes of `text`,
// as a signed 16-bit number.
std::int16_t VXCheckSum(std::string_view text);

}  // namespace vx::platform::crypt
