// Helpers shared by the test suites: a temporary folder removed at the end of a test, a
// message-box presenter that records what the code showed, and a scoped switch of the
// process's regional settings.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/events/message_box.h"

namespace vx::test {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return m_path; }

    // Writes `bytes` to the file `name` inside the folder (creating sub-folders) and answers
    // its full path.
    std::filesystem::path write(std::string_view name, std::string_view bytes) const;

private:
    std::filesystem::path m_path;
};

// The whole content of a file, "" when it cannot be read.
std::string readFile(const std::filesystem::path& file);

// Drive letters live in a fresh temporary folder for the scope: "C:\x" is <folder>/c/x.
class ScopedDrives {
public:
    ScopedDrives();
    ~ScopedDrives();
    ScopedDrives(const ScopedDrives&) = delete;
    ScopedDrives& operator=(const ScopedDrives&) = delete;

    const std::filesystem::path& root() const { return m_dir.path(); }

    // The native path of `relative` under drive C ("ventrixa/RUVUDODA.cfg").
    std::filesystem::path native(const std::string& relative) const;

    // Writes a file under drive C and answers its native path.
    std::filesystem::path write(const std::string& relative, std::string_view bytes) const;

    // Creates a folder (and its parents) under drive C.
    void mkdir(const std::string& relative) const;

private:
    TempDir m_dir;
    std::filesystem::path m_saved;
};

// Sets (or, with nullptr, clears) an environment variable for the scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string m_name;
    std::string m_old;
    bool m_had = false;
};

// Records every message box while installed, answering the first button.
class RecordingMessageBoxes : public platform::events::MessageBoxPresenter {
public:
    struct Shown {
        std::string text;
        platform::events::MessageIcon icon;
        platform::events::MessageButtons buttons;
    };

    RecordingMessageBoxes();
    ~RecordingMessageBoxes() override;
    RecordingMessageBoxes(const RecordingMessageBoxes&) = delete;
    RecordingMessageBoxes& operator=(const RecordingMessageBoxes&) = delete;

    platform::events::MessageAnswer present(std::string_view text, std::string_view caption,
                                            platform::events::MessageIcon icon,
                                            platform::events::MessageButtons buttons) override;

    const std::vector<Shown>& shown() const { return m_shown; }

private:
    std::vector<Shown> m_shown;
};

// Switches LC_NUMERIC and LC_TIME to `locale` for the scope; `available()` tells whether the
// machine has that locale (scripts/test generates the ones the suites use).
class ScopedLocale {
public:
    explicit ScopedLocale(const char* locale);
    ~ScopedLocale();
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;

    bool available() const { return m_available; }

private:
    std::string m_numeric;
    std::string m_time;
    bool m_available = false;
};

}  // namespace vx::test
