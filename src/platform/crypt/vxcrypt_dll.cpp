// The cipher library over OpenSSL: AES-128-CBC with a key and vector derived from the key
// material and the key, Base64 enciphered texts, and a CRC-16 checksum.
#include "platform/crypt/vxcrypt_dll.h"

#include <algorithm>
#include <exception>
#include <memory>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include "platform/crypt/secure_random.h"

namespace vx::platform::crypt {
namespace {

// Keeps one process-wide cipher key and uses it for block-padded text encryption. VXInitEnc
// derives an AES key and vector from the key material and a given or freshly made key, and stores
// them in currentKey. VXEncStr pads the text to whole blocks, enciphers it and writes Base64 into
// the caller's buffer, and VXDecStr reverses this. Both report kVXCryptNoKey until an init has
// succeeded, and each later init replaces the key; VXCheckSum needs no key.
constexpr std::size_t kBlock = 16;
// Without a key, VXInitEnc writes a made-up key of 32 hexadecimal digits into keyBuffer, so the
// buffer must hold at least that many.
constexpr std::size_t kMadeUpKeyLength = 32;

struct CipherKey {
    unsigned char key[kBlock];
    unsigned char vector[kBlock];
};

// The key of the process, as a loaded library would hold it.
std::optional<CipherKey>& currentKey() {
    static std::optional<CipherKey> key;
    return key;
}

// HMAC-SHA256 keyed by the key material over the key gives 32 bytes: the first 16 become the AES
// key and the last 16 the vector. The result is false when HMAC fails or yields another length.
bool deriveKey(std::string_view keyMaterial, std::string_view key, CipherKey& derived) {
    // An empty view may carry a null data pointer; kNothing gives HMAC a valid address for zero
    // bytes.
    static const char kNothing = '\0';
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestLength = 0;
    const bool done =
        HMAC(EVP_sha256(), keyMaterial.empty() ? &kNothing : keyMaterial.data(),
             static_cast<int>(keyMaterial.size()),
             reinterpret_cast<const unsigned char*>(key.empty() ? &kNothing : key.data()),
             key.size(), digest, &digestLength) != nullptr &&
        digestLength == 2 * kBlock;
    if (done) {
        std::copy(digest, digest + kBlock, derived.key);
        std::copy(digest + kBlock, digest + 2 * kBlock, derived.vector);
    }
    OPENSSL_cleanse(digest, sizeof digest);
    return done;
}

// AES-128-CBC over whole blocks, without padding; nullopt when OpenSSL fails.
std::optional<std::string> runCipher(const CipherKey& key, std::string_view data, bool encrypt) {
    const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(
        EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    // The buffer has room for one extra block, since the EVP update and final calls may write past
    // the input size; it is cut back to what was written.
    std::string out(data.size() + kBlock, '\0');
    int written = 0;
    int finalWritten = 0;
    auto* outBytes = reinterpret_cast<unsigned char*>(out.data());
    // With padding off, an input that is not a whole number of 16-byte blocks makes the final call
    // fail, which gives nullopt.
    if (!context ||
        EVP_CipherInit_ex(context.get(), EVP_aes_128_cbc(), nullptr, key.key, key.vector,
                          encrypt ? 1 : 0) != 1 ||
        EVP_CIPHER_CTX_set_padding(context.get(), 0) != 1 ||
        EVP_CipherUpdate(context.get(), outBytes, &written,
                         reinterpret_cast<const unsigned char*>(data.data()),
                         static_cast<int>(data.size())) != 1 ||
        EVP_CipherFinal_ex(context.get(), outBytes + written, &finalWritten) != 1) {
        return std::nullopt;
    }
    out.resize(static_cast<std::size_t>(written + finalWritten));
    return out;
}

constexpr std::string_view kStandardAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::string_view kUrlSafeAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

std::string toBase64(std::string_view bytes, bool urlSafe) {
    const std::string_view alphabet = urlSafe ? kUrlSafeAlphabet : kStandardAlphabet;
    std::string text;
    // Example: the byte 0x4D gives 'T' from its top six bits, then 'Q' from its last two bits
    // shifted left by four; padding makes "TQ==", and the URL-safe form stays "TQ". Only the low
    // bits of `bits` are read, so bits shifted out of the 32 do no harm.
    std::uint32_t bits = 0;
    int count = 0;
    for (const char c : bytes) {
        bits = (bits << 8) | static_cast<unsigned char>(c);
        count += 8;
        while (count >= 6) {
            count -= 6;
            text += alphabet[(bits >> count) & 0x3F];
        }
    }
    if (count > 0) {
        text += alphabet[(bits << (6 - count)) & 0x3F];
    }
    while (!urlSafe && text.size() % 4 != 0) {
        text += '=';
    }
    return text;
}

// The bytes of a Base64 text in the chosen alphabet; nullopt for any other text.
std::optional<std::string> fromBase64(std::string_view text, bool urlSafe) {
    if (!urlSafe) {
        if (text.size() % 4 != 0) {
            return std::nullopt;
        }
        for (int pad = 0; pad < 2 && !text.empty() && text.back() == '='; ++pad) {
            text.remove_suffix(1);
        }
    }
    // A lone last character (a length of 4n+1) carries only six bits, never a whole byte, so no
    // valid text ends that way.
    if (text.size() % 4 == 1) {
        return std::nullopt;
    }
    const std::string_view alphabet = urlSafe ? kUrlSafeAlphabet : kStandardAlphabet;
    std::string bytes;
    std::uint32_t bits = 0;
    int count = 0;
    for (const char c : text) {
        const std::size_t value = alphabet.find(c);
        if (value == std::string_view::npos) {
            return std::nullopt;
        }
        bits = (bits << 6) | static_cast<std::uint32_t>(value);
        count += 6;
        // A byte is emitted each time eight bits have gathered: "TQ" gives 19 then 16, which make
        // twelve bits and the byte 0x4D, and the four bits left over are dropped.
        if (count >= 8) {
            count -= 8;
            bytes += static_cast<char>((bits >> count) & 0xFF);
        }
    }
    return bytes;
}

std::string_view trimBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

std::int32_t VXInitEnc(std::string_view keyMaterial, std::optional<std::string_view> key,
                       std::string& keyBuffer, std::int32_t keyBits, std::int32_t mode) {
    // Only 128-bit keys and mode 0 are accepted.
    if (keyBits != 128 || mode != 0 || (!key && keyBuffer.size() < kMadeUpKeyLength)) {
        return kVXCryptBadArgument;
    }
    try {
        const std::string madeUp = key ? std::string() : randomHex(kMadeUpKeyLength);
        CipherKey derived{};
        if (!deriveKey(keyMaterial, key ? *key : madeUp, derived)) {
            return kVXCryptFailure;
        }
        currentKey() = derived;
        OPENSSL_cleanse(&derived, sizeof derived);
        if (!key) {
            // The made-up key replaces the buffer's first 32 characters, followed by a NUL when
            // the buffer is longer.
            keyBuffer.replace(0, madeUp.size(), madeUp);
            if (keyBuffer.size() > madeUp.size()) {
                keyBuffer[madeUp.size()] = '\0';
            }
        }
        return kVXCryptOk;
    } catch (const std::exception&) {
        return kVXCryptFailure;  // the random generator failed
    }
}

std::int32_t VXEncStr(std::int32_t context, std::int32_t length, std::string_view plain,
                      std::string& output, bool plainFlag, bool encodeFlag) {
    if (context != 0 || length < 0 || static_cast<std::size_t>(length) > plain.size()) {
        return kVXCryptBadArgument;
    }
    if (!currentKey()) {
        return kVXCryptNoKey;
    }
    // Only the first `length` characters are enciphered, padded to a multiple of 16 with NULs when
    // plainFlag is set and with spaces otherwise. A length of 20 gets 12 pad characters, 32 bytes
    // in all, which Base64 turns into 44 characters (43 plus one '=').
    std::string blocks(plain.substr(0, static_cast<std::size_t>(length)));
    blocks.append((kBlock - blocks.size() % kBlock) % kBlock, plainFlag ? '\0' : ' ');
    const std::optional<std::string> enciphered = runCipher(*currentKey(), blocks, true);
    OPENSSL_cleanse(blocks.data(), blocks.size());
    if (!enciphered) {
        return kVXCryptFailure;
    }
    const std::string text = toBase64(*enciphered, encodeFlag);
    // The output buffer is never grown, so it must already hold the whole text; a NUL follows the
    // text when room remains.
    if (text.size() > output.size()) {
        return kVXCryptBadArgument;
    }
    output.replace(0, text.size(), text);
    if (output.size() > text.size()) {
        output[text.size()] = '\0';
    }
    return kVXCryptOk;
}

std::int32_t VXDecStr(std::int32_t context, std::int32_t length, std::string_view enciphered,
                      std::string& output, bool plainFlag, bool encodeFlag) {
    if (context != 0 || length < 0 || length % kBlock != 0) {
        return kVXCryptBadArgument;
    }
    if (!currentKey()) {
        return kVXCryptNoKey;
    }
    const std::optional<std::string> bytes =
        fromBase64(trimBlanks(enciphered.substr(0, enciphered.find('\0'))), encodeFlag);
    if (!bytes) {
        return kVXCryptBadText;
    }
    const auto wanted = static_cast<std::size_t>(length);
    if (wanted > bytes->size() || wanted > output.size()) {
        return kVXCryptBadArgument;
    }
    std::optional<std::string> plain =
        runCipher(*currentKey(), std::string_view(*bytes).substr(0, wanted), false);
    if (!plain) {
        return kVXCryptFailure;
    }
    if (plainFlag) {
        // Removes the NUL padding of a plainFlag encryption; an all-NUL result becomes empty,
        // since npos + 1 wraps to 0. Space padding is left in place.
        plain->erase(plain->find_last_not_of('\0') + 1);
    }
    output.replace(0, plain->size(), *plain);
    OPENSSL_cleanse(plain->data(), plain->size());
    return kVXCryptOk;
}

std::int16_t VXCheckSum(std::string_view text) {
    // A bitwise CRC over each byte, top bit first, starting from 0xFFFF.
    std::uint16_t crc = 0xFFFF;
    for (const char c : text) {
        crc ^= static_cast<std::uint16_t>(static_cast<unsigned char>(c) << 8);
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc & 0x8000) != 0 ? static_cast<std::uint16_t>((crc << 1) ^ 0x1021)
                                      : static_cast<std::uint16_t>(crc << 1);
        }
    }
    // The 16-bit value is returned as signed: an empty text keeps 0xFFFF and returns -1, and any
    // result at or above 0x8000 comes out negative.
    return static_cast<std::int16_t>(crc);
}

}  // namespace vx::platform::crypt
