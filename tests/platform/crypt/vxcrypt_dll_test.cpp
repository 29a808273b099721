/*
 * Exercises the VXCrypt entry points: VXInitEnc sets the key from material and a given or
 * generated key, VXEncStr enciphers whole 16-byte blocks into a NUL-ended Base64 text in the
 * caller's buffer, VXDecStr reads such a text back into a caller's buffer, and VXCheckSum returns
 * a signed 16-bit checksum. The key VXInitEnc sets is kept between calls, so each test that
 * enciphers sets it first, directly or through useKey.
 */
#include "platform/crypt/vxcrypt_dll.h"

#include <string>

#include <gtest/gtest.h>

namespace vx::platform::crypt {
namespace {

const std::string kMaterial = "0123456789ABCDEF0123456789ABCDEF";
const std::string kKey = "FEDCBA9876543210FEDCBA9876543210";

// With a key given, VXInitEnc is expected to leave the key buffer as it was; 128 and 0 are the
// values the later test shows are accepted.
void useKey(std::string_view key, std::string_view material = kMaterial) {
    std::string unused = "0";
    ASSERT_EQ(VXInitEnc(material, key, unused, 128, 0), kVXCryptOk);
    EXPECT_EQ(unused, "0");
}

// The enciphered text, as a caller reads it back: up to the NUL the library writes after it.
std::string enciphered(std::string_view plain, bool plainFlag = false, bool encodeFlag = false) {
    // Twice the text plus 40 covers the largest test: 40 bytes make 48 of blocks, 64 Base64
    // characters plus the NUL, against 120. Should no NUL appear, find gives npos and the whole
    // buffer is kept.
    std::string buffer(plain.size() * 2 + 40, ' ');
    EXPECT_EQ(
        VXEncStr(0, static_cast<std::int32_t>(plain.size()), plain, buffer, plainFlag, encodeFlag),
        kVXCryptOk);
    return buffer.substr(0, buffer.find('\0'));
}

TEST(VXCryptDll, EnciphersWholeBlocksAndGivesThemBack) {
    struct Flags {
        bool plain;
        bool encode;
        const char* alphabet;
    };
    const Flags flagSets[] = {
        {false, false, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="},
        {true, true, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"},
    };
    useKey(kKey);
    for (const Flags& flags : flagSets) {
        for (std::size_t length = 0; length <= 40; ++length) {
            const std::string plain = std::string(length, 'x') + " ";  // the blank stays out
            const std::string text = enciphered(plain.substr(0, length), flags.plain, flags.encode);
            // The length rounds up to whole 16-byte blocks: 17 bytes give 32, which is 44 padded
            // standard characters, (32 + 2) / 3 * 4, or 43 unpadded URL-safe ones, (32 * 4 + 2) /
            // 3.
            const std::size_t blocks = (length + 15) / 16 * 16;
            const std::size_t expectedSize =
                flags.encode ? (blocks * 4 + 2) / 3 : (blocks + 2) / 3 * 4;
            EXPECT_EQ(text.size(), expectedSize) << length;
            EXPECT_EQ(text.find_first_not_of(flags.alphabet), std::string::npos) << text;
            EXPECT_EQ(enciphered(plain.substr(0, length), flags.plain, flags.encode), text)
                << "the same keys encipher a text the same way";

            // One byte more than the blocks, so the final '#' shows that VXDecStr writes no more
            // than `blocks` bytes; the blanks around the text are accepted.
            std::string output(blocks + 1, '#');
            ASSERT_EQ(VXDecStr(0, static_cast<std::int32_t>(blocks), " " + text + "    ", output,
                               flags.plain, flags.encode),
                      kVXCryptOk);
            // Without the plain flag the places past the text come back as blanks; with it they
            // keep the buffer's '#'.
            const std::string padding(blocks - length, flags.plain ? '#' : ' ');
            EXPECT_EQ(output, plain.substr(0, length) + padding + "#") << length;
        }
    }
}

TEST(VXCryptDll, KeysDependOnTheMaterialAndTheKeyAsGiven) {
    const std::string plain = "senha do banco";
    useKey(kKey);
    const std::string base = enciphered(plain);
    // Blanks around the key are not trimmed, so it enciphers differently.
    useKey(" " + kKey + " ");
    const std::string withBlanks = enciphered(plain);
    useKey(kKey, "another material");
    const std::string otherMaterial = enciphered(plain);
    EXPECT_NE(withBlanks, base);
    EXPECT_NE(otherMaterial, base);

    // Deciphering under another key answers other bytes, not an error.
    std::string output(16, ' ');
    EXPECT_EQ(VXDecStr(0, 16, base, output, false, false), kVXCryptOk);
    EXPECT_NE(output, "senha do banco  ");
    useKey(kKey);
    EXPECT_EQ(VXDecStr(0, 16, base, output, false, false), kVXCryptOk);
    // 14 characters of text and the two blanks that fill the 16-byte block.
    EXPECT_EQ(output, "senha do banco  ");
}

TEST(VXCryptDll, MakesUpKeysWhenNoneIsGiven) {
    std::string first(33, ' ');
    std::string second(40, ' ');
    // With no key given, 32 capital hex digits and a NUL are written: a 33-byte buffer holds them
    // exactly, and in a 40-byte one the places after the NUL keep their blanks.
    ASSERT_EQ(VXInitEnc(kMaterial, std::nullopt, first, 128, 0), kVXCryptOk);
    const std::string text = enciphered("abc");
    ASSERT_EQ(VXInitEnc(kMaterial, std::nullopt, second, 128, 0), kVXCryptOk);
    EXPECT_EQ(first.size(), 33u);
    EXPECT_EQ(first[32], '\0');
    EXPECT_EQ(first.substr(0, 32).find_first_not_of("0123456789ABCDEF"), std::string::npos);
    EXPECT_NE(first.substr(0, 32), second.substr(0, 32));
    EXPECT_EQ(second.substr(33), std::string(7, ' '));

    useKey(first.substr(0, 32));  // the made-up key is the key that was set
    EXPECT_EQ(enciphered("abc"), text);

    std::string small(31, ' ');
    std::string unused = "0";
    // 31 bytes cannot hold 32 digits and a NUL; the call is refused and the buffer left as it was.
    EXPECT_EQ(VXInitEnc(kMaterial, std::nullopt, small, 128, 0), kVXCryptBadArgument);
    EXPECT_EQ(small, std::string(31, ' '));
    // A key size of 256 and a last argument of 1 are refused too.
    EXPECT_EQ(VXInitEnc(kMaterial, kKey, unused, 256, 0), kVXCryptBadArgument);
    EXPECT_EQ(VXInitEnc(kMaterial, kKey, unused, 128, 1), kVXCryptBadArgument);
    EXPECT_EQ(enciphered("abc"), text) << "a refused call keeps the key";
}

TEST(VXCryptDll, RefusesMalformedCallsAndLeavesTheBufferAlone) {
    useKey(kKey);
    const std::string text32 = enciphered(std::string(32, 'p'));  // 44 characters
    ASSERT_EQ(text32.size(), 44u);
    struct Case {
        std::int32_t context;
        std::int32_t length;
        std::string text;
        std::size_t outputSize;
        bool encodeFlag;
        std::int32_t expected;
    };
    // A NUL ends the text: its first 24 characters give 18 bytes, enough for 16. "abcde" has 5
    // characters, a length Base64 never has, and "ab=c" has '=' before the end.
    const Case cases[] = {
        {0, 32, text32, 33, false, kVXCryptOk},
        {0, 16, text32, 16, false, kVXCryptOk},
        {0, 48, text32, 49, false, kVXCryptBadArgument},  // more than the text holds
        {0, 20, text32, 33, false, kVXCryptBadArgument},  // not whole blocks
        {0, -16, text32, 33, false, kVXCryptBadArgument},
        {0, 32, text32, 31, false, kVXCryptBadArgument},  // does not fit
        {1, 32, text32, 33, false, kVXCryptBadArgument},
        {0, 32, text32, 33, true, kVXCryptBadText},  // "=" is not URL-safe
        {0, 0, "@@@@", 1, false, kVXCryptBadText},
        {0, 0, "abcde", 1, true, kVXCryptBadText},
        {0, 0, "ab=c", 1, false, kVXCryptBadText},
        {0, 0, "c\xC3\xA7\xC3\xA3o", 1, false, kVXCryptBadText},
        {0, 16, std::string(text32.substr(0, 24)) + std::string(1, '\0') + "garbage", 16, false,
         kVXCryptOk},
        {0, 0, "", 0, false, kVXCryptOk},
    };
    for (const Case& c : cases) {
        std::string output(c.outputSize, '#');
        EXPECT_EQ(VXDecStr(c.context, c.length, c.text, output, false, c.encodeFlag), c.expected)
            << c.text << " " << c.length;
        // A refused call leaves every byte of the output as it was.
        if (c.expected != kVXCryptOk) {
            EXPECT_EQ(output, std::string(c.outputSize, '#'));
        }
    }

    std::string output(10, '#');
    // 17 bytes are more than "abc" holds; 3 bytes fill one 16-byte block, which does not fit the
    // 10-byte buffer.
    EXPECT_EQ(VXEncStr(0, 17, "abc", output, false, false), kVXCryptBadArgument);
    EXPECT_EQ(VXEncStr(0, 3, "abc", output, false, false), kVXCryptBadArgument);  // needs 24
    EXPECT_EQ(output, std::string(10, '#'));
}

// "123456789" gives 0x29B1, and an empty text gives -1, all sixteen bits set; 0xB915 is above
// 0x7FFF, so it reads back negative.
TEST(VXCryptDll, ChecksumIsCrc16CcittAsASignedNumber) {
    const std::pair<const char*, std::int16_t> cases[] = {
        {"123456789", 0x29B1},
        {"", -1},
        {"A", static_cast<std::int16_t>(0xB915)},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(VXCheckSum(text), expected) << text;
    }
}

}  // namespace
}  // namespace vx::platform::crypt
