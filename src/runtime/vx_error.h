// The one exception type of the program's numbered errors (1055, 1060, ...): the number and the
// description that the operator is shown before the program ends.
#pragma once

#include <stdexcept>
#include <string>

namespace vx::runtime {

class VxError : public std::runtime_error {
public:
    VxError(int number, const std::string& description)
        : std::runtime_error(description), m_number(number) {}

    int number() const { return m_number; }
    std::string description() const { return what(); }

private:
    int m_number;
};

}  // namespace vx::runtime
