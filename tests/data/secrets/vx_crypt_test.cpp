// The cipher wrapper over the cipher library, with the key material in a temporary settings
// file: round trips in every format, the length arithmetic, keys, checksums, malformed input.
#include "data/secrets/vx_crypt.h"

#include <string>

#include <gtest/gtest.h>

#include "data/secrets/secret_settings.h"
#include "data/secrets/vx_crp_dum.h"
#include "data/secrets/vx_crypt_s.h"
#include "platform/crypt/vxcrypt_dll.h"
#include "platform/os/profile.h"
#include "support/test_support.h"

namespace vx::data {
namespace {

// The one well-formed 32-character key that the keyed tests share; keys of any other trimmed
// length are replaced, as the second test shows.
const std::string kKey = "00112233445566778899AABBCCDDEEFF";

class VXCryptTest : public ::testing::Test {
protected:
    // Each test points the program settings at a file in its own temporary directory, so any key
    // material the cipher stores stays out of the real settings; the destructor clears the path so
    // no later test inherits it.
    VXCryptTest() { platform::os::setProgramSettingsFile(m_dir.path() / "UTILESTDUPLICA.INI"); }
    ~VXCryptTest() override { platform::os::setProgramSettingsFile({}); }

    // The instance with the given settings, keyed with kKey.
    static VXCrypt& keyed(std::int16_t encodeFormat, std::int16_t plainFormat, bool checkSum) {
        VXCrypt& cipher = vxCrypt();
        cipher.setEncodeFormat(encodeFormat);
        cipher.setPlainFormat(plainFormat);
        cipher.setUseCheckSum(checkSum);
        // An empty result from InitEncript means the key was accepted.
        EXPECT_EQ(cipher.InitEncript(kKey), "");
        return cipher;
    }

