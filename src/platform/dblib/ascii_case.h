// Case folding of ASCII letters only, whatever the process locale: for names of connections,
// statements, data sources, identifiers and driver texts, which the library compares without
// regard to case.
#pragma once

#include <string>
#include <string_view>

namespace vx::platform::dblib {

inline std::string asciiUpper(std::string_view text) {
    std::string folded(text);
    for (char& c : folded) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return folded;
}

inline std::string asciiLower(std::string_view text) {
    std::string folded(text);
    for (char& c : folded) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return folded;
}

}  // namespace vx::platform::dblib
