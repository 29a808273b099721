// Random values for secrets (cipher keys, key material, salts, tokens), drawn from the
// operating system's cryptographic generator through OpenSSL, never from a seeded sequence.
#pragma once

#include <cstddef>
#include <string>

namespace vx::platform::crypt {

// `count` random bytes. Throws std::runtime_error when the generator cannot deliver.
std::string randomBytes(std::size_t count);

// `digits` random hexadecimal digits in capitals ("0"-"9", "A"-"F"). Throws as randomBytes.
std::string randomHex(std::size_t digits);

}  // namespace vx::platform::crypt
