// PBKDF2-HMAC-SHA256 password hashes over OpenSSL.
#include "platform/crypt/password_hash.h"

#include <charconv>
#include <stdexcept>
#include <vector>

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include "platform/crypt/secure_random.h"

namespace vx::platform::crypt {
namespace {

// Builds and checks stored password texts. hashPassword draws a fresh salt and runs derive;
// verifyPassword splits the stored text on '$', checks each part, and runs derive again with the
// stored salt and count. Both use the same derive, so the comparison is digit for digit in capital
// hexadecimal.
constexpr std::string_view kScheme = "pbkdf2-sha256";
constexpr int kMaxIterations = 10000000;  // a tampered count must not hang the check
constexpr std::size_t kHashBytes = 32;

// The derived key in capital hexadecimal digits.
std::string derive(std::string_view password, std::string_view salt, int iterations) {
    unsigned char key[kHashBytes];
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                          reinterpret_cast<const unsigned char*>(salt.data()),
                          static_cast<int>(salt.size()), iterations, EVP_sha256(), sizeof key,
                          key) != 1) {
        throw std::runtime_error("The password hash could not be computed");
    }
    // One byte more than the 64 digits, for the terminating NUL that the hex writer adds; the
    // resize below drops it.
    std::string text(kHashBytes * 2 + 1, '\0');
    std::size_t written = 0;
    OPENSSL_buf2hexstr_ex(text.data(), text.size(), &written, key, sizeof key, '\0');
    OPENSSL_cleanse(key, sizeof key);
    text.resize(kHashBytes * 2);
    return text;
}

}  // namespace

std::string hashPassword(std::string_view password, int iterations) {
    if (iterations < 1 || iterations > kMaxIterations) {
        throw std::invalid_argument("Iteration count out of range");
    }
    // The salt goes into PBKDF2 as its 32-character text, not as decoded bytes, so verifyPassword
    // can pass the stored part unchanged.
    const std::string salt = randomHex(32);
    return std::string(kScheme) + "$" + std::to_string(iterations) + "$" + salt + "$" +
           derive(password, salt, iterations);
}

bool verifyPassword(std::string_view password, std::string_view stored) {
    std::vector<std::string_view> parts;
    // Splits on every '$': "a$b$c$d" gives four parts, a trailing '$' adds an empty part, and a
    // text without '$' gives a single part.
    for (std::size_t start = 0;;) {
        const std::size_t end = stored.find('$', start);
        parts.push_back(stored.substr(start, end - start));
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
    if (parts.size() != 4 || parts[0] != kScheme || parts[2].empty() ||
        parts[3].size() != kHashBytes * 2) {
        return false;
    }
    int iterations = 0;
    const std::string_view count = parts[1];
    const auto [end, error] =
        std::from_chars(count.data(), count.data() + count.size(), iterations);
    // The whole count must be the digits of an int: "600000x" stops short of the end and "-5"
    // falls below 1, so both give false.
    if (error != std::errc() || end != count.data() + count.size() || iterations < 1 ||
        iterations > kMaxIterations) {
        return false;
    }
    const std::string expected = derive(password, parts[2], iterations);
    // Both texts are 64 characters here, by the check on parts[3] above.
    return CRYPTO_memcmp(expected.data(), parts[3].data(), expected.size()) == 0;
}

}  // namespace vx::platform::crypt
