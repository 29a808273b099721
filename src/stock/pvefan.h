// PVEFAN: the fantasy name of an establishment, from the establishments table DEST.
#pragma once

#include <cstdint>
#include <string>

namespace vx::stock {

// Sets `name` to the establishment's fantasy name, right-trimmed; an establishment that is not
// on file leaves `name` as it is.
void PVEFAN(std::int16_t& establishment, std::string& name);

}  // namespace vx::stock
