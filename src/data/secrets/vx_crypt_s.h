// VXCryptS: ready-made combinations of the settings of the program-wide VXCrypt instance.
// The connection opening deciphers the configured password with decipherWithKey; the
// administration commands encipher with encipherWithKey under a key from newKey.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vx::data {

// Deciphers `enciphered` with `key` (encode format 1, no checksum, plain format 3): the plain
// text, or "" when deciphering fails. A key that is not 32 characters once trimmed is replaced
// by a new one made up by the library, so the result is then not the password.
std::string decipherWithKey(std::string_view enciphered, std::string_view key);

// Enciphers `plain` with `key` under the same settings.
std::string encipherWithKey(std::string_view plain, std::string_view key);

// Enciphers `plain` with the key last set, with the checksum.
std::string encipher(std::string_view plain);

// Deciphers `enciphered` with the key last set, with the checksum; `result` receives 0 or -1
// (checksum mismatch, and the answer is then "").
std::string decipher(std::string_view enciphered, std::int16_t& result);

// The same with explicit settings.
std::string encipherWith(std::string_view plain, std::string_view key, std::int16_t encodeFormat,
                         std::int16_t plainFormat, bool useCheckSum);
std::string decipherWith(std::string_view enciphered, std::string_view key,
                         std::int16_t encodeFormat, std::int16_t plainFormat, bool useCheckSum);

// A new key made up by the library (32 characters).
std::string newKey();

// Makes `key` the key of the instance; answers "" when it was used, or the key made up in its
// place.
std::string setKey(std::string_view key);

// Enciphers or deciphers, with the checksum, under the built-in key material as the key
// (`useCookie` false) or the web cookie "VX_SESSION_ID" (true); deciphering "" gives "". A
// desktop program has no cookies: enciphering then uses a new session key made up for it and
// deciphering, which requires the cookie, gives "".
std::string encipherBuiltIn(std::string_view plain, bool useCookie);
std::string decipherBuiltIn(std::string_view enciphered, bool useCookie);

}  // namespace vx::data
