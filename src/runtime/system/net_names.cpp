/*
 * Gives the session's user and computer names from the OS layer, each cut to a requested length
 * and trimmed by one shared helper.
 */
#include "runtime/system/net_names.h"

#include "platform/os/system_info.h"
#include "runtime/text/text_util.h"

namespace vx::runtime {
namespace {

// A negative length counts as 0.
std::string inBuffer(const std::string& name, std::int16_t length) {
    return trim(leftChars(name, length < 0 ? 0 : static_cast<std::size_t>(length)));
}

}  // namespace

std::string NetUserName(std::int16_t length) {
    return inBuffer(platform::os::userName(), length);
}

std::string WorkstationName(std::int16_t length) {
    return inBuffer(platform::os::computerName(), length);
}

}  // namespace vx::runtime
