// PVEPARAM: a GOBJ parameter, the summer-time window of "HVERAO", and the keys kept in the local
// parameter file.
#include "stock/pveparam.h"

#include <array>
#include <string_view>

#include "data/delimited/delimited_file.h"
#include "data/delimited/delimited_file_funcs.h"
#include "data/statements/db_layer.h"
#include "data/statements/db_values.h"
#include "data/statements/statement_steps.h"
#include "platform/dblib/vx_db.h"
#include "runtime/dates/date_functions.h"
#include "runtime/files/file_functions.h"
#include "runtime/numbers/number_text.h"
#include "runtime/text/text_util.h"
#include "stock/pgparam.h"

namespace vx::stock {
namespace {

namespace db = platform::dblib;

constexpr const char* kProgram = "PVEPARAM";
constexpr data::StatementDefinition kRead{
    kProgram, "P10882", data::kStatementSingleRead, 0,
    "SELECT [gobjCod], [gobjmodo], [gobjobs2], [gobjHis2], [gobjVr1], [gobjVr2] FROM [GOBJ] WITH "
    "(NOLOCK) WHERE [gobjCod] = ? ORDER BY [gobjCod] "};
constexpr std::array kStatements = {kRead};

constexpr std::int32_t kKeyLength = 15;
constexpr std::int32_t kText1Length = 80;
constexpr std::int32_t kText2Length = 40;

constexpr const char* kLocalFile = ".\\imagens\\ventrixa.ini";
constexpr std::int32_t kLocalLineLength = 100;
constexpr const char* kWindowPicture = "dd/mm/yy hh:nn:ss";

// Keys that always take their values from the local parameter file.
constexpr std::array<std::string_view, 4> kLocalKeys = {"P-ECFLOCAL", "P-BALANCALOCAL",
                                                        "P-VENTROAP.EDI", "P-IMPNFCELOCAL"};

std::int16_t readStatement() {
    return data::declareStatement(kRead, [](std::int16_t handle) {
        data::bindCharColumn(handle, 1, kKeyLength);
        data::bindShortColumn(handle, 2);
        data::bindCharColumn(handle, 3, kText1Length);
        data::bindCharColumn(handle, 4, kText2Length);
        data::bindLongColumn(handle, 5);
        data::bindShortColumn(handle, 6);
        data::bindCharParameter(handle, 1, kKeyLength);
    });
}

// The summer-time window: mode 1 while the server's clock lies inside it; a window that has
// passed is stored as off.
void summerTime(std::int16_t& mode, const std::string& text1, const std::string& text2,
                std::int32_t& number) {
    number = 1;
    mode = 0;
    runtime::DateTime now;
    data::PDTSRVH(now);
    std::int16_t error = 0;
    std::string picture = kWindowPicture;
    const runtime::DateTime start = runtime::TextToDate(runtime::trim(text1), picture, error);
    picture = kWindowPicture;
    const runtime::DateTime end = runtime::TextToDate(runtime::trim(text2), picture, error);
    if (runtime::CompareDates(now, ">", start) != 0 && runtime::CompareDates(now, "<", end) != 0)
        mode = 1;
    if (runtime::CompareDates(now, ">", end) != 0) {
        std::string key = "HVERAO";
        std::int16_t off = 0;
        std::string blank1;
        std::string blank2;
        std::int32_t zero = 0;
        PGPARAM(key, off, blank1, blank2, zero);
        mode = 0;
    }
}

// The next line of the local file into `line`; false at its end.
bool nextLine(std::string& line) {
    if (data::DfReadNext() != data::kDfDone)
        return false;
    data::DfReadText(line, kLocalLineLength);
    return true;
}

// The key's section of the local parameter file, when the file has one: the number, the two
// texts and the mode on the four lines after "[KEY]", each after its label.
void readLocalFile(const std::string& key, std::int16_t& mode, std::string& text1,
                   std::string& text2, std::int32_t& number) {
    if (runtime::FileExists(kLocalFile) != 1)
        return;
    // Another reader left open would have us read its file: leave the database values.
    if (data::DfReadOpen(kLocalFile, kLocalLineLength, "", "") != data::kDfDone)
        return;
    const std::string header = "[" + runtime::toUpper(runtime::trim(key)) + "]";
    std::string line;
    while (nextLine(line)) {
        const std::string start = runtime::trimRight(
            runtime::toUpper(runtime::leftChars(line, runtime::charCount(header))));
        if (start != header)
            continue;
        // A section cut short by the end of the file sets what it has.
        if (nextLine(line)) {
            number = runtime::TextToInt32(runtime::midChars(line, 6, 8));
            if (nextLine(line)) {
                text1 = runtime::midChars(line, 6, 80);
                if (nextLine(line)) {
                    text2 = runtime::midChars(line, 6, 40);
                    if (nextLine(line))
                        mode = runtime::TextToInt16(runtime::midChars(line, 8, 1));
                }
            }
        }
        break;
    }
    data::DfReadClose();
}

}  // namespace

std::span<const data::StatementDefinition> pveparamStatements() {
    return kStatements;
}

void PVEPARAM(std::string& key, std::int16_t& mode, std::string& text1, std::string& text2,
              std::int32_t& number) {
    mode = 0;
    std::int16_t localFile = 0;

    const std::int16_t read = readStatement();
    db::VX_DB_SetStr(read, 1, key, kKeyLength, 0);
    if (data::fetchFirst(kProgram, read) != data::kDbStatusNoRow) {
        std::int32_t indicator = 0;
        db::VX_DB_GetColInt(read, 2, mode, indicator);
        db::VX_DB_GetColStr(read, 3, text1, indicator);
        text1 = runtime::trimRight(text1);
        db::VX_DB_GetColStr(read, 4, text2, indicator);
        text2 = runtime::trimRight(text2);
        db::VX_DB_GetColLong(read, 5, number, indicator);
        db::VX_DB_GetColInt(read, 6, localFile, indicator);
    }
    data::release(kProgram, read);

    if (mode == 7)
        mode = 0;
    else if (mode == 8)
        mode = 1;

    const std::string trimmedKey = runtime::trimRight(key);
    if (trimmedKey == "HVERAO" && mode == 1)
        summerTime(mode, text1, text2, number);
    for (const std::string_view localKey : kLocalKeys) {
        if (trimmedKey == localKey)
            localFile = 1;
    }
    if (localFile == 1)
        readLocalFile(key, mode, text1, text2, number);

    data::endProcedure();
}

}  // namespace vx::stock
