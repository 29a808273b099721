// Random bytes and hexadecimal texts from OpenSSL's generator.
#include "platform/crypt/secure_random.h"

#include <algorithm>
#include <climits>
#include <stdexcept>

#include <openssl/crypto.h>
#include <openssl/rand.h>

namespace vx::platform::crypt {

// Fills byte strings from OpenSSL's RAND_bytes and turns them into capital hexadecimal digits.
// randomBytes asks for at most INT_MAX bytes per call, since RAND_bytes takes an int count, and
// throws on the first failure. randomHex draws (digits + 1) / 2 bytes and cuts the hex text to
// `digits`: 5 digits draw 3 bytes, give 6 digits and keep the first 5.
std::string randomBytes(std::size_t count) {
    std::string bytes(count, '\0');
    std::size_t done = 0;
    while (done < count) {
        const std::size_t chunk = std::min<std::size_t>(count - done, INT_MAX);
        if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data() + done),
                       static_cast<int>(chunk)) != 1) {
            throw std::runtime_error("The system's random generator failed");
        }
        done += chunk;
    }
    return bytes;
}

std::string randomHex(std::size_t digits) {
    const std::string bytes = randomBytes((digits + 1) / 2);
    std::string text(bytes.size() * 2 + 1, '\0');
    std::size_t written = 0;
    if (OPENSSL_buf2hexstr_ex(text.data(), text.size(), &written,
                              reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                              '\0') != 1) {
        throw std::runtime_error("Random digits could not be written");
    }
    text.resize(digits);
    return text;
}

}  // namespace vx::platform::crypt
