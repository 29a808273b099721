/*
 * Checks that hashPassword stores a text of the form "pbkdf2-sha256$count$salt$hash" that
 * verifyPassword accepts only for the same password and an unchanged text, and that randomHex and
 * randomBytes return the lengths asked.
 */
#include "platform/crypt/password_hash.h"

#include <set>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "platform/crypt/secure_random.h"

namespace vx::platform::crypt {
namespace {

TEST(PasswordHash, VerifiesOnlyTheRightPasswordAndAnUntamperedText) {
    const std::string stored = hashPassword("123456789", 1000);
    ASSERT_EQ(stored.rfind("pbkdf2-sha256$1000$", 0), 0u) << stored;
    // The hash starts after the last '$'; hashAt - 1 is that '$' and hashAt - 2 the last salt
    // character.
    const std::size_t hashAt = stored.rfind('$') + 1;
    // Any character other than '0' becomes '0' and '0' becomes '1', so the flipped character
    // always differs.
    const auto flipped = [&](std::size_t at) {
        std::string text = stored;
        text[at] = text[at] == '0' ? '1' : '0';
        return text;
    };
    struct Case {
        std::string password;
        std::string stored;
        bool expected;
    };
    const Case cases[] = {
        {"123456789", stored, true},
        {"123456788", stored, false},
        {"123456789 ", stored, false},
        {"", stored, false},
        {"123456789", flipped(hashAt), false},             // hash
        {"123456789", flipped(stored.size() - 1), false},  // last hash digit
        {"123456789", flipped(hashAt - 2), false},         // salt
        {"123456789", "pbkdf2-sha256$1001" + stored.substr(18), false},
        {"123456789", "pbkdf2-sha1" + stored.substr(13), false},
        {"123456789", "pbkdf2-sha256$99999999999" + stored.substr(18), false},
        {"123456789", "pbkdf2-sha256$-1000" + stored.substr(18), false},
        {"123456789", "pbkdf2-sha256$1e3" + stored.substr(18), false},
        {"123456789", stored.substr(0, stored.size() - 1), false},
        {"123456789", stored + "$", false},
        {"123456789", "pbkdf2-sha256$1000$" + stored.substr(hashAt - 1), false},  // no salt
        {"123456789", "", false},
        {"123456789", "$$$", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(verifyPassword(c.password, c.stored), c.expected)
            << c.password << " / " << c.stored;
    }
}

TEST(PasswordHash, SaltsEveryHashAndRefusesABadIterationCount) {
    const std::string stored = hashPassword("secret");
    EXPECT_EQ(stored.rfind("pbkdf2-sha256$600000$", 0), 0u) << stored;
    EXPECT_TRUE(verifyPassword("secret", stored));
    // Two hashes of one password with one count differ, because each call draws its own salt.
    EXPECT_NE(hashPassword("secret", 1000), hashPassword("secret", 1000));
    EXPECT_THROW(hashPassword("secret", 0), std::invalid_argument);
}

TEST(SecureRandom, GivesCapitalHexDigitsOfTheLengthAsked) {
    std::set<std::string> seen;
    // A length of 0 gives an empty text, which passes the digit check trivially.
    for (const std::size_t digits : {0u, 1u, 7u, 32u}) {
        const std::string text = randomHex(digits);
        EXPECT_EQ(text.size(), digits);
        EXPECT_EQ(text.find_first_not_of("0123456789ABCDEF"), std::string::npos) << text;
        seen.insert(randomHex(32));
    }
    // One 32-digit text is drawn per pass; four entries in the set means all four differ.
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_EQ(randomBytes(100).size(), 100u);
}

}  // namespace
}  // namespace vx::platform::crypt
