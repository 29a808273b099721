// VXCrpDum: the stand-in for a web cookie store, which a desktop program does not have. The
// web variant of the cipher reads and writes its session key through it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vx::data {

// The cookie `name`: always "".
std::string readCookie(std::string_view name);

// Stores nothing and answers 0.
std::int16_t writeCookie(std::string_view name, std::string_view value, std::string_view path,
                         std::string_view expires);

}  // namespace vx::data
