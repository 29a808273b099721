// The program's secrets in section "Secrets" of the program's settings file. A password is
// stored as "<key>:<enciphered text>": enciphered with the checksum under a key made up for
// it, so that a damaged setting is recognised instead of giving a wrong password.
#include "data/secrets/secret_settings.h"

#include <algorithm>
#include <stdexcept>

#include "data/secrets/vx_crypt_s.h"
#include "platform/crypt/secure_random.h"
#include "platform/os/profile.h"
#include "platform/os/system_info.h"
#include "runtime/text/text_util.h"

namespace vx::data {
namespace {

constexpr const char* kSection = "Secrets";
constexpr const char* kKeyMaterialKey = "KeyMaterial";
constexpr const char* kCallTokenKey = "CallToken";
constexpr std::size_t kSecretDigits = 32;

struct Account {
    BuiltInAccount account;
    std::string_view name;
    const char* variable;
    const char* settingsKey;
};

constexpr Account kAccounts[] = {
    {BuiltInAccount::SqlServer, "sqlserver", "VX_SQLSERVER_PASSWORD", "SqlServerPassword"},
    {BuiltInAccount::PostgreSql, "postgresql", "VX_POSTGRES_PASSWORD", "PostgreSqlPassword"},
    {BuiltInAccount::DefaultConnection, "default", "VX_DEFAULT_DB_PASSWORD",
     "DefaultConnectionPassword"},
};

const Account& accountOf(BuiltInAccount account) {
    return *std::find_if(std::begin(kAccounts), std::end(kAccounts),
                         [account](const Account& a) { return a.account == account; });
}

std::string readSecret(const char* key) {
    return platform::os::readProfileString(platform::os::programSettingsFile(), kSection, key, "");
}

bool isHexDigits(std::string_view text) {
    return text.size() == kSecretDigits && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
           });
}

// The stored value of `key`, or a new random one stored in place of a missing or damaged one;
// made up under the settings file's lock, so that runs that start at once agree on one value.
std::string storedOrMadeUp(const char* key) {
    return platform::os::readOrStoreProfileString(
        platform::os::programSettingsFile(), kSection, key, isHexDigits,
        [] { return platform::crypt::randomHex(kSecretDigits); },
        platform::os::FileAccess::OwnerOnly);
}

}  // namespace

std::string_view accountName(BuiltInAccount account) {
    return accountOf(account).name;
}

bool accountFromName(std::string_view name, BuiltInAccount& account) {
    const std::string wanted = runtime::toLower(runtime::trim(name));
    for (const Account& a : kAccounts) {
        if (a.name == wanted) {
            account = a.account;
            return true;
        }
    }
    return false;
}

std::string builtInPassword(BuiltInAccount account) {
    const Account& a = accountOf(account);
    std::string password = platform::os::environmentVariable(a.variable);
    if (!password.empty()) {
        return password;
    }
    const std::string stored = readSecret(a.settingsKey);
    const std::size_t colon = stored.find(':');
    // Without its key material no stored password can be read, and reading writes nothing.
    if (colon == std::string::npos || !isHexDigits(readSecret(kKeyMaterialKey))) {
        return "";
    }
    return decipherWith(std::string_view(stored).substr(colon + 1),
                        std::string_view(stored).substr(0, colon), 1, 3, true);
}

void storeBuiltInPassword(BuiltInAccount account, std::string_view password) {
    if (runtime::trim(password).size() != password.size()) {
        throw std::invalid_argument("A password cannot begin or end with a blank");
    }
    const std::string key = newKey();
    const std::string enciphered = encipherWith(password, key, 1, 3, true);
    platform::os::writeProfileString(platform::os::programSettingsFile(), kSection,
                                     accountOf(account).settingsKey, key + ":" + enciphered,
                                     platform::os::FileAccess::OwnerOnly);
}

std::string cipherKeyMaterial() {
    return storedOrMadeUp(kKeyMaterialKey);
}

std::string callToken() {
    return runtime::toUpper(storedOrMadeUp(kCallTokenKey));
}

}  // namespace vx::data
