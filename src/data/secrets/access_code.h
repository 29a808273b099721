// The access code that the password window and the batch command require: nine digits, kept
// in the settings file only as a salted PBKDF2 hash (with the hint of its first and last
// digit that the program shows), never in the clear, in a settings file readable by its owner
// only.
#pragma once

#include <string>
#include <string_view>

namespace vx::data {

// True when the settings file holds an access code.
bool accessCodeIsSet();

// True when `code`, with trailing blanks removed, is the stored access code; false when none
// is stored.
bool checkAccessCode(std::string_view code);

// The hint shown to the operator: the code's first digit, four dots and its last digit
// ("1....9"); "" when none is stored.
std::string accessCodeHint();

// Stores `code` (exactly nine digits) as a new salted hash with its hint. Throws
// std::invalid_argument for any other text and std::runtime_error when the settings file
// cannot be written.
void setAccessCode(std::string_view code);

}  // namespace vx::data
