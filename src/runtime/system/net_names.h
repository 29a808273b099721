// The network user and workstation names of the session, as the suite's utility library gives
// them.
#pragma once

#include <cstdint>
#include <string>

namespace vx::runtime {

// The user's network name, cut to `length` characters and trimmed.
std::string NetUserName(std::int16_t length);

// The workstation's name, cut to `length` characters and trimmed.
std::string WorkstationName(std::int16_t length);

}  // namespace vx::runtime
