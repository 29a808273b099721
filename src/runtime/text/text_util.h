// Character-wise helpers on the program's UTF-8 texts, with the meaning of the classic string
// built-ins the runtime is written against: positions and lengths count characters (code
// points), trimming removes blanks (U+0020) only, and case changes cover ASCII and Latin-1.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vx::runtime {

std::string trim(std::string_view text);
std::string trimLeft(std::string_view text);
std::string trimRight(std::string_view text);

std::string toUpper(std::string_view text);
std::string toLower(std::string_view text);

// Number of characters.
std::size_t charCount(std::string_view text);

// The first `count` characters, the last `count` characters, and `count` characters from the
// 1-based position `start` (to the end when `count` is npos). Out-of-range requests give what
// exists, never an error.
std::string leftChars(std::string_view text, std::size_t count);
std::string rightChars(std::string_view text, std::size_t count);
std::string midChars(std::string_view text, std::size_t start,
                     std::size_t count = std::string_view::npos);

// `count` copies of `text`.
std::string repeated(std::string_view text, std::size_t count);

}  // namespace vx::runtime
