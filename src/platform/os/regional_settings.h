// The machine's regional settings as far as the runtime's number and date texts depend on them.
// They come from the process locale (the program adopts the user's locale at start), so a test
// can switch them with setlocale.
#pragma once

#include <string>

namespace vx::platform::os {

// `value` written as the machine writes a number with its regional settings: at most 15
// significant digits, the regional decimal separator, no grouping.
std::string regionalNumberText(double value);

// The separators that "/" and ":" of a date picture stand for.
char regionalDateSeparator();
char regionalTimeSeparator();

}  // namespace vx::platform::os
