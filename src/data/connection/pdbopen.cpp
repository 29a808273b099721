// PDBOPEN: bringing configuration files over, reading the configuration record and reopening
// the default connection with its settings.
#include "data/connection/pdbopen.h"

#include <array>
#include <filesystem>
#include <string>
#include <system_error>

#include "data/connection/rec_dbconn_item.h"
#include "data/connection/vx_db_connection.h"
#include "data/delimited/delimited_file.h"
#include "data/secrets/secret_settings.h"
#include "data/secrets/vx_crypt_s.h"
#include "data/statements/db_layer.h"
#include "data/statements/statement_steps.h"
#include "platform/dblib/vx_db.h"
#include "platform/events/message_box.h"
#include "platform/os/windows_path.h"
#include "platform/xml/vx_xml_reader.h"
#include "runtime/files/file_functions.h"
#include "runtime/files/vx_dir.h"
#include "runtime/files/vx_file.h"
#include "runtime/numbers/number_text.h"
#include "runtime/text/string_functions.h"
#include "runtime/text/text_util.h"

namespace vx::data {

namespace db = platform::dblib;
using runtime::FileExists;

namespace {

constexpr const char* kProgram = "PDBOPEN";
constexpr std::int16_t kDatabaseKind = 3;

constexpr const char* kConfigFolder = "c:\\ventrixa";
constexpr const char* kOldConfigFile = "c:\\vare\\imagens\\ruvudoda.xml";
constexpr const char* kRecordStartTag = "<DBconn.DBconnItem xmlns=\"txawk603_P6X\">";
constexpr std::int32_t kFirstLineLength = 4000;
// A record is under 2 KB; a larger file is refused unread, since the XML parser's cost grows
// with the square of the attributes an element carries.
constexpr std::size_t kMaxConfigurationBytes = 64 * 1024;
constexpr int kNumberedFiles = 10;
constexpr std::size_t kKeyLength = 32;

constexpr std::int16_t kSqlServer = 2;
constexpr std::int16_t kPostgreSql = 3;

// The GRAVASESSAO calls, one id per outcome of the opening; the call token completes the text.
constexpr const char* kSessionCallText = "EXECUTE GRAVASESSAO";
constexpr StatementDefinition kNoConfigurationCall{kProgram, "P08602", kStatementHeldRead, 0,
                                                   kSessionCallText};
constexpr StatementDefinition kInvalidStructureCall{kProgram, "P08604", kStatementHeldRead, 0,
                                                    kSessionCallText};
constexpr StatementDefinition kBlankUserCall{kProgram, "P08605", kStatementHeldRead, 0,
                                             kSessionCallText};
constexpr StatementDefinition kSqlServerCall{kProgram, "P08606", kStatementHeldRead, 0,
                                             kSessionCallText};
constexpr std::array kStatements = {kNoConfigurationCall, kInvalidStructureCall, kBlankUserCall,
                                    kSqlServerCall};

void showInformation(const std::string& text) {
    platform::events::messageBox(text, platform::events::MessageIcon::Information,
                                 platform::events::MessageButtons::Ok);
}

// Runs the GRAVASESSAO call `call` on the default connection.
void runSessionCall(const StatementDefinition& call) {
    const std::int16_t statement = declareStatement(
        call.program, call.id, sessionCallText(call, callToken()), call.kind, call.fetchSize);
    execute(kProgram, statement);
    release(kProgram, statement);
}

// Examines the first line of an old configuration file: a line that is not blank tells
// whether the file starts with the record's start tag; a blank or missing line leaves
// `tagFlag` as it was.
void examineFirstLine(const std::string& path, bool& tagFlag) {
    VXDF reader;
    if (reader.CVXDFROpen(path, kFirstLineLength, "", "") != kDfDone) {
        return;
    }
    if (reader.CVXDFRNext() == kDfDone) {
        std::string text;
        reader.CVXDFRGetText(text, kFirstLineLength);
        text = runtime::trim(text);
        if (!text.empty()) {
            tagFlag = text == kRecordStartTag;
        }
    }
    reader.CVXDFRClose();
}

// Copies `from` to `to` through a temporary file beside `to`, so that an interrupted copy
// never leaves a half-written configuration file that would be read in place of the old one.
void copyWhole(runtime::VXFile& from, const std::string& to, const std::string& temporary) {
    try {
        from.Copy(temporary);
    } catch (...) {
        runtime::VXFile partial;
        partial.setSource(temporary);
        partial.Delete();
        throw;
    }
    runtime::VXFile copy;
    copy.setSource(temporary);
    copy.Rename(to);
    if (copy.ErrCode() != runtime::VXFile::kFound) {
        copy.Delete();
    }
}

// Brings the configuration files of the old location into the configuration folder.
void bringFilesOver() {
    runtime::VxDir folder;
    folder.setSource(kConfigFolder);
    if (folder.Exists() == 0) {
        folder.Create();
    }
    // Without the folder nothing can be copied; the old files are then read where they are.
    std::error_code ec;
    const bool folderReady = std::filesystem::is_directory(
        platform::os::toNativePath(std::string(kConfigFolder) + "\\"), ec);

    bool tagFlag = false;
    for (int n = 0; n <= kNumberedFiles; ++n) {
        const std::string suffix =
            n == 0 ? std::string()
                   : runtime::trim(runtime::NumToStr(runtime::Value(std::int32_t{n}), 10, 0));
        const std::string oldPath = "C:\\vare\\imagens\\RUVUDODA" + suffix + ".xml";
        const std::string cfgPath = "C:\\ventrixa\\RUVUDODA" + suffix + ".cfg";

        runtime::VXFile old;
        old.setSource(oldPath);
        const bool oldExists = FileExists(oldPath) == 1;
        if (oldExists) {
            examineFirstLine(oldPath, tagFlag);
        }
        const std::int32_t length = old.GetLength().value_or(0);
        if (oldExists && FileExists(cfgPath) == 0 && tagFlag && folderReady && length > 0) {
            copyWhole(old, cfgPath, "C:\\ventrixa\\RUVUDODA" + suffix + ".tmp");
        }
        if (length == 0) {
            old.Delete();
        }
    }
}

// Reads the record from `path`. False when the file is not a configuration record: larger than
// any record, not well-formed XML, another document element, or an element that is not one of
// the record's.
bool readRecord(const std::string& path, RecDBconn_DBconnItem& record) {
    platform::xml::VXXMLReader reader;
    reader.open(platform::os::toNativePath(path), kMaxConfigurationBytes);
    if (reader.read() <= 0) {
        return false;
    }
    const std::string& nameSpace = reader.namespaceUri();
    if (reader.localName() != kDBconnItemElement ||
        (nameSpace != kDBconnItemNamespace && !nameSpace.empty())) {
        return false;
    }
    const std::string markup = reader.outerXml();
    reader.close();
    return record.fromxml(markup) > 0;
}

// The password of a record of a kind that uses its own account can only be deciphered with a
// key of 32 characters; any other key would give a text that is not the password.
bool keyServes(const RecDBconn_DBconnItem& record, const std::string& key) {
    const std::int16_t kind = record.getvxTv_RecDBconn_DBconnItem_Dbtipo();
    if (kind == kSqlServer || kind == kPostgreSql ||
        runtime::trimRight(record.getvxTv_RecDBconn_DBconnItem_Username()).empty() ||
        runtime::trim(record.getvxTv_RecDBconn_DBconnItem_Userpassword()).empty()) {
        return true;
    }
    return runtime::charCount(runtime::trim(key)) == kKeyLength;
}

// Opens the configured connection. A library failure stops the program with the database's
// own description (error 1060) before anything is written through it; an unknown data store
// leaves the default connection as it was.
void connect(VXDBConnection& connection) {
    do {
        if (connection.Connect() != VXDBConnection::kCallFailed) {
            return;
        }
        std::int16_t id = -1;
        db::VX_DB_GetConnId(connection.DataStoreName(), id);
        DbCheckRetry(db::kDbFailed, id, "", kProgram, kDatabaseKind, true);
    } while (DbAction != kDbActionGoOn);
}

void applyRecord(const RecDBconn_DBconnItem& record, const std::string& key) {
    const std::int16_t kind = record.getvxTv_RecDBconn_DBconnItem_Dbtipo();
    const std::string& connectionData = record.getvxTv_RecDBconn_DBconnItem_Connectiondata();
    const std::string& server = record.getvxTv_RecDBconn_DBconnItem_Odbcdriver();
    const std::int16_t prompt = record.getvxTv_RecDBconn_DBconnItem_Showprompt();
    // Kinds 2 and 3 log in with a built-in account: the record's password is not needed.
    const std::string password =
        kind == kSqlServer || kind == kPostgreSql
            ? std::string()
            : decipherWithKey(record.getvxTv_RecDBconn_DBconnItem_Userpassword(), key);

    VXDBConnection connection =
        connectionForDataStore(record.getvxTv_RecDBconn_DBconnItem_Getdatastore());
    connection.setOdbcDatasourceName(record.getvxTv_RecDBconn_DBconnItem_Odbcdatasourcename());
    connection.Disconnect();
    connection.setUserName(record.getvxTv_RecDBconn_DBconnItem_Username());
    connection.setUserPassword(password);
    connection.setConnectionData(connectionData);
    connection.setShowPrompt(prompt);
    if (kind == kSqlServer) {
        connection.setUserName("sa");
        connection.setUserPassword(builtInPassword(BuiltInAccount::SqlServer));
        connection.Disconnect();
        connection.setConnectionData("DATABASE=" + connectionData + ";SERVER=" + server);
        connection.setShowPrompt(prompt);
    } else if (kind == kPostgreSql) {
        connection.setUserName("postgres");
        connection.setUserPassword(builtInPassword(BuiltInAccount::PostgreSql));
        connection.Disconnect();
        connection.setConnectionData("DATABASE=" + runtime::toLower(connectionData) +
                                     ";SERVER=" + server + ";Encoding=UNICODE;");
        connection.setShowPrompt(prompt);
    }
    connect(connection);
    if (kind == kSqlServer) {
        runSessionCall(kSqlServerCall);
    }
    commitDefaultConnection(kProgram);
}

}  // namespace

std::span<const StatementDefinition> pdbopenStatements() {
    return kStatements;
}

std::string sessionCallText(const StatementDefinition& call, const std::string& token) {
    return std::string(call.text) + " '" + token + "'";
}

void PDBOPEN(std::int16_t& databaseKind, const std::int16_t& mode) {
    if (mode != 1) {
        return;
    }
    bringFilesOver();

    const std::string cfgPath = kConfigurationFile;
    std::string sourcePath = kOldConfigFile;
    const bool cfgExists = FileExists(cfgPath) == 1;
    if (!cfgExists && FileExists(sourcePath) == 0) {
        runSessionCall(kNoConfigurationCall);
        commitDefaultConnection(kProgram);
        showInformation("Arquivo " + sourcePath + " ou " + cfgPath + " Não encontrado!!!");
        endProcedure();
        return;
    }
    if (cfgExists) {
        sourcePath = cfgPath;
    }

    RecDBconn_DBconnItem record;
    const bool readable = readRecord(sourcePath, record);
    const std::string key = runtime::midChars(record.getvxTv_RecDBconn_DBconnItem_Dbkey(), 3, 37);
    if (!readable || !keyServes(record, key)) {
        runSessionCall(kInvalidStructureCall);
        commitDefaultConnection(kProgram);
        showInformation("Estrutura do Arquivo Inválida!!!");
        endProcedure();
        return;
    }

    databaseKind = record.getvxTv_RecDBconn_DBconnItem_Dbtipo();
    if (runtime::trimRight(record.getvxTv_RecDBconn_DBconnItem_Username()).empty()) {
        runSessionCall(kBlankUserCall);
        commitDefaultConnection(kProgram);
    } else {
        applyRecord(record, key);
    }
    endProcedure();
}

}  // namespace vx::data
