// VXCrypt: the program's cipher of configured passwords over the cipher library, with the
// library's flags chosen by three properties. One instance serves the whole program; the key
// material of every key comes from the program's secret settings.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vx::data {

class VXCrypt {
public:
    VXCrypt() = default;
    VXCrypt(const VXCrypt&) = delete;
    VXCrypt& operator=(const VXCrypt&) = delete;

    // Form of the enciphered text: 2 sets the library's encode flag (URL-safe Base64), any
    // other value clears it (standard Base64).
    std::int16_t EncodeFormat() const { return m_encodeFormat; }
    void setEncodeFormat(std::int16_t format) { m_encodeFormat = format; }

    // Form of the plain text: 3 clears the library's plain flag, any other value sets it.
    std::int16_t PlainFormat() const { return m_plainFormat; }
    void setPlainFormat(std::int16_t format) { m_plainFormat = format; }

    // Whether a six-character checksum travels with the plain text.
    bool UseCheckSum() const { return m_useCheckSum; }
    void setUseCheckSum(bool use) { m_useCheckSum = use; }

    // Sets the key: `key` itself, blanks and all, when it has 32 characters once trimmed
    // (answers ""); otherwise a new key made up by the library, which it answers. Throws
    // std::runtime_error when the key material has to be stored and cannot be.
    std::string InitEncript(std::string_view key);

    // `plain` without surrounding blanks (and with its checksum text when UseCheckSum),
    // enciphered under the key set.
    std::string Encript(std::string_view plain);

    // Deciphers `enciphered` into `plain`: 0, or -1 when UseCheckSum and the checksum does not
    // match (`plain` is then ""). Only as many plain characters as the enciphered length
    // allows come out, surrounding blanks removed; malformed text gives "" and never fails.
    std::int16_t Decript(std::string_view enciphered, std::string& plain);

    // Keys the cipher from the cookie `cookieName`: -1 when the cookie is empty and `require`
    // is set; otherwise 0, after InitEncript(cookie) and, when that made up a key, storing it
    // in the cookie.
    std::int16_t InitEncriptWEB(bool require, std::string_view cookieName);

    // The checksum text of `text`: the last six capital hexadecimal digits of the library's
    // signed 16-bit checksum plus 0xF000000.
    static std::string checkSumText(std::string_view text);

private:
    std::int16_t m_encodeFormat = 1;
    std::int16_t m_plainFormat = 3;
    bool m_useCheckSum = false;
};

// The program-wide instance, created on first use.
VXCrypt& vxCrypt();

}  // namespace vx::data
