// The access code kept as a salted hash in section "Access" of the program's settings file.
#include "data/secrets/access_code.h"

#include <algorithm>
#include <stdexcept>

#include "platform/crypt/password_hash.h"
#include "platform/os/profile.h"
#include "runtime/text/text_util.h"

namespace vx::data {
namespace {

constexpr const char* kSection = "Access";
constexpr const char* kHashKey = "CodeHash";
constexpr const char* kHintKey = "CodeHint";

std::string storedHash() {
    return platform::os::readProfileString(platform::os::programSettingsFile(), kSection, kHashKey,
                                           "");
}

bool isNineDigits(std::string_view code) {
    return code.size() == 9 &&
           std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

bool accessCodeIsSet() {
    return !storedHash().empty();
}

bool checkAccessCode(std::string_view code) {
    const std::string typed = runtime::trimRight(code);
    const std::string hash = storedHash();
    // Only nine digits can match, so nothing else costs a hash computation.
    return !hash.empty() && isNineDigits(typed) && platform::crypt::verifyPassword(typed, hash);
}

std::string accessCodeHint() {
    if (!accessCodeIsSet()) {
        return "";
    }
    return platform::os::readProfileString(platform::os::programSettingsFile(), kSection, kHintKey,
                                           "");
}

void setAccessCode(std::string_view code) {
    if (!isNineDigits(code)) {
        throw std::invalid_argument("The access code must be exactly nine digits");
    }
    const std::filesystem::path file = platform::os::programSettingsFile();
    // The hint first: a failure between the two writes leaves the old code in force.
    platform::os::writeProfileString(file, kSection, kHintKey,
                                     std::string(1, code.front()) + "...." + code.back(),
                                     platform::os::FileAccess::OwnerOnly);
    platform::os::writeProfileString(file, kSection, kHashKey, platform::crypt::hashPassword(code),
                                     platform::os::FileAccess::OwnerOnly);
}

}  // namespace vx::data
