// Salted password hashes for secrets that are only ever compared, never read back (the access
// code): PBKDF2-HMAC-SHA256, stored as one text that carries its own iteration count and salt,
// "pbkdf2-sha256$<iterations>$<salt>$<64 hexadecimal digits>".
#pragma once

#include <string>
#include <string_view>

namespace vx::platform::crypt {

// Iterations of a new hash: slow enough to make guessing a short code expensive, quick
// enough for one check at start-up.
inline constexpr int kPasswordHashIterations = 600000;

// The stored text of `password` under a fresh random salt. Throws std::invalid_argument for
// an iteration count below 1 or above 10 000 000, std::runtime_error when the generator or the
// hash fails.
std::string hashPassword(std::string_view password, int iterations = kPasswordHashIterations);

// True when `stored` (as hashPassword gives it) is the hash of `password`. The comparison
// takes the same time wherever the texts differ; a malformed or tampered text (wrong scheme,
// an iteration count out of range, a hash that is not 64 hexadecimal digits) gives false.
bool verifyPassword(std::string_view password, std::string_view stored);

}  // namespace vx::platform::crypt
