// The error reports every command shares.
#include "app/commands/command.h"

#include <iostream>

namespace vx::app {

// Unlike failure, it points to the command's own --help and answers kExitUsage, which main returns
// as the process exit code.
int usageError(std::string_view command, std::string_view text) {
    std::cerr << "utilestduplica: " << command << ": " << text << "; see 'utilestduplica "
              << command << " --help'\n";
    return kExitUsage;
}

int failure(std::string_view command, std::string_view text) {
    std::cerr << "utilestduplica: " << command << ": " << text << '\n';
    return kExitFailure;
}

}  // namespace vx::app
