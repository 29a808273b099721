// PGPARAM: update or insert of a GOBJ parameter row, committed at once.
#include "stock/pgparam.h"

#include <array>

#include "data/statements/db_layer.h"
#include "data/statements/statement_steps.h"
#include "platform/dblib/vx_db.h"

namespace vx::stock {
namespace {

namespace db = platform::dblib;

// The program name shared by every statement step and by the commit.
constexpr const char* kProgram = "PGPARAM";

// Reads the key's row under UPDLOCK; only whether a row comes back is used, to choose between
// update and insert.
constexpr data::StatementDefinition kLock{
    kProgram, "P12072", data::kStatementWrite, 0,
    "SELECT [gobjCod], [gobjobs2], [gobjHis2], [gobjVr1], [gobjmodo] FROM [GOBJ] WITH (UPDLOCK) "
    "WHERE [gobjCod] = ? "};
// The placeholders are text1, text2, number, mode, then the key for the WHERE clause.
constexpr data::StatementDefinition kUpdate{
    kProgram, "P12073", data::kStatementWrite, 0,
    "UPDATE [GOBJ] SET [gobjobs2]=?, [gobjHis2]=?, [gobjVr1]=?, [gobjmodo]=?  WHERE [gobjCod] = ?"};
// Only the first five columns take parameters; every other column gets the fixed value written in
// the statement text.
constexpr data::StatementDefinition kInsert{
    kProgram, "P12074", data::kStatementWrite, 0,
    "INSERT INTO [GOBJ] ([gobjCod], [gobjmodo], [gobjobs2], [gobjHis2], [gobjVr1], [gobjdtalt], "
    "[gobjusr], [gobjobs], [gobjRPL], [gobjpar1], [gobjpar2], [gobjpar3], [gobjpar4], [gobjpar5], "
    "[gobjHis1], [gobjVr2], [gobjModulo], [gobjKeyVtxa], [gobjPar60], [gobjPar61], [gobjPar62], "
    "[gobjPar63]) VALUES (?, ?, ?, ?, ?, convert( DATETIME, '17530101', 112 ), convert(int, 0), "
    "'', convert(int, 0), convert(int, 0), convert(int, 0), convert(int, 0), '', '', '', "
    "convert(int, 0), '', '', convert(int, 0), convert(int, 0), convert(int, 0), convert(int, 0))"};

// The three definitions in the order that pgparamStatements exposes.
constexpr std::array kStatements = {kLock, kUpdate, kInsert};

constexpr std::int32_t kKeyLength = 15;
constexpr std::int32_t kText1Length = 80;
constexpr std::int32_t kText2Length = 40;
// The gobjmodo values written when mode is 1 and for every other mode.
constexpr std::int16_t kStoredOn = 8;
constexpr std::int16_t kStoredOff = 7;

}  // namespace

std::span<const data::StatementDefinition> pgparamStatements() {
    return kStatements;
}

// Looks the key up, updates or inserts, then commits and ends the procedure; the arguments are
// only read, though they are passed by reference. Example: mode 1 with no row for the key inserts
// gobjmodo 8, while mode 0 or 2 writes 7 either way.
void PGPARAM(std::string& key, std::int16_t& mode, std::string& text1, std::string& text2,
             std::int32_t& number) {
    const std::int16_t storedMode = mode == 1 ? kStoredOn : kStoredOff;

    // The column binds follow the SELECT list order, and the one parameter is the key at
    // kKeyLength.
    const std::int16_t lock = data::declareStatement(kLock, [](std::int16_t handle) {
        data::bindCharColumn(handle, 1, kKeyLength);
        data::bindCharColumn(handle, 2, kText1Length);
        data::bindCharColumn(handle, 3, kText2Length);
        data::bindLongColumn(handle, 4);
        data::bindShortColumn(handle, 5);
        data::bindCharParameter(handle, 1, kKeyLength);
    });
    db::VX_DB_SetStr(lock, 1, key, kKeyLength, 0);
    const bool found = data::fetchFirst(kProgram, lock) != data::kDbStatusNoRow;
    // Released straight after the fetch; only found is kept for the choice below.
    data::release(kProgram, lock);

    if (found) {
        // The binds follow the UPDATE placeholders in order, with the key last.
        const std::int16_t update = data::declareStatement(kUpdate, [](std::int16_t handle) {
            data::bindVarCharParameter(handle, 1, kText1Length);
            data::bindVarCharParameter(handle, 2, kText2Length);
            data::bindLongParameter(handle, 3, 8);
            data::bindShortParameter(handle, 4, 1);
            data::bindCharParameter(handle, 5, kKeyLength);
        });
        db::VX_DB_SetStr(update, 1, text1, kText1Length, 0);
        db::VX_DB_SetStr(update, 2, text2, kText2Length, 0);
        db::VX_DB_SetLong(update, 3, number, 0);
        db::VX_DB_SetInt(update, 4, storedMode, 0);
        db::VX_DB_SetStr(update, 5, key, kKeyLength, 0);
        data::execute(kProgram, update);
        data::release(kProgram, update);
    } else {
        // The binds cover the five placeholders in column order: key, mode, the two texts and the
        // number.
        const std::int16_t insert = data::declareStatement(kInsert, [](std::int16_t handle) {
            data::bindCharParameter(handle, 1, kKeyLength);
            data::bindShortParameter(handle, 2, 1);
            data::bindVarCharParameter(handle, 3, kText1Length);
            data::bindVarCharParameter(handle, 4, kText2Length);
            data::bindLongParameter(handle, 5, 8);
        });
        db::VX_DB_SetStr(insert, 1, key, kKeyLength, 0);
        db::VX_DB_SetInt(insert, 2, storedMode, 0);
        db::VX_DB_SetStr(insert, 3, text1, kText1Length, 0);
        db::VX_DB_SetStr(insert, 4, text2, kText2Length, 0);
        db::VX_DB_SetLong(insert, 5, number, 0);
        // A duplicate key (status 1) means another caller inserted the row meanwhile: accepted.
        data::execute(kProgram, insert);
        data::release(kProgram, insert);
    }

    // A single commit covers whichever write ran.
    data::commitDefaultConnection(kProgram);
    data::endProcedure();
}

}  // namespace vx::stock
