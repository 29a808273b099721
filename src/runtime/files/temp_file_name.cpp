#include "runtime/files/temp_file_name.h"

#include <filesystem>
#include <system_error>

#include "platform/events/message_box.h"
#include "platform/os/system_info.h"
#include "platform/os/windows_path.h"
#include "runtime/numbers/random.h"
#include "runtime/text/text_util.h"

namespace vx::runtime {
namespace {

constexpr int kDrawsPerFolder = 11;

// A free name in `folder` (ending in a separator), or "" when every draw is taken.
std::string drawFreeName(const std::string& folder) {
    for (int draw = 0; draw < kDrawsPerFolder; ++draw) {
        std::string candidate = folder + RandomTempName() + ".TMP";
        if (!isPathTaken(candidate)) {
            return candidate;
        }
    }
    return {};
}

}  // namespace

std::string defaultTempFolder() {
    return withTrailingSeparator(platform::os::temporaryFolder().string());
}

std::string withTrailingSeparator(std::string_view folder) {
    std::string out(folder);
    if (out.empty() || (out.back() != '\\' && out.back() != '/')) {
        out.push_back('\\');
    }
    return out;
}

bool isPathTaken(std::string_view windowsPath) {
    std::error_code ec;
    const bool exists = std::filesystem::exists(platform::os::toNativePath(windowsPath), ec);
    // A path that cannot even be examined is no place for a new file either.
    return exists || (ec && ec != std::errc::no_such_file_or_directory);
}

std::string pickTempFileName(std::string_view folder, std::string_view fallbackFolder) {
    const std::string first =
        trim(folder).empty() ? defaultTempFolder() : withTrailingSeparator(folder);
    if (std::string name = drawFreeName(first); !name.empty()) {
        return name;
    }
    const std::string second = withTrailingSeparator(fallbackFolder);
    if (std::string name = drawFreeName(second); !name.empty()) {
        return name;
    }
    // Handing back a taken name would let the caller overwrite someone else's file.
    platform::events::messageBox("Error Cannot Open File in " + second,
                                 platform::events::MessageIcon::Information,
                                 platform::events::MessageButtons::Ok);
    return {};
}

std::string TempFileName(std::string_view folder) {
    RandomSeedFromClock();
    return pickTempFileName(folder, platform::os::executableFolder().string());
}

}  // namespace vx::runtime
