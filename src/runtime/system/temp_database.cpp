/*
 * Keeps one temporary work database in file-scope state. TempDatabase with a non-zero flag picks
 * an untaken random file name, creates the database there, opens it and records the connection and
 * file. TempDatabase with zero drops the connection and deletes the file. The other helpers work
 * on any local database given to them: running statements with errors ignored, building field and
 * index definitions, and entering edit mode with retries while a lock is held. An engine error
 * while opening shows a message box and ends the program.
 */
#include "runtime/system/temp_database.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <system_error>

#include "platform/events/message_box.h"
#include "platform/events/waitable_event.h"
#include "platform/os/windows_path.h"
#include "runtime/files/temp_file_name.h"
#include "runtime/numbers/random.h"
#include "runtime/program_end.h"

namespace vx::runtime {
namespace {

namespace localdb = platform::localdb;

constexpr const char* kLocale = ";LANGID=0x0409;CP=1252;COUNTRY=0";
// The number of random names tried in each folder.
constexpr int kDraws = 11;

struct TempState {
    std::int16_t open = 0;  // -1 open, 0 closed
    std::unique_ptr<localdb::LocalDatabase> database;
    std::filesystem::path file;
};

TempState g_temp;

// A name in `folder` not taken yet, or the last one drawn when all draws are taken.
std::filesystem::path drawName(const std::string& folder, std::string_view extension,
                               bool& allTaken) {
    std::string candidate;
    allTaken = true;
    // The loop stops at the first name not taken. allTaken stays true only when all 11 draws were
    // taken, and candidate then holds the last of them.
    for (int draw = 0; draw < kDraws && allTaken; ++draw) {
        candidate = folder + RandomTempName() + std::string(extension);
        allTaken = isPathTaken(candidate);
    }
    return platform::os::toNativePath(candidate);
}

std::filesystem::path chooseFile() {
    bool allTaken = false;
    // The temporary folder is tried first with .MDB, then the current directory with .TMP. If both
    // are full, the last name drawn is used anyway.
    std::filesystem::path file = drawName(defaultTempFolder(), ".MDB", allTaken);
    if (allTaken) {
        std::error_code ec;
        file = drawName(withTrailingSeparator(std::filesystem::current_path(ec).string()), ".TMP",
                        allTaken);
    }
    return file;
}

// Runs `step`; when the engine says the file exists, deletes it and runs the step again.
template <typename Step>
auto retryingExists(const std::filesystem::path& file, Step step) {
    try {
        return step();
    } catch (const localdb::LocalDatabaseError& e) {
        // Only the "exists" error is retried, and only once; a second failure propagates. A failed
        // removal is ignored.
        if (e.number() != localdb::kErrorDatabaseExists) {
            throw;
        }
        std::error_code ec;
        std::filesystem::remove(file, ec);
        return step();
    }
}

void openTemp() {
    const std::filesystem::path file = chooseFile();
    try {
        // Create and open each rerun after deleting a leftover file of that name. The created
        // database is closed before the same file is opened.
        retryingExists(file, [&] { return localdb::LocalDatabase::create(file, kLocale); }).close();
        g_temp.database = std::make_unique<localdb::LocalDatabase>(
            retryingExists(file, [&] { return localdb::LocalDatabase::open(file, false, false); }));
    } catch (const localdb::LocalDatabaseError& e) {
        platform::events::messageBox(" Error no. " + std::to_string(e.number()) + " " + e.what(),
                                     platform::events::MessageIcon::Information);
        // g_temp is untouched here, so the open flag stays 0.
        throw ProgramEnd(1);
    }
    g_temp.file = file;
    g_temp.open = -1;
}

// The engine error numbers that LocalEditRetry waits out; every other number makes it give up.
bool isLockError(int number) {
    switch (number) {
        case 3008:
        case 3009:
        case 3046:
        case 3158:
        case 3202:
        case 3211:
        case 3212:
        case 3260:
        case 3186:
        case 3187:
        case 3188:
        case 3189:
            return true;
        default:
            return false;
    }
}

// Whole seconds on a steady clock. The wait in LocalEditRetry ends once the second count has grown
// by 2, so it lasts between just over 1 and 2 seconds.
std::int64_t clockSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

void TempDatabase(std::int16_t flag) {
    // A non-zero flag on an open database, or zero on a closed one, does nothing.
    if (flag != 0 && g_temp.open == 0) {
        openTemp();
    } else if (flag == 0 && g_temp.open != 0) {
        // The connection is released before its file is removed, and a removal error is ignored.
        g_temp.database.reset();
        g_temp.open = 0;
        std::error_code ec;
        std::filesystem::remove(g_temp.file, ec);
        g_temp.file.clear();
    }
}

platform::localdb::LocalDatabase* TempDatabaseObject() {
    return g_temp.database.get();
}

void LocalExecute(platform::localdb::LocalDatabase* database, std::string_view sql) {
    if (database == nullptr) {
        return;
    }
    try {
        database->execute(sql);
    } catch (const localdb::LocalDatabaseError&) {
        // This helper runs statements whose failure does not matter.
    }
}

void LocalAddField(platform::localdb::TableDef& table, std::string_view name,
                   platform::localdb::FieldType type, int size) {
    localdb::FieldDef field;
    field.name = std::string(name);
    field.type = type;
    // A counter is stored as a long with the auto-increment attribute. Only text fields take
    // `size`; every other type keeps the definition's default.
    if (type == localdb::FieldType::Counter) {
        field.type = localdb::FieldType::Long;
        field.attributes = localdb::kAutoIncrementAttribute;
    }
    if (type == localdb::FieldType::Text) {
        field.size = size;
    }
    field.allowZeroLength = type == localdb::FieldType::Text || type == localdb::FieldType::Memo;
    table.fields.push_back(field);
}

void LocalAddIndex(platform::localdb::LocalDatabase& database, std::string_view table,
                   std::string_view name, const std::vector<std::string>& fields, bool unique,
                   bool primary) {
    try {
        // Dropping first lets an existing index of that name be replaced. Errors from applyTable
        // propagate.
        database.dropIndex(table, name);
    } catch (const localdb::LocalDatabaseError&) {
        // No such index yet.
    }
    localdb::TableDef def;
    def.name = std::string(table);
    def.indexes.push_back({std::string(name), fields, unique, primary});
    database.applyTable(def);
}

bool LocalEditRetry(platform::localdb::LocalDatabase& database) {
    // There is no limit on attempts: each lock error leads to a wait, a release of locks and
    // another try.
    for (;;) {
        try {
            database.beginEdit();
            return true;
        } catch (const localdb::LocalDatabaseError& e) {
            if (!isLockError(e.number())) {
                return false;
            }
        }
        const std::int64_t start = clockSeconds();
        while (clockSeconds() - start <= 1) {
            // Events keep running in 50-millisecond steps while the time passes.
            platform::events::waitForEventOrInput(nullptr, 50);
        }
        database.releaseLocks();
    }
}

}  // namespace vx::runtime
