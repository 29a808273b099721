// The program's secrets and the access code in a temporary settings file: nothing in the
// clear, the environment first, damaged settings answered with "".
#include "data/secrets/secret_settings.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include "data/secrets/access_code.h"
#include "data/statements/default_connection.h"
#include "platform/os/profile.h"
#include "support/test_support.h"

namespace vx::data {
namespace {

// The three accounts, so each loop covers all of them.
const BuiltInAccount kAllAccounts[] = {BuiltInAccount::SqlServer, BuiltInAccount::PostgreSql,
                                       BuiltInAccount::DefaultConnection};

// Every test points the program's settings at a file in its own temporary folder and resets the
// setting afterwards. The three password variables are held at nullptr so that only the file
// supplies passwords.
class SecretSettingsTest : public ::testing::Test {
protected:
    SecretSettingsTest() { platform::os::setProgramSettingsFile(m_file); }
    ~SecretSettingsTest() override { platform::os::setProgramSettingsFile({}); }

    // The raw stored value from the [Secrets] section, enciphered where a password is concerned.
    std::string setting(const char* key) const {
        return platform::os::readProfileString(m_file, "Secrets", key, "");
    }

    test::TempDir m_dir;
    // Declared after m_dir, which it is built from, and before the environment members.
    std::filesystem::path m_file = m_dir.path() / "UTILESTDUPLICA.INI";
    test::ScopedEnv m_sqlServer{"VX_SQLSERVER_PASSWORD", nullptr};
    test::ScopedEnv m_postgres{"VX_POSTGRES_PASSWORD", nullptr};
    test::ScopedEnv m_default{"VX_DEFAULT_DB_PASSWORD", nullptr};
};

TEST_F(SecretSettingsTest, AccountsHaveTheirAdministrationNames) {
    const std::pair<const char*, BuiltInAccount> names[] = {
        {"sqlserver", BuiltInAccount::SqlServer},
        {"postgresql", BuiltInAccount::PostgreSql},
        {"default", BuiltInAccount::DefaultConnection},
    };
    for (const auto& [name, account] : names) {
        EXPECT_EQ(accountName(account), name);
        BuiltInAccount found = BuiltInAccount::SqlServer;
        EXPECT_TRUE(accountFromName(name, found));
        EXPECT_EQ(found, account);
    }
    BuiltInAccount found = BuiltInAccount::SqlServer;
    // Names are trimmed and compared without regard to case; an unknown or empty name gives false
    // and "found" is not checked.
    EXPECT_TRUE(accountFromName(" PostgreSQL ", found));
    EXPECT_EQ(found, BuiltInAccount::PostgreSql);
    EXPECT_FALSE(accountFromName("postgres", found));
    EXPECT_FALSE(accountFromName("", found));
}

TEST_F(SecretSettingsTest, PasswordsAreStoredEncipheredAndReadBack) {
    // With nothing stored the answer is "", and the read does not create the settings file.
    EXPECT_EQ(builtInPassword(BuiltInAccount::SqlServer), "");
    EXPECT_FALSE(std::filesystem::exists(m_file)) << "reading writes nothing";

    // A password with symbols, one with non-ASCII letters and blanks, and one of 70 characters.
    // Each is stored for every account, read back, and searched for in the file text, where it
    // must not appear.
    const std::string passwords[] = {"Sa#2024:pass=word", "s\u00EEnh\u00E4 \u00E7om blanks",
                                     std::string(70, 'p')};
    for (const std::string& password : passwords) {
        for (const BuiltInAccount account : kAllAccounts) {
            storeBuiltInPassword(account, password);
            EXPECT_EQ(builtInPassword(account), password);
        }
        const std::string file = test::readFile(m_file);
        EXPECT_EQ(file.find(password), std::string::npos) << file;
        EXPECT_NE(file.find("[Secrets]"), std::string::npos);
    }
    EXPECT_EQ(builtInDefaultPassword(), passwords[2]);

    // Each is enciphered under its own key, so equal passwords are stored differently.
    EXPECT_NE(setting("SqlServerPassword"), setting("PostgreSqlPassword"));
    // Storing "" clears the password. A password with a leading blank is refused with
    // std::invalid_argument.
    storeBuiltInPassword(BuiltInAccount::SqlServer, "");
    EXPECT_EQ(builtInPassword(BuiltInAccount::SqlServer), "");
    EXPECT_THROW(storeBuiltInPassword(BuiltInAccount::SqlServer, " lost blank"),
                 std::invalid_argument);
}

TEST_F(SecretSettingsTest, TheEnvironmentComesFirst) {
    for (const BuiltInAccount account : kAllAccounts) {
        storeBuiltInPassword(account, "stored");
    }
    test::ScopedEnv sqlServer("VX_SQLSERVER_PASSWORD", "from env 1");
    test::ScopedEnv postgres("VX_POSTGRES_PASSWORD", "from env 2");
    test::ScopedEnv fallback("VX_DEFAULT_DB_PASSWORD", "from env 3");
    EXPECT_EQ(builtInPassword(BuiltInAccount::SqlServer), "from env 1");
    EXPECT_EQ(builtInPassword(BuiltInAccount::PostgreSql), "from env 2");
    EXPECT_EQ(builtInPassword(BuiltInAccount::DefaultConnection), "from env 3");
    EXPECT_EQ(builtInDefaultPassword(), "from env 3");
}

TEST_F(SecretSettingsTest, ADamagedSettingGivesNothing) {
    storeBuiltInPassword(BuiltInAccount::PostgreSql, "segredo");
    const std::string good = setting("PostgreSqlPassword");
    const std::size_t colon = good.find(':');
    // The stored form has 32 characters before its colon, and the damaged forms are built around
    // that split.
    ASSERT_EQ(colon, 32u) << good;
    std::string flipped = good;
    flipped[colon + 3] = flipped[colon + 3] == 'A' ? 'B' : 'A';
    std::string otherKey = good;
    otherKey[0] = otherKey[0] == 'A' ? 'B' : 'A';

    // A changed character after the colon or in the prefix, a cut, either half alone, a bare
    // colon, plain text, added characters and characters that are out of place. Each gives ""
    // rather than an exception or wrong text.
    const std::string damaged[] = {flipped,
                                   otherKey,
                                   good.substr(0, good.size() - 4),
                                   good.substr(colon),
                                   good.substr(colon + 1),
                                   good.substr(0, colon + 1),
                                   ":",
                                   "segredo",
                                   good + "AAAA",
                                   good.substr(0, colon) + ":@@@@"};
    for (const std::string& value : damaged) {
        platform::os::writeProfileString(m_file, "Secrets", "PostgreSqlPassword", value);
        EXPECT_EQ(builtInPassword(BuiltInAccount::PostgreSql), "") << value;
    }

    // Without its key material a stored password cannot be read.
    platform::os::writeProfileString(m_file, "Secrets", "PostgreSqlPassword", good);
    ASSERT_EQ(builtInPassword(BuiltInAccount::PostgreSql), "segredo");
    platform::os::writeProfileString(m_file, "Secrets", "KeyMaterial", "");
    EXPECT_EQ(builtInPassword(BuiltInAccount::PostgreSql), "");
    EXPECT_EQ(setting("KeyMaterial"), "");
}

TEST_F(SecretSettingsTest, KeyMaterialAndCallTokenAreMadeUpOnceAndKept) {
    // Both are 32 upper-case hexadecimal characters, differ from each other, are written on first
    // use and come back unchanged afterwards.
    const std::string material = cipherKeyMaterial();
    const std::string token = callToken();
    for (const std::string& value : {material, token}) {
        EXPECT_EQ(value.size(), 32u);
        EXPECT_EQ(value.find_first_not_of("0123456789ABCDEF"), std::string::npos) << value;
    }
    EXPECT_NE(material, token);
    EXPECT_EQ(cipherKeyMaterial(), material);
    EXPECT_EQ(callToken(), token);
    EXPECT_EQ(setting("KeyMaterial"), material);
    EXPECT_EQ(setting("CallToken"), token);

    platform::os::writeProfileString(m_file, "Secrets", "CallToken",
                                     "abcdef0123456789abcdef0123456789");
    // A stored lower-case token is returned in upper case. Damaged key material is replaced by a
    // new 32-character value, which is written back.
    EXPECT_EQ(callToken(), "ABCDEF0123456789ABCDEF0123456789");
    platform::os::writeProfileString(m_file, "Secrets", "KeyMaterial", "damaged");
    EXPECT_EQ(cipherKeyMaterial().size(), 32u);
    EXPECT_NE(setting("KeyMaterial"), "damaged");
}

TEST_F(SecretSettingsTest, AnUnwritableSettingsFileIsReportedNotIgnored) {
    test::TempDir dir;
    // The settings path lies under a regular file, so it cannot be created. Writes throw
    // std::runtime_error, while the read still answers "".
    platform::os::setProgramSettingsFile(dir.write("file", "") / "UTILESTDUPLICA.INI");
    EXPECT_THROW(cipherKeyMaterial(), std::runtime_error);
    EXPECT_THROW(storeBuiltInPassword(BuiltInAccount::SqlServer, "x"), std::runtime_error);
    EXPECT_THROW(setAccessCode("123456789"), std::runtime_error);
    EXPECT_EQ(builtInPassword(BuiltInAccount::SqlServer), "");
}

// The permission bits only; 07777 masks off the file-type bits of st_mode.
mode_t modeOf(const std::filesystem::path& file) {
    struct stat status {};
    EXPECT_EQ(::stat(file.c_str(), &status), 0) << file;
    return status.st_mode & 07777;
}

// Sets the process's file-creation mask for a scope.
class ScopedUmask {
public:
    // umask returns the previous mask, which the destructor puts back.
    explicit ScopedUmask(mode_t mask) : m_saved(::umask(mask)) {}
    ~ScopedUmask() { ::umask(m_saved); }
    ScopedUmask(const ScopedUmask&) = delete;
    ScopedUmask& operator=(const ScopedUmask&) = delete;

private:
    mode_t m_saved;
};

// Notes the mode of every file created in a folder at the moment it appears there, so that a
// file that is only narrowed after it was written is caught readable.
class CreationWatcher {
public:
    // The inotify descriptor and its watch exist before the thread starts reading. IN_NONBLOCK
    // lets the read return without waiting.
    explicit CreationWatcher(const std::filesystem::path& folder) : m_folder(folder) {
        m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        EXPECT_GE(m_fd, 0);
        EXPECT_GE(inotify_add_watch(m_fd, folder.c_str(), IN_CREATE), 0);
        m_thread = std::thread([this] { watch(); });
    }
    ~CreationWatcher() {
        stop();
        ::close(m_fd);
    }
    CreationWatcher(const CreationWatcher&) = delete;
    CreationWatcher& operator=(const CreationWatcher&) = delete;

