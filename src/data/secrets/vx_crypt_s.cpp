// VXCryptS: the settings combinations of the program-wide VXCrypt instance.
#include "data/secrets/vx_crypt_s.h"

#include "data/secrets/secret_settings.h"
#include "data/secrets/vx_crypt.h"
#include "runtime/text/text_util.h"

namespace vx::data {
namespace {

constexpr const char* kSessionCookie = "VX_SESSION_ID";

// Every helper below goes through this because the instance is shared: settings left by an earlier
// call stay in force, so each helper sets all three before it keys or ciphers.
VXCrypt& configured(std::int16_t encodeFormat, bool useCheckSum, std::int16_t plainFormat) {
    VXCrypt& cipher = vxCrypt();
    cipher.setEncodeFormat(encodeFormat);
    cipher.setUseCheckSum(useCheckSum);
    cipher.setPlainFormat(plainFormat);
    return cipher;
}

// Keys the instance with the key material or from the session cookie; false when the cookie
// is required and missing.
bool keyBuiltIn(VXCrypt& cipher, bool useCookie, bool requireCookie) {
    if (useCookie) {
        // InitEncriptWEB answers -1 only when the cookie is empty and `requireCookie` is set, so
        // with `requireCookie` false this always answers true.
        return cipher.InitEncriptWEB(requireCookie, kSessionCookie) == 0;
    }
    // The answer of InitEncript is dropped: when the key material is not 32 characters once
    // trimmed, a key made up by the library is used in its place and is not kept anywhere.
    cipher.InitEncript(cipherKeyMaterial());
    return true;
}

}  // namespace

std::string decipherWithKey(std::string_view enciphered, std::string_view key) {
    // Encode format 1 gives standard Base64, since only 2 selects URL-safe, and plain format 3
    // clears the library's plain flag.
    return decipherWith(enciphered, key, 1, 3, false);
}

std::string encipherWithKey(std::string_view plain, std::string_view key) {
    return encipherWith(plain, key, 1, 3, false);
}

std::string encipher(std::string_view plain) {
    // No key is set here; the text is enciphered under whatever key setKey, newKey or an earlier
    // keyed helper left in the instance.
    return configured(1, true, 3).Encript(plain);
}

std::string decipher(std::string_view enciphered, std::int16_t& result) {
    std::string plain;
    result = configured(1, true, 3).Decript(enciphered, plain);
    return plain;
}

std::string encipherWith(std::string_view plain, std::string_view key, std::int16_t encodeFormat,
                         std::int16_t plainFormat, bool useCheckSum) {
    VXCrypt& cipher = configured(encodeFormat, useCheckSum, plainFormat);
    // The made-up key that InitEncript answers for a key of the wrong length is dropped, so the
    // text is then enciphered under a key the caller never sees.
    cipher.InitEncript(key);
    return cipher.Encript(plain);
}

std::string decipherWith(std::string_view enciphered, std::string_view key,
                         std::int16_t encodeFormat, std::int16_t plainFormat, bool useCheckSum) {
    VXCrypt& cipher = configured(encodeFormat, useCheckSum, plainFormat);
    cipher.InitEncript(key);
    std::string plain;
    return cipher.Decript(enciphered, plain) == 0 ? plain : "";
}

std::string newKey() {
    // An empty key trims to zero characters, not 32, so the library always makes up a key here and
    // answers it.
    return vxCrypt().InitEncript("");
}

std::string setKey(std::string_view key) {
    return vxCrypt().InitEncript(key);
}

std::string encipherBuiltIn(std::string_view plain, bool useCookie) {
    VXCrypt& cipher = configured(1, true, 3);
    // The answer of keyBuiltIn is ignored because a cookie that is not required never makes it
    // fail.
    keyBuiltIn(cipher, useCookie, false);
    return cipher.Encript(plain);
}

std::string decipherBuiltIn(std::string_view enciphered, bool useCookie) {
    // Blank input answers "" before any keying, so a missing cookie is not looked for in that
    // case.
    if (runtime::trim(enciphered).empty()) {
        return "";
    }
    VXCrypt& cipher = configured(1, true, 3);
    std::string plain;
    // The short circuit skips Decript when the required cookie is missing.
    if (!keyBuiltIn(cipher, useCookie, true) || cipher.Decript(enciphered, plain) != 0) {
        return "";
    }
    return plain;
}

}  // namespace vx::data
