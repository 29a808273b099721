// VXCrypt over the cipher library: key set-up, enciphering and deciphering with the buffer
// sizes and length arithmetic the library's callers have always used.
#include "data/secrets/vx_crypt.h"

#include <optional>
#include <stdexcept>

#include "data/secrets/secret_settings.h"
#include "data/secrets/vx_crp_dum.h"
#include "platform/crypt/vxcrypt_dll.h"
#include "runtime/text/text_util.h"

namespace vx::data {
namespace {

namespace crypt = platform::crypt;

constexpr std::size_t kKeyLength = 32;
constexpr std::int32_t kKeyBits = 128;

// Plain bytes that an enciphered text of `length` characters holds: 6 bits a character,
// rounded to the nearest whole byte, halves to even.
std::size_t plainLength(std::size_t length) {
    std::size_t bytes = length * 6 / 8;
    const std::size_t remainder = length * 6 % 8;
    if (remainder > 4 || (remainder == 4 && bytes % 2 == 1)) {
        ++bytes;
    }
    return bytes;
}

}  // namespace

std::string VXCrypt::InitEncript(std::string_view key) {
    const std::string material = cipherKeyMaterial();
    std::string unused = "0";
    if (runtime::charCount(runtime::trim(key)) == kKeyLength) {
        crypt::VXInitEnc(material, key, unused, kKeyBits, 0);
        return "";
    }
    std::string buffer(kKeyLength + 1, ' ');
    if (crypt::VXInitEnc(material, std::nullopt, buffer, kKeyBits, 0) != crypt::kVXCryptOk) {
        // Going on would key the cipher with blanks.
        throw std::runtime_error("The cipher could not make up a key");
    }
    const std::string madeUp = buffer.substr(0, kKeyLength);
    crypt::VXInitEnc(material, madeUp, unused, kKeyBits, 0);
    return madeUp;
}

std::string VXCrypt::Encript(std::string_view plain) {
    std::string text = runtime::trim(plain);
    if (m_useCheckSum) {
        text += checkSumText(text);
    }
    const std::size_t length = text.size();
    std::string buffer(length * 2 - (length % 16) * 2 + 33, ' ');
    crypt::VXEncStr(0, static_cast<std::int32_t>(length), text, buffer, m_plainFormat != 3,
                    m_encodeFormat == 2);
    buffer.resize(buffer.find('\0') == std::string::npos ? buffer.size() : buffer.find('\0'));
    return runtime::trim(buffer);
}

std::int16_t VXCrypt::Decript(std::string_view enciphered, std::string& plain) {
    const std::size_t n = plainLength(runtime::trim(enciphered).size());
    const std::size_t m = n - n % 16;
    std::string buffer(n + 1, ' ');
    // The library's answer is not looked at: a text it refuses leaves the buffer blank.
    crypt::VXDecStr(0, static_cast<std::int32_t>(m), std::string(enciphered) + "    ", buffer,
                    m_plainFormat != 3, m_encodeFormat == 2);
    std::string text = runtime::trim(std::string_view(buffer).substr(0, m));
    if (m_useCheckSum) {
        const std::size_t split = text.size() < 6 ? 0 : text.size() - 6;
        if (text.size() < 6 || text.substr(split) != checkSumText(text.substr(0, split))) {
            plain.clear();
            return -1;
        }
        text.resize(split);
    }
    plain = std::move(text);
    return 0;
}

std::int16_t VXCrypt::InitEncriptWEB(bool require, std::string_view cookieName) {
    const std::string cookie = readCookie(cookieName);
    if (cookie.empty() && require) {
        return -1;
    }
    const std::string key = InitEncript(cookie);
    if (runtime::charCount(key) == kKeyLength) {
        writeCookie(cookieName, key, "/", "");
    }
    return 0;
}

std::string VXCrypt::checkSumText(std::string_view text) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    const std::int32_t value = crypt::VXCheckSum(text) + 0xF000000;
    std::string digits(6, '0');
    for (int i = 0; i < 6; ++i) {
        digits[static_cast<std::size_t>(5 - i)] = kDigits[(value >> (4 * i)) & 0xF];
    }
    return digits;
}

VXCrypt& vxCrypt() {
    static VXCrypt instance;
    return instance;
}

}  // namespace vx::data