    test::TempDir m_dir;
};

TEST_F(VXCryptTest, EveryFormatGivesTheTextBack) {
    struct Settings {
        std::int16_t encodeFormat;
        std::int16_t plainFormat;
        bool checkSum;
    };
    // Each entry is encode format, plain format and checksum flag; the list mixes both encode
    // formats with and without the checksum.
    const Settings settings[] = {{1, 3, false}, {1, 3, true}, {2, 3, false}, {2, 1, true}};
    std::vector<std::string> texts = {"a\u00E7\u00E3o \u00C9 senha", "\u20AC"};
    // Lengths 0 to 40 run across two 16-byte block boundaries; each text is half 'Z' then 'k', so
    // length 5 gives "ZZkkk" and length 0 gives the empty text.
    for (std::size_t length = 0; length <= 40; ++length) {
        texts.push_back(std::string(length, 'k').replace(0, length / 2, length / 2, 'Z'));
    }
    for (const Settings& s : settings) {
        VXCrypt& cipher = keyed(s.encodeFormat, s.plainFormat, s.checkSum);
        for (const std::string& text : texts) {
            const std::string enciphered = cipher.Encript(text);
            // The enciphered text never holds a blank, so the trimming shown at the end of this
            // test cannot cut into it.
            EXPECT_EQ(enciphered.find(' '), std::string::npos);
            // Seeded with "old" so the check also shows that Decript replaces the output instead
            // of appending to it.
            std::string plain = "old";
            EXPECT_EQ(cipher.Decript(enciphered, plain), 0);
            EXPECT_EQ(plain, text)
                << s.encodeFormat << s.plainFormat << s.checkSum << " '" << enciphered << "'";
        }
    }
    // Blanks around the plain text are not kept.
    VXCrypt& cipher = keyed(1, 3, true);
    std::string plain;
    // Blanks around the enciphered text are dropped too, before it is deciphered.
    EXPECT_EQ(cipher.Decript("  " + cipher.Encript("  senha  ") + " ", plain), 0);
    EXPECT_EQ(plain, "senha");
}

TEST_F(VXCryptTest, ShortKeysAreReplacedAndFullKeysKeepTheirBlanks) {
    const std::string enciphered = encipherWithKey("senha", kKey);
    EXPECT_EQ(decipherWithKey(enciphered, kKey), "senha");

    // Any key that is not 32 characters once trimmed is replaced by a new one.
    for (const std::string& shortKey :
         {std::string(), kKey.substr(1), kKey + "0", std::string("   ")}) {
        // A key of the wrong length deciphers to some other text instead of reporting a failure.
        EXPECT_NE(decipherWithKey(enciphered, shortKey), "senha") << shortKey;
        const std::string madeUp = setKey(shortKey);
        EXPECT_EQ(madeUp.size(), 32u);
        // Each call makes up a fresh key, so two replacements for the same short key differ.
        EXPECT_NE(madeUp, setKey(shortKey));
    }
    // Made-up keys use only upper-case hexadecimal digits.
    EXPECT_EQ(newKey().find_first_not_of("0123456789ABCDEF"), std::string::npos);

    // A full key with blanks around is used, and reaches the library with its blanks.
    const std::string blanked = "  " + kKey + " ";
    // setKey returns an empty text when it keeps the key, and the replacement key when it does
    // not.
    EXPECT_EQ(setKey(blanked), "");
    const std::string underBlanked = encipherWithKey("senha", blanked);
    std::string unused = "0";
    // Enciphers the same text through the library directly with the untrimmed key, to show that
    // the wrapper passes the blanks through; the blank-filled buffer is cut at the first NUL
    // before the two results are compared.
    platform::crypt::VXInitEnc(cipherKeyMaterial(), blanked, unused, 128, 0);
    std::string buffer(60, ' ');
    platform::crypt::VXEncStr(0, 5, "senha", buffer, false, false);
    EXPECT_EQ(underBlanked, buffer.substr(0, buffer.find('\0')));
    // The blanks change the key, so the result differs from what kKey gives.
    EXPECT_NE(underBlanked, enciphered);
    EXPECT_EQ(decipherWithKey(underBlanked, blanked), "senha");
    EXPECT_NE(decipherWithKey(underBlanked, kKey), "senha");
}

TEST_F(VXCryptTest, TheEncipheredLengthLimitsThePlainText) {
    VXCrypt& cipher = keyed(1, 3, false);
    const std::string plain48 = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKL";
    const std::string whole = cipher.Encript(plain48);
    // 48 bytes encode to 64 characters and 32 bytes to 44, four characters for every three bytes,
    // rounded up.
    ASSERT_EQ(whole.size(), 64u);
    ASSERT_EQ(cipher.Encript(plain48.substr(0, 32)).size(), 44u);

    // 44 characters hold 33 bytes, of which only 32, two whole blocks, come out.
    std::string plain;
    // With the checksum off, cutting the encoding of 48 bytes down to the length of a 32-byte
    // encoding still gives back the first two blocks, and reports no error.
    EXPECT_EQ(cipher.Decript(whole.substr(0, 44), plain), 0);
    EXPECT_EQ(plain, plain48.substr(0, 32));
    EXPECT_EQ(cipher.Decript(cipher.Encript(plain48.substr(0, 32)), plain), 0);
    EXPECT_EQ(plain, plain48.substr(0, 32));
}

TEST_F(VXCryptTest, TheChecksumCatchesWrongKeysAndDamage) {
    // Fixed values pin the checksum down to six upper-case hexadecimal digits; the empty text
    // gives FFFFFF.
    EXPECT_EQ(VXCrypt::checkSumText("123456789"), "0029B1");
    EXPECT_EQ(VXCrypt::checkSumText(""), "FFFFFF");
    EXPECT_EQ(VXCrypt::checkSumText("A"), "FFB915");

    VXCrypt& cipher = keyed(1, 3, true);
    const std::string enciphered = cipher.Encript("segredo");
    std::string damaged = enciphered;
    // Changes one character to a different letter, so the damage is certain whatever it held.
    damaged[2] = damaged[2] == 'A' ? 'B' : 'A';
    // A different well-formed key on the same instance; the text enciphered under kKey must now
    // fail its checksum.
    cipher.InitEncript("FFEEDDCCBBAA99887766554433221100");
    std::string plain = "old";
    EXPECT_EQ(cipher.Decript(enciphered, plain), -1);
    // A failed checksum empties the output instead of leaving the old value.
    EXPECT_EQ(plain, "");
    // Restores kKey on the instance that cipher still refers to.
    keyed(1, 3, true);
    EXPECT_EQ(cipher.Decript(damaged, plain), -1);
    EXPECT_EQ(plain, "");
    EXPECT_EQ(cipher.Decript(enciphered, plain), 0);
    EXPECT_EQ(plain, "segredo");

    // Without the checksum a wrong key goes unnoticed and gives something else.
    const std::string noSum = encipherWithKey("segredo", kKey);
    EXPECT_NE(decipherWithKey(noSum, "FFEEDDCCBBAA99887766554433221100"), "segredo");
}

TEST_F(VXCryptTest, MalformedTextNeverFails) {
    // Empty, blank-only, characters outside the alphabet, a short text, padding only, an embedded
    // NUL, a long run, exactly 44 characters, non-ASCII text and the URL-style characters '-' and
    // '_'.
    const std::string inputs[] = {"",
                                  "   ",
                                  "@@@@",
                                  "abc",
                                  "====",
                                  std::string("AAAA\0AAAA", 9),
                                  std::string(1000, '/'),
                                  std::string(44, 'A'),
                                  "c\u00E7\u00E3o \u00E9 texto",
                                  "-_-_-_-_-_-_-_-_-_-_-_"};
    for (const std::int16_t encodeFormat : {1, 2}) {
        for (const std::string& input : inputs) {
            std::string plain;
            // Without the checksum, any input deciphers with status 0; with it, the same input
            // gives -1 and an empty output.
            EXPECT_EQ(keyed(encodeFormat, 3, false).Decript(input, plain), 0);
            EXPECT_EQ(keyed(encodeFormat, 3, true).Decript(input, plain), -1) << input;
            EXPECT_EQ(plain, "");
        }
    }
}

TEST_F(VXCryptTest, TheBuiltInAndWebVariants) {
    // With no cookie store, reading gives an empty text and writing still reports 0.
    EXPECT_EQ(readCookie("VX_SESSION_ID"), "");
    EXPECT_EQ(writeCookie("VX_SESSION_ID", kKey, "/", ""), 0);

    // There is no cookie store: a required cookie is missing, otherwise a new key is made up.
    VXCrypt& cipher = keyed(1, 3, true);
    EXPECT_EQ(cipher.InitEncriptWEB(true, "VX_SESSION_ID"), -1);
    const std::string underKey = cipher.Encript("x");
    EXPECT_EQ(cipher.InitEncriptWEB(false, "VX_SESSION_ID"), 0);
    // InitEncriptWEB(false) replaced the key, so the same text now enciphers differently.
    EXPECT_NE(cipher.Encript("x"), underKey);

    const std::string builtIn = encipherBuiltIn("valor", false);
    EXPECT_EQ(decipherBuiltIn(builtIn, false), "valor");
    // Text made with the flag off cannot be read back with it on, and with the flag on even a
    // round trip does not return the text.
    EXPECT_EQ(decipherBuiltIn(builtIn, true), "");
    EXPECT_NE(decipherBuiltIn(encipherBuiltIn("valor", true), true), "valor");
    EXPECT_EQ(decipherBuiltIn("", false), "");

    // The key last set, with the checksum.
    setKey(kKey);
    // encipher and decipher use the key last given to setKey, together with the checksum; decipher
    // reports 0 or -1 in its second argument.
    const std::string withSum = encipher("valor");
    std::int16_t result = 1;
    EXPECT_EQ(decipher(withSum, result), "valor");
    EXPECT_EQ(result, 0);
    // Text made without the checksum fails the checksummed decipher, giving an empty text and -1.
    EXPECT_EQ(decipher(encipherWithKey("valor", kKey), result), "");
    EXPECT_EQ(result, -1);
    EXPECT_EQ(decipherWith(encipherWith("valor", kKey, 2, 1, true), kKey, 2, 1, true), "valor");
    // Deciphering with formats other than those used to encipher fails the checksum and gives an
    // empty text.
    EXPECT_EQ(decipherWith(encipherWith("valor", kKey, 2, 1, true), kKey, 1, 3, true), "");
}

}  // namespace
}  // namespace vx::data
