/*
 * Gets the regional number text and the date and time separators from the process locale. On
 * Windows the separators come from GetLocaleInfoA for the user's default locale. Elsewhere they
 * are picked out of the C library's strftime date and time formats.
 */
#include "platform/os/regional_settings.h"

#include <cctype>
#include <cstdio>
#include <string_view>

#ifdef _WIN32
#include <windows.h>
#else
#include <langinfo.h>
#endif

namespace vx::platform::os {
namespace {

#ifndef _WIN32
// The first character of a strftime format that is neither a conversion nor a letter.
char separatorOf(std::string_view format, char fallback) {
    // Skips the letter after each "%", and skips spaces, so "%d.%m.%Y" gives '.' and "%H:%M:%S"
    // gives ':'. A format with no other sign gives `fallback`.
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%') {
            ++i;
            continue;
        }
        if (!std::isalnum(static_cast<unsigned char>(format[i])) && format[i] != ' ') {
            return format[i];
        }
    }
    return fallback;
}
#endif

}  // namespace

std::string regionalNumberText(double value) {
    char buffer[64] = {};
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
    return buffer;
}

char regionalDateSeparator() {
#ifdef _WIN32
    char buffer[8] = {};
    // A zero count means the call failed, and then the usual '/' is answered.
    return GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDATE, buffer, sizeof buffer) > 0 ? buffer[0]
                                                                                        : '/';
#else
    return separatorOf(nl_langinfo(D_FMT), '/');
#endif
}

char regionalTimeSeparator() {
#ifdef _WIN32
    char buffer[8] = {};
    return GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_STIME, buffer, sizeof buffer) > 0 ? buffer[0]
                                                                                        : ':';
#else
    return separatorOf(nl_langinfo(T_FMT), ':');
#endif
}

}  // namespace vx::platform::os
