/*
 * Scoped fixtures whose constructors change process-wide or file-system state and whose
 * destructors put it back: a temporary folder, a drive root redirected into such a folder, an
 * environment variable, the installed message-box presenter, and the numeric and time locale
 * categories. Each object keeps in its own fields what it must restore. Since C++ destroys locals
 * in reverse order, nested fixtures unwind back to the state before the first one.
 */
#include "support/test_support.h"

#include <clocale>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>

#include "platform/os/windows_path.h"

namespace vx::test {

// create_directory returns false when the name already exists, so a random name is drawn again
// until a new folder is made. Two TempDirs never share a folder.
TempDir::TempDir() {
    std::random_device device;
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    do {
        m_path = base / ("vxtest-" + std::to_string(device()));
    } while (!std::filesystem::create_directory(m_path));
}

// The error_code overload keeps a failed removal from throwing out of the destructor.
TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

// An existing file is truncated. Parent folders are created first, so a name such as
// "c/ventrixa/a.cfg" works in an empty folder.
std::filesystem::path TempDir::write(std::string_view name, std::string_view bytes) const {
    const std::filesystem::path file = m_path / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return file;
}

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened leaves the stream failed, and the copy yields "".
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// m_dir is declared before m_saved, so the folder exists before the drive root points at it. The
// old root is captured before being replaced and is restored before m_dir removes the folder.
ScopedDrives::ScopedDrives() : m_saved(platform::os::driveRoot()) {
    platform::os::setDriveRoot(m_dir.path());
}

ScopedDrives::~ScopedDrives() {
    platform::os::setDriveRoot(m_saved);
}

// "ventrixa/a.cfg" maps to <folder>/c/ventrixa/a.cfg, the folder standing for drive C.
std::filesystem::path ScopedDrives::native(const std::string& relative) const {
    return m_dir.path() / "c" / relative;
}

std::filesystem::path ScopedDrives::write(const std::string& relative,
                                          std::string_view bytes) const {
    return m_dir.write("c/" + relative, bytes);
}

void ScopedDrives::mkdir(const std::string& relative) const {
    std::filesystem::create_directories(native(relative));
}

// Whether the variable existed is remembered because the destructor must tell restoring an empty
// value apart from unsetting the variable.
ScopedEnv::ScopedEnv(const char* name, const char* value) : m_name(name) {
    if (const char* old = std::getenv(name)) {
        m_old = old;
        m_had = true;
    }
    if (value == nullptr) {
        unsetenv(name);
    } else {
        setenv(name, value, 1);
    }
}

ScopedEnv::~ScopedEnv() {
    if (m_had) {
        setenv(m_name.c_str(), m_old.c_str(), 1);
    } else {
        unsetenv(m_name.c_str());
    }
}

RecordingMessageBoxes::RecordingMessageBoxes() {
    platform::events::setMessageBoxPresenter(this);
}

RecordingMessageBoxes::~RecordingMessageBoxes() {
    platform::events::setMessageBoxPresenter(nullptr);
}

// Records the text, icon and buttons but not the caption. The answer depends on the buttons: YesNo
// and YesNoCancel give Yes, RetryCancel gives Retry, AbortRetryIgnore gives Abort, and anything
// else gives Ok.
platform::events::MessageAnswer RecordingMessageBoxes::present(
    std::string_view text, std::string_view, platform::events::MessageIcon icon,
    platform::events::MessageButtons buttons) {
    m_shown.push_back({std::string(text), icon, buttons});
    switch (buttons) {
        case platform::events::MessageButtons::YesNo:
        case platform::events::MessageButtons::YesNoCancel:
            return platform::events::MessageAnswer::Yes;
        case platform::events::MessageButtons::RetryCancel:
            return platform::events::MessageAnswer::Retry;
        case platform::events::MessageButtons::AbortRetryIgnore:
            return platform::events::MessageAnswer::Abort;
        default:
            return platform::events::MessageAnswer::Ok;
    }
}

// The current locale names are copied into strings first, because the pointer setlocale returns
// can be overwritten by the next call. If only LC_NUMERIC switches, available() is false, and the
// destructor still restores both categories.
ScopedLocale::ScopedLocale(const char* locale)
    : m_numeric(std::setlocale(LC_NUMERIC, nullptr)), m_time(std::setlocale(LC_TIME, nullptr)) {
    m_available =
        std::setlocale(LC_NUMERIC, locale) != nullptr && std::setlocale(LC_TIME, locale) != nullptr;
}

ScopedLocale::~ScopedLocale() {
    std::setlocale(LC_NUMERIC, m_numeric.c_str());
    std::setlocale(LC_TIME, m_time.c_str());
}

}  // namespace vx::test