    // Sets the flag and joins. The joinable check lets the destructor call it again after an
    // explicit stop.
    void stop() {
        if (m_thread.joinable()) {
            m_stop = true;
            m_thread.join();
        }
    }

    // The files seen and their modes when they appeared.
    std::vector<std::pair<std::string, mode_t>> created() {
        // Returns a copy taken under the lock, since the watcher thread may still be appending.
        const std::lock_guard lock(m_mutex);
        return m_created;
    }

private:
    // Reads the events until stopped, and once more after, so that none queued is missed.
    void watch() {
        // Aligned for inotify_event so that the events can be read through the cast below.
        alignas(inotify_event) char buffer[4096];
        // m_stop is sampled at the start of each pass; the pass that sees it set polls with
        // timeout 0 and is the last, draining events already queued.
        for (bool last = false; !last;) {
            last = m_stop;
            pollfd ready{m_fd, POLLIN, 0};
            // Waits at most 10 ms; when nothing is ready, or poll fails, the loop goes on to the
            // next pass.
            if (::poll(&ready, 1, last ? 0 : 10) <= 0) {
                continue;
            }
            const ssize_t length = ::read(m_fd, buffer, sizeof buffer);
            for (ssize_t at = 0; at < length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                struct stat status {};
                // The mode is taken by stat when the event is handled, just after the file
                // appears. Events without a name, and files already gone by then, are not
                // recorded.
                if (event->len > 0 && ::stat((m_folder / event->name).c_str(), &status) == 0) {
                    const std::lock_guard lock(m_mutex);
                    m_created.emplace_back(event->name, status.st_mode & 07777);
                }
                // Each record is the fixed header followed by len bytes of name.
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
    }

    std::filesystem::path m_folder;
    int m_fd = -1;
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    std::vector<std::pair<std::string, mode_t>> m_created;
    std::thread m_thread;
};

// The settings file holds the key material and the enciphered passwords, so its mode is their
// whole protection: every write of a secret leaves it readable by its owner only, and no file
// that receives one is ever readable by others, not even while it is being written.
TEST_F(SecretSettingsTest, FilesThatHoldASecretAreReadableByTheOwnerOnly) {
    // With mask 022 a new file would normally be 0644, so a 0600 mode must come from the settings
    // code itself.
    const ScopedUmask mask(022);
    const std::pair<const char*, std::function<void()>> writers[] = {
        {"password", [] { storeBuiltInPassword(BuiltInAccount::SqlServer, "segredo"); }},
        {"access code", [] { setAccessCode("902345671"); }},
        {"key material", [] { cipherKeyMaterial(); }},
        {"call token", [] { callToken(); }},
    };
    for (const auto& [name, write] : writers) {
        // Each writer is run once with no file and once into a file readable by all (0644).
        for (const bool existing : {false, true}) {
            SCOPED_TRACE(std::string(name) + (existing ? " into a file readable by all" : ""));
            test::TempDir dir;
            const std::filesystem::path file = dir.path() / "UTILESTDUPLICA.INI";
            platform::os::setProgramSettingsFile(file);
            if (existing) {
                // Large enough that writing it takes a while.
                std::string text = "[VXFiles]\nDataPath=/x/\n";
                // Padding grows the file to 8,000,000 bytes or more.
                while (text.size() < 8'000'000) {
                    text += "; padding line of the settings file, long enough to take a while\n";
                }
                dir.write(file.filename().string(), text);
                ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
            }
            CreationWatcher watcher(dir.path());
            write();
            // Stopping first means every creation event has been handled before the modes are
            // read.
            watcher.stop();
            EXPECT_EQ(modeOf(file), 0600u);
            int seen = 0;
            for (const auto& [createdName, mode] : watcher.created()) {
                // Files ending in ".lock" are left out of the mode check.
                if (!createdName.ends_with(".lock")) {
                    EXPECT_EQ(mode, 0600u) << createdName;
                    ++seen;
                }
            }
            // Writing the large file takes long enough for its new copy to be seen.
            if (existing) {
                EXPECT_GT(seen, 0);
            }
        }
    }
}

// Threads that find the key material missing at once agree on the one stored.
TEST_F(SecretSettingsTest, KeyMaterialMadeUpAtOnceIsOneValue) {
    // Eight threads ask at once while no key material is stored; every answer must equal the
    // single value kept in the file.
    constexpr int kCallers = 8;
    std::vector<std::string> answers(kCallers);
    std::vector<std::thread> callers;
    for (int i = 0; i < kCallers; ++i) {
        callers.emplace_back([&answers, i] { answers[i] = cipherKeyMaterial(); });
    }
    for (std::thread& caller : callers) {
        caller.join();
    }
    for (const std::string& answer : answers) {
        EXPECT_EQ(answer, setting("KeyMaterial"));
    }
}

TEST_F(SecretSettingsTest, TheAccessCodeIsNineDigitsKeptAsAHash) {
    EXPECT_FALSE(accessCodeIsSet());
    EXPECT_FALSE(checkAccessCode(""));
    EXPECT_EQ(accessCodeHint(), "");

    // Only exactly nine ASCII digits are accepted: too few, too many, a letter, a blank at either
    // end, an empty code and superscript digits are each refused with std::invalid_argument.
    for (const char* bad : {"12345678", "1234567890", "12345678a", " 123456789", "123456789 ", "",
                            "\u00B9\u00B2\u00B3456789"}) {
        EXPECT_THROW(setAccessCode(bad), std::invalid_argument) << bad;
    }
    EXPECT_FALSE(accessCodeIsSet());

    setAccessCode("902345671");
    EXPECT_TRUE(accessCodeIsSet());
    // The hint shows the first and last digit with four dots between them, and the file keeps no
    // clear copy of the code.
    EXPECT_EQ(accessCodeHint(), "9....1");
    const std::string file = test::readFile(m_file);
    EXPECT_EQ(file.find("902345671"), std::string::npos) << file;
    EXPECT_NE(file.find("[Access]"), std::string::npos);

    const std::pair<const char*, bool> checks[] = {
        {"902345671", true},  {"902345671   ", true}, {" 902345671", false},
        {"902345670", false}, {"90234567", false},    {"", false},
    };
    for (const auto& [typed, expected] : checks) {
        EXPECT_EQ(checkAccessCode(typed), expected) << "'" << typed << "'";
    }
}

}  // namespace
}  // namespace vx::data
